// The radar: its place, ring, aircraft ring, plane radar and altitude gauge.
// Layout values are written as for a radar at the top of the screen; with
// RADAR_TOP off every decoration is mirrored about the screen's horizontal
// axis and the map centre is measured from the bottom edge.
#pragma once

#include <cstdint>

#include "host/binding.h"
#include "host/sprites.h"

namespace hud {

// 1 while the statistics box is on screen: a radar at the bottom moves aside.
// Written by the statistics box each frame, read by the radar.
extern std::uint8_t StatsBoxShown;

struct RadarPoint {
  float x, y;
};

// The game's radar-to-screen transform, replaced from its first byte: `in`
// is a radar-space point (the radar's edge at ±1). The caller removes the
// arguments.
void __cdecl RadarPointToScreen(RadarPoint* out, const RadarPoint* in);

// Draw calls of the game's radar, on the sprite the game calls them on; they
// ignore the replaced call's arguments and remove them, as it did.
void __thiscall RadarRingDraw(host::Sprite* sprite, const host::Rect* rect, const host::Rgba* colour);
void __thiscall PlaneRingDraw(host::Sprite* sprite, float x1, float y1, float x2, float y2, float x3, float y3,
                              float x4, float y4, const host::Rgba* colour);
// Plain draw calls of the game's plane radar and altitude gauge; their
// arguments are ignored and removed by the game.
void __cdecl PlaneRadarDraw();
void __cdecl PlaneRadarLevelDraw();

// Draws the rectangle with the sprite (or filled when there is none), mirrored
// about the screen's horizontal axis when the radar is at the bottom.
void RadarRectDraw(host::Sprite* sprite, const host::Rect& rect, const host::Rgba& colour);

// Rotates four points in place about (cx, cy).
void QuadRotate(RadarPoint points[4], float cx, float cy, float angle);

void RadarInstall();

}  // namespace hud
