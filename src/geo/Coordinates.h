#pragma once
// Places as texts: the 14-character coordinate text ("60 45N  24 10E") and the
// 4- or 6-character Maidenhead locator ("KP20", "KP20CS"), the conversions
// between them, and the great-circle distance and initial bearing between two
// coordinate texts. Every result is a text, because every caller shows it or
// compares it as a text; an empty text means "nothing to show".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace farlo {

// Coordinate text columns: 0-1 latitude degrees, 3-4 minutes, 5 "N"/"S",
// 7-9 longitude degrees (right-aligned), 11-12 minutes, 13 "E"/"W".
// Valid when 14 characters long, positions 1, 4, 9 and 12 are not blanks,
// position 5 is N or S and position 13 is E or W. Nothing else is checked.
bool IsValidCoordinates(std::string_view text);

// 4 or 6 for a valid locator, 0 otherwise. After trimming blanks: two letters
// "A"-"X", two digits, and optionally two more letters "A"-"X". Lower case is
// invalid.
int GetLocatorKind(std::string_view text);

// Why a coordinate text is not a place on the globe, or an empty text when it
// is one: a valid text (above) with digits in its number columns (a leading
// zero may be a blank), minutes 0 to 59, latitude at most 90 and longitude at
// most 180 degrees. "99 99N 999 99E" is valid by form but names no place.
std::string CoordinatesProblem(std::string_view text);

// A typed locator read in its written form.
struct LocatorCheck {
  bool ok = false;
  std::string locator;  // upper case, without the blanks around it
  std::string reason;   // when not ok, why, naming the text
};

// Reads a locator as listeners write it: blanks around it are dropped and
// lower-case subsquare letters count as upper case ("KP20le" is KP20LE).
// Field letters are "A" to "R" (the grid has 18 fields each way), square
// characters digits and subsquare letters "A" to "X". `minLength` is 2 where
// a field alone is a place, else 4; longer locators have 4 or 6 characters.
LocatorCheck CheckLocator(std::string_view typed, std::size_t minLength = 4);

struct ParsedCoordinates {
  double ownLatitude = 0.0;   // signed decimal degrees, south negative
  double ownLongitude = 0.0;  // signed decimal degrees, west negative
  double stationLatitude = 0.0;
  double stationLongitude = 0.0;
  double longitudeDifference = 0.0;  // |own longitude - station longitude|
};

// Both texts as signed decimal degrees (degrees + minutes / 60), or nothing
// when either text is not valid or names no place (CoordinatesProblem).
std::optional<ParsedCoordinates> ParseCoordinates(std::string_view ownText, std::string_view stationText);

// The coordinate text of the centre of the locator's field, square or
// subsquare (computed in single precision): the first 2 characters of the
// trimmed locator give the field, 4 the square and 6 the subsquare. Empty
// when it has fewer than 2 characters or when a character it uses is not a
// locator's (a field letter beyond "R" would lie off the globe); lower-case
// subsquare letters count as upper case. "KP11" gives "61 30N  23 00E".
std::string LocatorToCoordinates(std::string_view locator);

// The 6-character locator of a coordinate text, or an empty text when the
// text is not valid or names no place (CoordinatesProblem). Minutes count 0.0166667 degrees each, which keeps whole
// subsquare edges from falling just below their boundary.
std::string CoordinatesToLocator(std::string_view text);

// A place given as a coordinate text or as a locator, as a coordinate text:
// a coordinate text of a place as it is, a 4- or 6-character locator
// (CheckLocator) as its centre, anything else as an empty text.
std::string PlaceToCoordinates(std::string_view place);
// The same with the reason: empty when `coordinates` was set, otherwise why
// the text is no place.
std::string ReadPlace(std::string_view place, std::string& coordinates);

// Great-circle distance in kilometres ("%.0f", one minute of arc = 1.852 km),
// or an empty text when either text is not valid.
std::string GetDistance(std::string_view ownText, std::string_view stationText);

// Initial bearing in degrees from the own place to the station ("%.0f"; due
// south "180" and due north "  0"), or an empty text when either text is not
// valid or both texts name the same place (there is no direction then).
std::string GetBearing(std::string_view ownText, std::string_view stationText);

// A coordinate text from two numbers that hold degrees with the minutes in
// their first two decimals (60.45 is 60 degrees 45 minutes); negative values
// are south and west. FormatDegMin(60.45, 24.10) is "60 45N  24 10E".
std::string FormatDegMin(double latitude, double longitude);

// The own location label of the logs: "%6s [%s]" with the own locator and the
// coordinate text written with degree signs (byte 0xB0 of Windows-1252) and
// apostrophes, e.g. "KP20CS [60\xB0" "45'N  24\xB0" "10'E]". Empty when the
// text is not 14 characters long or has no locator.
std::string FormatOwnLocation(std::string_view ownCoordinates);

}  // namespace farlo
