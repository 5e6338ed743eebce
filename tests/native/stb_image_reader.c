/* The PNG reader the renderer's test reads its pictures back with. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"
