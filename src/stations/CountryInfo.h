#pragma once
// What the "Country Info" window lists: one line per country of the active
// list with its code, name, PI digits, ECC and the number of stations loaded
// from its list file, the two totals below the list, and the order a header
// click gives.

#include <string>
#include <string_view>
#include <vector>

namespace farlo {

class CStationDatabase;

inline constexpr int kCountryInfoColumns = 5;
inline constexpr std::string_view kListNotFoundMessage = "\n\n    List not found        \n\n";

// Why the stations of country `code` cannot be shown: no list file of the
// country was loaded, or its file holds no stations. Empty when it has some.
std::string CountryListMissingText(const CStationDatabase& db, std::string_view code);

namespace countryinfo {
inline constexpr int kCode = 0;   // "Abbr"
inline constexpr int kName = 1;   // "Country"
inline constexpr int kPi = 2;     // "PI"
inline constexpr int kEcc = 3;    // "ECC"
inline constexpr int kLines = 4;  // "Lines": its header does not sort
}  // namespace countryinfo

struct CountryInfoLine {
  int row = 0;  // country table row
  std::string code;
  std::string name;
  std::string pi;
  std::string ecc;
  int lines = 0;  // stations loaded from the country's list file; 0 without one
  // The text shown in a column (the count in decimal for "Lines").
  std::string Text(int column) const;
};

struct CountryInfo {
  std::vector<CountryInfoLine> lines;
  int totalLines = 0;  // beside "lines"
  int lists = 0;       // countries listed, beside "lists"
};

// Every country that is active under the current active list, in table
// order, with its station count.
CountryInfo BuildCountryInfo(const CStationDatabase& db);

// The order a click on a header gives: ascending by the text of that column
// (byte order), lines without a text in it last. Lines are placed in table
// order, each before the first placed line whose text is not lower, so equal
// texts end up in reverse table order. The "Lines" column (or any other
// number) leaves the order as it is.
void SortCountryInfo(std::vector<CountryInfoLine>& lines, int column);

// "%d " of a count, as the totals are written.
std::string CountryInfoCountText(int count);

}  // namespace farlo
