#pragma once
// The power filter's ranges and the texts that show the range in force.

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

// The main view's filter label: "%s - %s kW" with an open end left empty.
std::string PowerFilterLabelText(std::string_view low, std::string_view high);
// The status-bar pane: "PwrFilter: -%s kW", "PwrFilter: %s- kW" or
// "PwrFilter: %s - %s kW".
std::string PowerFilterPaneText(std::string_view low, std::string_view high);

}  // namespace farlo
