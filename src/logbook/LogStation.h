#pragma once
// Log Station: one entry of the station being received (or the station
// selected in the main view's station list) appended to today's day file.
// Interactive mode shows the entry in the "Station Log edit" dialog first,
// with the PI and frequency cross-checks; automatic mode logs at once when a
// station's reception ends.

#include <filesystem>
#include <optional>
#include <string>

#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "logbook/LogEntry.h"
#include "logbook/StationLogFile.h"

namespace farlo {

class CStationDatabase;

enum class LogMode {
  kInteractive = 1,  // "Log Station" of the Logging menu and the station list
  kAutomatic = 2,    // the station was lost and AutoLog is on
};

// What Log Station reads from and does to the rest of the program.
class ILogStationHost {
 public:
  virtual ~ILogStationHost() = default;
  // A stored screen dump is shown: Log Station does nothing.
  virtual bool IsDumpViewActive() const { return false; }
  // The main view's current frequency text (" 87.50").
  virtual std::string FrequencyText() const { return {}; }
  // The PS text of the RDS station state, as the panels show it.
  virtual std::string StationPs() const { return {}; }
  // The tuner type is "None": a logged frequency that differs is tuned.
  virtual bool TunerIsNone() const { return true; }
  // SetTunerFrequency(frequency, immediate 1, clear-RDS 0, notify 1).
  virtual void SetTunerFrequency(const std::string& /*frequencyText*/) {}
  // Shows "Station Log edit" with the full entry line and the mismatch
  // flags, and the text that explains them (what was listed, what was
  // received); the edit line when closed with OK, nothing when cancelled.
  virtual std::optional<std::string> EditEntry(const std::string& /*fullEntryLine*/, int /*mismatchFlags*/,
                                               const std::string& /*mismatchText*/) {
    return std::nullopt;
  }
};

struct LogStationContext {
  const CProgramFolder* folder = nullptr;  // nullptr: no document, nothing happens
  const IClock* clock = nullptr;
  const CStationDatabase* stations = nullptr;  // the result list and the lookup of distances
  ILogStationHost* host = nullptr;
  bool piCheck = true;         // PIcheck
  bool freqCheck = true;       // FreqCheck
  std::string ownCoordinates;  // the active own location
};

enum class LogStationStatus {
  kWritten,
  kRefused,    // no document, a dump is shown, or nothing to log (automatic, no PI and no row)
  kCancelled,  // the edit dialog was cancelled
  kFailed,     // the day file could not be written: the entry is lost
};

struct LogStationResult {
  LogStationStatus status = LogStationStatus::kRefused;
  int mismatchFlags = 0;
  LogEntry entry;              // as appended (date as eight digits)
  std::filesystem::path file;  // the day file
};

// The entry as Log Station starts it: the UTC date and time taken once, the
// current frequency, and frequency, country, PI and station text of result
// row `resultIndex` (-1: none). An index outside the result list counts as
// no row, so the entry keeps the current frequency.
LogEntry FillFromResult(const LogStationContext& context, int resultIndex);

// receivedPI: the main view's PI text ("%4X", empty without a valid PI).
// resultIndex: the first selected row of the main view's station list, -1
// when none.
LogStationResult LogStation(const std::string& receivedPI, int resultIndex, LogMode mode,
                            const LogStationContext& context);

}  // namespace farlo
