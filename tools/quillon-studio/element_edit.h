// Moving and scaling a HUD element of the preview's outlines (outline_keys.h)
// through the settings editor, as a drag or a turn of the wheel does it:
//   - a move changes the numbers of the element's position keys by a whole
//     number of layout units, each the way its screen edge counts (a value
//     counted from the right or the bottom edge falls as the element moves
//     right or down; RADAR_POSN's y counts from the bottom with RADAR_TOP 0);
//   - a scale multiplies its sizes, half sizes, spacings and text scales
//     (sizes to whole units, text scales to hundredths), so that the element
//     grows from the place its position keys name.
// Each change is made from the values the keys had when the gesture began,
// so that the pointer's way there does not matter, and a gesture is one
// undo step. Portable: no system calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings_editor.h"

namespace studio {

// The pixels of one layout unit on a screen: 1/900 of its smaller side.
float PixelsPerUnit(int width, int height);

// One number of a key that a gesture changes.
struct GestureNumber {
  std::string key;
  int component;  // 0 x (or the one number), 1 y
  float start;    // what the plug-in read when the gesture began
  float sign;     // a move: +1 or -1 units per unit towards the right or the bottom; a scale: 0
  bool vertical;  // a move: the number follows the pointer's y
  bool whole;     // a scale: rounded to whole units (else to hundredths)
};

class ElementGesture {
 public:
  enum class Kind { Move, Scale };

  // Begins a gesture on the element of the mark `id` (a step of the
  // editor's history); false, with nothing begun, for an element that has no
  // keys of that kind.
  bool Begin(Editor& editor, std::string_view id, Kind kind);
  // A move by (dx, dy) pixels from where the gesture began on a screen of
  // that size; a scale by `factor` from the sizes it began with. The status
  // of the last edit that failed, else Changed or Unchanged.
  EditStatus MoveBy(float dx, float dy, int width, int height);
  EditStatus ScaleBy(float factor);
  // Ends the gesture: its edits are one step.
  void End();

  bool active() const { return editor_ != nullptr; }
  const std::vector<GestureNumber>& numbers() const { return numbers_; }

 private:
  EditStatus Write(const GestureNumber& number, float value);

  Editor* editor_ = nullptr;
  Kind kind_ = Kind::Move;
  std::vector<GestureNumber> numbers_;
};

// The keys of an element's outline label (OutlineKeyLine): "RADAR_POSN  x
// from left, y from top", one a line; empty for an unknown mark.
std::vector<std::string> ElementKeyLines(std::string_view id);

}  // namespace studio
