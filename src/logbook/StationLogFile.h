#pragma once
// The day files of "Loggings": appending an entry, reading a file back with
// the distances and areas derived again, and rewriting a set of day files
// after the Station Log window changed or deleted rows.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/ProgramFolder.h"
#include "logbook/LogEntry.h"

namespace farlo {

class CStationDatabase;
class CStationMatchIndex;

// A day file larger than this is taken as one that cannot be read: a real
// day holds a few hundred lines, and the limit keeps a junk file from
// filling the memory.
inline constexpr std::uintmax_t kMaxDayFileBytes = 32u * 1024u * 1024u;
// Appended and rewritten lines end like every other Farlo text file.
inline constexpr std::string_view kLogLineEnd = "\r\n";

// Where distance and area come from: the loaded station lists and the
// active own location's coordinate text.
struct StationLookup {
  const CStationDatabase* stations = nullptr;  // nullptr: no distances
  std::string ownCoordinates;                  // "60 45N  24 10E"
  // An index of `stations` for many lookups in a row (loading day files);
  // nullptr: each lookup scans the country's list.
  const CStationMatchIndex* index = nullptr;
};

// Distance and area of the entry's station: the first station of its
// country's list with the same frequency, country and station text gives its
// locator as the area and the distance from the own location ("%.0f" km).
// An unidentified entry (blank country) or no match leaves both empty.
void DeriveDistanceAndArea(LogEntry& entry, const StationLookup& lookup);

enum class AppendStatus {
  kWritten,
  kFailed,  // the day file could not be opened or written: the entry is lost
};

struct AppendResult {
  AppendStatus status = AppendStatus::kFailed;
  std::filesystem::path path;  // the day file
};

// Appends the entry's day-file line to the file of its date (eight digits)
// in "Loggings", creating the folder and the file when missing. A file whose
// last line has no line end (edited by hand) first gets one, so the new
// entry starts a line of its own.
AppendResult AppendLogEntry(const CProgramFolder& folder, const LogEntry& entry);

// A row takes at most this many bytes of its line: a day-file line is a
// few dozen characters, and one junk line of megabytes must not make the
// window slow or fill the memory. A longer line is shown cut, is named in
// the load's problems and comes back untouched on a rewrite.
inline constexpr std::size_t kMaxLogLineBytes = 4096;

// One entry of a day file and where it stands.
struct DayFileEntry {
  LogEntry entry;
  int line = 0;      // its line, from 0
  bool cut = false;  // the line was longer than kMaxLogLineBytes
};

struct DayFileRead {
  bool opened = false;  // false: missing, a folder, too large or unreadable
  std::string problem;  // why it was not opened: "missing", "a folder", ...
  std::vector<DayFileEntry> entries;
  // Lines long enough to be entries that hold control characters (bytes
  // below 32 other than the tab): no text Farlo writes has them, so they are
  // junk or a binary file, and are not turned into rows.
  int skippedLines = 0;
  int firstSkippedLine = 0;  // its number, from 1
  int cutLines = 0;          // entries taken from a cut line
  int firstCutLine = 0;      // its number, from 1
  std::size_t firstCutBytes = 0;
  // The text that was read, to tell at a rewrite whether another program
  // changed the file meanwhile.
  std::uintmax_t bytes = 0;
  std::uint64_t fingerprint = 0;
};

// The entries of one day file in file order, each with `date` as its date
// and distance and area derived. Lines shorter than 34 characters are
// skipped, and so are lines holding control characters; fields are taken by
// column. LF and CRLF line ends.
DayFileRead ReadDayFile(const std::filesystem::path& path, const std::string& date, const StationLookup& lookup);
// The same from a file's text (`opened` is true).
DayFileRead ParseDayFileText(std::string_view text, const std::string& date, const StationLookup& lookup);

// A day file as the Station Log window loaded it.
struct LoadedDayFile {
  std::filesystem::path path;
  std::uintmax_t bytes = 0;       // its size then
  std::uint64_t fingerprint = 0;  // of its text then
  std::vector<int> entryLines;    // the lines that became rows, ascending
};

// One row of the Station Log window: its entry (date in the window form),
// the loaded file and line it came from (-1 for none), and whether the user
// changed it.
struct LogRow {
  LogEntry entry;
  int file = -1;
  int line = -1;
  bool changed = false;
};

struct RewriteResult {
  std::vector<std::filesystem::path> written;  // day files replaced or created
  std::vector<std::filesystem::path> removed;  // loaded day files left without any line
  std::vector<std::filesystem::path> failed;   // could not be written: left as they were
  std::vector<std::string> reasons;            // why, one per failed file
  bool Ok() const { return failed.empty(); }
};

// Writes the rows back into the day files they came from. Only what the
// user changed changes: a deleted row's line goes, a changed row's line is
// written anew in its place, and every other line — rows left alone,
// comments, junk, lines another program appended since the load — comes
// back byte for byte. A row whose date names another day goes to the end of
// that day's file (in the folder of the file it came from). Every file is
// replaced through a temporary file, so a file that cannot be written keeps
// its old content; a file that another program changed since it was loaded
// is not written. A loaded file left with nothing but blank lines is
// deleted, but only when every file was written, so no row can be lost.
RewriteResult RewriteDayFiles(const std::vector<LoadedDayFile>& loaded, const std::vector<LogRow>& rows);

// The rows in date and time order; rows of the same date and time keep their
// order.
void SortRowsByDate(std::vector<LogRow>& rows);

}  // namespace farlo
