/*
 * Holds the rows of a set of day files in memory and works on them. SetFiles chooses and orders
 * the paths, and Load reads each file into compact packed rows. Each row records the index of its
 * loaded file and its line, and load problems are kept as text. Sorting, editing and deleting act
 * on the packed rows and set a changed flag. The summary and the day-file rewrite then expand the
 * rows again, together with the loaded-file records Load kept.
 */
#include "logbook/StationLog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "common/AtomicFile.h"
#include "common/FixedColumns.h"
#include "config/SettingFormats.h"
#include "geo/Coordinates.h"
#include "logbook/ScreenDumpFile.h"
#include "stations/StationMatch.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

// LogColumn indexes this table directly, so the order of the entries must match the logcol column
// numbers.
constexpr std::array<LogColumnSpec, logcol::kCount> kColumns = {{
    {"Freq", 40, 'r'},
    {"ID", 38, 'c'},
    {"Station", 256, 'l'},
    {"Date", 70, 'c'},
    {"UTC", 54, 'c'},
    {"PI", 42, 'c'},
    {"PS", 82, 'c'},
    {"Dist/km", 50, 'c'},
    {"Notes", 218, 'l'},
    {"Area", 0, 'l'},
}};

// This is the tiebreak for the sort keys, and the whole key for the Date column.
std::string DateTimeKey(const LogEntry& e) { return e.date + ' ' + e.utc; }

// The fields a day-file line holds, and the date that names its file.
bool SameDayFileFields(const LogEntry& a, const LogEntry& b) {
  // Distance and area are left out because EditRow derives them. An edit that would only change
  // those two counts as no change.
  return a.date == b.date && a.utc == b.utc && a.frequency == b.frequency && a.pi == b.pi && a.ps == b.ps &&
         a.country == b.country && a.station == b.station && a.notes == b.notes;
}

}  // namespace

const LogColumnSpec& LogColumn(int column) {
  // Out-of-range columns are clamped: -1 gives the Freq entry, and 99 gives the last entry, Area.
  return kColumns[static_cast<std::size_t>(std::clamp(column, 0, logcol::kCount - 1))];
}

std::vector<int> StationLogColumnWidths(std::string_view stored) {
  // The stored text is used only when its length equals the default's. Any other length falls back
  // to the defaults as a whole.
  const std::string_view text = stored.size() == kDefaultStationLogColumns.size() ? stored : kDefaultStationLogColumns;
  return ParseColumnWidths(text, logcol::kCount);
}

std::string LogRowField(const LogEntry& e, int column) {
  switch (column) {
    case logcol::kFreq:
      return e.frequency;
    case logcol::kId:
      return e.country;
    case logcol::kStation:
      return e.station;
    case logcol::kDate:
      return e.date;
    case logcol::kUtc:
      return e.utc;
    case logcol::kPi:
      return e.pi;
    case logcol::kPs:
      return e.ps;
    case logcol::kDistance:
      return e.distance;
    case logcol::kNotes:
      return e.notes;
    case logcol::kArea:
      return e.area;
    default:
      // An unknown column yields an empty string rather than a failure.
      return {};
  }
}

std::string LogSortKey(const LogEntry& e, int column) {
  switch (column) {
    case logcol::kDate:
      return DateTimeKey(e);
    case logcol::kUtc:
      // UTC sorts by time first, then by date.
      return e.utc + ' ' + e.date;
    case logcol::kFreq:
    case logcol::kId:
    case logcol::kStation:
    case logcol::kPi:
    case logcol::kPs:
      // The text columns sort by their field and then by date and time, so equal values keep a
      // chronological order.
      return LogRowField(e, column) + ' ' + DateTimeKey(e);
    default:
      // Distance, Notes and Area get no key here. Sort handles Distance itself and refuses Notes
      // and Area.
      return {};
  }
}

