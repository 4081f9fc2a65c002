/*
 * Picks rows of the database's result list for the main view: refining a searched row to the tuned
 * frequency and the received PI, stepping to the next frequency group, and finding the received
 * station's row. Every routine reads entries through GetResultEntry and compares frequencies as
 * texts, relying on the rows being sorted by frequency.
 */
#include "stations/ResultNavigation.h"

#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"

namespace farlo {

namespace {

std::string_view RowFrequency(const CStationDatabase& db, int row) {
  return EntryField(db.GetResultEntry(row), field::kFrequency);
}

// The PIs must have the same length (at least 2) and match everywhere but at index 1: "6201" and
// "6F01" are alike.
bool SameButSecond(std::string_view a, std::string_view b) {
  return a.size() == b.size() && a.size() >= 2 && a[0] == b[0] && a.substr(2) == b.substr(2);
}

}  // namespace

int RefineSelectedRow(const CStationDatabase& db, int row, RowRefinement refinement, std::string_view frequency,
                      std::string_view pi) {
  const int n = db.GetResultCount();
  if (row < 0 || row >= n) return row;
  if (refinement == RowRefinement::kFrequencyAndPi) {
    // Moving down the list the row stops at the last row whose frequency is not above `frequency`;
    // moving up, at the first row not below it.
    if (frequency > RowFrequency(db, row)) {
      while (row + 1 < n && !(RowFrequency(db, row + 1) > frequency)) ++row;
    } else if (frequency < RowFrequency(db, row)) {
      while (row > 0 && !(RowFrequency(db, row - 1) < frequency)) --row;
    }
  }
  if (pi.empty()) return row;
  int similar = -1;
  // The scan ends at the first row above `frequency`; an exact PI wins even when it lies after a
  // similar one, and only the first similar row is kept.
  for (int r = row; r < n && !(RowFrequency(db, r) > frequency); ++r) {
    const std::string_view rowPi = EntryField(db.GetResultEntry(r), field::kPi);
    if (rowPi == pi) return r;
    if (similar < 0 && SameButSecond(rowPi, pi)) similar = r;
  }
  // With no PI found, the row keeps the place the frequency step gave it.
  return similar >= 0 ? similar : row;
}

int NextFrequencyRow(const CStationDatabase& db, int row, bool backwards) {
  const int last = db.GetResultCount() - 1;
  if (row < 0 || row > last) return -1;
  const std::string_view f = RowFrequency(db, row);
  int i = row;
  // At most `last` steps, each other row visited once: rows A, A, B give row 2 from row 0 both
  // forwards and backwards; a one-row list runs no step and gives -1.
  for (int steps = 0; steps < last; ++steps) {
    i = backwards ? (i == 0 ? last : i - 1) : (i == last ? 0 : i + 1);
    if (RowFrequency(db, i) != f) return i;
  }
  return -1;
}

int FirstRowOfFrequency(const CStationDatabase& db, std::string_view frequency) {
  for (int r = 0; r < db.GetResultCount(); ++r) {
    if (RowFrequency(db, r) == frequency) return r;
  }
  return -1;
}

int ReceivedStationRow(const CStationDatabase& db, std::string_view frequency, std::string_view pi) {
  const int first = FirstRowOfFrequency(db, frequency);
  // An empty PI gives -1 even when the frequency has rows.
  if (first < 0 || pi.empty()) return -1;
  const int row = RefineSelectedRow(db, first, RowRefinement::kPi, frequency, pi);
  const std::string_view rowPi = EntryField(db.GetResultEntry(row), field::kPi);
  // RefineSelectedRow falls back to `first` when no PI matched, so the PI is checked again here
  // before the row is accepted.
  return RowFrequency(db, row) == frequency && (rowPi == pi || SameButSecond(rowPi, pi)) ? row : -1;
}

std::string ReceivedStationAbsentText(std::string_view frequency, std::string_view pi) {
  std::string text;
  if (!pi.empty()) text = "PI " + std::string(pi) + " on ";
  std::string_view f = frequency;
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  text += std::string(f) + " MHz: not in the lists";
  return text;
}

}  // namespace farlo
