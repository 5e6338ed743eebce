/*
 * Checks sprint::ReadIniInteger, which looks up one key of one section in INI text held in memory
 * and gives its integer, or the caller's default. Most tests are tables of rows that pair an input
 * text with a number or with "the default"; a loop feeds each row through Read or ExpectDefault.
 * The tables first fix how a value converts, then how lines, sections, white space and comments
 * are recognised. The last tests call the reader with null arguments, cut-off sizes and very large
 * texts. No state is shared between tests, so they can run in any order.
 */
#include "sprint/ini_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The texts in the tables spell these two names out again, so a change here has to be made in them
// as well.
constexpr char kSection[] = "Endurix";
constexpr char kKey[] = "DisableForBikes";
// Neither default may turn up as an expected number in a table, or a row could pass without the
// value having been read.
constexpr std::int32_t kDefault = -99;
constexpr std::int32_t kOtherDefault = 4242;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The size comes from the string itself and not from a terminator, so texts with NUL bytes inside
// reach the reader whole.
std::int32_t Read(const std::string& text, const char* section = kSection,
                  const char* key = kKey, std::int32_t defaultValue = kDefault) {
  return sprint::ReadIniInteger(text.data(), text.size(), section, key, defaultValue);
}

// A result of "the default" is checked with two different defaults, so that a
// value which happens to equal the default cannot pass for it.
void ExpectDefault(const std::string& text, const char* section = kSection,
                   const char* key = kKey) {
  EXPECT_EQ(Read(text, section, key, kDefault), kDefault);
  EXPECT_EQ(Read(text, section, key, kOtherDefault), kOtherDefault);
}

struct ValueCase {
  const char* value;
  bool isDefault;
  // Rows that give the default carry a 0 here, which the loop does not look at.
  std::int32_t expected;  // when !isDefault
};

// Words for the isDefault column. Note the sense: kNumber is false, so such a row is compared with
// its expected value.
constexpr bool kGivesDefault = true;
constexpr bool kNumber = false;

TEST(IniReaderValue, ConvertsValueToInteger) {
  // The hex prefix counts only without a sign: "-0x5" reads as decimal -0 and stops at the x,
  // giving 0, while "0x" without a digit gives the default. The rows past the range are chosen to
  // expose wrapping: 4294967297 and 0x100000001 are 2^32 + 1 and would come out as 1 in 32 bits,
  // 18446744073709551617 is 2^64 + 1 and would do so in 64 bits. 0xFFFFFFFF must give the default
  // and not -1.
  const ValueCase cases[] = {
      {"1", kNumber, 1},
      {"0", kNumber, 0},
      {"2", kNumber, 2},
      {"-1", kNumber, -1},
      {"+5", kNumber, 5},
      {"01", kNumber, 1},
      {"000000000000000000001", kNumber, 1},
      {"-000000000000000000001", kNumber, -1},
      {"0x1", kNumber, 1},
      {"0X1f", kNumber, 31},
      {"0xabcdef", kNumber, 0xabcdef},
      {"0xABCDEF", kNumber, 0xabcdef},
      {"0x00000000000000000001", kNumber, 1},
      // Reading stops at the first byte that cannot continue the number.
      {"1abc", kNumber, 1},
      {"0x1g", kNumber, 1},
      {"12 34", kNumber, 12},
      {"1.9", kNumber, 1},
      {"1e3", kNumber, 1},
      {"1=2", kNumber, 1},
      {"-0x5", kNumber, 0},
      {"+0x5", kNumber, 0},
      {"0x0x5", kNumber, 0},
      // Range limits in both forms.
      {"2147483647", kNumber, kMax},
      {"-2147483648", kNumber, kMin},
      {"0x7FFFFFFF", kNumber, kMax},
      {"2147483648", kGivesDefault, 0},
      {"-2147483649", kGivesDefault, 0},
      {"99999999999", kGivesDefault, 0},
      {"4294967297", kGivesDefault, 0},
      {"18446744073709551617", kGivesDefault, 0},
      {"0x80000000", kGivesDefault, 0},
      {"0xFFFFFFFF", kGivesDefault, 0},
      {"0x100000001", kGivesDefault, 0},
      // Not a number at all.
      {"", kGivesDefault, 0},
      {"yes", kGivesDefault, 0},
      {"x1", kGivesDefault, 0},
      {"-", kGivesDefault, 0},
      {"+", kGivesDefault, 0},
      {"- 1", kGivesDefault, 0},
      {"+-1", kGivesDefault, 0},
      {"=1", kGivesDefault, 0},
      {"0x", kGivesDefault, 0},
      {"0X", kGivesDefault, 0},
      {"0xg", kGivesDefault, 0},
      {"-0x", kNumber, 0},
      {".5", kGivesDefault, 0},
      {"\xC2\xB9", kGivesDefault, 0},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    const std::string text = std::string("[Endurix]\nDisableForBikes=") + c.value + "\n";
    if (c.isDefault) {
      ExpectDefault(text);
    } else {
      EXPECT_EQ(Read(text), c.expected);
    }
  }
}

