// The ini file reader of the sprint plug-in: one integer entry of one section.
//
// The file is read as 8-bit text straight from memory: no heap allocation, no
// locale, no exceptions, one pass in time linear in the size of the text. Any
// byte may appear in it (NUL, lone CR, bytes above 127).
//
// How a file is read:
//   - Lines end at LF. CR is white space, so CRLF files read like LF files; a
//     lone CR does not end a line.
//   - Comments: a ';' anywhere starts a comment that runs to the end of the
//     line. After that cut, the last blank (space or tab) followed by "//" in
//     what remains starts a comment too: "a=1 // note" has the value "1", while
//     "path=http://x" keeps its "//" (no blank before it) and in
//     "a=1 // b // c" only " // c" is cut, so the value is "1 // b".
//   - The rest of the line is trimmed: UTF-8 byte-order marks (EF BB BF) at its
//     start are removed, repeatedly, then white space (space, \t, \r, \n, \v,
//     \f) at both ends. A mark after white space stays part of the line. Lines
//     that are empty now are skipped.
//   - A line that begins with '[' and ends with ']' starts a section, named by
//     what lies between the brackets, trimmed of white space ("[ A ]" is
//     section "A", "[]" is section ""). "[A] x" is not a header.
//   - Any other line is an entry, split at its first '=': the key is the part
//     before it, the value the part after it, both trimmed of white space. A
//     line without '=' is a key with an empty value; "=1" has the key "".
//   - Entries before the first section header belong to no section and are
//     never read, whatever `section` asks for (even "").
//   - Names compare byte for byte, case-sensitive, exactly as `section` and
//     `key` are given (they are not trimmed; a name containing a byte the
//     reader cuts at, such as ';' or '=' in a key, can never match).
//   - A section may appear in several blocks; they all count as that section.
//   - If a key appears more than once in its section, the first entry counts
//     and the later ones are ignored, as with the Windows profile API and the
//     project's settings file. This holds even when the first value is not a
//     number (or the line has no '='): the result is then `defaultValue`, and
//     a valid later entry does not replace it.
//
// How the value becomes a number:
//   - "0x" or "0X" is followed by hexadecimal digits (either case); otherwise
//     an optional sign ('+' or '-') is followed by decimal digits.
//   - Reading stops at the first character that cannot continue the number:
//     "1abc", "01", "0x1", "0x1g", "1.9" and "12 34" read as 1, 1, 1, 1, 1, 12.
//     Leading zeros are fine in both forms.
//   - A hexadecimal number is never negative: "-0x5" is the decimal "-0",
//     stopped at the 'x', so 0.
//   - `defaultValue` is returned for an empty value, one that does not begin
//     with a number ("yes", "x1", "-", "+", "- 1"), "0x" with no hexadecimal
//     digit after it, and a number outside [-2147483648, 2147483647] however
//     it is written ("2147483648", "0x80000000", "0xFFFFFFFF", a long run of
//     digits).
//
// A null `data` (with any size), `section` or `key` gives `defaultValue`.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sprint {

// The value of `key` in `section` of the ini text [data, data + size), read as
// a 32-bit signed integer by the rules above; `defaultValue` if the section or
// key is missing or the value is not a number in range.
std::int32_t ReadIniInteger(const char* data, std::size_t size, const char* section,
                            const char* key, std::int32_t defaultValue);

}  // namespace sprint
