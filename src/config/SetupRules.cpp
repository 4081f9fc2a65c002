/*
 * Holds the window-free rules of the Properties sheet as plain functions over values. They clamp
 * number fields, build the error texts for bad input, and resolve conflicts between the logging
 * check boxes. They also pick the tuner controls each model enables, cut and rebuild own-location
 * coordinate texts and check their ranges, and format and parse country list items. Pages call a
 * check first and show any non-empty text it returns; StoreLocatorPage then relies on
 * ActiveAfterStore for the active index.
 */
#include "config/SetupRules.h"

#include <algorithm>

#include "common/FixedColumns.h"
#include "geo/Coordinates.h"
#include "geo/CountryTable.h"

namespace farlo {

// std::clamp maps out-of-range input to the nearest bound: -5 becomes 0 and 75 becomes 60.
int ClampValidityOn(int value) { return std::clamp(value, 0, 60); }
int ClampValidityOff(int value) { return std::clamp(value, 1, 60); }
int ClampQualityInterval(int value) { return std::clamp(value, 100, 9999); }
int ClampOnFreqTimer(int value) { return std::clamp(value, 100, 9999); }

// A negative value stands for an empty field. Otherwise the clamped value is reported, so typing 0
// gives the note for 1 second and typing 90 gives the "kept" note for 60.
std::string ValidityOffNote(int typed) {
  if (typed < 0) return "60 seconds keeps the data";
  const int seconds = ClampValidityOff(typed);
  if (seconds == 60) return "60 seconds: the data is kept";
  return Format("Data discarded %d s after the station is lost; 60 keeps it", seconds);
}

std::string EmptyNumberMessage(std::string_view label) {
  return "\n\n  " + std::string(label) + ": enter a number  \n\n";
}

// An empty string means the speed is accepted; any speed of 1 or more passes.
std::string CheckSidetoneSpeed(int speed) {
  if (speed >= 1) return {};
  return "\n\n  Speed: at least 1 chars / min  \n\n";
}

// Only the boxes on the other side of the click change. Clicking the automatic log clears both
// cross-checks whether it was just switched on or off.
LoggingChecks AfterLoggingClick(LoggingChecks checks, LoggingCheck clicked) {
  switch (clicked) {
    case LoggingCheck::kAutoLog:
      checks.freqCheck = false;
      checks.piCheck = false;
      break;
    case LoggingCheck::kFreqCheck:
    case LoggingCheck::kPiCheck:
      checks.autoLog = false;
      break;
    case LoggingCheck::kAutoDump:
      checks.notification = false;
      break;
    case LoggingCheck::kNotification:
      checks.autoDump = false;
      break;
  }
  return checks;
}

// Compares the two states with a fixed priority: cleared cross-checks, then automatic log, then
// notification, then automatic dump. Only the first match is reported.
std::string LoggingClickNote(const LoggingChecks& before, const LoggingChecks& after) {
  const bool crossChecksCleared = (before.freqCheck && !after.freqCheck) || (before.piCheck && !after.piCheck);
  if (crossChecksCleared) return "Cross-checking switched off: an automatic log cannot stop to ask";
  if (before.autoLog && !after.autoLog) return "Automatic logging switched off: a cross-check stops to ask";
  if (before.notification && !after.notification) {
    return "Notification switched off: an automatic dump cannot stop for a notice";
  }
  if (before.autoDump && !after.autoDump) return "Automatic ScreenDump switched off: a notification stops for a notice";
  return {};
}

// Each flag comes from a separate model test, so a model may enable the Sony group without the
// SE520 group.
RemoteEnabling RemoteEnablingFor(TunerModel model) {
  RemoteEnabling e;
  e.showFmMode = IsSony(model);
  e.se520Specific = model == TunerModel::kSonySe520;
  e.sonySpecific = HasSonyStatusLines(model);
  return e;
}

// An unknown or empty stored name falls back to index 0.
int TunerTypeIndex(std::string_view storedType) {
  for (std::size_t i = 0; i < kTunerTypeNames.size(); ++i) {
    if (kTunerTypeNames[i] == storedType) return static_cast<int>(i);
  }
  return 0;
}

// Cuts fixed columns, then trims each one. For "60 45N  24 10E" this gives "60", "45", "N", "24",
// "10", "E", because column 7-9 reads " 24" before trimming.
OwnLocationFields SplitOwnCoordinates(std::string_view text) {
  const auto column = [text](std::size_t first, std::size_t length) {
    return std::string(Trim(Column(text, first, length)));
  };
  OwnLocationFields f;
  f.latDegrees = column(0, 2);
  f.latMinutes = column(3, 2);
  f.northSouth = column(5, 1);
  f.lonDegrees = column(7, 3);
  f.lonMinutes = column(11, 2);
  f.eastWest = column(13, 1);
  return f;
}

// The inverse of SplitOwnCoordinates: the fields "60", "45", "N", "24", "10", "E" give back "60
// 45N  24 10E", since %3s pads "24" to " 24".
std::string BuildOwnCoordinates(const OwnLocationFields& f) {
  return Format("%2s %2s%1s %3s %2s%1s", f.latDegrees.c_str(), f.latMinutes.c_str(), f.northSouth.c_str(),
                f.lonDegrees.c_str(), f.lonMinutes.c_str(), f.eastWest.c_str());
}

namespace {

std::array<const std::string*, 6> FieldsOf(const OwnLocationFields& f) {
  return {&f.latDegrees, &f.latMinutes, &f.northSouth, &f.lonDegrees, &f.lonMinutes, &f.eastWest};
}

// The value of a field of digits only, or -1.
int DigitsValue(const std::string& text) {
  // An empty text or any non-digit (a sign, a space) gives -1, and every range check below rejects
  // -1.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return -1;
  }
  return std::stoi(text);
}

}  // namespace

