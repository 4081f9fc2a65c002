/*
 * Implements the column slicing, integer reading, trimming, case, formatting and line-splitting
 * helpers declared beside it; none of them keeps any state. Column and ColumnFrom return empty
 * views rather than letting substr throw on a start past the end. ColumnInt hands its column to
 * ParseLeadingInt, and SplitLines relies on StripCR to drop the CR of CRLF endings.
 */
#include "common/FixedColumns.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

namespace farlo {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::string_view Column(std::string_view line, std::size_t start, std::size_t count) {
  // substr throws std::out_of_range when start exceeds the size, so a line shorter than the
  // column's start gives an empty view instead.
  if (start >= line.size()) return {};
  return line.substr(start, count);
}

std::string_view ColumnFrom(std::string_view line, std::size_t start) {
  if (start >= line.size()) return {};
  return line.substr(start);
}

int ParseLeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Saturate rather than overflow on absurdly long digit runs in bad files.
    if (value > std::numeric_limits<int>::max()) {
      // The value is clamped one past INT_MAX, so it stays in long long range on the next multiply
      // by 10. That keeps the sign meaningful: "-99999999999" negates to INT_MIN, and
      // "99999999999" ends as INT_MAX. The exact text "-2147483648" also comes out as INT_MIN.
      value = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    }
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int ColumnInt(std::string_view line, std::size_t start, std::size_t count) {
  return ParseLeadingInt(Column(line, start, count));
}

std::string_view TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

std::string_view TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The text is first formatted into a 256-byte stack buffer. vsnprintf returns the full length
// needed, so a longer result is formatted a second time from the va_copy, because the first pass
// has used up args.
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  char small[256];
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  // A negative count means vsnprintf failed, for example on an encoding error, and the result is
  // then empty.
  if (needed < 0) {
    va_end(copy);
    return out;
  }
  if (static_cast<std::size_t>(needed) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(needed));
  } else {
    // The extra byte is room for vsnprintf's terminating NUL, which the next resize cuts off.
    out.resize(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(out.data(), out.size(), format, copy);
    out.resize(static_cast<std::size_t>(needed));
  }
  va_end(copy);
  return out;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // A final line break adds no empty line: "a\nb\n" gives "a" and "b", while "a\n\nb" keeps the
  // empty middle line. An empty text gives no lines at all.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(StripCR(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

std::string_view StripCR(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

}  // namespace farlo
