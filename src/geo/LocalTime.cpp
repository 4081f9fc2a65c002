/*
 * Finds a station's UTC offset from its country row. For countries with several zones it uses a
 * region table keyed by the two characters in parentheses. It then gives the current UTC time
 * shifted by that offset. Every offset text goes through ParseOffsetText, which accepts an
 * optional sign, digits and an optional decimal part.
 */
#include "geo/LocalTime.h"

#include "common/FixedColumns.h"
#include "geo/CountryTable.h"

namespace farlo {

namespace {

#include "geo/RegionTables.inc"

}  // namespace

// An empty span for other codes makes GetStationOffset give up on any country with several zones.
std::span<const RegionOffset> GetRegionTable(std::string_view code) {
  if (code == "RUS") return kRussiaRegions;
  if (code == "CAN") return kCanadaRegions;
  if (code == "USA") return kUsaRegions;
  return {};
}

// "+5.5" reads as 5, then 0.5 is added, giving 5.5. "5." gives 5 and ".5" gives 0.5. A lone "-"
// has no digits and gives nothing, and so does "2h", because not all of its characters are used.
std::optional<double> ParseOffsetText(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  double sign = 1.0;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    sign = text[0] == '-' ? -1.0 : 1.0;
    ++i;
  }
  // Read by hand rather than with strtod, whose decimal point follows the
  // process locale.
  double value = 0.0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10.0 + (text[i] - '0');
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      value += (text[i] - '0') * scale;
      scale /= 10.0;
      digits = true;
    }
  }
  if (!digits || i != text.size()) return std::nullopt;
  return sign * value;
}

std::optional<double> GetStationOffset(std::string_view code, std::string_view stationText, bool summer) {
  std::string_view row;
  // The returned index is ignored. An unknown code leaves `row` empty, so the offsets come out
  // empty and no offset is returned.
  FindCountryRow(code, row);
  const std::string offsets = GetOffsets(row, summer);
  const std::string_view text = TrimRight(offsets);
  if (text.empty()) return std::nullopt;
  // One offset: the text holds no blank.
  if (text.find(' ') == std::string_view::npos) return ParseOffsetText(text);

  // Several zones: only a region table can tell which one.
  const std::span<const RegionOffset> regions = GetRegionTable(code);
  if (regions.empty()) return std::nullopt;
  // Exactly two characters must sit between the parentheses. In "WNYC (NY),New York" the "(" is at
  // 5 and the ")" at 8, giving "NY". "(N)" fails, and only the first "(" is tried.
  const std::size_t open = stationText.find('(');
  if (open == std::string_view::npos || open + 3 >= stationText.size() || stationText[open + 3] != ')') {
    return std::nullopt;
  }
  const std::string_view region = stationText.substr(open + 1, 2);
  for (const RegionOffset& r : regions) {
    if (r.region == region) return ParseOffsetText(summer ? r.summer : r.standard);
  }
  return std::nullopt;
}

// An unknown offset gives an empty text rather than a time shown as UTC.
std::string GetStationLocalTime(const ClockReading& now, std::string_view code, std::string_view stationText,
                                bool summer) {
  const std::optional<double> offset = GetStationOffset(code, stationText, summer);
  if (!offset) return {};
  return CClockHelper(now).UtcShifted(*offset);
}

std::string GetStationLocalTime(const IClock& clock, std::string_view code, std::string_view stationText, bool summer) {
  return GetStationLocalTime(clock.Now(), code, stationText, summer);
}

}  // namespace farlo