// A field that holds only spaces counts as empty, both here and in AnyFieldFilled.
bool AllFieldsFilled(const OwnLocationFields& fields) {
  const auto all = FieldsOf(fields);
  return std::all_of(all.begin(), all.end(), [](const std::string* s) { return !Trim(*s).empty(); });
}

bool AnyFieldFilled(const OwnLocationFields& fields) {
  const auto all = FieldsOf(fields);
  return std::any_of(all.begin(), all.end(), [](const std::string* s) { return !Trim(*s).empty(); });
}

std::string OwnLocator(const OwnLocationFields& fields) {
  if (!AllFieldsFilled(fields)) return {};
  return CoordinatesToLocator(BuildOwnCoordinates(fields));
}

// An all-empty row is valid. The checks run in field order and report only the first problem. The
// fields are tested untrimmed here, so " 5" fails the digit test and "n" fails the N/S test.
std::string CheckOwnLocation(int number, const OwnLocationFields& f) {
  if (!AnyFieldFilled(f)) return {};
  const auto problem = [number](const char* what) { return Format("\n\n  Own location %d: %s  \n\n", number, what); };
  if (!AllFieldsFilled(f)) return problem("fill in all six coordinate fields or none");
  const int latDegrees = DigitsValue(f.latDegrees);
  if (latDegrees < 0 || latDegrees > 89) return problem("latitude degrees must be 0 to 89");
  const int latMinutes = DigitsValue(f.latMinutes);
  if (latMinutes < 0 || latMinutes > 59) return problem("latitude minutes must be 0 to 59");
  if (f.northSouth != "N" && f.northSouth != "S") return problem("latitude must be N or S");
  const int lonDegrees = DigitsValue(f.lonDegrees);
  if (lonDegrees < 0 || lonDegrees > 179) return problem("longitude degrees must be 0 to 179");
  const int lonMinutes = DigitsValue(f.lonMinutes);
  if (lonMinutes < 0 || lonMinutes > 59) return problem("longitude minutes must be 0 to 59");
  if (f.eastWest != "E" && f.eastWest != "W") return problem("longitude must be E or W");
  return {};
}

// Validity means the coordinate text yields a non-empty locator. An out-of-range row or an invalid
// place gives -1.
int ActiveAfterStore(int selectedRow, const std::array<OwnLocation, setting::OwnLocationCount>& locations) {
  if (selectedRow < 0 || selectedRow >= setting::OwnLocationCount) return -1;
  const std::string& text = locations[static_cast<std::size_t>(selectedRow)].coordinates;
  return CoordinatesToLocator(text).empty() ? -1 : selectedRow;
}

// Any stored value outside 0..OwnLocationCount-1, such as -1 or 7, becomes -1.
int ActiveOwnIndex(int active) { return active >= 0 && active < setting::OwnLocationCount ? active : -1; }

// Goes through ActiveOwnIndex, so a corrupt stored index yields nullptr instead of an out-of-range
// read.
const OwnLocation* ActiveOwnLocation(const DocumentSettings& settings) {
  const int active = ActiveOwnIndex(settings.activeLocation);
  return active < 0 ? nullptr : &settings.ownLocations[static_cast<std::size_t>(active)];
}

std::string ActiveOwnCoordinates(const DocumentSettings& settings) {
  const OwnLocation* own = ActiveOwnLocation(settings);
  return own != nullptr ? own->coordinates : std::string();
}

// Builds "<name> (<code>)" from the table row text.
std::string CountryItemText(int row) {
  const std::string_view text = GetCountryRow(row);
  return GetCountryName(text) + " (" + GetCountryCode(text) + ")";
}

// Uses the last ')', so a name that itself holds parentheses still gives the code. For "Xyz (ABC)"
// this gives "ABC"; a text with no ')' or fewer than three characters before it gives an empty
// string.
std::string CodeOfItem(std::string_view item) {
  const std::size_t close = item.rfind(')');
  if (close == std::string_view::npos || close < 3) return {};
  return std::string(item.substr(close - 3, 3));
}

// Overwrites slot 0 of every set, replacing whatever quick key each set held there.
void SetInitCountry(FinderSettings& finder, std::string_view code) {
  finder.initCountry = std::string(code);
  for (auto& set : finder.quickKeys) set[0] = finder.initCountry;
}

// Moving back always jumps to 10. Moving forward gives 10 → 0, 3 → 4, and any result below 0 (from
// current -5, say) also becomes 0.
int CycledActiveList(int current, bool next) {
  if (!next) return 10;
  const int advanced = current + 1;
  return advanced > 10 || advanced < 0 ? 0 : advanced;
}

}  // namespace farlo
