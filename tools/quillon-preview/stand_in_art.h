// The preview's own pictures, painted here and nowhere taken from the game:
// a dimmed street at dusk behind the HUD, so that a layout is judged on
// something like a game frame, and stand-ins for the game's sprites that the
// HUD draws (the radar's map, ring and blips, the weapon icons). Portable,
// deterministic, no files.
#pragma once

#include <map>
#include <string>

#include "frame_renderer.h"

namespace preview {

// The names the scenes give the game's sprites (PreviewName, PreviewImage)
// and under which StandInTextures holds their pictures.
namespace art {
inline constexpr char kRadarMap[] = "radar map";
inline constexpr char kRadarRing[] = "radar ring";       // one quarter: the outer corner at (0, 0), the centre at (1, 1)
inline constexpr char kAircraftRing[] = "aircraft ring";  // the whole ring with a horizon line
inline constexpr char kPlayerBlip[] = "player blip";
inline constexpr char kNorthBlip[] = "north blip";
inline constexpr char kMissionBlip[] = "mission blip";
inline constexpr char kShopBlip[] = "shop blip";
inline constexpr char kPistolIcon[] = "pistol icon";
inline constexpr char kFistIcon[] = "fist icon";
}  // namespace art

// Every stand-in texture by its name.
std::map<std::string, TextureImage> StandInTextures();

// The backdrop over the whole picture: a street at dusk, its height the
// picture's height (wider pictures see more of it to the sides), dimmed so
// that the HUD stands out.
void PaintBackdrop(Picture& picture);

}  // namespace preview