TEST(IniReaderValue, HugeNumbers) {
  // About a million digits, far past any integer type, so the reader has to notice the overflow
  // while it goes on through the digits.
  const std::string run(1 << 20, '7');
  ExpectDefault("[Endurix]\nDisableForBikes=" + run + "\n");
  ExpectDefault("[Endurix]\nDisableForBikes=-" + run + "\n");
  ExpectDefault("[Endurix]\nDisableForBikes=0x" + run + "\n");
  // Leading zeros must not count towards a limit on digits. The values behind them sit right on
  // the range limits; the negative one has a magnitude of 2147483648, one more than kMax, so it
  // does not fit a positive 32-bit integer before the sign is applied.
  const std::string zeros(1 << 20, '0');
  EXPECT_EQ(Read("[Endurix]\nDisableForBikes=" + zeros + "1\n"), 1);
  EXPECT_EQ(Read("[Endurix]\nDisableForBikes=-" + zeros + "2147483648\n"), kMin);
  EXPECT_EQ(Read("[Endurix]\nDisableForBikes=0x" + zeros + "7fffffff\n"), kMax);
  // A power of ten this large is a multiple of 2^32 and of 2^64, so wrapping arithmetic would end
  // at a harmless looking 0 instead of the default.
  ExpectDefault("[Endurix]\nDisableForBikes=1" + zeros + "\n");
}

struct FileCase {
  const char* name;
  // A std::string and not a C string, because some rows hold a NUL byte and pass their length
  // explicitly.
  std::string text;
  bool isDefault;
  std::int32_t expected;  // when !isDefault
};

void CheckFileCases(const std::vector<FileCase>& cases, const char* section = kSection,
                    const char* key = kKey) {
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.isDefault) {
      ExpectDefault(c.text, section, key);
    } else {
      EXPECT_EQ(Read(c.text, section, key), c.expected);
    }
  }
}

TEST(IniReaderFile, FindsSectionAndKey) {
  // A line such as "[Endurix] x" or "[Endurix" does not open the section, so the key below it is
  // not found. With "==" the key still matches, but its value is "=1", which is no number.
  CheckFileCases({
      {"empty file", "", kGivesDefault, 0},
      {"only blank lines", "\n\n  \r\n\t\n", kGivesDefault, 0},
      {"found", "[Endurix]\nDisableForBikes=1\n", kNumber, 1},
      {"no final newline", "[Endurix]\nDisableForBikes=3", kNumber, 3},
      {"among other entries", "[Endurix]\nA=5\nDisableForBikes=2\nB=6\n", kNumber, 2},
      {"missing section", "[Other]\nDisableForBikes=1\n", kGivesDefault, 0},
      {"missing key", "[Endurix]\nOther=1\n", kGivesDefault, 0},
      {"key in the wrong section",
       "[Endurix]\nOther=1\n[Other]\nDisableForBikes=1\n", kGivesDefault, 0},
      {"key in the section before",
       "[Other]\nDisableForBikes=1\n[Endurix]\nOther=1\n", kGivesDefault, 0},
      {"key before any section", "DisableForBikes=1\n[Endurix]\n", kGivesDefault, 0},
      {"section name is case-sensitive", "[endurix]\nDisableForBikes=1\n", kGivesDefault, 0},
      {"key is case-sensitive", "[Endurix]\ndisableforbikes=1\n", kGivesDefault, 0},
      {"key is a prefix", "[Endurix]\nDisableForBike=1\n", kGivesDefault, 0},
      {"key is longer", "[Endurix]\nDisableForBikesX=1\n", kGivesDefault, 0},
      {"section is a prefix", "[Endurix2]\nDisableForBikes=1\n", kGivesDefault, 0},
      {"key without '='", "[Endurix]\nDisableForBikes\n", kGivesDefault, 0},
      {"value split at the first '='", "[Endurix]\nDisableForBikes==1\n", kGivesDefault, 0},
      {"header with text after it", "[Endurix] x\nDisableForBikes=1\n", kGivesDefault, 0},
      {"header without ']'", "[Endurix\nDisableForBikes=1\n", kGivesDefault, 0},
      {"brackets inside the name", "[[Endurix]]\nDisableForBikes=1\n", kGivesDefault, 0},
      {"header ends the section",
       "[Endurix]\n[Other]\nDisableForBikes=1\n", kGivesDefault, 0},
      {"last line is the header", "[Other]\nDisableForBikes=1\n[Endurix]", kGivesDefault, 0},
  });
}

