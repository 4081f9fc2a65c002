/*
 * Builds the rows of the country info window from the country table and the station database,
 * orders them when a header is clicked, and words the notice shown for a country whose list is
 * absent or empty. BuildCountryInfo walks the table in row order and keeps only the countries the
 * database reports active, adding up their station counts as it goes. SortCountryInfo orders those
 * rows by the same CountryInfoLine::Text that the window displays, so the sort order always
 * matches the text the listener sees.
 */
#include "stations/CountryInfo.h"

#include <algorithm>
#include <filesystem>

#include "common/ProgramFolder.h"
#include "geo/CountryTable.h"
#include "stations/StationDatabase.h"

namespace farlo {

// Column numbers outside 0..4 give an empty text, which SortCountryInfo treats as a line without a
// text.
std::string CountryInfoLine::Text(int column) const {
  switch (column) {
    case countryinfo::kCode:
      return code;
    case countryinfo::kName:
      return name;
    case countryinfo::kPi:
      return pi;
    case countryinfo::kEcc:
      return ecc;
    case countryinfo::kLines:
      return std::to_string(lines);
    default:
      return {};
  }
}

CountryInfo BuildCountryInfo(const CStationDatabase& db) {
  CountryInfo info;
  for (int i = 0; i < kCountryCount; ++i) {
    const std::string_view row = GetCountryRow(i);
    CountryInfoLine line;
    line.row = i;
    line.code = GetCountryCode(row);
    // Only the code is read before the active test, so the rest of the row is parsed just for
    // countries that stay.
    if (!db.IsCountryActive(line.code)) continue;
    line.name = GetCountryName(row);
    line.pi = GetPiDigits(row);
    line.ecc = GetEcc(row);
    const int file = db.FindFileByCode(line.code);
    // A negative file index means no list file of the country was loaded, and its count is 0.
    line.lines = file >= 0 ? db.GetFileEntryCount(file) : 0;
    info.totalLines += line.lines;
    info.lines.push_back(std::move(line));
  }
  info.lists = static_cast<int>(info.lines.size());
  return info;
}

void SortCountryInfo(std::vector<CountryInfoLine>& lines, int column) {
  // For kLines or an unknown column the function returns before moving anything, so the vector
  // keeps its current order.
  if (column < countryinfo::kCode || column > countryinfo::kEcc) return;
  std::vector<CountryInfoLine> byRow = std::move(lines);
  // Starting again from table order, whatever order the last click left, makes every click on a
  // header give the same result.
  std::sort(byRow.begin(), byRow.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
  lines.clear();
  lines.reserve(byRow.size());
  for (CountryInfoLine& line : byRow) {
    const std::string key = line.Text(column);
    auto at = lines.begin();
    // An empty text would stop every later line in front of it and leave
    // the list unsorted; such lines go after every line with a text.
    while (at != lines.end()) {
      const std::string placed = at->Text(column);
      // For rows 0 "DE", 1 "AT", 2 "DE" this gives [DE]; then AT stops at DE, giving [AT, DE0];
      // then DE passes AT and stops at the equal DE0, giving [AT, DE2, DE0]. An empty key passes
      // every line that has a text.
      if (placed.empty() || (!key.empty() && !(placed < key))) break;
      ++at;
    }
    lines.insert(at, std::move(line));
  }
}

std::string CountryInfoCountText(int count) { return std::to_string(count) + " "; }

std::string CountryListMissingText(const CStationDatabase& db, std::string_view code) {
  const int file = db.FindFileByCode(code);
  // An empty result tells the caller that the country has stations to show.
  if (file >= 0 && db.GetFileEntryCount(file) > 0) return {};
  const int row = CountryRowOfCode(code);
  // A row not below kCountryCount means the table does not hold the code, and the code itself is
  // shown as the name.
  const std::string name = row < kCountryCount ? GetCountryName(GetCountryRow(row)) : std::string(code);
  const std::string listFile =
      (std::filesystem::path(std::string(kListFilesFolder)) / (std::string(code) + ".lst.txt")).string();
  // A negative index means no file of the country was loaded at all; otherwise the file was loaded
  // but holds no entries.
  if (file < 0) {
    return "\n\n    List not found: no stations of " + name + " (" + std::string(code) + ") are loaded;    \n    " +
           listFile + " is missing.    \n\n";
  }
  return "\n\n    List not found: " + listFile + " holds no stations of " + name + ".    \n\n";
}

}  // namespace farlo
