// The number syntax of the settings and colour files: what one extraction
// with the rules of `std::istream >> value` in the classic locale reads from
// the start of a text, with the expected results written out. One table for
// the extraction's own tests, the settings record's tests and the tests of
// the real plug-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace number_syntax {

constexpr bool kOk = true;
constexpr bool kFails = false;

struct FloatCase {
  std::string text;
  bool ok;
  float value;          // compared bit for bit, when ok
  std::ptrdiff_t stop;  // bytes consumed, also on failure
};

struct IntCase {
  std::string text;
  bool ok;
  std::int32_t value;  // when ok
  std::ptrdiff_t stop;
};

inline const FloatCase kFloatCases[] = {
    {"141", kOk, 141.0f, 3},
    {"0.85", kOk, 0.85f, 4},
    {"1.6", kOk, 1.6f, 3},
    {"  20", kOk, 20.0f, 4},
    {" \t\n\v\f\r7", kOk, 7.0f, 7},
    {"\v\f\r7", kOk, 7.0f, 4},
    {"+2.5", kOk, 2.5f, 4},
    {"+7", kOk, 7.0f, 2},
    {"-0.5", kOk, -0.5f, 4},
    {"-0", kOk, -0.0f, 2},
    {"-0.0e7", kOk, -0.0f, 6},
    {"0000.5000", kOk, 0.5f, 9},
    {"00000000000000000000000000012", kOk, 12.0f, 29},
    {".5", kOk, 0.5f, 2},
    {"5.", kOk, 5.0f, 2},
    {"1.e2", kOk, 100.0f, 4},
    {"1e5", kOk, 1e5f, 3},
    {"1E+2", kOk, 100.0f, 4},
    {"2e-3", kOk, 2e-3f, 4},
    {".5e1", kOk, 5.0f, 4},
    {"1e0000000000000000000000002", kOk, 100.0f, 27},
    {"99999999999", kOk, 1e11f, 11},
    {"16777217", kOk, 16777216.0f, 8},
    {"1e-50", kOk, 0.0f, 5},
    // Reading stops at the first byte that cannot continue the number.
    {"40abc", kOk, 40.0f, 2},
    {"1.5.3", kOk, 1.5f, 3},
    {"1e5e3", kOk, 1e5f, 3},
    {"1e2.5", kOk, 100.0f, 3},
    {"0x1p3", kOk, 0.0f, 1},
    {"0x10", kOk, 0.0f, 1},
    {"12 34", kOk, 12.0f, 2},
    {"7,5", kOk, 7.0f, 1},
    {"3f", kOk, 3.0f, 1},
    {"2\r", kOk, 2.0f, 1},
    // No mantissa digit, or an exponent mark without digits: everything
    // read so far is consumed and the extraction fails.
    {"", kFails, 0, 0},
    {"   ", kFails, 0, 3},
    {".", kFails, 0, 1},
    {"-", kFails, 0, 1},
    {"+.", kFails, 0, 2},
    {"-.e5", kFails, 0, 2},
    {"e5", kFails, 0, 0},
    {"abc", kFails, 0, 0},
    {"1e", kFails, 0, 2},
    {"4e", kFails, 0, 2},
    {"1e+", kFails, 0, 3},
    {"2E-", kFails, 0, 3},
    {"1ex", kFails, 0, 2},
    {"1e 5", kFails, 0, 2},
    {"1e+-5", kFails, 0, 3},
    {"+-1", kFails, 0, 1},
    {"nan", kFails, 0, 0},
    {"inf", kFails, 0, 0},
    {"-inf", kFails, 0, 1},
    // Beyond the float range.
    {"1e39", kFails, 0, 4},
    {"-1e39", kFails, 0, 5},
    // Only the classic white space is skipped.
    {"\x80" "1", kFails, 0, 0},
    {"\xa0" "1", kFails, 0, 0},
    {std::string("\0 1", 3), kFails, 0, 0},
};

inline const IntCase kIntCases[] = {
    {"141", kOk, 141, 3},
    {"82", kOk, 82, 2},
    {"-5", kOk, -5, 2},
    {"-1", kOk, -1, 2},
    {"  20", kOk, 20, 4},
    {"\t\n\v\f\r 3", kOk, 3, 7},
    {"+7", kOk, 7, 2},
    {"+82", kOk, 82, 3},
    {"0", kOk, 0, 1},
    {"00", kOk, 0, 2},
    {"-0", kOk, 0, 2},
    {"007", kOk, 7, 3},
    {"2147483647", kOk, 2147483647, 10},
    {"+2147483647", kOk, 2147483647, 11},
    {"-2147483648", kOk, -2147483647 - 1, 11},
    {"-000002147483648", kOk, -2147483647 - 1, 16},
    // Reading stops at the first byte that is not a decimal digit.
    {"0x52", kOk, 0, 1},
    {"12abc", kOk, 12, 2},
    {"1.9", kOk, 1, 1},
    {"1e5", kOk, 1, 1},
    {"5-3", kOk, 5, 1},
    // Out of range: all digits are consumed and the extraction fails,
    // also where a 32- or 64-bit accumulator would wrap to a small value.
    {"2147483648", kFails, 0, 10},
    {"-2147483649", kFails, 0, 11},
    {"4294967295", kFails, 0, 10},
    {"4294967296", kFails, 0, 10},
    {"4294967297", kFails, 0, 10},
    {"-4294967297", kFails, 0, 11},
    {"99999999999", kFails, 0, 11},
    {"18446744073709551617", kFails, 0, 20},
    // No digits.
    {"", kFails, 0, 0},
    {"  ", kFails, 0, 2},
    {"-", kFails, 0, 1},
    {"+", kFails, 0, 1},
    {"- 5", kFails, 0, 1},
    {"+-5", kFails, 0, 1},
    {"x", kFails, 0, 0},
    {"yes", kFails, 0, 0},
    {"off", kFails, 0, 0},
    {".5", kFails, 0, 0},
    {"\x80" "5", kFails, 0, 0},
};

// Whether a case's text can stand whole as the value of a settings line: a
// line feed would end the line, '#' and ';' start a comment. (The blanks and
// '=' that the line skips before a value are blanks to the extraction too,
// or stop it; trailing blanks end a number anyway.)
inline bool IsValueText(const std::string& text) { return text.find_first_of("\n#;=") == std::string::npos; }

}  // namespace number_syntax
