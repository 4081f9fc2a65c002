#pragma once
// CStationLog: the rows of the Station Log window without the window. It
// loads a set of day files, sorts the rows by a column, edits and deletes
// rows, writes the "Print to file" summary, counts the logged areas for the
// map and writes the changes back to the day files.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "logbook/LogEntry.h"
#include "logbook/StationLogFile.h"

namespace farlo {

inline constexpr std::size_t kMaxLogFiles = 512;
inline constexpr std::size_t kMaxMapAreas = 2000;
// "Open Log" refuses this many chosen files or more.
inline constexpr std::size_t kOpenLogFileLimit = 400;
inline constexpr std::string_view kOpenLogTooManyFiles = "Maximum number of files (400) exceeded   ";
inline constexpr std::string_view kOpenLogFilter = "Logging Files (*.*)|*.*||";
inline constexpr std::string_view kDeleteQuestion = "Delete selected items?";
inline constexpr std::string_view kNoSelectedItems = "\n   No selected items   \n";
inline constexpr std::string_view kLogSummaryExtension = ".log.txt";
// Loading this many files or more shows the progress window ("Station Log",
// "Loading data").
inline constexpr std::size_t kLogProgressFromFiles = 3;

// Columns of the window, in order.
namespace logcol {
inline constexpr int kFreq = 0;
inline constexpr int kId = 1;
inline constexpr int kStation = 2;
inline constexpr int kDate = 3;
inline constexpr int kUtc = 4;
inline constexpr int kPi = 5;
inline constexpr int kPs = 6;
inline constexpr int kDistance = 7;
inline constexpr int kNotes = 8;
inline constexpr int kArea = 9;
inline constexpr int kCount = 10;
}  // namespace logcol

struct LogColumnSpec {
  const char* header;
  int defaultWidth;
  char align;  // 'l', 'c' or 'r'
};
const LogColumnSpec& LogColumn(int column);  // column 0..9

// "StationLogLbCols": ten "%3d" widths; a text that is not 30 characters
// long gives the defaults.
inline constexpr std::string_view kDefaultStationLogColumns = " 40 38256 70 54 42 82 50218  0";
std::vector<int> StationLogColumnWidths(std::string_view stored);

// The row text of a column: the entry's field for columns 0-9.
std::string LogRowField(const LogEntry& entry, int column);

// The sort key of a row for columns 0-6, compared byte-wise.
std::string LogSortKey(const LogEntry& entry, int column);

// The date of a day file from its path: the last 12 characters of the file
// name must be eight digits that name a calendar day and ".txt". Returns
// the eight digits, or empty for a file that is not a day file.
std::string DayFileDateOfPath(const std::filesystem::path& path);

// "Recent loggings": today's day file (UTC) in "Loggings".
std::filesystem::path TodayDayFilePath(const CProgramFolder& folder, const IClock& clock);

// Header values of the summary: the active own location.
struct LogSummaryOwner {
  std::string description;  // OwnDescription<i>
  std::string coordinates;  // OwnCoords<i>
};

// One summary line (without its line end) for a row.
std::string FormatLogSummaryLine(const LogEntry& entry);

struct LogSummaryWrite {
  bool written = false;
  std::filesystem::path path;
  std::string message;  // "\n\n   %s printed to file   \n\n" with the file's path, or empty
};

class CStationLog {
 public:
  enum class Opening {
    kChosenFiles = 1,  // "Open Log"
    kToday = 2,        // "Recent loggings"
  };

  // The files to show: at most 512, kept in ascending byte order, each path
  // once (a file given twice would show, and write back, every row twice).
  // The list ends at an empty path.
  void SetFiles(const std::vector<std::filesystem::path>& paths, Opening mode);
  const std::vector<std::filesystem::path>& Files() const { return m_files; }
  Opening Mode() const { return m_mode; }

  // Reads the files in list order, stopping at a path of 8 characters or
  // fewer. Files that are not day files or cannot be read give no rows and
  // are named in Problems(). The progress callback is told (done, total)
  // after each file. The time grows with the entries only: each station is
  // found through one index of the lists, built once per load.
  void Load(const StationLookup& lookup, const std::function<void(int, int)>& progress = {});

  // What the last load could not take, one text per file: the path and why
  // ("missing", "a folder, not a file", "not named as a day file", lines
  // that are not entries). The window may show them; farlo-cli prints them.
  const std::vector<std::string>& Problems() const { return m_problems; }

  // Row i (date in the window form) and the index of the file it came from;
  // an empty entry and -1 outside the rows.
  LogEntry Row(int i) const;
  int RowFile(int i) const;
  // True for a row taken from a line longer than kMaxLogLineBytes: it shows
  // the line's beginning only, so it cannot be edited (that would cut the
  // line); it can be deleted.
  bool RowCut(int i) const;
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  std::string CountText() const;  // "%d"
  // "Print to file" and "Map" are offered only while there are rows.
  bool HasRows() const { return !m_rows.empty(); }
  int SortColumn() const { return m_sortColumn; }
  bool Changed() const { return m_changed; }

  // Sorts the rows ascending by a column 0-7; rows with equal keys keep
  // their order. Returns false (nothing done) for the other columns and for
  // the column the rows are sorted by already.
  bool Sort(int column);

  // The full entry line of a row for the edit dialog; empty outside the rows.
  std::string FullEntryLine(int row) const;
  // Applies the dialog's edit line to a row and derives distance and area
  // again. False for a row outside the list and for a cut row. A row whose
  // fields come back as they were is not changed (its line stays as it is).
  bool EditRow(int row, std::string_view editLine, const StationLookup& lookup);
  // Deletes the given rows (any order, duplicates ignored). Returns the
  // number deleted.
  int DeleteRows(const std::vector<int>& rows);

  // The logged areas of the selected rows with their counts, in order of
  // first appearance; empty areas are skipped, at most 2000 areas.
  std::vector<std::pair<std::string, int>> AreaTable(const std::vector<int>& selected) const;

  // The summary's file name: "20061025.log.txt", or for several files
  // "20061025 - 20061027.log.txt" from the first and last day file.
  std::string SummaryFileName() const;
  // The summary text: the header line, an empty line, one line per row in
  // the current order. Empty when no day file was loaded.
  std::string FormatSummary(const LogSummaryOwner& owner, std::string_view lineEnd = kLogLineEnd) const;
  // Writes the summary into "PrintFiles", replacing an older one.
  LogSummaryWrite WriteSummary(const CProgramFolder& folder, const LogSummaryOwner& owner) const;

  // OK: writes the rows back when anything changed (see RewriteDayFiles).
  RewriteResult RewriteDayFiles() const;

 private:
  std::vector<std::filesystem::path> m_files;
  // The day files that were read, in list order, and their dates; rows
  // point into them.
  std::vector<LoadedDayFile> m_loaded;
  std::vector<std::string> m_loadedDates;
  Opening m_mode = Opening::kChosenFiles;
  // A year of loggings is hundreds of thousands of rows: each row keeps its
  // ten fields packed in one text (a length before each field), a third of
  // what ten separate strings take.
  struct PackedRow {
    std::string fields;
    int file = -1;
    int line = -1;  // its line in that file, from 0
    bool changed = false;
    bool cut = false;
  };
  static std::string Pack(const LogEntry& entry);
  static LogEntry Unpack(std::string_view fields);
  std::vector<LogRow> ExpandedRows() const;
  std::vector<PackedRow> m_rows;
  std::vector<std::string> m_problems;
  int m_sortColumn = logcol::kDate;
  bool m_changed = false;
};

}  // namespace farlo