std::string DayFileDateOfPath(const fs::path& path) {
  const std::string name = path.filename().string();
  // The name must end in eight date digits and the day-file extension. Any prefix before them is
  // allowed, and the eight digits are returned.
  if (name.size() < 12) return {};
  const std::string_view last12 = std::string_view(name).substr(name.size() - 12);
  if (last12.substr(8) != kDayFileExtension) return {};
  const std::string_view digits = last12.substr(0, 8);
  if (!IsDayFileDate(digits)) return {};
  return std::string(digits);
}

fs::path TodayDayFilePath(const CProgramFolder& folder, const IClock& clock) {
  // The file is named after the clock's UTC date, not the local date.
  return folder.DataFolder(kLoggingsFolder) / DayFileName(CClockHelper(clock).UtcDate());
}

std::string FormatLogSummaryLine(const LogEntry& e) {
  const DateParts date = SplitDate(e.date);
  std::string line =
      Format("%6s %2d.%d. ", e.frequency.c_str(), ParseLeadingInt(date.day), ParseLeadingInt(date.month));
  // "%6s %2d.%d. " gives 13 characters for a one-digit month and 14 for a two-digit month. The pad
  // keeps UTC in the same column either way, as long as the frequency fits in six characters.
  if (line.size() == 13) line += ' ';
  line += Column(e.utc, 0, 4);
  line += "-  ";
  const std::string_view country = Trim(e.country);
  if (country.empty()) {
    line += "???: ";
  } else {
    line += e.country;
    line += ": ";
  }
  const std::string_view station = Trim(e.station);
  line += station.empty() ? std::string_view("Unid") : station;
  line += ". ";
  const std::string_view notes = Trim(e.notes);
  if (!notes.empty()) {
    line += notes;
    line += ". ";
  }
  const bool noPs = Trim(e.ps).empty();
  const std::string_view pi = Trim(e.pi);
  if (!pi.empty()) {
    line += "PI ";
    line += pi;
    // PI ends the sentence only when no PS follows. Otherwise a comma joins the PS to it.
    line += noPs ? ". " : ", ";
  }
  if (!noPs) {
    line += "PS \"";
    line += e.ps;
    line += "\". ";
  }
  if (!e.distance.empty()) {
    line += '(';
    line += e.distance;
    line += " km).";
  }
  return line;
}

void CStationLog::SetFiles(const std::vector<fs::path>& paths, Opening mode) {
  m_files.clear();
  m_mode = mode;
  for (const fs::path& p : paths) {
    // The first empty path ends the list, and at most kMaxLogFiles paths are kept.
    if (p.empty()) break;
    if (m_files.size() >= kMaxLogFiles) break;
    const std::string s = p.string();
    // Before the first path that does not compare lower, byte-wise.
    const auto at = std::find_if(m_files.begin(), m_files.end(), [&](const fs::path& q) { return !(q.string() < s); });
    // Duplicate paths are skipped, so the list stays sorted and unique.
    if (at != m_files.end() && at->string() == s) continue;
    m_files.insert(at, p);
  }
}

namespace {

// The fields of a packed row, in this order.
std::string LogEntry::*const kPackedFields[] = {
    &LogEntry::date,    &LogEntry::utc,      &LogEntry::frequency, &LogEntry::pi,    &LogEntry::ps,
    &LogEntry::country, &LogEntry::distance, &LogEntry::station,   &LogEntry::notes, &LogEntry::area,
};

}  // namespace

// Each field is written as a variable-length byte count followed by its bytes, in kPackedFields
// order. The three bytes reserved per field cover counts up to 2^21 - 1. A length of 300 becomes
// 0xAC then 0x02.
std::string CStationLog::Pack(const LogEntry& e) {
  std::size_t size = 0;
  for (auto field : kPackedFields) size += (e.*field).size() + 3;
  std::string out;
  out.reserve(size);
  for (auto field : kPackedFields) {
    const std::string& f = e.*field;
    // The length, seven bits a byte, the high bit set while more follow.
    std::size_t n = f.size();
    while (n >= 0x80) {
      out += static_cast<char>((n & 0x7F) | 0x80);
      n >>= 7;
    }
    out += static_cast<char>(n);
    out += f;
  }
  return out;
}

