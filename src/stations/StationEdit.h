#pragma once
// Station Edit: what the dialog shows of the selected station, and the
// rewrite of the country's list file when the listener corrects the PI,
// polarisation, power, status or station text. The frequency and the locator
// are not edited here; they are kept from the file.

#include <filesystem>
#include <string>
#include <string_view>

#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "stations/AddressList.h"
#include "stations/StationDatabase.h"

namespace farlo {

inline constexpr std::string_view kStationEditTempName = "tmpList.tmp";
// The longest texts the dialog's fields take.
inline constexpr std::size_t kEditPiLength = 4;
inline constexpr std::size_t kEditPolarisationLength = 1;
inline constexpr std::size_t kEditPowerLength = 7;
inline constexpr std::size_t kEditStatusLength = 1;
inline constexpr std::size_t kEditStationTextLength = 120;

// What the dialog says when a field cannot be saved as it stands.
inline constexpr std::string_view kEditBadPiMessage = "\n\n  PI must be four hexadecimal digits (or empty)  \n\n";
inline constexpr std::string_view kEditBadPowerMessage =
    "\n\n  Power must be a number of kW from 0.001 to 999.999 (or empty)  \n\n";
inline constexpr std::string_view kEditNoStationTextMessage =
    "\n\n  Station text needed: the station name, a comma and the location  \n\n";
inline constexpr std::string_view kEditNotReadMessage = "\n\n  %s could not be read; nothing was written  \n\n";
inline constexpr std::string_view kEditSaveFailedMessage = "\n\n  %s could not be written; it is unchanged  \n\n";
inline constexpr std::string_view kEditNoMatchMessage =
    "\n\n  The station is no longer in %s as it was loaded; nothing was written  \n\n";
inline constexpr std::string_view kEditNoScopeTextMessage =
    "\n\n  \"All\" needs the text that the stations to change hold  \n\n";
inline constexpr std::string_view kEditAllOnlyPiMessage =
    "\n\n  \"All\" writes only the new PI: save the other changes with \"This station only\" first  \n\n";
inline constexpr std::string_view kEditAddressFailedMessage =
    "\n\n  The address list %s could not be written; it is unchanged  \n\n";

// The fields of the dialog, as texts.
struct StationEditFields {
  std::string frequency;     // "MHz", field 0 (not editable)
  std::string country;       // field 3 (not editable)
  std::string pi;            // "PI", field 2
  std::string polarisation;  // "Pol", field 1
  std::string power;         // "Power", field 5
  std::string status;        // "Status", field 8
  std::string stationText;   // "Station", field 31: name, comma, location
  std::string locator;       // "Loc", field 20 (not editable)
  std::string web;           // "www", from the address list
  std::string postal;        // "Address", from the address list
};

// What the dialog opens with.
struct StationEditData {
  std::string entry;  // the selected entry as it was loaded
  StationEditFields fields;
  std::string coordinates;   // "Coords": centre of the locator, empty without one
  std::string bearing;       // from the own location, empty when unknown
  std::string distance;      // km, empty when unknown
  std::string localTime;     // "LT", empty when the country has no single offset
  std::string addressLine;   // the address-list line found, empty when none
  std::string scopeText;     // initially the station's name, used by "All"
  std::string scopeCountry;  // "(FIN)"
};

struct StationEditContext {
  std::string ownCoordinates;  // the active own location
  bool summer = false;         // "DST On"
  ClockReading now;            // for the local time
};

// The dialog's data for a result entry.
StationEditData OpenStationEdit(const CProgramFolder& folder, std::string_view entry,
                                const StationEditContext& context);

// True when the scope choice ("This station only", "All", the scope text and
// country) is shown: the PI field differs from the PI the dialog opened with.
bool IsScopeChoiceShown(std::string_view openedPi, std::string_view pi);

// The new entry "%6s %3s %7s %1s %4s %-6s %1s   %s" of frequency, country,
// power, polarisation, PI, locator, status and station text. Each field is
// cut to its column width and line breaks in the station text become blanks,
// so the entry always keeps its columns.
std::string BuildEditedEntry(const StationEditFields& fields);

// Checks the edited fields before a save and brings them to the list
// columns: a PI of four hexadecimal digits in upper case (empty: unknown), a
// power as "%7.3f" kW (empty or zero: unknown, seven blanks), a station text
// that is not blank. A PI or power left as the dialog opened it is taken as it
// is, so an odd value of a list is never refused for an unrelated change.
// Returns the message to show, empty when the fields can be saved.
std::string CheckStationEditFields(const StationEditFields& opened, StationEditFields& edited);

// The scope of a save with a new PI: "All" needs the text the stations to
// change hold, and it writes only the PI, so other changed fields (checked
// fields, as CheckStationEditFields leaves them) would be lost and are
// refused. Empty when the save can go ahead.
std::string CheckEditScope(const StationEditFields& opened, const StationEditFields& edited, bool all,
                           std::string_view scopeText);

enum class EditSaveStatus {
  kSaved,      // the file was rewritten and its loaded entries updated
  kNoMatch,    // no line of the file is the station (or holds the scope text): nothing written
  kNotOpened,  // the list file cannot be opened: nothing written
  kFailed,     // the rewrite failed (temporary file, disk, read-only file): the file is unchanged
  kRefused,    // the entry names no country, or "All" with an empty scope text
};

struct EditSaveResult {
  EditSaveStatus status = EditSaveStatus::kRefused;
  int linesRewritten = 0;
  std::filesystem::path file;
};

// Rewrites the country's list file (the code of `oldEntry`) through
// "tmpList.tmp" and brings that file's loaded entries up to date.
//
// A station line is a line the loading turns into a station (34 characters or
// more, not a "!" comment, a frequency of 87.50 or more after the
// blank-frequency rule); every other line is copied unchanged.
// - "This station only" (`all` false): every station line that is the old
//   entry (same frequency, polarisation and PI, power, locator and status,
//   station text) is written as "%6s %1s %4s %7s %6s %1s   %s" with its own
//   frequency columns (a blank frequency stays blank), the new polarisation,
//   PI and power, its own locator, and the new status and station text. The
//   line is compared as loading reads it: an unknown power "  0.000" equals
//   blanks and an invalid locator equals six blanks.
// - "All": every station line whose text from column 33 contains
//   `scopeText` (case-sensitive) is written in the same form with its own
//   fields and the new PI. An empty scope text would match every station of
//   the country, so it is refused.
// Lines keep their own line ends; untouched lines stay byte for byte.
EditSaveResult SaveEditedStation(CStationDatabase& db, std::string_view oldEntry, std::string_view newEntry,
                                 std::string_view scopeText, bool all);

struct StationEditOutcome {
  std::string newEntry;
  bool entryChanged = false;  // the new entry differs from the opened one
  EditSaveResult save;        // meaningful when entryChanged
  AddressSaveStatus address = AddressSaveStatus::kUnchanged;
};

// The result list after a save: "This station only" turns every shown copy
// of the old entry into the new one; "All" gives the new PI to every shown
// station of the country whose station text holds the scope text, as the
// file was rewritten. Rows stay where they are. Returns the rows changed.
int RefreshEditedResult(CStationDatabase& db, std::string_view oldEntry, std::string_view newEntry,
                        std::string_view scopeText, bool all);

// OK of the dialog: builds the new entry from the edited fields (frequency,
// country and locator kept from the opened entry), rewrites the list file
// when it differs from the opened entry ("All" counts only while the scope
// choice is shown), brings the shown rows up to date, and saves the web and
// postal addresses under the station's name; a station that could not be
// saved leaves the addresses alone too. The fields are expected to have
// passed CheckStationEditFields.
StationEditOutcome ApplyStationEdit(CStationDatabase& db, const StationEditData& opened,
                                    const StationEditFields& edited, std::string_view scopeText, bool all);

// The message of a save that did not happen, naming the file; empty when
// the station and its addresses were saved (or nothing needed saving).
std::string StationEditMessage(const StationEditOutcome& outcome);

}  // namespace farlo