TEST(IniReaderFile, WhiteSpaceAndLineEnds) {
  // Only a line feed ends a line; a CR is white space that is trimmed at the ends of names and
  // values. A byte order mark is dropped at the start of any line, repeated or not, but before the
  // blanks are trimmed, so one that follows a blank stays part of the text. The literals split in
  // two keep the next character out of the escape: D is a hex digit, and "\02" would be a single
  // octal byte. Whoever edits the NUL rows must recount their lengths, 30 and 29.
  CheckFileCases({
      {"blanks around '='", "[Endurix]\nDisableForBikes  =  1\n", kNumber, 1},
      {"tabs around the entry", "[Endurix]\n\tDisableForBikes\t=\t1\t\n", kNumber, 1},
      {"\\v and \\f are white space", "[Endurix]\n\v\fDisableForBikes\v=\f1\v\f\n", kNumber, 1},
      {"blanks around the section name", "[  Endurix\t ]\nDisableForBikes=1\n", kNumber, 1},
      {"blanks around the header", "  [Endurix]  \nDisableForBikes=1\n", kNumber, 1},
      {"CRLF", "[Endurix]\r\nDisableForBikes=1\r\n", kNumber, 1},
      {"CR before the value", "[Endurix]\r\nDisableForBikes=\r1\r\n", kNumber, 1},
      {"lone CR does not end a line",
       "[Endurix]\nOther=5\rDisableForBikes=1\n", kGivesDefault, 0},
      {"lone CR inside the value", "[Endurix]\nDisableForBikes=7\r8\n", kNumber, 7},
      {"BOM at file start", "\xEF\xBB\xBF[Endurix]\nDisableForBikes=1\n", kNumber, 1},
      {"BOM before the key", "[Endurix]\n\xEF\xBB\xBF" "DisableForBikes=1\n", kNumber, 1},
      {"repeated BOM", "\xEF\xBB\xBF\xEF\xBB\xBF[Endurix]\nDisableForBikes=1\n", kNumber, 1},
      {"BOM then blanks", "\xEF\xBB\xBF  [Endurix]\nDisableForBikes=1\n", kNumber, 1},
      {"BOM after blanks stays", " \xEF\xBB\xBF[Endurix]\nDisableForBikes=1\n",
       kGivesDefault, 0},
      {"partial BOM stays", "\xEF\xBB[Endurix]\nDisableForBikes=1\n", kGivesDefault, 0},
      {"NUL ends the number", std::string("[Endurix]\nDisableForBikes=1\0" "2\n", 30), kNumber, 1},
      {"NUL inside the key", std::string("[Endurix]\nDisable\0ForBikes=1\n", 29),
       kGivesDefault, 0},
  });
}