// This reads the layout Pack writes. When the input ends early, a count is cut to the bytes left,
// and any remaining fields stay empty.
LogEntry CStationLog::Unpack(std::string_view packed) {
  LogEntry e;
  std::size_t at = 0;
  for (auto field : kPackedFields) {
    std::size_t n = 0;
    int shift = 0;
    while (at < packed.size()) {
      const auto byte = static_cast<unsigned char>(packed[at++]);
      n |= static_cast<std::size_t>(byte & 0x7F) << shift;
      shift += 7;
      if ((byte & 0x80) == 0) break;
    }
    n = std::min(n, packed.size() - at);
    (e.*field).assign(packed.substr(at, n));
    at += n;
  }
  return e;
}

LogEntry CStationLog::Row(int i) const {
  // An index outside the rows gives an empty entry. RowFile gives -1 and RowCut gives false in the
  // same case.
  if (i < 0 || i >= RowCount()) return {};
  return Unpack(m_rows[static_cast<std::size_t>(i)].fields);
}

int CStationLog::RowFile(int i) const {
  if (i < 0 || i >= RowCount()) return -1;
  return m_rows[static_cast<std::size_t>(i)].file;
}

bool CStationLog::RowCut(int i) const {
  if (i < 0 || i >= RowCount()) return false;
  return m_rows[static_cast<std::size_t>(i)].cut;
}

std::vector<LogRow> CStationLog::ExpandedRows() const {
  std::vector<LogRow> rows;
  rows.reserve(m_rows.size());
  // The cut flag is not carried over; the file index, line and changed flag are.
  for (const PackedRow& r : m_rows) rows.push_back(LogRow{Unpack(r.fields), r.file, r.line, r.changed});
  return rows;
}

void CStationLog::Load(const StationLookup& lookup, const std::function<void(int, int)>& progress) {
  m_loaded.clear();
  m_loadedDates.clear();
  m_rows.clear();
  m_problems.clear();
  m_changed = false;
  // Right after a load the rows count as sorted by date, so Sort(kDate) does nothing until another
  // column has been chosen.
  m_sortColumn = logcol::kDate;
  // One index of the lists for the whole load, so that finding the station
  // of an entry does not scan its country's list again and again.
  std::optional<CStationMatchIndex> index;
  StationLookup fast = lookup;
  // The local index is built only when the caller gave stations without an index. The optional
  // keeps it alive for the whole load.
  if (fast.stations != nullptr && fast.index == nullptr) {
    index.emplace(*fast.stations);
    fast.index = &*index;
  }
  const int total = static_cast<int>(m_files.size());
  for (int i = 0; i < total; ++i) {
    const fs::path& path = m_files[static_cast<std::size_t>(i)];
    // A path of eight characters or fewer ends the loop. The files after it are not read and no
    // further progress is reported.
    if (path.string().size() <= 8) break;
    const std::string digits = DayFileDateOfPath(path);
    if (digits.empty()) {
      m_problems.push_back(path.string() + ": not named as a day file (eight digits of a date and .txt)");
    } else {
      DayFileRead read = ReadDayFile(path, WindowDate(digits), fast);
      if (!read.opened) {
        // Today's file appears with the first entry of the day.
        const bool notYet = m_mode == Opening::kToday && !std::filesystem::exists(path);
        if (!notYet) m_problems.push_back(path.string() + ": " + read.problem);
      } else {
        if (read.skippedLines > 0) {
          m_problems.push_back(Format("%s: %d line%s not taken, the first line %d: control characters%s",
                                      path.string().c_str(), read.skippedLines, read.skippedLines == 1 ? "" : "s",
                                      read.firstSkippedLine, read.entries.empty() ? " (not a day file: binary?)" : ""));
        }
        if (read.cutLines > 0) {
          m_problems.push_back(Format("%s: line %d is %d characters long; its row shows the first %d%s",
                                      path.string().c_str(), read.firstCutLine, static_cast<int>(read.firstCutBytes),
                                      static_cast<int>(kMaxLogLineBytes),
                                      read.cutLines == 1 ? "" : Format(" (%d such lines)", read.cutLines).c_str()));
        }
        // The file number is the position in m_loaded, not in m_files, because files that fail are
        // skipped. RowFile and the rewrite rely on this.
        const int file = static_cast<int>(m_loaded.size());
        LoadedDayFile loaded{path, read.bytes, read.fingerprint, {}};
        loaded.entryLines.reserve(read.entries.size());
        for (const DayFileEntry& e : read.entries) {
          loaded.entryLines.push_back(e.line);
          m_rows.push_back(PackedRow{Pack(e.entry), file, e.line, false, e.cut});
        }
        m_loaded.push_back(std::move(loaded));
        // m_loadedDates runs parallel to m_loaded, in m_files order. The summary takes its first
        // and last elements as the date range.
        m_loadedDates.push_back(digits);
      }
    }
    if (progress) progress(i + 1, total);
  }
}

