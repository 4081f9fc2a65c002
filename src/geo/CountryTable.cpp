/*
 * Serves the built-in country rows and reads their fixed columns. Rows are found by index or by an
 * exact code match, and each column reader cuts a fixed span from the row with Column. Every
 * reader except the two offset readers trims its span. The flag strings are read by position, so
 * character i always stands for row i.
 */
#include "geo/CountryTable.h"

#include "common/FixedColumns.h"

namespace farlo {

namespace {

// The position of a row in this array is its country index, the same index the flag strings use.
constexpr const char* kRows[kCountryCount] = {
#include "geo/CountryRows.inc"
};

std::string ReadTrimmed(std::string_view row, std::size_t start, std::size_t count) {
  return std::string(Trim(Column(row, start, count)));
}

}  // namespace

// Character i flags row i, so any change to the row order must be made here too.
const char* const kDefaultCountryGuessFlags =
    "000001101000000010000100000110000000100000000000001000000010110010100110100110001001000001000000000110"
    "000110111000010000000001011011100110100010000101001000000000001010000000000110000000101110000000000000"
    "010011100000000000110000010000000000000";

std::string_view GetCountryRow(int index) {
  if (index < 0 || index >= kCountryCount) return {};
  return kRows[index];
}

int FindCountryRow(std::string_view code) {
  std::string_view row;
  return FindCountryRow(code, row);
}

// A linear scan in which the first matching row wins. The compare is case-sensitive, so "fin"
// finds nothing. A miss returns kCountryCount and an empty row, which every column reader turns
// into empty texts.
int FindCountryRow(std::string_view code, std::string_view& row) {
  for (int i = 0; i < kCountryCount; ++i) {
    const std::string_view candidate = kRows[i];
    if (Trim(Column(candidate, 4, 3)) == code) {
      row = candidate;
      return i;
    }
  }
  row = {};
  return kCountryCount;
}

std::string GetCountryCode(std::string_view row) { return ReadTrimmed(row, 4, 3); }
std::string GetCountryName(std::string_view row) { return ReadTrimmed(row, 8, 21); }
std::string GetPiDigits(std::string_view row) { return ReadTrimmed(row, 30, 15); }
std::string GetEcc(std::string_view row) { return ReadTrimmed(row, 46, 2); }

// The offset columns are left untrimmed; GetStationOffset trims the right side itself and treats
// an inner blank as a separator between zones.
std::string GetStandardOffsets(std::string_view row) { return std::string(Column(row, 49, 21)); }
std::string GetSummerOffsets(std::string_view row) { return std::string(Column(row, 71, 24)); }

std::string GetOffsets(std::string_view row, bool summer) {
  return summer ? GetSummerOffsets(row) : GetStandardOffsets(row);
}

// A negative index or one past the end reads as not flagged instead of indexing out of range.
bool IsCountryFlagged(std::string_view flags, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < flags.size() && flags[static_cast<std::size_t>(index)] == '1';
}

std::string AllCountriesFlags() { return std::string(kCountryCount, '1'); }

}  // namespace farlo
