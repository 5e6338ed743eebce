// The preview's stand-in of the game's text table: short English words and
// phrases of our own, of the length a player meets, for every text key the
// plug-in looks up (menu titles, entries, messages and values, the map
// legend, statistic names, day names) and for the texts of the sample
// scenes, which the game would give (help messages, captions, the rating,
// save names). Nothing here is taken from the game's text files. Plain
// data, portable.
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

// The entry of `key` (its words may be empty, as for "BLANK"), or null when
// the table has none: the game's lookup then shows the key itself.
const StandInText* FindStandInText(std::string_view key);

}  // namespace preview
