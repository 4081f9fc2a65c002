/*
 * Checks the free functions that turn 14-character coordinate texts of the form "DD MMH DDD MMH"
 * into locators and back, and that read, check, format and combine them. Invalid or out-of-range
 * input never yields a point: each function returns an empty text, an empty optional or a refusal
 * instead. Locators here have a field (two letters A to R), a square (two digits) and a subsquare
 * (two letters A to X).
 */
#include "geo/Coordinates.h"

#include <gtest/gtest.h>

#include <string>

namespace farlo {
namespace {

// Only the form is tested: exactly 14 characters, upper-case N or S at index 5, upper-case E or W
// at index 13, and no blank at the last digit of each number (indexes 1, 4, 9, 12, counted from
// 0).
TEST(Coordinates, Validity) {
  EXPECT_TRUE(IsValidCoordinates("60 45N  24 10E"));
  EXPECT_TRUE(IsValidCoordinates("38 43N 009 08W"));
  EXPECT_TRUE(IsValidCoordinates("33 52S 151 13E"));
  EXPECT_FALSE(IsValidCoordinates("60 45N  24 10 "));   // no E or W at the end
  EXPECT_FALSE(IsValidCoordinates("60 5N  24 10E"));    // 13 characters
  EXPECT_FALSE(IsValidCoordinates("60 45N  24 10E "));  // 15 characters
  EXPECT_FALSE(IsValidCoordinates("6  45N  24 10E"));   // blank at position 1
  EXPECT_FALSE(IsValidCoordinates("60 4 N  24 10E"));   // blank at position 4
  EXPECT_FALSE(IsValidCoordinates("60 45N  2  10E"));   // blank at position 9
  EXPECT_FALSE(IsValidCoordinates("60 45N  24 1 E"));   // blank at position 12
  EXPECT_FALSE(IsValidCoordinates("60 45X  24 10E"));
  EXPECT_FALSE(IsValidCoordinates("60 45n  24 10e"));
  EXPECT_FALSE(IsValidCoordinates(""));
  // Nothing else is checked.
  EXPECT_TRUE(IsValidCoordinates("xx yyNzzzz wwE"));
}

// The result is 4 for a square and 6 for a subsquare, otherwise 0. Blanks around the locator are
// trimmed, but not inside it. Letters must be upper case, field letters A to R and subsquare
// letters A to X, which is why "YP20" and "KP20YA" give 0.
TEST(Coordinates, LocatorKind) {
  EXPECT_EQ(GetLocatorKind("KP20"), 4);
  EXPECT_EQ(GetLocatorKind("KP20CS"), 6);
  EXPECT_EQ(GetLocatorKind("  KP20  "), 4);
  EXPECT_EQ(GetLocatorKind("KP20  "), 4);
  EXPECT_EQ(GetLocatorKind(" KP20CS "), 6);
  EXPECT_EQ(GetLocatorKind("XX99XX"), 6);
  EXPECT_EQ(GetLocatorKind("AA00AA"), 6);
  EXPECT_EQ(GetLocatorKind("kp20"), 0);
  EXPECT_EQ(GetLocatorKind("kp11aa"), 0);
  EXPECT_EQ(GetLocatorKind("KP20cs"), 0);
  EXPECT_EQ(GetLocatorKind("YP20"), 0);
  EXPECT_EQ(GetLocatorKind("KP20YA"), 0);
  EXPECT_EQ(GetLocatorKind("KP2"), 0);
  EXPECT_EQ(GetLocatorKind("KP20C"), 0);
  EXPECT_EQ(GetLocatorKind("KP20CSA"), 0);
  EXPECT_EQ(GetLocatorKind("KPA0"), 0);
  EXPECT_EQ(GetLocatorKind("K P20"), 0);
  EXPECT_EQ(GetLocatorKind("      "), 0);
  EXPECT_EQ(GetLocatorKind(""), 0);
}

// North and east are positive and south and west negative, with minutes added as sixtieths.
// longitudeDifference is own minus station, here 24.1667 - (-151.2167) = 175.3833. If either text
// is invalid, there is no result.
TEST(Coordinates, Parse) {
  const auto p = ParseCoordinates("60 45N  24 10E", "33 52S 151 13W");
  ASSERT_TRUE(p.has_value());
  EXPECT_DOUBLE_EQ(p->ownLatitude, 60.75);
  EXPECT_DOUBLE_EQ(p->ownLongitude, 24.0 + 10.0 / 60.0);
  EXPECT_DOUBLE_EQ(p->stationLatitude, -(33.0 + 52.0 / 60.0));
  EXPECT_DOUBLE_EQ(p->stationLongitude, -(151.0 + 13.0 / 60.0));
  EXPECT_DOUBLE_EQ(p->longitudeDifference, 24.0 + 10.0 / 60.0 + 151.0 + 13.0 / 60.0);
  EXPECT_FALSE(ParseCoordinates("60 45N  24 10E", "60 45N  24 10 ").has_value());
  EXPECT_FALSE(ParseCoordinates("", "60 45N  24 10E").has_value());
}

struct LocatorCase {
  const char* locator;
  const char* coordinates;
};

class LocatorToCoordinatesTable : public ::testing::TestWithParam<LocatorCase> {};

// Each locator gives the centre of the largest complete level it holds, written as coordinate
// text.
TEST_P(LocatorToCoordinatesTable, Centre) {
  EXPECT_EQ(LocatorToCoordinates(GetParam().locator), GetParam().coordinates);
}

// KP11 traced: K gives 20E and P gives 60N as the field corner. Square 1,1 adds 2 degrees of
// longitude and 1 of latitude, and its centre adds half of each, so the result is 61 30N 23 00E.
// Subsquare letters may be lower case here, but fewer than two characters or any letter out of
// range give "".
INSTANTIATE_TEST_SUITE_P(
    Cases, LocatorToCoordinatesTable,
    ::testing::Values(LocatorCase{"KP11", "61 30N  23 00E"},    // square centre
                      LocatorCase{" KP11 ", "61 30N  23 00E"},  // trimmed
                      LocatorCase{"KP11  ", "61 30N  23 00E"},  // as held in a station entry
                      LocatorCase{"KP", "65 00N  30 00E"},      // field centre
                      LocatorCase{"KP1", "65 00N  30 00E"},     // below 4 characters: field
                      LocatorCase{"KP11A", "61 30N  23 00E"},   // below 6 characters: square
                      LocatorCase{"K", ""}, LocatorCase{" K ", ""}, LocatorCase{"", ""},
                      // no place: nothing, never a point off the grid
                      LocatorCase{"ZZ99zz", ""}, LocatorCase{"SA00", ""}, LocatorCase{"KPX0", ""},
                      LocatorCase{"KP20YA", ""},
                      // the written form: lower-case subsquare letters
                      LocatorCase{"KP20le", "60 11N  24 57E"}, LocatorCase{"KP20LE", "60 11N  24 57E"},
                      LocatorCase{"KP20CS", "60 46N  24 12E"},  // subsquare centre
                      LocatorCase{"FF11", "38 30S  77 00W"},    // south and west
                      LocatorCase{"PM95", "35 30N 139 00E"},    // three longitude digits
                      LocatorCase{"JJ00AA", "00 01N  00 02E"}, LocatorCase{"II99XX", "00 01S  00 02W"},
                      LocatorCase{"RR99XX", "89 58N 179 57E"}, LocatorCase{"AA00AA", "89 58S 179 57W"},
                      LocatorCase{"JN05", "45 30N  01 00E"}));  // only position 7 is blanked

struct CoordinatesCase {
  const char* coordinates;
  const char* locator;
};

class CoordinatesToLocatorTable : public ::testing::TestWithParam<CoordinatesCase> {};

// KP20CS traced: 24 10E + 180 = 204.1667, which divides by 20 into field K with 4.1667 left. That
// divides by 2 into square 2 with 10 minutes left, and by 5 minutes into subsquare C. The
// latitude, 150.75 from the south pole, gives P, 0 and 45/2.5 = 18, which is S.
TEST_P(CoordinatesToLocatorTable, Locator) {
  EXPECT_EQ(CoordinatesToLocator(GetParam().coordinates), GetParam().locator);
}

// In the first case 10 minutes are exactly 2 subsquares: with a minute of
// exactly 1/60 degree the subsquare would round down to B.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoordinatesToLocatorTable,
    ::testing::Values(CoordinatesCase{"60 45N  24 10E", "KP20CS"}, CoordinatesCase{"61 30N  23 00E", "KP11MM"},
                      CoordinatesCase{"38 30S  77 00W", "FF11ML"}, CoordinatesCase{"38 43N 009 08W", "IM58KR"},
                      CoordinatesCase{"00 00N  00 00E", "JJ00AA"}, CoordinatesCase{"89 59N 179 59E", "RR99XX"},
                      CoordinatesCase{"89 59S 179 59W", "AA00AA"}, CoordinatesCase{"60 45N  24 10 ", ""},
                      // the edges of the globe lie in the grid's last subsquares
                      CoordinatesCase{"90 00N 180 00E", "RR99XX"},
                      // valid by form but no place: no locator (never "|T00HP")
                      CoordinatesCase{"99 99N 999 99E", ""}, CoordinatesCase{"90 01N  24 10E", ""},
                      CoordinatesCase{"60 45N 180 01E", ""}, CoordinatesCase{"60 60N  24 10E", ""},
                      CoordinatesCase{"xx yyNzzzz wwE", ""}, CoordinatesCase{"60 5N  24 10E", ""}));

// 18 * 18 * 100 * 5 = 162000 locators are tested. Each subsquare centre, once written in whole
// minutes, must still lie inside that subsquare. The letter pairs include both ends of the
// subsquare range.
TEST(Coordinates, SubsquareCentresComeBackToTheirLocator) {
  const std::string subsquares[] = {"AA", "XX", "LM", "XA", "AX"};
  int checked = 0;
  for (char f1 = 'A'; f1 <= 'R'; ++f1) {
    for (char f2 = 'A'; f2 <= 'R'; ++f2) {
      for (char d1 = '0'; d1 <= '9'; ++d1) {
        for (char d2 = '0'; d2 <= '9'; ++d2) {
          for (const std::string& sub : subsquares) {
            const std::string locator = std::string{f1, f2, d1, d2} + sub;
            ASSERT_EQ(CoordinatesToLocator(LocatorToCoordinates(locator)), locator);
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_EQ(checked, 18 * 18 * 100 * 5);
}

// Any case is taken for the subsquare letters and returned in upper case, but field letters must
// be upper case. A refusal's reason quotes the typed text. "KP2O" holds a letter O in place of a
// zero.
TEST(Coordinates, CheckLocatorReadsTheWrittenForm) {
  struct Case {
    const char* typed;
    const char* locator;  // nullptr: refused
  };
  const Case cases[] = {
      {"KP20le", "KP20LE"}, {" KP20LE ", "KP20LE"}, {"KP20", "KP20"},    {"RR99xx", "RR99XX"},
      {"kp20le", nullptr},  {"KP20l", nullptr},     {"ZZ99zz", nullptr}, {"SA00", nullptr},
      {"KP", nullptr},      {"KP20LEA", nullptr},   {"KP2O", nullptr},   {"KP20yz", nullptr},
  };
  for (const Case& c : cases) {
    const LocatorCheck check = CheckLocator(c.typed);
    EXPECT_EQ(check.ok, c.locator != nullptr) << c.typed;
    if (c.locator) {
      EXPECT_EQ(check.locator, c.locator);
    } else {
      EXPECT_NE(check.reason.find(std::string("\"") + c.typed + "\""), std::string::npos) << check.reason;
    }
  }
  // With 2 as the second argument, a bare field is accepted.
  EXPECT_TRUE(CheckLocator("KP", 2).ok);  // a field where a field is a place
}

// An empty result means the text is a usable place. Otherwise the quoted text is followed by the
// rule it breaks. The minutes are reported before the degree ranges, so "99 99N 999 99E" names
// only the minutes. Blanks are accepted as leading zeros, and 90 degrees and 180 degrees are
// allowed.
TEST(Coordinates, ProblemsOfCoordinateTexts) {
  EXPECT_EQ(CoordinatesProblem("60 45N  24 10E"), "");
  EXPECT_EQ(CoordinatesProblem(" 5 07S   9 08W"), "");  // leading zeros as blanks
  EXPECT_EQ(CoordinatesProblem("90 00S 180 00W"), "");
  EXPECT_EQ(CoordinatesProblem("99 99N 999 99E"), "\"99 99N 999 99E\": minutes must be 0 to 59");
  EXPECT_EQ(CoordinatesProblem("91 00N  24 10E"), "\"91 00N  24 10E\": latitude must be 0 to 90 degrees");
  EXPECT_EQ(CoordinatesProblem("60 45N 200 00E"), "\"60 45N 200 00E\": longitude must be 0 to 180 degrees");
  EXPECT_NE(CoordinatesProblem("xx yyNzzzz wwE"), "");
  // No place, so no distance or bearing either.
  EXPECT_EQ(GetDistance("60 45N  24 10E", "99 99N 999 99E"), "");
  EXPECT_EQ(GetBearing("99 99N 999 99E", "60 45N  24 10E"), "");
}

// Valid coordinate text comes back unchanged, and a square or subsquare locator gives its centre.
// A bare field such as "KP" is refused here, unlike in LocatorToCoordinates. Lower-case field
// letters are refused and lower-case subsquare letters accepted.
TEST(Coordinates, PlaceToCoordinates) {
  EXPECT_EQ(PlaceToCoordinates("60 45N  24 10E"), "60 45N  24 10E");
  EXPECT_EQ(PlaceToCoordinates("KP11"), "61 30N  23 00E");
  EXPECT_EQ(PlaceToCoordinates("KP20CS"), "60 46N  24 12E");
  EXPECT_EQ(PlaceToCoordinates("kp11"), "");
  EXPECT_EQ(PlaceToCoordinates("KP20cs"), "60 46N  24 12E");
  EXPECT_EQ(PlaceToCoordinates("99 99N 999 99E"), "");
  EXPECT_EQ(PlaceToCoordinates("KP"), "");
  EXPECT_EQ(PlaceToCoordinates("hello"), "");
}

// The arguments are degrees with the minutes as the first two decimals, so 60.45 means 60 degrees
// 45 minutes, not 60.45 degrees. The sign chooses S or W.
TEST(Coordinates, FormatDegMin) {
  EXPECT_EQ(FormatDegMin(60.45, 24.10), "60 45N  24 10E");
  EXPECT_EQ(FormatDegMin(35.41, 139.42), "35 41N 139 42E");
  EXPECT_EQ(FormatDegMin(0.0, 0.0), "00 00N  00 00E");
  EXPECT_EQ(FormatDegMin(-38.30, -77.0), "38 30S  77 00W");
  EXPECT_EQ(FormatDegMin(-1.0, -2.0), "01 00S  02 00W");
  EXPECT_EQ(FormatDegMin(-33.52, -151.13), "33 52S 151 13W");
  EXPECT_EQ(FormatDegMin(-0.30, 5.05), "00 30S  05 05E");
  // 60.29 is held as 60.2899999...; it still means 29 minutes.
  EXPECT_EQ(FormatDegMin(60.29, 24.57), "60 29N  24 57E");
  // The map writes the south-west corner of a square this way and reads
  // its locator back.
  EXPECT_EQ(CoordinatesToLocator(FormatDegMin(-1.0, -2.0)).substr(0, 4), "II99");
  EXPECT_EQ(CoordinatesToLocator(FormatDegMin(60.0, 24.0)).substr(0, 4), "KP20");
}

// The locator comes first, then the coordinates in brackets with byte 0xB0 after the degrees and
// an apostrophe after the minutes. Each literal ends after \xB0 so that the hex escape does not
// swallow the digits that follow. Invalid text gives "".
TEST(Coordinates, FormatOwnLocation) {
  EXPECT_EQ(FormatOwnLocation("60 45N  24 10E"),
            "KP20CS [60\xB0"
            "45'N  24\xB0"
            "10'E]");
  EXPECT_EQ(FormatOwnLocation("61 09N  21 28E"),
            "KP01RD [61\xB0"
            "09'N  21\xB0"
            "28'E]");
  EXPECT_EQ(FormatOwnLocation("33 52S 151 13E"),
            "QF56OD [33\xB0"
            "52'S 151\xB0"
            "13'E]");
  EXPECT_EQ(FormatOwnLocation("60 45N  24 10 "), "");
  EXPECT_EQ(FormatOwnLocation(""), "");
}

}  // namespace
}  // namespace farlo
