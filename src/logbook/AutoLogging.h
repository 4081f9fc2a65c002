#pragma once
// What happens when the reception of a station ends: the automatic log entry
// and then the automatic screen dump, each unless its PI barring list holds
// the station's PI. Nothing happens while a stored screen dump is shown.

#include <string>

#include "logbook/LogStation.h"

namespace farlo {

struct LoggingSettings;

// The screen-dump writer as automatic dumping needs it.
class IAutoDumpWriter {
 public:
  virtual ~IAutoDumpWriter() = default;
  // WriteScreenDump in automatic mode for the main view's PI text (silent,
  // because AutoDump is on). An empty PI text gives no dump.
  virtual void WriteAutomaticDump(const std::string& piText) = 0;
};

// What OnStationLost did, as bits.
namespace autoaction {
inline constexpr unsigned kLogged = 1;         // a log line was appended
inline constexpr unsigned kDumpRequested = 2;  // the dump writer was asked
inline constexpr unsigned kLogFailed = 4;      // the log line could not be written
}  // namespace autoaction

// piText: the main view's PI text; firstSelectedRow: the first selected row
// of its station list (-1 for none). The log entry is written before the
// dump is asked for.
unsigned OnStationLost(const std::string& piText, int firstSelectedRow, const LoggingSettings& logging,
                       const LogStationContext& log, IAutoDumpWriter* dump);

}  // namespace farlo
