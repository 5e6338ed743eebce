/* The block compressor of Debian's libstb-dev, compiled once, without our warnings. */
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>
