#pragma once
// The local time at a transmitter: the country's offset from UTC from the
// country table, or, for the countries with several time zones that have a
// region table (RUS, CAN, USA), the offset of the region written in
// parentheses in the station text, e.g. "WNYC (NY),New York".

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/Clock.h"

namespace farlo {

struct RegionOffset {
  std::string_view region;    // two characters: "01".."89", "AB", "NY"
  std::string_view standard;  // offset text in the country table's form: "+3", "-3.5"
  std::string_view summer;
};

// The region table of "RUS" (89 rows), "CAN" (11) or "USA" (50), in table
// order; an empty table for every other code.
std::span<const RegionOffset> GetRegionTable(std::string_view code);

// The value of one offset text ("+2", "-3.5", "+5.75", "0"), or nothing when
// the text (trimmed) is empty or not a number.
std::optional<double> ParseOffsetText(std::string_view text);

// The offset from UTC in hours of a station of country `code`, from the
// standard or (with `summer`, the "DST On" switch) the summer offsets:
// a country with one offset has that one; RUS, CAN and USA take the offset of
// the region "(XX)" found at the first "(" of the station text; every other
// case has none (another country with several zones such as AUS, no region,
// an unknown region, an unknown code, a country without offsets).
std::optional<double> GetStationOffset(std::string_view code, std::string_view stationText, bool summer);

// The current local time at the station, "%02d:%02d", or an empty text when
// no offset is known.
std::string GetStationLocalTime(const IClock& clock, std::string_view code, std::string_view stationText, bool summer);
std::string GetStationLocalTime(const ClockReading& now, std::string_view code, std::string_view stationText,
                                bool summer);

}  // namespace farlo
