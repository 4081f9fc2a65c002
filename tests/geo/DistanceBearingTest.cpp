/*
 * Tests GetDistance and GetBearing, which each take two coordinate texts in the "DD MMN DDD MME"
 * layout and return either a formatted number or an empty string. Both are run in both directions
 * over a set of city pairs and compared with reference formulas computed in this file. The
 * distance reference is the haversine formula on a 6371 km sphere, with 0.5 percent allowed. The
 * bearing reference is the initial great-circle bearing, with one degree allowed and the
 * difference wrapped at 0/360. Separate cases pin exact texts for rounding, identical points, the
 * 180-degree meridian, paths near the poles and malformed input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "geo/Coordinates.h"

namespace farlo {
namespace {

// The names only label failure messages. The texts are what both the functions under test and the
// reference helpers parse.
struct Pair {
  const char* from;
  const char* fromText;
  const char* to;
  const char* toText;
};

// Pairs spanning the globe: short and long, both hemispheres, across the
// equator, the poles' neighbourhood, the 0 and 180 degree meridians, and two
// nearly antipodal pairs.
const Pair kPairs[] = {
    {"Helsinki", "60 10N  24 56E", "Stockholm", "59 20N  18 04E"},
    {"Helsinki", "60 10N  24 56E", "Lisbon", "38 43N 009 08W"},
    {"London", "51 30N  00 07W", "New York", "40 43N  74 00W"},
    {"New York", "40 43N  74 00W", "Los Angeles", "34 03N 118 15W"},
    {"Sydney", "33 52S 151 13E", "Tokyo", "35 41N 139 42E"},
    {"Cape Town", "33 55S  18 25E", "Buenos Aires", "34 36S  58 23W"},
    {"Reykjavik", "64 09N  21 57W", "Anchorage", "61 13N 149 54W"},
    {"Singapore", "01 17N 103 51E", "Quito", "00 13S  78 31W"},
    {"Madrid", "40 25N  03 42W", "Wellington", "41 17S 174 47E"},
    {"Honolulu", "21 18N 157 51W", "Suva", "18 08S 178 26E"},
    {"McMurdo", "77 51S 166 40E", "Ushuaia", "54 48S  68 18W"},
    {"Kestila", "60 45N  24 10E", "Rome", "41 54N  12 30E"},
    {"Nairobi", "01 17S  36 49E", "Mumbai", "19 04N  72 53E"},
    {"Longyearbyen", "78 13N  15 39E", "Cairo", "30 03N  31 14E"},
    {"Equator west", "00 00N  10 00W", "Equator east", "00 00N  10 00E"},
    {"North 89 at 0", "89 00N  00 00E", "North 89 at 180", "89 00N 180 00E"},
};

// Multiplying degrees by this gives radians.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Reads the fixed layout used in kPairs. Latitude degrees are at 0-1, minutes at 3-4 and the
// hemisphere letter at 5; longitude degrees are at 7-9, minutes at 11-12 and the hemisphere letter
// at 13. For example, "60 10N  24 56E" gives lat 60 + 10/60 = 60.1667 and lon 24 + 56/60 =
// 24.9333. The blank before a two-digit longitude degree is skipped by atoi.
void LatLon(const std::string& text, double& lat, double& lon) {
  lat = std::atoi(text.substr(0, 2).c_str()) + std::atoi(text.substr(3, 2).c_str()) / 60.0;
  if (text[5] == 'S') lat = -lat;
  lon = std::atoi(text.substr(7, 3).c_str()) + std::atoi(text.substr(11, 2).c_str()) / 60.0;
  if (text[13] == 'W') lon = -lon;
}

// Great-circle distance on a sphere of radius 6371 km (haversine).
double Haversine(const std::string& a, const std::string& b) {
  double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  LatLon(a, lat1, lon1);
  LatLon(b, lat2, lon2);
  const double dLat = (lat2 - lat1) * kDegree;
  const double dLon = (lon2 - lon1) * kDegree;
  // h is the haversine of the central angle, and the distance is 2R·asin(√h). dLon needs no
  // reduction to ±180, because sin²(dLon/2) has the same value for 358 and -2 degrees.
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * kDegree) * std::cos(lat2 * kDegree) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * 6371.0 * std::asin(std::sqrt(h));
}

// Initial great-circle bearing, 0 to 360 degrees.
double TrueBearing(const std::string& a, const std::string& b) {
  double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  LatLon(a, lat1, lon1);
  LatLon(b, lat2, lon2);
  // This is the forward azimuth: y is the east component and x the north component. atan2 gives
  // -180..180, and negative results are shifted into 0..360.
  const double y = std::sin((lon2 - lon1) * kDegree) * std::cos(lat2 * kDegree);
  const double x = std::cos(lat1 * kDegree) * std::sin(lat2 * kDegree) -
                   std::sin(lat1 * kDegree) * std::cos(lat2 * kDegree) * std::cos((lon2 - lon1) * kDegree);
  const double deg = std::atan2(y, x) / kDegree;
  return deg < 0 ? deg + 360 : deg;
}

TEST(Distance, AgreesWithHaversineWithinHalfAPercent) {
  for (const Pair& p : kPairs) {
    // Both directions are checked, because a bearing depends on which point is the origin and the
    // distance code may handle its two arguments differently.
    for (int way = 0; way < 2; ++way) {
      const std::string a = way == 0 ? p.fromText : p.toText;
      const std::string b = way == 0 ? p.toText : p.fromText;
      const std::string text = GetDistance(a, b);
      ASSERT_FALSE(text.empty()) << p.from << " - " << p.to;
      // atof skips leading blanks and stops at the first character that is not part of a number.
      const double km = std::atof(text.c_str());
      const double reference = Haversine(a, b);
      // The tolerance is relative, 0.5 % of the reference. For example, the 395 km
      // Helsinki–Stockholm pair is allowed about 2 km.
      EXPECT_LE(std::fabs(km - reference), 0.005 * reference)
          << p.from << " - " << p.to << ": " << text << " km, reference " << reference;
    }
  }
}

TEST(Distance, Texts) {
  EXPECT_EQ(GetDistance("60 10N  24 56E", "59 20N  18 04E"), "395");
  EXPECT_EQ(GetDistance("51 30N  00 07W", "40 43N  74 00W"), "5567");
  // One place twice: 0, never "nan".
  EXPECT_EQ(GetDistance("60 45N  24 10E", "60 45N  24 10E"), "0");
  EXPECT_EQ(GetDistance("60 00N  24 00E", "60 00N  24 00E"), "0");
  // A blank where the hemisphere letter belongs makes the text invalid, so the result is empty
  // rather than a number.
  EXPECT_EQ(GetDistance("60 45N  24 10E", "60 45N  24 10 "), "");
  EXPECT_EQ(GetDistance("", "60 45N  24 10E"), "");
  // The main view computes a station's distance from its locator's centre.
  EXPECT_EQ(GetDistance("60 45N  24 10E", LocatorToCoordinates("KP11")), "104");
}

TEST(Bearing, AgreesWithTheGreatCircleBearing) {
  for (const Pair& p : kPairs) {
    for (int way = 0; way < 2; ++way) {
      const std::string a = way == 0 ? p.fromText : p.toText;
      const std::string b = way == 0 ? p.toText : p.fromText;
      const std::string text = GetBearing(a, b);
      ASSERT_FALSE(text.empty()) << p.from << " - " << p.to;
      const double bearing = std::atof(text.c_str());
      double diff = std::fabs(bearing - TrueBearing(a, b));
      // Bearings lie on a circle, so a difference above 180 is measured the other way round. For
      // example, 359.6 against 0.2 gives 359.4, which counts as 0.6.
      if (diff > 180) diff = 360 - diff;
      EXPECT_LE(diff, 1.0) << (way == 0 ? p.from : p.to) << " -> " << (way == 0 ? p.to : p.from) << ": " << text
                           << ", reference " << TrueBearing(a, b);
    }
  }
}

TEST(Bearing, EdgeCases) {
  // Same longitude: due south and due north, written "%3s".
  EXPECT_EQ(GetBearing("60 00N  24 00E", "50 00N  24 00E"), "180");
  // Due north comes out padded to three characters, while the rounded near-north cases below give
  // an unpadded "0".
  EXPECT_EQ(GetBearing("60 00N  24 00E", "70 00N  24 00E"), "  0");
  EXPECT_EQ(GetBearing("60 00N  24 00E", "60 00S  24 00E"), "180");
  EXPECT_EQ(GetBearing("60 00N  24 00E", "60 00N  24 00E"), "");  // the same place
  EXPECT_EQ(GetBearing("60 00N  24 00E", "60 00N 024 00E"), "");  // the same place, written otherwise
  // Slightly west of due north: 359.5 or more shows 0.
  EXPECT_EQ(GetBearing("60 00N  24 00E", "70 00N  23 59E"), "0");
  // At 60N a one-minute longitude step is about 0.5 minutes of arc, so over 60 minutes northward
  // the bearing is 360 - atan(0.5/60) ≈ 359.52, which rounds to 0.
  EXPECT_EQ(GetBearing("60 00N  24 00E", "61 00N  23 59E"), "0");
  EXPECT_EQ(GetBearing("60 00N  24 00E", "70 00N  23 30E"), "359");
  // Here the northward step is only one minute, so the half-minute westward step gives atan(0.5/1)
  // ≈ 26.6 degrees west of north, and 360 - 26.6 = 333.4 shows as 333.
  EXPECT_EQ(GetBearing("60 00N  24 00E", "60 01N  23 59E"), "333");
  // Slightly east of due north.
  EXPECT_EQ(GetBearing("60 00N  24 00E", "70 00N  24 01E"), "0");
  // Along the equator.
  EXPECT_EQ(GetBearing("00 00N  10 00W", "00 00N  10 00E"), "90");
  EXPECT_EQ(GetBearing("00 00N  10 00E", "00 00N  10 00W"), "270");
  // Across the 180-degree meridian the shorter way counts.
  EXPECT_EQ(GetBearing("10 00N 179 00E", "10 00N 179 00W"), "90");
  EXPECT_EQ(GetBearing("10 00N 179 00W", "10 00N 179 00E"), "270");
  // Opposite meridians: over the nearer pole.
  EXPECT_EQ(GetBearing("89 00N  00 00E", "89 00N 180 00E"), "0");
  EXPECT_EQ(GetBearing("10 00N  00 00E", "20 00S 180 00W"), "180");
  // Invalid texts.
  EXPECT_EQ(GetBearing("60 00N  24 00E", "60 00N  24 00 "), "");
  EXPECT_EQ(GetBearing("", ""), "");
  // Kestila to Rome is pinned exactly, so the rounding of a general bearing is fixed and not only
  // held within the tolerance.
  EXPECT_EQ(GetBearing("60 45N  24 10E", "41 54N  12 30E"), "206");
}

}  // namespace
}  // namespace farlo
