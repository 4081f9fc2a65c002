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

// FNV-1a: enough to notice that a file is not the one that was loaded.
std::uint64_t Fingerprint(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The lines of a text, each with its own line end ("\r\n", "\n", or none
// for an unfinished last line), numbered as SplitLines numbers them.
std::vector<std::string_view> RawLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string_view LineEndOf(std::string_view raw) {
  if (raw.size() >= 2 && raw.substr(raw.size() - 2) == "\r\n") return "\r\n";
  if (!raw.empty() && raw.back() == '\n') return "\n";
  return {};
}

bool OnlyBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

void AppendRows(std::string& content, std::vector<const LogRow*>& rows) {
  if (rows.empty()) return;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const LogRow* a, const LogRow* b) { return DateTimeKey(a->entry) < DateTimeKey(b->entry); });
  if (!content.empty() && content.back() != '\n') content += kLogLineEnd;
  for (const LogRow* row : rows) {
    content += FormatDayFileLine(row->entry);
    content += kLogLineEnd;
  }
}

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
  read.bytes = text.size();
  read.fingerprint = Fingerprint(text);
  int number = 0;
  for (std::string_view line : SplitLines(text)) {
    ++number;
    if (line.size() < kDayFileMinLine) continue;
    if (HoldsControlCharacters(line)) {
      if (read.skippedLines++ == 0) read.firstSkippedLine = number;
      continue;
    }
    DayFileEntry e;
    e.line = number - 1;
    if (line.size() > kMaxLogLineBytes) {
      e.cut = true;
      if (read.cutLines++ == 0) {
        read.firstCutLine = number;
        read.firstCutBytes = line.size();
      }
      line = line.substr(0, kMaxLogLineBytes);
    }
    if (!ParseDayFileLine(line, e.entry)) continue;
    e.entry.date = date;
    DeriveDistanceAndArea(e.entry, lookup);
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

RewriteResult RewriteDayFiles(const std::vector<LoadedDayFile>& loaded, const std::vector<LogRow>& rows) {
  RewriteResult result;
  const auto fail = [&result](const fs::path& path, std::string why) {
    result.failed.push_back(path);
    result.reasons.push_back(std::move(why));
  };

  // Rows that stay in their own line, by file; rows that go to the end of
  // another file (their date names another day, or they have no line).
  std::vector<std::vector<const LogRow*>> staying(loaded.size());
  std::vector<char> touched(loaded.size(), 0);
  struct Arrivals {
    fs::path path;
    std::vector<const LogRow*> rows;
  };
  std::map<std::string, Arrivals> arriving;
  for (const LogRow& row : rows) {
    const bool hasSource = row.file >= 0 && static_cast<std::size_t>(row.file) < loaded.size();
    const std::string digits = DayFileDigits(row.entry.date);
    if (loaded.empty() || (!hasSource && digits.empty())) {
      // Nowhere to put it: report it, which also keeps every loaded file.
      fail(DayFileName(digits), "no day file for the row's date");
      continue;
    }
    const std::size_t sourceIndex = hasSource ? static_cast<std::size_t>(row.file) : 0;
    const fs::path& source = loaded[sourceIndex].path;
    // A date that names no file leaves the row in the file it came from.
    const fs::path path = digits.empty() ? source : source.parent_path() / DayFileName(digits);
    if (hasSource && row.line >= 0 && PathKey(path) == PathKey(source)) {
      staying[sourceIndex].push_back(&row);
      if (row.changed) touched[sourceIndex] = 1;
    } else {
      if (hasSource) touched[sourceIndex] = 1;
      Arrivals& a = arriving[PathKey(path)];
      a.path = path;
      a.rows.push_back(&row);
    }
  }

  std::vector<fs::path> emptied;
  const auto write = [&](const fs::path& path, const std::string& content) {
    if (ReplaceFileContent(path, path.filename().string() + ".tmp", content)) {
      result.written.push_back(path);
    } else {
      fail(path, "could not be written");
    }
  };

  for (std::size_t i = 0; i < loaded.size(); ++i) {
    const LoadedDayFile& file = loaded[i];
    auto arrivals = arriving.find(PathKey(file.path));
    // A file whose rows are all there, unchanged, is not touched at all.
    if (!touched[i] && staying[i].size() == file.entryLines.size() && arrivals == arriving.end()) continue;
    std::error_code ec;
    if (staying[i].empty() && arrivals == arriving.end() && !fs::exists(fs::symlink_status(file.path, ec))) {
      continue;  // gone already, and nothing is to be kept in it
    }
    std::string old;
    std::string problem;
    if (!ReadBoundedFile(file.path, old, &problem)) {
      fail(file.path, problem);
      if (arrivals != arriving.end()) arriving.erase(arrivals);
      continue;
    }
    // Lines appended since the load (an automatic log) are kept; anything
    // else changed meanwhile makes the rows' line numbers unreliable.
    if (old.size() < file.bytes || Fingerprint(std::string_view(old).substr(0, file.bytes)) != file.fingerprint) {
      fail(file.path, "changed by another program since it was loaded");
      if (arrivals != arriving.end()) arriving.erase(arrivals);
      continue;
    }
    const std::vector<std::string_view> lines = RawLines(old);
    std::vector<char> wasEntry(lines.size(), 0);
    for (int line : file.entryLines) {
      if (line >= 0 && static_cast<std::size_t>(line) < lines.size()) wasEntry[static_cast<std::size_t>(line)] = 1;
    }
    std::vector<const LogRow*> rowAt(lines.size(), nullptr);
    for (const LogRow* row : staying[i]) {
      if (static_cast<std::size_t>(row->line) < lines.size()) rowAt[static_cast<std::size_t>(row->line)] = row;
    }
    std::string content;
    content.reserve(old.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (!wasEntry[k]) {
        content += lines[k];
      } else if (const LogRow* row = rowAt[k]) {
        if (row->changed) {
          content += FormatDayFileLine(row->entry);
          content += LineEndOf(lines[k]);
        } else {
          content += lines[k];
        }
      }
      // A row that was deleted or went to another day leaves its line out.
    }
    if (arrivals != arriving.end()) {
      AppendRows(content, arrivals->second.rows);
      arriving.erase(arrivals);
    }
    if (content == old) continue;
    if (OnlyBlank(content)) {
      emptied.push_back(file.path);
    } else {
      write(file.path, content);
    }
  }

  // Days that were not loaded keep what they hold, the rows after it.
  for (auto& [key, a] : arriving) {
    std::string content;
    std::error_code ec;
    if (fs::exists(a.path, ec)) {
      std::string problem;
      if (!ReadBoundedFile(a.path, content, &problem)) {
        fail(a.path, problem);
        continue;
      }
    }
    AppendRows(content, a.rows);
    write(a.path, content);
  }
  if (!result.Ok()) return result;

  for (const fs::path& p : emptied) {
    std::error_code ec;
    if (fs::remove(p, ec)) {
      result.removed.push_back(p);
    } else {
      fail(p, "could not be deleted: " + ec.message());
    }
  }
  return result;
}

}  // namespace farlo