TEST(IniReaderFile, Comments) {
  // A ';' cuts the line wherever it stands, even inside a header, where "[Endu;rix]" loses its
  // bracket. A "//" cuts only behind a space or a tab; "[Endurix]//ours" therefore keeps its tail
  // and is no header.
  CheckFileCases({
      {"';' after the value", "[Endurix]\nDisableForBikes=1 ; off\n", kNumber, 1},
      {"';' right after the value", "[Endurix]\nDisableForBikes=1;2\n", kNumber, 1},
      {"';' comments out the entry", "[Endurix]\n;DisableForBikes=1\n", kGivesDefault, 0},
      {"';' before the value", "[Endurix]\nDisableForBikes=;1\n", kGivesDefault, 0},
      {"';' after the header", "[Endurix] ; ours\nDisableForBikes=1\n", kNumber, 1},
      {"';' inside the header", "[Endu;rix]\nDisableForBikes=1\n", kGivesDefault, 0},
      {"' //' after the value", "[Endurix]\nDisableForBikes=1 // off\n", kNumber, 1},
      {"tab '//' after the value", "[Endurix]\nDisableForBikes=1\t//off\n", kNumber, 1},
      {"' //' comments out the entry", "[Endurix]\n // DisableForBikes=1\n", kGivesDefault, 0},
      {"' //' before the value", "[Endurix]\nDisableForBikes= //1\n", kGivesDefault, 0},
      {"' //' after the header", "[Endurix] // ours\nDisableForBikes=1\n", kNumber, 1},
      {"tab '//' after the header", "[Endurix]\t//ours\nDisableForBikes=1\n", kNumber, 1},
      {"'//' without a blank is no comment", "[Endurix]//ours\nDisableForBikes=1\n",
       kGivesDefault, 0},
      {"'//' at line start is no comment", "[Endurix]\n//x\nDisableForBikes=1\n", kNumber, 1},
      {"comment lines between", "[Endurix]\n; a\n // b\n\nDisableForBikes=4\n", kNumber, 4},
  });
}

TEST(IniReaderFile, CommentCutsApplyToNames) {
  // Keys show what survives the cuts, as numbers stop at the first blank anyway.
  struct Case {
    const char* line;
    const char* key;
    bool isDefault;
    std::int32_t expected;
  };
  // The row with both marks fixes the order of the cuts. Cutting at ';' first leaves "a // b=3",
  // whose " //" is then the last one and cuts the line down to "a". The other way round, " // d"
  // would go first, then "; c", and the key "a // b" would be found with 3.
  const Case cases[] = {
      {"path//x=3", "path//x", kNumber, 3},
      {"a\r//b=3", "a\r//b", kNumber, 3},  // CR is no blank
      {"a // b=3 // c", "a // b", kNumber, 3},  // only the last " //" cuts
      {"a\t// b=3\t// c", "a\t// b", kNumber, 3},
      {"a\t// b=3", "a\t// b", kGivesDefault, 0},
      {"a /// b=3 // c", "a /// b", kNumber, 3},
      {"a ///b=3", "a ///b", kGivesDefault, 0},
      {"a // b=3 ; c // d", "a // b", kGivesDefault, 0},  // ';' cuts first, then " //"
      {"a // b=3 ; c", "a // b", kGivesDefault, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("line \"") + c.line + "\", key \"" + c.key + "\"");
    const std::string text = std::string("[s]\n") + c.line + "\n";
    if (c.isDefault) {
      ExpectDefault(text, "s", c.key);
    } else {
      EXPECT_EQ(Read(text, "s", c.key), c.expected);
    }
  }
}

TEST(IniReaderFile, RepeatedKeysAndSections) {
  // The first line that bears the key settles the result, whether or not its value can be read;
  // later ones are no fallback. Blocks with the same section name count as one section, so a key
  // absent from the first block is still found in the second.
  CheckFileCases({
      {"first key wins", "[Endurix]\nDisableForBikes=1\nDisableForBikes=2\n", kNumber, 1},
      {"first key wins even if it is no number",
       "[Endurix]\nDisableForBikes=yes\nDisableForBikes=2\n", kGivesDefault, 0},
      {"first key wins even without '='",
       "[Endurix]\nDisableForBikes\nDisableForBikes=2\n", kGivesDefault, 0},
      {"first key wins across blocks",
       "[Endurix]\nDisableForBikes=1\n[Other]\n[Endurix]\nDisableForBikes=2\n", kNumber, 1},
      {"second block is read",
       "[Endurix]\nA=1\n[Other]\nDisableForBikes=5\n[Endurix]\nDisableForBikes=2\n", kNumber,
       2},
      {"repeated header", "[Endurix]\n[Endurix]\nDisableForBikes=6\n", kNumber, 6},
      {"commented-out first entry", "[Endurix]\n;DisableForBikes=1\nDisableForBikes=2\n",
       kNumber, 2},
  });
}