std::string CStationLog::CountText() const { return Format("%d", RowCount()); }

bool CStationLog::Sort(int column) {
  // Only Freq through Distance can be sorted. Asking for the current column returns false without
  // work.
  if (column < logcol::kFreq || column > logcol::kDistance || column == m_sortColumn) return false;
  std::vector<std::size_t> order(m_rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Keys are built once; a comparison would otherwise unpack rows and build
  // strings, hundreds of thousands of times over.
  std::vector<std::string> keys;
  std::vector<int> distances;
  keys.reserve(m_rows.size());
  if (column == logcol::kDistance) distances.reserve(m_rows.size());
  for (const PackedRow& r : m_rows) {
    const LogEntry e = Unpack(r.fields);
    if (column == logcol::kDistance) {
      // Distance sorts by its leading integer and then by date and time, so "12 km" comes before
      // "100 km".
      distances.push_back(ParseLeadingInt(e.distance));
      keys.push_back(DateTimeKey(e));
    } else {
      keys.push_back(LogSortKey(e, column));
    }
  }
  if (column == logcol::kDistance) {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (distances[a] != distances[b]) return distances[a] < distances[b];
      return keys[a] < keys[b];
    });
  } else {
    // The stable sort keeps rows with equal keys in their previous order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  }
  std::vector<PackedRow> sorted;
  sorted.reserve(m_rows.size());
  // The rows are moved into a new vector in the sorted order, which avoids permuting them in
  // place.
  for (std::size_t i : order) sorted.push_back(std::move(m_rows[i]));
  m_rows = std::move(sorted);
  m_sortColumn = column;
  return true;
}

std::string CStationLog::FullEntryLine(int row) const {
  if (row < 0 || row >= RowCount()) return {};
  return FormatFullEntryLine(Row(row));
}

bool CStationLog::EditRow(int row, std::string_view editLine, const StationLookup& lookup) {
  // Cut rows hold only the start of their line, so they are not edited.
  if (row < 0 || row >= RowCount() || RowCut(row)) return false;
  const LogEntry before = Row(row);
  LogEntry e = before;
  if (ApplyEditLine(e, editLine, EditDate::kTake)) {
    DeriveDistanceAndArea(e, lookup);
  } else {
    // If the edit line is not taken, the derived distance and area are cleared.
    e.distance.clear();
    e.area.clear();
  }
  // OK without a change leaves the line as the file has it (a line written
  // by hand would otherwise come back in Farlo's own spacing).
  if (SameDayFileFields(before, e)) return true;
  PackedRow& packed = m_rows[static_cast<std::size_t>(row)];
  // The row is repacked and marked changed, so the rewrite writes it and m_changed reports unsaved
  // edits.
  packed.fields = Pack(e);
  packed.changed = true;
  m_changed = true;
  return true;
}

