#pragma once
// Helpers for the fixed-column text that every Farlo data file uses.
// Lines are read by character positions, never split on blanks; a line that
// is shorter than a column simply yields a shorter (or empty) slice.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace farlo {

// Characters [start, start + count) of a line, cut short at its end.
std::string_view Column(std::string_view line, std::size_t start, std::size_t count);
// Characters from start to the end of the line (empty when start is past it).
std::string_view ColumnFrom(std::string_view line, std::size_t start);

// Leading decimal integer of a text after optional blanks and sign, as the C
// library's atoi reads it: no digits give 0, trailing characters are ignored.
int ParseLeadingInt(std::string_view text);
// The decimal value of a column, read as ParseLeadingInt does.
int ColumnInt(std::string_view line, std::size_t start, std::size_t count);

// Blank means space, tab, CR, LF, vertical tab and form feed.
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);

// The value of one hexadecimal digit (either case), or -1 for any other
// character. Takes an int so that a stream's end-of-file value is safe too.
// Inline: replays call it for every character of a hex log.
constexpr int HexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A free text made fit for one record: CR and LF become blanks, so a line
// break cannot start a bogus record.
std::string OneLine(std::string_view text);

// Upper-cases ASCII letters only; other bytes of Windows-1252 stay as they are.
std::string ToUpperAscii(std::string_view text);

// printf-style formatting into a std::string.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
Format(const char* format, ...);

// Splits a whole file's text into lines. Accepts LF and CRLF endings (a lone
// CR inside a line is kept); the last line need not end with a line break.
std::vector<std::string_view> SplitLines(std::string_view text);

// Removes a trailing CR, for lines read one at a time with std::getline.
std::string_view StripCR(std::string_view line);

}  // namespace farlo
