#pragma once
// The rules of the "Properties" sheet that do not need a window: the clamps
// of its number fields, the checks of what was typed, the interplay of the
// logging check boxes, which tuner controls apply to which model, the own
// location fields, the list texts of countries and the cycling of the
// active list. The pages call these; tests call them directly.

#include <array>
#include <string>
#include <string_view>

#include "config/DocumentSettings.h"
#include "tuner/TunerRecord.h"

namespace farlo {

// ---- number fields ----
// Each clamp is the one loading applies (or that keeps the program sound),
// so what the sheet shows after leaving a field is what is stored and what
// the next start reads.
int ClampValidityOn(int value);       // at most 60; 0 switches decoding off
int ClampValidityOff(int value);      // 1..60; 60 keeps the data
int ClampQualityInterval(int value);  // 100..9999 ms
int ClampOnFreqTimer(int value);      // 100..9999 ms
// The note under "OFF" for what is typed there (-1: nothing): how long the
// data stays without the station, after the clamp that storing applies.
std::string ValidityOffNote(int typed);

// The message for a number field left empty: "\n\n  <label>: enter a number  \n\n".
std::string EmptyNumberMessage(std::string_view label);
// The alarm speed divides the element times; 0 would stall the player, so
// it is refused with its message. Empty when the speed is usable.
std::string CheckSidetoneSpeed(int speed);

// ---- logging check boxes ----
struct LoggingChecks {
  bool autoLog = false;
  bool freqCheck = false;
  bool piCheck = false;
  bool autoDump = false;
  bool notification = false;
};
enum class LoggingCheck { kAutoLog, kFreqCheck, kPiCheck, kAutoDump, kNotification };
// After the user clicked `clicked` (its new state already in `checks`): an
// automatic log cannot stop to ask, so switching it either way clears both
// cross-checks, and a cross-check clears the automatic log; likewise the
// automatic dump and its notification exclude each other.
LoggingChecks AfterLoggingClick(LoggingChecks checks, LoggingCheck clicked);
// What the page says after a click that cleared other boxes, naming them and
// why; empty when the click cleared nothing.
std::string LoggingClickNote(const LoggingChecks& before, const LoggingChecks& after);

// ---- tuner controls ----
struct RemoteEnabling {
  bool showFmMode = false;     // "Show FM mode"
  bool sonySpecific = false;   // the "Sony specific" group and its controls
  bool se520Specific = false;  // the "Sony ST-SE520 specific" group
};
RemoteEnabling RemoteEnablingFor(TunerModel model);
// The combo item for a stored type: the same name, or "None".
int TunerTypeIndex(std::string_view storedType);
// The four "Keep RDS" window texts "  25", "  50", "  75", "100".
inline constexpr std::array<std::string_view, 4> kKeepRdsWindowTexts = {"  25", "  50", "  75", "100"};

// ---- own locations ----
// The six coordinate fields of one own location as the page shows them.
struct OwnLocationFields {
  std::string latDegrees;  // 2 characters
  std::string latMinutes;  // 2
  std::string northSouth;  // 1: "N" or "S"
  std::string lonDegrees;  // 3
  std::string lonMinutes;  // 2
  std::string eastWest;    // 1: "E" or "W"
};
inline constexpr std::array<std::size_t, 6> kOwnFieldLengths = {2, 2, 1, 3, 2, 1};

// A coordinate text cut into its fields (columns 0-1, 3-4, 5, 7-9, 11-12,
// 13), each trimmed; a short text leaves the rest empty.
OwnLocationFields SplitOwnCoordinates(std::string_view text);
// "%2s %2s%1s %3s %2s%1s": 14 characters for a full set of fields.
std::string BuildOwnCoordinates(const OwnLocationFields& fields);
bool AllFieldsFilled(const OwnLocationFields& fields);
bool AnyFieldFilled(const OwnLocationFields& fields);
// The locator the row's "Maidenhead" field shows: empty unless all six
// fields are filled and make a valid place.
std::string OwnLocator(const OwnLocationFields& fields);
// What is wrong with the fields of own location `number` (1..5), or empty.
// A row is either empty or complete: degrees and minutes are digits within
// 0-90 / 0-180 and 0-59, the halves "N"/"S" and "E"/"W". A place outside
// these would give a locator, a distance and a bearing that look right and
// are not.
std::string CheckOwnLocation(int number, const OwnLocationFields& fields);
// The active index after the page is stored: the selected row when its
// coordinate text makes a valid locator, otherwise -1 (no own location).
int ActiveAfterStore(int selectedRow, const std::array<OwnLocation, setting::OwnLocationCount>& locations);
// The own location in use, or nullptr when there is none (-1) or the index
// is out of range. Never another location in its place: bearings and
// distances from a place the listener did not choose look right and are not.
const OwnLocation* ActiveOwnLocation(const DocumentSettings& settings);
// The index 0..4 of the stored "Active" value, or -1 for none.
int ActiveOwnIndex(int active);
// The coordinate text of the own location in use, or empty when there is
// none.
std::string ActiveOwnCoordinates(const DocumentSettings& settings);
// What a print header names when no own location is in use.
inline constexpr const char* kOwnLocationUnknownText = "own location unknown";

// ---- countries in lists ----
// "%-s (%s)": the country name of table row `row` and its code.
std::string CountryItemText(int row);
// The item of an empty quick key: "Empty selection (   )".
inline constexpr std::string_view kEmptyQuickKeyItem = "Empty selection (   )";
// The code of a list item: the three characters before its closing
// parenthesis ("   " for the empty selection); empty when there are none.
std::string CodeOfItem(std::string_view item);

// ---- Finder ----
// The initial country becomes quick key 0 of every set.
void SetInitCountry(FinderSettings& finder, std::string_view code);
// "next": one further, wrapping from above 10 to 0; otherwise "All files" (10).
int CycledActiveList(int current, bool next);

}  // namespace farlo