TEST(IniReaderFile, EmptyAndUnusualNames) {
  // Lines before the first header are in no section, which even "" does not name.
  ExpectDefault("k=1\n[Endurix]\n", "", "k");
  // The empty name is a real name: "[]" opens a section called "", and the k=1 above it is passed
  // over.
  EXPECT_EQ(Read("k=1\n[]\nk=2\n", "", "k"), 2);
  EXPECT_EQ(Read("[ \t ]\nk=3\n", "", "k"), 3);
  EXPECT_EQ(Read("[s]\n = 4\n", "s", ""), 4);
  ExpectDefault("[s]\nk=4\n", "s", "");
  // Names are compared exactly as given.
  ExpectDefault("[s]\nk=1\n", " s", "k");
  // The line's key is trimmed but the caller's argument is not, so "k " matches nothing.
  ExpectDefault("[s]\nk=1\n", "s", "k ");
  ExpectDefault("[s]\nk=1\n", "s", "k=1");
  // Bytes above 127 are ordinary name bytes.
  EXPECT_EQ(Read("[\xC3\xA9t\xC3\xA9]\n\xFF\x80=5\n", "\xC3\xA9t\xC3\xA9", "\xFF\x80"), 5);
}

TEST(IniReaderFile, NullArgumentsGiveDefault) {
  EXPECT_EQ(sprint::ReadIniInteger(nullptr, 0, kSection, kKey, kDefault), kDefault);
  // The text holds a valid 1, so the default can only come from the null argument.
  const std::string text = "[Endurix]\nDisableForBikes=1\n";
  EXPECT_EQ(sprint::ReadIniInteger(text.data(), text.size(), nullptr, kKey, kDefault), kDefault);
  EXPECT_EQ(sprint::ReadIniInteger(text.data(), text.size(), kSection, nullptr, kDefault),
            kDefault);
}

TEST(IniReaderFile, ReadsOnlyTheGivenSize) {
  const std::string text = "[Endurix]\nDisableForBikes=12";
  // One byte less cuts 12 down to 1; a size of 10 ends right after the header's line feed, before
  // the key.
  EXPECT_EQ(sprint::ReadIniInteger(text.data(), text.size() - 1, kSection, kKey, kDefault), 1);
  EXPECT_EQ(sprint::ReadIniInteger(text.data(), 10, kSection, kKey, kDefault), kDefault);
  // Not NUL-terminated: the sanitizer catches a read past the end.
  std::vector<char> exact(text.begin(), text.end());
  EXPECT_EQ(sprint::ReadIniInteger(exact.data(), exact.size(), kSection, kKey, kDefault), 12);
}

TEST(IniReaderFile, LargeFiles) {
  const std::string longLine(1 << 20, 'a');
  EXPECT_EQ(Read(longLine + "\n[Endurix]\n" + longLine + "=" + longLine +
                 "\nDisableForBikes=8\n"),
            8);
  // Lines that keep the comment search busy.
  std::string slashes;
  // Each slash is followed by a blank or the line end, so " //" never forms although every pair
  // looks like its beginning.
  for (int i = 0; i < 100000; ++i) slashes += " /";
  EXPECT_EQ(Read("[Endurix]\nDisableForBikes=9" + slashes + "\n"), 9);
  std::string semicolonFirst(1 << 20, '/');
  semicolonFirst.insert(0, "[Endurix]\nDisableForBikes=10;");
  EXPECT_EQ(Read(semicolonFirst), 10);

  std::string manyLines = "[Endurix]\n";
  for (int i = 0; i < 100000; ++i) manyLines += "Key" + std::to_string(i) + "=1 ; x\n";
  EXPECT_EQ(Read(manyLines + "DisableForBikes=11\n"), 11);
  std::string manySections;
  for (int i = 0; i < 100000; ++i) manySections += "[Endurix]\n";
  EXPECT_EQ(Read(manySections + "DisableForBikes=12\n"), 12);
  // Without a line feed before the end, all of this is a single line, and the header in it is
  // followed by more text, so no section opens.
  ExpectDefault(std::string(100000, '\r') + "[Endurix]\rDisableForBikes=13\n");
}

}  // namespace