int CStationLog::DeleteRows(const std::vector<int>& rows) {
  std::vector<char> doomed(m_rows.size(), 0);
  int deleted = 0;
  for (int row : rows) {
    // Out-of-range rows and repeats are ignored. With six rows, {2, 2, 5, -1} deletes rows 2 and 5
    // and returns 2.
    if (row < 0 || row >= RowCount() || doomed[static_cast<std::size_t>(row)]) continue;
    doomed[static_cast<std::size_t>(row)] = 1;
    ++deleted;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (doomed[i]) continue;
    // The kept rows are compacted forward, keeping their order.
    if (kept != i) m_rows[kept] = std::move(m_rows[i]);
    ++kept;
  }
  m_rows.resize(kept);
  if (deleted > 0) m_changed = true;
  return deleted;
}

std::vector<std::pair<std::string, int>> CStationLog::AreaTable(const std::vector<int>& selected) const {
  std::vector<std::pair<std::string, int>> table;
  std::map<std::string, std::size_t> slot;
  for (int row : selected) {
    if (row < 0 || row >= RowCount()) continue;
    const std::string area(Trim(Row(row).area));
    if (area.empty()) continue;
    if (auto it = slot.find(area); it != slot.end()) {
      // Areas are counted by their trimmed name and listed in order of first appearance. Once
      // kMaxMapAreas names are listed, new names are dropped, but listed ones still count.
      ++table[it->second].second;
    } else if (table.size() < kMaxMapAreas) {
      slot.emplace(area, table.size());
      table.emplace_back(area, 1);
    }
  }
  return table;
}

std::string CStationLog::SummaryFileName() const {
  if (m_loadedDates.empty()) return {};
  std::string name = m_loadedDates.front();
  // One loaded date gives the date alone. Several give "first - last".
  if (m_loadedDates.size() > 1) name += " - " + m_loadedDates.back();
  return name + std::string(kLogSummaryExtension);
}

std::string CStationLog::FormatSummary(const LogSummaryOwner& owner, std::string_view lineEnd) const {
  if (m_loadedDates.empty()) return {};
  const std::string own = FormatOwnLocation(owner.coordinates);
  std::string text;
  if (m_loadedDates.size() == 1) {
    // A header line and an empty line come first, then one summary line per row in the current
    // sort order.
    text = Format("FM loggings %s    %s %s", WindowDate(m_loadedDates.front()).c_str(), owner.description.c_str(),
                  own.c_str());
  } else {
    text = Format("FM loggings %s - %s    %s %s", WindowDate(m_loadedDates.front()).c_str(),
                  WindowDate(m_loadedDates.back()).c_str(), owner.description.c_str(), own.c_str());
  }
  text += lineEnd;
  text += lineEnd;
  for (const PackedRow& row : m_rows) {
    text += FormatLogSummaryLine(Unpack(row.fields));
    text += lineEnd;
  }
  return text;
}

LogSummaryWrite CStationLog::WriteSummary(const CProgramFolder& folder, const LogSummaryOwner& owner) const {
  LogSummaryWrite result;
  const std::string name = SummaryFileName();
  if (name.empty()) return result;
  result.path = folder.DataFolder(kPrintFilesFolder) / name;
  // The content goes to a temporary name first. If ReplaceFileContent fails, the result keeps
  // written false and an empty message.
  if (!ReplaceFileContent(result.path, name + ".tmp", FormatSummary(owner))) return result;
  result.written = true;
  // The whole path, ".txt" included: the listener looks for that file.
  const std::string shown = TextFromPath(result.path);
  result.message = Format("\n\n   %s printed to file   \n\n", shown.c_str());
  return result;
}

// The rewrite gets the loaded-file records and the rows in their current order, with their file
// indices, lines and changed flags.
RewriteResult CStationLog::RewriteDayFiles() const { return farlo::RewriteDayFiles(m_loaded, ExpandedRows()); }

}  // namespace farlo
