// The preview's stand-in of the game's text table: short English words and
// phrases of our own, of the length a player meets, for every text key the
// plug-in looks up (menu titles and entries, the map legend, statistics and
// ratings, day names) and for the texts of the sample scenes. Nothing here
// is taken from the game's text files. Plain data, portable.
#pragma once

#include <cstddef>
#include <string_view>

namespace preview {

struct StandInText {
  std::string_view key;
  std::string_view text;
};

extern const StandInText kStandInTexts[];
extern const std::size_t kStandInTextCount;

// The words of `key`, or an empty view when the table has none (the game's
// lookup then shows the key itself).
std::string_view FindStandInText(std::string_view key);

}  // namespace preview
