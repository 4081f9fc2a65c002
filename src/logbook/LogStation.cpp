/*
 * Builds one log entry from the clock, the receiver's frequency and PI, and the selected
 * station-list row, then appends it to the day file. A selected row is used only when its
 * frequency and PI agree with what is received; otherwise it is set aside, and its listed values
 * still feed the mismatch text. Automatic mode appends at once. Interactive mode computes mismatch
 * flags, shows the full entry line through the host's edit dialog, and applies the returned edit
 * line before appending. Without a folder or clock, or while a dump is shown, nothing happens.
 */
#include "logbook/LogStation.h"

#include "common/FixedColumns.h"
#include "rds/RdsTables.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "stations/StationSearch.h"

namespace farlo {

namespace {

std::string CurrentFrequency(const LogStationContext& c) { return c.host ? c.host->FrequencyText() : std::string(); }

// A missing host does not refuse here; interactive mode refuses it later.
bool Refused(const LogStationContext& c) {
  return c.folder == nullptr || c.clock == nullptr || (c.host != nullptr && c.host->IsDumpViewActive());
}

// A missing database or an out-of-range index becomes -1, which the callers treat as no row.
int ValidRow(const LogStationContext& c, int resultIndex) {
  if (c.stations == nullptr || resultIndex < 0 || resultIndex >= c.stations->GetResultCount()) return -1;
  return resultIndex;
}

LogStationResult Append(const LogStationContext& c, LogEntry entry, int flags) {
  LogStationResult result;
  result.mismatchFlags = flags;
  const AppendResult appended = AppendLogEntry(*c.folder, entry);
  result.file = appended.path;
  // Any append status other than kWritten is reported as kFailed.
  result.status = appended.status == AppendStatus::kWritten ? LogStationStatus::kWritten : LogStationStatus::kFailed;
  result.entry = std::move(entry);
  return result;
}

}  // namespace

LogEntry FillFromResult(const LogStationContext& context, int resultIndex) {
  LogEntry e;
  // The time is read once, so date and time belong to the same instant: an
  // entry at 23:59:59 never lands in the next day's file.
  const CClockHelper now(*context.clock);
  e.date = now.UtcDate();
  e.utc = now.UtcTimeDot();
  // The current frequency is the fallback; a valid row replaces it with its listed frequency.
  e.frequency = CurrentFrequency(context);
  const int row = ValidRow(context, resultIndex);
  if (row < 0) return e;
  const std::string_view entry = context.stations->GetResultEntry(row);
  e.frequency = std::string(EntryField(entry, field::kFrequency));
  e.country = std::string(EntryField(entry, field::kCountry));
  e.pi = std::string(EntryField(entry, field::kPi));
  e.station = std::string(EntryField(entry, field::kStationText));
  return e;
}

namespace {

bool RowDescribesReception(std::string_view entry, const std::string& current, const std::string& receivedPI) {
  // Frequencies are compared as exact text, so " 87.60" and "87.60" differ. With no received PI
  // the row is accepted on frequency alone.
  if (EntryField(entry, field::kFrequency) != current) return false;
  return receivedPI.empty() || EqualWithoutSecond(EntryField(entry, field::kPi), receivedPI);
}

}  // namespace

LogStationResult LogStation(const std::string& receivedPI, int resultIndex, LogMode mode,
                            const LogStationContext& context) {
  if (Refused(context)) return {};
  int row = ValidRow(context, resultIndex);
  const std::string current = CurrentFrequency(context);
  // One entry describes one reception. A selected row of another frequency
  // (left over from before a retune) or with another PI is another station:
  // its list data would be logged under what was received.
  MismatchDetail detail;
  detail.currentFrequency = current;
  detail.receivedPi = receivedPI;
  if (row >= 0) {
    const std::string_view listed = context.stations->GetResultEntry(row);
    detail.listedFrequency = std::string(EntryField(listed, field::kFrequency));
    detail.listedPi = std::string(EntryField(listed, field::kPi));
    // `detail` keeps the row's listed frequency and PI even when the row is set aside.
    if (!RowDescribesReception(listed, current, receivedPI)) {
      row = -1;
      detail.rowSetAside = true;
    }
  }

  if (mode == LogMode::kAutomatic) {
    // Automatic logging needs a PI or a matching row; with neither, the default refused result is
    // returned.
    if (receivedPI.empty() && row < 0) return {};
    LogEntry entry = FillFromResult(context, row);
    // The received PI replaces the row's PI, even when empty.
    entry.pi = receivedPI;
    return Append(context, std::move(entry), 0);
  }

  int flags = 0;
  LogEntry entry = FillFromResult(context, row);
  if (receivedPI.empty()) {
    entry.pi.clear();
  } else {
    // listedPi comes from the row even when set aside, so a PI differing from that station's
    // raises the PI flag when piCheck is on.
    if (detail.listedPi != receivedPI) {
      entry.pi = receivedPI;
      if (context.piCheck) flags |= mismatch::kPi;
    }
    // The state keeps "&&" for a shown '&'; the file holds what was shown.
    if (context.host) entry.ps = ShownText(context.host->StationPs());
  }
  // A row set aside only for its PI, with the same frequency, raises no frequency flag.
  if (detail.rowSetAside && detail.listedFrequency != current && context.freqCheck) flags |= mismatch::kFrequency;

  // Without a host there is no dialog, so interactive logging returns refused after the entry is
  // built.
  if (context.host == nullptr) return {};
  const std::optional<std::string> edited =
      context.host->EditEntry(FormatFullEntryLine(entry), flags, MismatchText(flags, detail));
  if (!edited) {
    LogStationResult cancelled;
    cancelled.status = LogStationStatus::kCancelled;
    cancelled.mismatchFlags = flags;
    return cancelled;
  }
  // kKeep keeps the clock's eight-digit date, so the entry goes to the day file of its time stamp.
  if (ApplyEditLine(entry, *edited, EditDate::kKeep)) {
    DeriveDistanceAndArea(entry, StationLookup{context.stations, context.ownCoordinates});
  } else {
    entry.distance.clear();
    entry.area.clear();
  }
  // With no tuner model, an edited frequency that differs from the current one is passed to
  // SetTunerFrequency.
  if (context.host->TunerIsNone() && entry.frequency != current) context.host->SetTunerFrequency(entry.frequency);
  return Append(context, std::move(entry), flags);
}

}  // namespace farlo
