// Cairo pieces shared by the texture painter and the dictionary tool: the one
// font, loaded from its file so that no font configuration of the machine
// takes part, and the conversions between cairo's premultiplied pixels and
// the straight-alpha B, G, R, A pixels of the dictionaries.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace canvas {

// The bold sans-serif face, with fixed rendering options (grey antialiasing,
// no hinting), or null with a message on stderr.
cairo_font_face_t* BoldFace();
void UseFont(cairo_t* cr, double size);

// Straight-alpha pixels of an ARGB32 surface.
std::vector<std::uint8_t> StraightPixels(cairo_surface_t* surface);
// An ARGB32 surface of straight-alpha pixels.
cairo_surface_t* SurfaceFromPixels(const std::uint8_t* bgra, int width, int height);

}  // namespace canvas
