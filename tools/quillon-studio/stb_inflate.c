/* The deflate decoder of Debian's stb_image.h (libstb-dev), for the files
   the page carries compressed. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include "stb_image.h"
