#include "hud/radar.h"

#include <cmath>

#include "config/settings_file.h"
#include "config/units.h"
#include "host/binding.h"
#include "host/menu_manager.h"
#include "host/players.h"
#include "host/sprites.h"
#include "core/numeric.h"
#include "core/patch.h"
#include "hud/drawing.h"

namespace hud {

std::uint8_t StatsBoxShown = 0;

namespace {


constexpr host::Rgba kGrey = {120, 120, 120, 255};

// How far right a radar at the bottom moves while the statistics box shows.
constexpr float kStatsBoxShift = 270.0f;
// The height, in game units, of a full altitude gauge.
constexpr float kGaugeFullHeight = 900.0f;
constexpr float kHalfPi = 1.5707964f;

bool RadarAtTop() { return config::HudSettings.RADAR_TOP; }

// A layout x of the radar, moved aside while the statistics box shows below.
float ShiftedX(float x) { return !RadarAtTop() && StatsBoxShown != 0 ? x + kStatsBoxShift : x; }

// A filled rectangle with its top-left corner (x, y) and `size` in layout
// units, on the pixel grid.
void RadarBoxDraw(float x, float y, const config::Pair& size, const host::Rgba& colour) {
  const config::Units units;
  const float left = units.Pixels(x);
  const float top = units.Pixels(y);
  RadarRectDraw(nullptr, host::MakeSnappedRect(left, top, left + units.Pixels(size.x), top + units.Pixels(size.y)),
                colour);
}

template <typename Entity>
float Altitude(const Entity& entity) {
  return entity.matrix != nullptr ? entity.matrix->position.z : entity.position.z;
}

}  // namespace

void RadarRectDraw(host::Sprite* sprite, const host::Rect& rect, const host::Rgba& colour) {
  const host::Rect* drawn = &rect;
  host::Rect mirrored;
  if (!RadarAtTop()) {
    const float h = ScreenHeight();
    mirrored = host::MakeRect(rect.left, h - rect.top, rect.right, h - rect.bottom);
    drawn = &mirrored;
  }
  if (sprite != nullptr) {
    host::SpriteDraw(sprite, drawn, &colour);
  } else {
    host::DrawFilledRect(drawn, &colour);
  }
}

void QuadRotate(RadarPoint points[4], float cx, float cy, float angle) {
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  for (int i = 0; i < 4; ++i) {
    const float dx = points[i].x - cx;
    const float dy = points[i].y - cy;
    points[i].x = dx * c + cx + dy * s;
    points[i].y = cy - dx * s + dy * c;
  }
}

void __cdecl RadarPointToScreen(RadarPoint* out, const RadarPoint* in) {
  const config::Units units;
  const RadarPoint point = *in;
  const host::MenuManagerRecord& menu = host::MenuManager();
  if (menu.mapMode != 0) {
    // The front-end map: its own scale and origin.
    out->x = point.x * menu.mapScale + menu.mapOriginX;
    out->y = menu.mapOriginY - point.y * menu.mapScale;
    return;
  }
  const config::HudSettingsRecord& settings = config::HudSettings;
  const float centreX = units.Pixels(ShiftedX(settings.RADAR_POSN.x));
  out->x = units.Pixels(settings.RADAR_WIDTH_HALF) * point.x + centreX;
  const float centreY = RadarAtTop() ? units.Pixels(settings.RADAR_POSN.y)
                                     : ScreenHeight() - units.Pixels(settings.RADAR_POSN.y);
  out->y = centreY - units.Pixels(settings.RADAR_HEIGHT_HALF) * point.y;
}

void __thiscall RadarRingDraw(host::Sprite* sprite, const host::Rect*, const host::Rgba*) {
  const config::Units units;
  const config::HudSettingsRecord& settings = config::HudSettings;
  const float x = ShiftedX(settings.RADAR_POSN.x);
  const float y = settings.RADAR_POSN.y;
  const float bw = settings.RADAR_BORDER_WIDTH_HALF;
  const float bh = settings.RADAR_BORDER_HEIGHT_HALF;
  const float cx = units.Pixels(x);
  const float cy = units.Pixels(y);
  // One quarter-ring texture, mirrored into the four quadrants about the
  // shared corner (cx, cy).
  const float corners[4][2] = {{x - bw, y - bh}, {x + bw, y - bh}, {x - bw, y + bh}, {x + bw, y + bh}};
  for (const auto& corner : corners) {
    const host::Rect rect = host::MakeRect(units.Pixels(corner[0]), units.Pixels(corner[1]), cx, cy);
    RadarRectDraw(sprite, rect, kWhite);
  }
}

void __thiscall PlaneRingDraw(host::Sprite* sprite, float, float, float, float, float, float, float, float,
                              const host::Rgba*) {
  const config::HudSettingsRecord& settings = config::HudSettings;
  const config::Units units;
  const float cx = units.Pixels(settings.RADAR_POSN.x);
  const float cy = units.Pixels(settings.RADAR_POSN.y);
  const float bw = units.Pixels(settings.RADAR_BORDER_WIDTH_HALF);
  const float bh = units.Pixels(settings.RADAR_BORDER_HEIGHT_HALF);
  // A, B, C, D.
  RadarPoint quad[4] = {{cx - bw, cy + bh}, {cx + bw, cy + bh}, {cx - bw, cy - bh}, {cx + bw, cy - bh}};

  // The ring tilts with the aircraft's roll; without an aircraft there is
  // nothing to tilt.
  const host::Vehicle* vehicle = host::PlayerVehicleFind(-1, 0);
  if (vehicle == nullptr || vehicle->matrix == nullptr) return;
  const host::Matrix& matrix = *vehicle->matrix;
  float angle = static_cast<float>(std::atan2(static_cast<double>(matrix.up.z), static_cast<double>(-matrix.right.z))) -
                kHalfPi;
  if (!RadarAtTop()) angle = -angle;
  QuadRotate(quad, cx, cy, angle);

  const RadarPoint& a = quad[0];
  const RadarPoint& b = quad[1];
  const RadarPoint& c = quad[2];
  const RadarPoint& d = quad[3];
  if (RadarAtTop()) {
    host::SpriteDrawQuad(sprite, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, &kWhite);
    return;
  }
  const float h = ScreenHeight();
  const float unit = units.Pixels(1.0f);
  host::SpriteDrawQuad(sprite, c.x, h - c.y - unit, d.x, h - d.y - unit, a.x, h - a.y - unit, b.x, h - b.y - unit,
                       &kWhite);
}

void __cdecl PlaneRadarDraw() {
  const config::HudSettingsRecord& settings = config::HudSettings;
  RadarBoxDraw(ShiftedX(settings.PLANE_RADAR_POSN.x), settings.PLANE_RADAR_POSN.y, settings.PLANE_RADAR_SIZE,
               kBlack);
  RadarBoxDraw(ShiftedX(settings.PLANE_RADAR_LIGHT_PART_POSN.x), settings.PLANE_RADAR_LIGHT_PART_POSN.y,
               settings.PLANE_RADAR_LIGHT_PART_SIZE, kGrey);
}

void __cdecl PlaneRadarLevelDraw() {
  const config::Units units;
  const config::HudSettingsRecord& settings = config::HudSettings;

  // The level: the altitude of the player's vehicle, or of the player on foot.
  const host::Vehicle* vehicle = host::PlayerVehicleFind(-1, 0);
  host::Character* character = vehicle == nullptr ? host::PlayerCharacterFind(-1) : nullptr;
  float altitude = -1.0f;
  if (vehicle != nullptr) {
    altitude = Altitude(*vehicle);
  } else if (character != nullptr) {
    altitude = Altitude(*character);
  }
  const float level = altitude < 0.0f ? 0.0f : AtMostOne(altitude / kGaugeFullHeight);

  // A gauge at the bottom moves aside on the statistics box's own condition
  // (the game's routine reads the character: it is asked only with one).
  float lightX = settings.PLANE_RADAR_LIGHT_PART_POSN.x;
  float radarX = settings.PLANE_RADAR_POSN.x;
  const bool top = RadarAtTop();
  if (!top && vehicle == nullptr && character != nullptr &&
      host::PadStatsDisplayRequested(host::PadGet(0), character) != 0) {
    lightX += kStatsBoxShift;
    radarX += kStatsBoxShift;
  }

  const float h = ScreenHeight();
  const float lpx = units.Pixels(lightX);
  const float lpy = units.Pixels(settings.PLANE_RADAR_LIGHT_PART_POSN.y);
  const float lw = units.Pixels(settings.PLANE_RADAR_LIGHT_PART_SIZE.x);
  const float lh = units.Pixels(settings.PLANE_RADAR_LIGHT_PART_SIZE.y);
  const float bottom = h + 1.0f - lpy;  // of the light part, with the radar at the bottom

  // The fill grows upwards from the light part's bottom edge.
  if (level > 0.0f) {
    if (top) {
      FillSnapped(lpx, (1.0f - level) * lh + lpy, lw + lpx, lh + lpy, kWhite);
    } else {
      FillSnapped(lpx, bottom - lh * level, lw + lpx, bottom, kWhite);
    }
  }

  // The marker sits on the fill's top edge, or on the light part's bottom
  // edge while the fill is no more than its own height.
  const float four = units.Pixels(4.0f);
  const bool aboveMarker = settings.PLANE_RADAR_LIGHT_PART_SIZE.y * level > 4.0f;
  float markerTop;
  if (top) {
    markerTop = aboveMarker ? lh * (1.0f - level) + lpy : lh + lpy - four;
  } else {
    markerTop = bottom - (aboveMarker ? lh * level : four);
  }
  const float prx = units.Pixels(radarX);
  const float three = units.Pixels(3.0f);
  FillSnapped(prx - three, markerTop, prx + units.Pixels(settings.PLANE_RADAR_SIZE.x) + three, four + markerTop,
              kBlack);
}

void RadarInstall() {
  core::Apply({
      core::Call(0x58AA25, RadarRingDraw),
      core::Call(0x58A551, PlaneRingDraw),
      core::Call(0x58A649, PlaneRadarDraw),
      core::Call(0x58A77A, PlaneRadarLevelDraw),
      core::Jump(0x583480, RadarPointToScreen),
      // The game's own drawing of the ring's parts; the ring is drawn whole
      // by the call above.
      core::Nops(0x58A818, 16),
      core::Nops(0x58A8C2, 16),
      core::Nops(0x58A96C, 16),
  });
}

}  // namespace hud
