#pragma once
// The built-in table of 243 countries and broadcasting areas.
//
// Each row is one fixed-column text of 106 characters (columns from 0):
//   0-2    running number "001" ... "242" (not unique: MAC and MAU share "134")
//   4-6    country code, three upper-case letters
//   8-29   country name
//   30-45  PI country digits (hexadecimal, upper case), blank when none
//   46-47  ECC, two hexadecimal digits, blank when none
//   49-70  standard-time offsets from UTC ("+2", "+5.5", "-3.5"), blank-separated
//   71-95  summer-time offsets, same form
//   96-105 a date or blanks (read by nothing)
// The row index 0..242, never the running number, identifies a country; it is
// also the position of the country in every 243-character flag string.

#include <cstddef>
#include <string>
#include <string_view>

namespace farlo {

inline constexpr int kCountryCount = 243;
inline constexpr std::size_t kCountryRowLength = 106;

// The row text for index 0..242; an empty text for any other index.
std::string_view GetCountryRow(int index);

// The index of the first row whose code equals `code` exactly (case-sensitive),
// or kCountryCount (243) when there is none.
int FindCountryRow(std::string_view code);
// The same, also giving the row text (empty when the code is unknown).
int FindCountryRow(std::string_view code, std::string_view& row);

// Column readers. Each takes a row text (an empty row gives empty texts).
std::string GetCountryCode(std::string_view row);  // 3 characters from column 4, trimmed
std::string GetCountryName(std::string_view row);  // 21 characters from column 8, trimmed
std::string GetPiDigits(std::string_view row);     // 15 characters from column 30, trimmed
std::string GetEcc(std::string_view row);          // 2 characters from column 46, trimmed
// The offset columns untrimmed, exactly as the country guess reads them:
// 21 characters from column 49, and 24 characters from column 71.
std::string GetStandardOffsets(std::string_view row);
std::string GetSummerOffsets(std::string_view row);
// The standard or the summer offsets, untrimmed.
std::string GetOffsets(std::string_view row, bool summer);

// Per-country flag strings: 243 characters '0'/'1', character i for row i.
// True when character `index` of `flags` is '1' (a short string reads as '0').
bool IsCountryFlagged(std::string_view flags, int index);
// The flag string with every country selected (the default of the Finder
// country lists and of the power-filter countries).
std::string AllCountriesFlags();
// The default of the "CountryString" flags that limit the country guess:
// the 58 rows ALB ALG AND AUT BEL BIH BLR BUL CNR CVA CYP CZE DNK EGY ESP EST
// FIN FRA FRO GBR GER GRC HNG HRV IRL IRN ISL ISR ITA KAL LBY LEB LIE LTU LUX
// LVA MCO MDA MDR MKD MLT MON MRC NLD NOR POL POR ROU RSM RUS SCG SUI SVK SVN
// SWE TUN TUR UKR.
extern const char* const kDefaultCountryGuessFlags;

}  // namespace farlo
