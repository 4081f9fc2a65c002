#pragma once
// The power filter's ranges, the test of one station against the range in
// force and the texts that show that range.

#include <string>
#include <string_view>

namespace farlo {

// Bounds as the 7-character power texts of the station lists
// (right-aligned, three decimals), so text order equals numeric order.
struct PowerRange {
  const char* low;
  const char* high;
  const char* caption;  // radio-button caption of the "Power filter" dialog
};

inline constexpr int kPowerRangeCount = 22;
// Index 0..21; an index outside that range gives range 0.
const PowerRange& GetPowerRange(int index);

// Bounds before any power-filter search: the whole range.
inline constexpr const char* kPowerLowest = "  0.000";
inline constexpr const char* kPowerHighest = "999.999";

// The filter test of one station: true when it is filtered out. A station
// with seven blanks as power passes when `passNoPower` is on; a station of a
// country the filter does not apply to (`countryFiltered` false) always
// passes; otherwise the power text must lie within [low, high] as 7-character
// texts, so a blank power falls below every bound.
bool IsPowerFilteredOut(std::string_view power, bool countryFiltered, std::string_view low, std::string_view high,
                        bool passNoPower);

// The main view's filter label: "%s - %s kW" with an open end left empty.
std::string PowerFilterLabelText(std::string_view low, std::string_view high);
// The status-bar pane: "PwrFilter: -%s kW", "PwrFilter: %s- kW" or
// "PwrFilter: %s - %s kW".
std::string PowerFilterPaneText(std::string_view low, std::string_view high);

}  // namespace farlo
