// What --outline writes beside each element's box: the settings keys of
// quillon.dat that move and scale it, and from which screen edge each of
// their numbers counts. The scenes mark each element's drawing with
// "PreviewElement('id')" ... "PreviewElement('')"; the renderer draws the box
// round what was drawn between the marks. Plain data, portable.
#pragma once

#include <string>
#include <string_view>

namespace preview {

struct OutlineElement {
  std::string_view id;     // the scene's mark
  std::string_view title;  // as a modder would name it
  // The keys, in the order a modder reaches for them; "KEY:y" when only the
  // key's y counts for this element (the x of TEXT_BOX_POSN beside the radar).
  std::string_view keys[6];
};

extern const OutlineElement kOutlineElements[];
extern const std::size_t kOutlineElementCount;

// The element of the mark `id`, or null.
const OutlineElement* FindOutlineElement(std::string_view id);

// One line of an element's label: "CLOCK_POSN  x from right, y from top",
// "CLOCK_SCALE  text scale", "RADAR_TOP  1 top left, 0 bottom left".
std::string OutlineKeyLine(std::string_view key);

// Whether the element's label stands left of its box (its x counts from the
// right edge), right of it (from the left edge) or below it.
enum class LabelSide { Left, Right, Below };
LabelSide OutlineLabelSide(const OutlineElement& element);

}  // namespace preview
