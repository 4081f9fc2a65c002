#pragma once
// PI barring lists: the PI codes that one automatic function leaves alone.
// Stored as entries of "XXXX " (four upper-case hexadecimal digits and a
// blank); SplitPiBarringList (config/SettingFormats.h) gives the entries.

#include <string>
#include <string_view>

#include "config/SettingFormats.h"

namespace farlo {

// The three lists, as the "PI barring" dialog is opened for them.
enum class PiBarringKind {
  kAudibleAlarm = 1,        // AlarmPIbarring
  kAutomaticLogging = 2,    // AutoLogPIbarring
  kAutomaticScreenDump = 3  // AutoDumpPIbarring
};

inline constexpr std::size_t kPiBarringEditLimit = 510;  // characters the dialog's field takes
inline constexpr std::size_t kPiBarringPerLine = 10;

// True when an entry, scanned from the first up to the first empty one,
// equals the PI text. A PI below 1000 hex ("%4X" gives " 123") matches the
// entry "0123", the only way it can be typed.
bool IsPiBarred(const PiBarringList& list, std::string_view piText);

// "Audible Alarm", "Automatic Logging", "Automatic ScreenDump".
std::string_view PiBarringKindName(PiBarringKind kind);
// "PI barring for " and the kind's name.
std::string PiBarringTitle(PiBarringKind kind);
// The setting identifier of the kind's list.
int PiBarringSettingId(PiBarringKind kind);

// The dialog's text for a stored list: a line end after every ten entries,
// without the blank before it. A stored text whose length is not a multiple
// of 5 is shown empty.
std::string PiBarringEditText(std::string_view stored);

// OK of the dialog: every run of four characters of "0123456789ABCDEF" is
// taken as an entry (at most 100); anything else is skipped one character
// at a time, so any separator works. Returns the text to store: each entry
// followed by one blank.
std::string ScanPiBarringText(std::string_view edited);

// The same scan, with what it did not take: every run of characters it
// skipped, apart from blanks, line breaks, tabs, commas and semicolons
// between entries, and the entries beyond the hundredth, each run once,
// blank-separated ("XYZ1 JUNK"). Empty when everything typed was taken.
struct PiBarringScan {
  std::string stored;
  std::string notTaken;
};
PiBarringScan ScanPiBarring(std::string_view edited);

// What the dialog says before storing a text that had something not taken.
std::string PiBarringNotTakenMessage(std::string_view notTaken);

}  // namespace farlo
