#pragma once
// Search kinds, their outcome and the helpers that build search keys.
//
// A search key is laid out like a station entry: the frequency in columns
// 0-5 and the searched value in the column of its field. The kinds 0 to 8 are
// also the column numbers of the main view's station list.

#include <string>
#include <string_view>

namespace farlo {

namespace search {
inline constexpr int kNone = -1;         // no search has found anything yet
inline constexpr int kFrequency = 0;     // "%6s"
inline constexpr int kPi = 2;            // "%6s               %4s", "*" matches any character
inline constexpr int kCountry = 3;       // "%6s %3s"
inline constexpr int kStationName = 4;   // "%6s" + 31 blanks + name at column 37
inline constexpr int kPowerFilter = 5;   // key only chooses the entry to select
inline constexpr int kArea = 6;          // "%6s" + 20 blanks + square at column 26
inline constexpr int kStatus = 8;        // any key: every heard station
inline constexpr int kFindStn = 10;      // "%6s               %4s"
inline constexpr int kFindAfs = 11;      // "%6s %4s %s" with blank-ended frequencies
inline constexpr int kPartialText = 30;  // "%6s%31s%s%s%s": match-case, remove-spaces, text
}  // namespace search

// What a search changed, as a bit set for the window layer.
namespace change {
inline constexpr unsigned kResultList = 1u << 0;       // the result list was replaced
inline constexpr unsigned kPowerLabelClear = 1u << 1;  // empty the power-filter label
inline constexpr unsigned kPowerLabelShow = 1u << 2;   // show the power-filter label
inline constexpr unsigned kActiveList = 1u << 3;       // active list switched to "All files" and saved
}  // namespace change

struct SearchResult {
  int select = -1;       // result row to select; -1 when nothing matched or none is to be selected
  unsigned changes = 0;  // change:: bits
  // Something matched and the list was replaced. Only the power filter may
  // then select no row (the station that was selected was filtered out).
  bool Found() const { return select >= 0 || (changes & change::kResultList) != 0; }
};

// The main view's area-size selection ("AreaSize" 0 to 6) and the map's area
// list, for the locator-area search.
struct SearchArea {
  int areaSize = 1;
  std::string_view mapArea;
};

// At most this many Alternative Frequencies are taken from a Find AFs key.
inline constexpr int kMaxFindAfsFrequencies = 60;
// A partial-text search stops adding stations at this many.
inline constexpr int kMaxPartialMatches = 32765;

// Two PI texts equal once their second character (the coverage-area digit)
// is taken out: the same programme from another transmitter area.
bool EqualWithoutSecond(std::string_view a, std::string_view b);

// Keys as the main view builds them.
std::string MakeFrequencyKey(std::string_view frequency);                                              // kind 0
std::string MakePiKey(std::string_view frequency, std::string_view pi);                                // kinds 2 and 10
std::string MakeCountryKey(std::string_view frequency, std::string_view code);                         // kind 3
std::string MakeStationNameKey(std::string_view frequency, std::string_view name);                     // kind 4
std::string MakeAreaKey(std::string_view frequency, std::string_view square);                          // kind 6
std::string MakeStatusKey(std::string_view frequency, std::string_view status);                        // kind 8
std::string MakeFindAfsKey(std::string_view frequency, std::string_view pi, std::string_view afText);  // kind 11

}  // namespace farlo
