/*
 * Decides what happens automatically when a station is lost. It logs the station and requests a
 * dump, each only when switched on and its PI is not barred, and returns the actions taken as
 * autoaction bits.
 */
#include "logbook/AutoLogging.h"

#include "config/DocumentSettings.h"
#include "logbook/PiBarring.h"

namespace farlo {

unsigned OnStationLost(const std::string& piText, int firstSelectedRow, const LoggingSettings& logging,
                       const LogStationContext& log, IAutoDumpWriter* dump) {
  // Without a log folder, or while the dump view is active, neither action runs, not even the
  // dump.
  if (log.folder == nullptr) return 0;
  if (log.host != nullptr && log.host->IsDumpViewActive()) return 0;
  unsigned done = 0;
  if (logging.autoLog == 1 && !IsPiBarred(logging.autoLogPiBarring, piText)) {
    const LogStationResult r = LogStation(piText, firstSelectedRow, LogMode::kAutomatic, log);
    if (r.status == LogStationStatus::kWritten) done |= autoaction::kLogged;
    // Any other status adds no bit.
    if (r.status == LogStationStatus::kFailed) done |= autoaction::kLogFailed;
  }
  // An empty PI never requests a dump, although it may still be logged.
  if (logging.autoDump == 1 && dump != nullptr && !piText.empty() && !IsPiBarred(logging.autoDumpPiBarring, piText)) {
    dump->WriteAutomaticDump(piText);
    done |= autoaction::kDumpRequested;
  }
  return done;
}

}  // namespace farlo
