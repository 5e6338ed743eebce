// The line syntax of the settings and colour files.
#include "config/settings_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace config {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// Runs a SettingLines over the whole text and returns its pairs in visiting order. Next() comes
// before each key() and Value(), and the loop ends at its first false result.
Lines Parse(const std::string& text) {
  Lines lines;
  // The size is passed beside the pointer, so a NUL byte inside the text does not cut it short.
  SettingLines parser(text.data(), text.size());
  while (parser.Next()) lines.emplace_back(std::string(parser.key()), std::string(parser.Value()));
  return lines;
}

struct LineCase {
  const char* name;
  // A std::string rather than a C string, so that the case with a NUL can state its length of 7
  // bytes.
  std::string text;
  // Duplicates keep their own entries. A key without a value is a pair with an empty second
  // string, while a line without a key adds no pair.
  Lines lines;
};

class SettingLinesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingLinesTest, SplitsKeysAndValues) { EXPECT_EQ(Parse(GetParam().text), GetParam().lines); }

// The lambda at the end turns each case's name into the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Syntax, SettingLinesTest,
    ::testing::Values(
        LineCase{"Blank", "KEY 1 2\n", {{"KEY", "1 2"}}},
        LineCase{"Equals", "KEY=1\n", {{"KEY", "1"}}},
        LineCase{"SeparatorsMixed", "KEY \t= =  1\n", {{"KEY", "1"}}},
        LineCase{"LeadingBlanksAndEquals", " \t==KEY 1\n", {{"KEY", "1"}}},
        LineCase{"ValueKeepsInnerBlanksAndEquals", "KEY a = b\tc\n", {{"KEY", "a = b\tc"}}},
        LineCase{"TrailingBlanksDropped", "KEY 1 \t \n", {{"KEY", "1"}}},
        LineCase{"HashComment", "KEY 1 # note\n", {{"KEY", "1"}}},
        LineCase{"SemicolonComment", "KEY 1;note\n", {{"KEY", "1"}}},
        LineCase{"CommentRightAfterKey", "KEY#1\nOTHER;2\n", {{"KEY", ""}, {"OTHER", ""}}},
        LineCase{"CommentLines", "# a\n  ; b\n=#c\n", {}},
        LineCase{"EmptyAndBlankLines", "\n\n \t\n=\n", {}},
        LineCase{"KeyWithoutValue", "KEY\n", {{"KEY", ""}}},
        LineCase{"CrLf", "A 1\r\nB 2\r\n", {{"A", "1"}, {"B", "2"}}},
        LineCase{"CarriageReturnAtTheEndOfTheText", "A 1\r", {{"A", "1"}}},
        LineCase{"LoneCarriageReturnStaysInTheLine", "A 1\rB 2\n", {{"A", "1\rB 2"}}},
        LineCase{"LastLineWithoutFeed", "A 1\nB 2", {{"A", "1"}, {"B", "2"}}},
        LineCase{"DuplicatesAreAllVisited", "A 1\nA 2\n", {{"A", "1"}, {"A", "2"}}},
        LineCase{"NulAndHighBytesAreOrdinary", std::string("K\0Y \xFF\x80\n", 7), {{std::string("K\0Y", 3), "\xFF\x80"}}},
        LineCase{"ByteOrderMarkIsPartOfTheKey", "\xEF\xBB\xBFKEY 1\n", {{"\xEF\xBB\xBFKEY", "1"}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace config
