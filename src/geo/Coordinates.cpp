#include "geo/Coordinates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/FixedColumns.h"

namespace farlo {

namespace {

// The value of pi that every angle conversion uses.
constexpr double kPi = 3.141592654;

constexpr double ToRadians(double degrees) { return degrees * kPi / 180.0; }
constexpr double ToDegrees(double radians) { return radians * 180.0 / kPi; }

bool IsLocatorLetter(char c) { return c >= 'A' && c <= 'X'; }
bool IsFieldLetter(char c) { return c >= 'A' && c <= 'R'; }
bool IsDigitOrBlank(char c) { return c == ' ' || (c >= '0' && c <= '9'); }
char SubsquareLetter(char c) { return c >= 'a' && c <= 'x' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One byte of a locator as an unsigned value, so that bytes above 0x7F of an
// unchecked locator never turn negative.
int Code(char c) { return static_cast<unsigned char>(c); }

// Latitude and longitude of one valid coordinate text, signed decimal degrees.
void ParseOne(std::string_view text, double& latitude, double& longitude) {
  latitude = ColumnInt(text, 0, 2) + ColumnInt(text, 3, 2) / 60.0;
  if (text[5] == 'S') latitude = -latitude;
  longitude = ColumnInt(text, 7, 3) + ColumnInt(text, 11, 3) / 60.0;
  if (text[13] == 'W') longitude = -longitude;
}

}  // namespace

bool IsValidCoordinates(std::string_view text) {
  return text.size() == 14 && text[1] != ' ' && text[4] != ' ' && text[9] != ' ' && text[12] != ' ' &&
         (text[5] == 'N' || text[5] == 'S') && (text[13] == 'E' || text[13] == 'W');
}

int GetLocatorKind(std::string_view text) {
  const std::string_view loc = Trim(text);
  if (loc.size() < 4) return 0;
  if (!IsLocatorLetter(loc[0]) || !IsLocatorLetter(loc[1]) || !IsDigit(loc[2]) || !IsDigit(loc[3])) return 0;
  if (loc.size() == 4) return 4;
  if (loc.size() == 6 && IsLocatorLetter(loc[4]) && IsLocatorLetter(loc[5])) return 6;
  return 0;
}

std::string CoordinatesProblem(std::string_view text) {
  if (!IsValidCoordinates(text)) {
    return Quoted(text) + " is not a coordinate text like \"60 45N  24 10E\"";
  }
  // Leading zeros may be blanks; every other number column is a digit.
  const bool digits = IsDigitOrBlank(text[0]) && IsDigit(text[1]) && text[2] == ' ' && IsDigitOrBlank(text[3]) &&
                      IsDigit(text[4]) && text[6] == ' ' && IsDigitOrBlank(text[7]) && IsDigitOrBlank(text[8]) &&
                      (text[7] == ' ' || text[8] != ' ') && IsDigit(text[9]) && text[10] == ' ' &&
                      IsDigitOrBlank(text[11]) && IsDigit(text[12]);
  if (!digits) return Quoted(text) + " is not a coordinate text like \"60 45N  24 10E\"";
  const int latDeg = ColumnInt(text, 0, 2);
  const int latMin = ColumnInt(text, 3, 2);
  const int lonDeg = ColumnInt(text, 7, 3);
  const int lonMin = ColumnInt(text, 11, 2);
  if (latMin > 59 || lonMin > 59) return Quoted(text) + ": minutes must be 0 to 59";
  if (latDeg * 60 + latMin > 90 * 60) return Quoted(text) + ": latitude must be 0 to 90 degrees";
  if (lonDeg * 60 + lonMin > 180 * 60) return Quoted(text) + ": longitude must be 0 to 180 degrees";
  return {};
}

LocatorCheck CheckLocator(std::string_view typed, std::size_t minLength) {
  LocatorCheck check;
  const std::string_view loc = Trim(typed);
  if (loc.size() != 6 && loc.size() != 4 && !(minLength <= 2 && loc.size() == 2)) {
    check.reason = Quoted(typed) + " is not a locator: it has " + std::to_string(loc.size()) +
                   (loc.size() == 1 ? " character" : " characters") + ", a locator " +
                   (minLength <= 2 ? "2, 4 or 6" : "4 or 6") + " (KP20, KP20LE)";
    return check;
  }
  std::string upper(loc);
  if (!IsFieldLetter(upper[0]) || !IsFieldLetter(upper[1])) {
    check.reason = Quoted(typed) + " is not a locator: its first two characters are field letters A to R";
    return check;
  }
  if (upper.size() >= 4 && (!IsDigit(upper[2]) || !IsDigit(upper[3]))) {
    check.reason = Quoted(typed) + " is not a locator: its third and fourth characters are digits";
    return check;
  }
  if (upper.size() == 6) {
    upper[4] = SubsquareLetter(upper[4]);
    upper[5] = SubsquareLetter(upper[5]);
    if (!IsLocatorLetter(upper[4]) || !IsLocatorLetter(upper[5])) {
      check.reason = Quoted(typed) + " is not a locator: its last two characters are subsquare letters A to X";
      return check;
    }
  }
  check.ok = true;
  check.locator = std::move(upper);
  return check;
}

std::optional<ParsedCoordinates> ParseCoordinates(std::string_view ownText, std::string_view stationText) {
  if (!CoordinatesProblem(ownText).empty() || !CoordinatesProblem(stationText).empty()) return std::nullopt;
  ParsedCoordinates p;
  ParseOne(ownText, p.ownLatitude, p.ownLongitude);
  ParseOne(stationText, p.stationLatitude, p.stationLongitude);
  p.longitudeDifference = std::fabs(p.ownLongitude - p.stationLongitude);
  return p;
}

std::string LocatorToCoordinates(std::string_view locator) {
  const std::string_view trimmed = Trim(locator);
  if (trimmed.size() < 2) return {};
  // Only the characters the centre is computed from are checked: "KP1" is
  // the field KP and "KP11A" the square KP11.
  std::string loc(trimmed.substr(0, trimmed.size() >= 6 ? 6 : trimmed.size() >= 4 ? 4 : 2));
  if (!CheckLocator(loc, 2).ok) return {};
  if (loc.size() == 6) {
    loc[4] = SubsquareLetter(loc[4]);
    loc[5] = SubsquareLetter(loc[5]);
  }
  float lon = static_cast<float>((Code(loc[0]) - 'A') * 20);
  float lat = static_cast<float>((Code(loc[1]) - 'A') * 10);
  if (loc.size() < 4) {
    lon += 10.0f;
    lat += 5.0f;
  } else {
    lon += static_cast<float>((Code(loc[2]) - '0') * 2);
    lat += static_cast<float>(Code(loc[3]) - '0');
    if (loc.size() < 6) {
      lon += 1.0f;
      lat += 0.5f;
    } else {
      lon += static_cast<float>(Code(loc[4]) - 'A') / 12.0f + 1.0f / 24.0f;
      lat += static_cast<float>(Code(loc[5]) - 'A') / 24.0f + 1.0f / 48.0f;
    }
  }
  lat -= 90.0f;
  lon -= 180.0f;
  char ns = 'N';
  char ew = 'E';
  if (lat < 0.0f) {
    lat = -lat;
    ns = 'S';
  }
  if (lon < 0.0f) {
    lon = -lon;
    ew = 'W';
  }
  const int latDeg = static_cast<int>(lat);
  const int latMin = static_cast<int>((lat - static_cast<float>(latDeg)) * 60.0f);
  const int lonDeg = static_cast<int>(lon);
  const int lonMin = static_cast<int>((lon - static_cast<float>(lonDeg)) * 60.0f);
  std::string text = Format("%02d %02d%c %03d %02d%c", latDeg, latMin, ns, lonDeg, lonMin, ew);
  if (text.size() > 7 && text[7] == '0') text[7] = ' ';
  return text;
}

std::string CoordinatesToLocator(std::string_view text) {
  if (!CoordinatesProblem(text).empty()) return {};
  constexpr double kMinute = 0.0166667;
  double lat = ColumnInt(text, 0, 2) + ColumnInt(text, 3, 2) * kMinute;
  double lon = ColumnInt(text, 7, 3) + ColumnInt(text, 11, 2) * kMinute;
  lat = text[5] == 'S' ? 90.0 - lat : lat + 90.0;
  lon = text[13] == 'W' ? 180.0 - lon : lon + 180.0;
  // The north pole and the date line east of Greenwich lie on the grid's
  // outer edge: they belong to its last subsquare.
  lat = std::min(lat, 180.0 - 1e-9);
  lon = std::min(lon, 360.0 - 1e-9);

  std::string locator(6, ' ');
  locator[0] = static_cast<char>('A' + static_cast<int>(lon / 20.0));
  // Whole degrees down to the field's and the square's edge (lon and lat
  // are not negative here).
  lon -= static_cast<double>(static_cast<int>(lon) - static_cast<int>(lon) % 20);
  locator[2] = static_cast<char>('0' + static_cast<int>(lon / 2.0));
  lon -= static_cast<double>(static_cast<int>(lon) - static_cast<int>(lon) % 2);
  locator[4] = static_cast<char>('A' + static_cast<int>(lon * 12.0));

  locator[1] = static_cast<char>('A' + static_cast<int>(lat / 10.0));
  lat -= static_cast<double>(static_cast<int>(lat) - static_cast<int>(lat) % 10);
  locator[3] = static_cast<char>('0' + static_cast<int>(lat));
  lat -= static_cast<double>(static_cast<int>(lat));
  locator[5] = static_cast<char>('A' + static_cast<int>(lat * 24.0));
  return locator;
}

std::string ReadPlace(std::string_view place, std::string& coordinates) {
  if (IsValidCoordinates(place)) {
    std::string problem = CoordinatesProblem(place);
    if (problem.empty()) coordinates = std::string(place);
    return problem;
  }
  const LocatorCheck check = CheckLocator(place);
  if (!check.ok) {
    // Neither form: say what a place looks like unless it was meant as a locator.
    const std::string_view t = Trim(place);
    if (t.size() == 4 || t.size() == 6) return check.reason;
    return Quoted(place) + " is neither a locator (KP20, KP20LE) nor a coordinate text (\"60 45N  24 10E\")";
  }
  coordinates = LocatorToCoordinates(check.locator);
  return {};
}

std::string PlaceToCoordinates(std::string_view place) {
  std::string coordinates;
  ReadPlace(place, coordinates);
  return coordinates;
}

std::string GetDistance(std::string_view ownText, std::string_view stationText) {
  const auto p = ParseCoordinates(ownText, stationText);
  if (!p) return {};
  const double phi1 = ToRadians(p->ownLatitude);
  const double phi2 = ToRadians(p->stationLatitude);
  const double dLambda = ToRadians(p->longitudeDifference);
  double c = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(dLambda);
  // Rounding can carry the cosine just past 1 for one place given twice,
  // where the arc cosine has no value; the arc is 0 there.
  c = std::clamp(c, -1.0, 1.0);
  const double km = ToDegrees(std::acos(c)) * 60.0 * 1.852;
  return Format("%.0f", km);
}

std::string GetBearing(std::string_view ownText, std::string_view stationText) {
  const auto p = ParseCoordinates(ownText, stationText);
  if (!p) return {};
  if (p->ownLongitude == p->stationLongitude) {
    if (p->ownLatitude == p->stationLatitude) return {};  // the same place: no direction
    return Format("%3s", p->stationLatitude < p->ownLatitude ? "180" : "0");
  }
  // East or west by the shorter way round: a station just across the
  // 180-degree meridian lies east of the own place though its longitude
  // reads lower.
  double dLon = p->longitudeDifference;
  bool west = p->stationLongitude < p->ownLongitude;
  if (dLon > 180.0) {
    dLon = 360.0 - dLon;
    west = !west;
  }
  const double phi1 = ToRadians(p->ownLatitude);
  const double phi2 = ToRadians(p->stationLatitude);
  const double dLambda = ToRadians(dLon);
  const double denominator = std::cos(phi1) * std::tan(phi2) - std::sin(phi1) * std::cos(dLambda);
  if (dLon == 180.0) {
    // Exactly opposite meridians: the way runs over a pole, the north one
    // when the denominator is positive. (The sine of the rounded pi is not
    // quite 0 here, so the formula below would pick a side by rounding.)
    return Format("%.0f", denominator > 0.0 ? 0.0 : 180.0);
  }
  // Along the equator the denominator is 0 and the bearing is due east or west.
  const double t = denominator != 0.0 ? std::sin(dLambda) / denominator : std::numeric_limits<double>::infinity();
  const double a = ToDegrees(std::atan(t));
  double bearing = 0.0;
  if (west) {
    bearing = t <= 0.0 ? 180.0 - a : 360.0 - a;
    if (bearing >= 359.5) bearing = 0.0;
  } else {
    bearing = t < 0.0 ? a + 180.0 : a;
  }
  return Format("%.0f", bearing);
}

std::string FormatDegMin(double latitude, double longitude) {
  // The minutes sit in the first two decimals; a tiny allowance keeps a value
  // such as 60.29, held as 60.28999..., from losing a minute when truncated.
  constexpr double kAllowance = 1e-6;
  const int latDeg = static_cast<int>(latitude);
  const int latMin = static_cast<int>(std::fabs(latitude - latDeg) * 100.0 + kAllowance);
  const int lonDeg = static_cast<int>(longitude);
  const int lonMin = static_cast<int>(std::fabs(longitude - lonDeg) * 100.0 + kAllowance);
  std::string text = Format("%02d %02d", std::abs(latDeg), latMin);
  text += latitude >= 0.0 ? "N " : "S ";
  if (std::fabs(longitude) >= 100.0) {
    text += Format("%3d %02d", std::abs(lonDeg), lonMin);
  } else {
    text += Format(" %02d %02d", std::abs(lonDeg), lonMin);
  }
  text += longitude >= 0.0 ? "E" : "W";
  return text;
}

std::string FormatOwnLocation(std::string_view ownCoordinates) {
  if (ownCoordinates.size() != 14) return {};
  const std::string locator = CoordinatesToLocator(ownCoordinates);
  if (locator.size() != 6) return {};
  constexpr char kDegree = static_cast<char>(0xB0);  // the degree sign of Windows-1252
  std::string text(ownCoordinates);
  text[2] = kDegree;
  text.insert(5, 1, '\'');
  text[11] = kDegree;
  text.insert(14, 1, '\'');
  return Format("%6s [%s]", locator.c_str(), text.c_str());
}

}  // namespace farlo
