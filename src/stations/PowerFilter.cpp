/*
 * Holds the power filter's 22 fixed ranges, tests one station's power text against the bounds in
 * force, and turns bounds into the label and status-bar texts. Every comparison is on the
 * 7-character texts themselves, so the power text and both bounds must keep that width and right
 * alignment. The open ends "  0.000" and "999.999" are left out of the shown texts.
 */
#include "stations/PowerFilter.h"

#include <array>

#include "common/FixedColumns.h"

namespace farlo {

namespace {

// Low bound, high bound and dialog caption per range; a high bound of "999.999" means no upper
// limit and a low one of "  0.000" no lower limit. Range 0 (up to 100 kW) is also what
// GetPowerRange gives for a bad index.
constexpr std::array<PowerRange, kPowerRangeCount> kRanges = {{
    {"  0.000", "100.000", "            - 100.000 kW"},   {"  0.000", " 50.000", "            -   50.000 kW"},
    {"  0.000", " 20.000", "            -   20.000 kW"},  {"  0.000", " 10.000", "            -   10.000 kW"},
    {"  0.000", "  1.000", "            -     1.000 kW"}, {"  1.000", "999.999", "  1.000 -               kW"},
    {"  1.000", "100.000", "  1.000 - 100.000 kW"},       {"  1.000", " 50.000", "  1.000 -   50.000 kW"},
    {"  1.000", " 20.000", "  1.000 -   20.000 kW"},      {"  1.000", " 10.000", "  1.000 -   10.000 kW"},
    {"  1.000", "  5.000", "  1.000 -     5.000 kW"},     {"  5.000", "999.999", "  5.000 -               kW"},
    {"  5.000", "100.000", "  5.000 - 100.000 kW"},       {"  5.000", " 50.000", "  5.000 -   50.000 kW"},
    {"  5.000", " 20.000", "  5.000 -   20.000 kW"},      {"  5.000", " 10.000", "  5.000 -   10.000 kW"},
    {" 10.000", "999.999", "10.000 -               kW"},  {" 10.000", "100.000", "10.000 - 100.000 kW"},
    {" 10.000", " 50.000", "10.000 -   50.000 kW"},       {" 10.000", " 20.000", "10.000 -   20.000 kW"},
    {" 20.000", "999.999", "20.000 -               kW"},  {" 50.000", "999.999", "50.000 -               kW"},
}};

// Trimmed bounds with the open ends ("0.000" below, "999.999" above) empty.
std::string OpenLow(std::string_view low) {
  // Trimming first lets the padded "  0.000" match "0.000".
  auto t = Trim(low);
  return t == "0.000" ? std::string() : std::string(t);
}
std::string OpenHigh(std::string_view high) {
  auto t = Trim(high);
  return t == "999.999" ? std::string() : std::string(t);
}

}  // namespace

const PowerRange& GetPowerRange(int index) {
  if (index < 0 || index >= kPowerRangeCount) index = 0;
  return kRanges[static_cast<std::size_t>(index)];
}

bool IsPowerFilteredOut(std::string_view power, bool countryFiltered, std::string_view low, std::string_view high,
                        bool passNoPower) {
  // Only exactly seven blanks count as no power; this test comes before the country test, so it
  // passes a station of any country.
  if (passNoPower && power == "       ") return false;
  if (!countryFiltered) return false;
  // " 12.500" against "  5.000" and " 20.000": its '1' sorts after the low bound's blank and
  // before the high bound's '2', so it passes. Without passNoPower a blank power sorts below "
  // 0.000" and is filtered out.
  return power < low || power > high;
}

std::string PowerFilterLabelText(std::string_view low, std::string_view high) {
  return Format("%s - %s kW", OpenLow(low).c_str(), OpenHigh(high).c_str());
}

std::string PowerFilterPaneText(std::string_view low, std::string_view high) {
  const std::string lo = OpenLow(low);
  const std::string hi = OpenHigh(high);
  // "  0.000" to " 50.000" gives "PwrFilter: -50.000 kW"; with both ends open this branch gives
  // "PwrFilter: - kW".
  if (lo.empty()) return Format("PwrFilter: -%s kW", hi.c_str());
  if (hi.empty()) return Format("PwrFilter: %s- kW", lo.c_str());
  return Format("PwrFilter: %s - %s kW", lo.c_str(), hi.c_str());
}

}  // namespace farlo
