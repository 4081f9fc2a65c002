#include "logbook/StationLogFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/FixedColumns.h"
#include "geo/Coordinates.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "stations/StationMatch.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

// True when the file exists, is not empty and its last byte is not a line end.
bool EndsWithoutLineEnd(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0) return false;
  in.seekg(size - 1);
  char last = '\n';
  in.get(last);
  return in && last != '\n';
}

// Reads a day file of at most kMaxDayFileBytes; on failure says why.
bool ReadBoundedFile(const fs::path& path, std::string& text, std::string* problem = nullptr) {
  const auto fail = [problem](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return fail("missing");
  if (status.type() == fs::file_type::directory) return fail("a folder, not a file");
  if (ec) return fail("cannot be read: " + ec.message());
  if (status.type() != fs::file_type::regular) return fail("not a plain file");
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return fail("cannot be read: " + ec.message());
  if (size > kMaxDayFileBytes) {
    return fail("too large (" + std::to_string(size) + " bytes; a day file holds at most " +
                std::to_string(kMaxDayFileBytes) + ")");
  }
  if (!ReadWholeFile(path, text)) return fail("cannot be read");
  return true;
}

bool HoldsControlCharacters(std::string_view line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
  }
  return false;
}

std::string DateTimeKey(const LogEntry& e) { return e.date + ' ' + e.utc; }

// Paths compared as the same file even when one was given with "." or "..".
std::string PathKey(const fs::path& p) { return p.lexically_normal().generic_string(); }

}  // namespace

void DeriveDistanceAndArea(LogEntry& entry, const StationLookup& lookup) {
  entry.distance.clear();
  entry.area.clear();
  if (Trim(entry.country).empty() || lookup.stations == nullptr) return;
  const std::string_view station = Trim(entry.station);
  const std::string match = lookup.index ? std::string(lookup.index->Find(entry.frequency, entry.country, station))
                                         : lookup.stations->FindStation(entry.frequency, entry.country, station);
  if (match.size() <= 32) return;
  entry.area = std::string(Trim(EntryField(match, field::kLocator)));
  if (entry.area.empty()) return;
  entry.distance = GetDistance(lookup.ownCoordinates, LocatorToCoordinates(entry.area));
}

AppendResult AppendLogEntry(const CProgramFolder& folder, const LogEntry& entry) {
  AppendResult result;
  const std::string digits = DayFileDigits(entry.date);
  if (digits.empty()) return result;  // never a name built from anything but a date
  result.path = folder.DataFolder(kLoggingsFolder) / DayFileName(digits);
  std::string text;
  if (EndsWithoutLineEnd(result.path)) text += kLogLineEnd;
  text += FormatDayFileLine(entry);
  text += kLogLineEnd;
  std::ofstream out(result.path, std::ios::binary | std::ios::app);
  if (!out) return result;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (out.good()) result.status = AppendStatus::kWritten;
  return result;
}

DayFileRead ParseDayFileText(std::string_view text, const std::string& date, const StationLookup& lookup) {
  DayFileRead read;
  read.opened = true;
  int number = 0;
  for (std::string_view line : SplitLines(text)) {
    ++number;
    if (line.size() < kDayFileMinLine) continue;
    if (HoldsControlCharacters(line)) {
      if (read.skippedLines++ == 0) read.firstSkippedLine = number;
      continue;
    }
    LogEntry e;
    if (!ParseDayFileLine(line, e)) continue;
    e.date = date;
    DeriveDistanceAndArea(e, lookup);
    read.entries.push_back(std::move(e));
  }
  return read;
}

DayFileRead ReadDayFile(const fs::path& path, const std::string& date, const StationLookup& lookup) {
  std::string text;
  std::string problem;
  if (!ReadBoundedFile(path, text, &problem)) {
    DayFileRead read;
    read.problem = std::move(problem);
    return read;
  }
  return ParseDayFileText(text, date, lookup);
}

void SortRowsByDate(std::vector<LogRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const LogRow& a, const LogRow& b) { return DateTimeKey(a.entry) < DateTimeKey(b.entry); });
}

RewriteResult RewriteDayFiles(const std::vector<fs::path>& loadedFiles, const std::vector<LogRow>& rows) {
  RewriteResult result;
  std::vector<LogRow> sorted = rows;
  SortRowsByDate(sorted);

  std::set<std::string> loaded;
  for (const fs::path& p : loadedFiles) loaded.insert(PathKey(p));

  // The target file of every row, with its lines in date and time order.
  struct Target {
    fs::path path;
    std::string content;
  };
  std::map<std::string, Target> targets;
  for (const LogRow& row : sorted) {
    const bool hasSource = row.file >= 0 && static_cast<std::size_t>(row.file) < loadedFiles.size();
    const std::string digits = DayFileDigits(row.entry.date);
    if (loadedFiles.empty() || (!hasSource && digits.empty())) {
      // Nowhere to put it: report it, which also keeps every loaded file.
      result.failed.push_back(DayFileName(digits));
      continue;
    }
    const fs::path& source = loadedFiles[hasSource ? static_cast<std::size_t>(row.file) : 0];
    // A date that names no file leaves the row in the file it came from.
    const fs::path path = digits.empty() ? source : source.parent_path() / DayFileName(digits);
    Target& t = targets[PathKey(path)];
    t.path = path;
    t.content += FormatDayFileLine(row.entry);
    t.content += kLogLineEnd;
  }

  for (auto& [key, t] : targets) {
    std::string content;
    std::error_code ec;
    if (!loaded.count(key) && fs::exists(t.path, ec)) {
      // A day file that was not loaded keeps what it holds.
      if (!ReadBoundedFile(t.path, content)) {
        result.failed.push_back(t.path);
        continue;
      }
      if (!content.empty() && content.back() != '\n') content += kLogLineEnd;
    }
    content += t.content;
    const std::string tempName = t.path.filename().string() + ".tmp";
    if (ReplaceFileContent(t.path, tempName, content)) {
      result.written.push_back(t.path);
    } else {
      result.failed.push_back(t.path);
    }
  }
  if (!result.Ok()) return result;

  for (const fs::path& p : loadedFiles) {
    if (targets.count(PathKey(p))) continue;
    std::error_code ec;
    if (!fs::exists(p, ec)) continue;
    if (fs::remove(p, ec)) {
      result.removed.push_back(p);
    } else {
      result.failed.push_back(p);
    }
  }
  return result;
}

}  // namespace farlo
