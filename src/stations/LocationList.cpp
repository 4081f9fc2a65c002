/*
 * Builds the coordinates file from the station list files and carries the locators it holds back
 * into those files. CreateLocationList runs four phases, each reported through the optional
 * progress callback. First it collects the location keys of each list file and writes their faults
 * to the errors file. Next it puts the existing coordinates lines into columns, completes them,
 * and merges the missing keys in at their sorted places, writing the file only when something
 * changed or it did not exist. Last it writes each country's valid locators into the locator
 * column of its list file and reloads the station lists. MakeLocationKey and CoordinatesLineKey
 * must produce the same key form, or existing sites would be added again.
 */
#include "stations/LocationList.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "common/Cp1252.h"
#include "common/FixedColumns.h"
#include "common/FolderListing.h"
#include "geo/Coordinates.h"
#include "stations/ListRewrite.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

// These are the lengths CompleteCoordinatesLine accepts: a line ending right after the coordinates
// (53 characters), or one with up to two more characters, which get replaced.
constexpr std::size_t kMinCompletableLength = 53;
constexpr std::size_t kMaxCompletableLength = 55;

// The list files of the folder, accepted as loading accepts them, in
// ascending name order.
std::vector<std::string> ListFileNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  ForEachFolderEntry(
      folder,
      [&names](const FolderEntry& entry) {
        std::string name;
        // Names that AsciiFileName cannot give in ASCII are left out, just like names that are not
        // list file names.
        if (entry.regularFile && AsciiFileName(entry.path, name) && IsListFileName(name))
          names.push_back(std::move(name));
        return true;
      },
      ec);
  std::sort(names.begin(), names.end());
  // The list is cut only after sorting, so the files kept are the first kMaxListFiles in byte
  // order of their names.
  if (names.size() > static_cast<std::size_t>(kMaxListFiles)) names.resize(static_cast<std::size_t>(kMaxListFiles));
  return names;
}

// Lines shorter than kMinListLineLength, or starting with '!', are not station lines and are
// passed through untouched.
bool IsStationLine(std::string_view line) { return line.size() >= kMinListLineLength && line[0] != '!'; }

// The location of a station line, or nothing when it has no comma.
std::optional<std::string_view> LocationOf(std::string_view line) {
  // LineLocation also returns empty without a comma; the optional tells a missing comma apart from
  // a comma with nothing after it.
  if (line.find(',') == std::string_view::npos) return std::nullopt;
  return LineLocation(line);
}

void Report(const LocationListProgressFn& progress, std::string_view phase, std::string_view file, int step,
            int steps) {
  if (!progress) return;
  LocationListProgress p;
  p.phase = phase;
  p.file = file;
  p.step = step;
  p.steps = steps;
  progress(p);
}

struct CoordinatesLine {
  std::string text;
  std::string_view end;  // its own line end; empty for added lines and a last line without one
};

// Adds the location keys missing from the coordinates lines at their sorted
// place. Keys are compared as a coordinates line holds them (first 39
// characters, trimmed), so a location too long for its line is found again
// at the next run instead of being added once more each time; and presence is
// decided over the whole file, so a line the listener placed out of order is
// not added a second time.
int MergeLocations(std::vector<CoordinatesLine>& lines, const std::vector<std::string>& keys) {
  std::set<std::string_view> present;
  // The keys are views into the line texts; they stay valid because `lines` is not touched until
  // the merge below.
  for (const CoordinatesLine& l : lines) present.insert(CoordinatesLineKey(l.text));
  std::vector<std::string_view> missing;
  for (const std::string& k : keys) {
    const std::string_view key = CoordinatesLineKey(k);
    // The shared set also removes duplicates among the keys themselves: of two keys equal after
    // truncation, only the first is added.
    if (present.insert(key).second) missing.push_back(k);
  }
  if (missing.empty()) return 0;
  // The missing keys are sorted by the same truncated key, so a single pass over the lines can
  // place them.
  std::stable_sort(missing.begin(), missing.end(), [](std::string_view a, std::string_view b) {
    return CoordinatesLineKey(a) < CoordinatesLineKey(b);
  });

  std::vector<CoordinatesLine> merged;
  merged.reserve(lines.size() + missing.size());
  std::size_t next = 0;
  for (CoordinatesLine& l : lines) {
    const std::string_view key = CoordinatesLineKey(l.text);
    // Each missing key goes in before the first remaining line whose key is greater. For existing
    // lines "DEU Aachen" and "DEU Bonn", the missing key "DEU Berlin" passes Aachen and lands
    // before Bonn.
    while (next < missing.size() && CoordinatesLineKey(missing[next]) < key) {
      // An added line has an empty end, so AppendFileLine gives it the file's line end.
      merged.push_back({std::string(missing[next++]), {}});
    }
    merged.push_back(std::move(l));
  }
  while (next < missing.size()) merged.push_back({std::string(missing[next++]), {}});
  lines = std::move(merged);
  return static_cast<int>(missing.size());
}

// Writes the locators of one country's sites into its list file. Returns
// false when the file could not be read or written (it is unchanged then);
// `changed` tells whether there was anything to write.
bool WriteLocators(const fs::path& path, const std::map<std::string, std::string, std::less<>>& sites, bool& changed,
                   std::string& reason) {
  changed = false;
  std::string content;
  const FileReadStatus read = ReadDataFile(path, content, kMaxListFileBytes);
  // A country without a list file has nothing to write, which counts as success.
  if (read == FileReadStatus::kMissing) return true;
  if (read != FileReadStatus::kRead) {
    reason = "it cannot be read back";
    return false;
  }

  const std::string_view fileEnd = FileLineEndOf(content);
  std::string out;
  out.reserve(content.size() + 2);
  std::string line;
  for (const FileLine& l : SplitFileLines(content)) {
    std::string_view text = l.text;
    if (IsStationLine(text)) {
      if (const auto location = LocationOf(text)) {
        const auto site = sites.find(*location);
        // Comparing first means that a file already holding every locator is not rewritten at all.
        if (site != sites.end() && text.compare(kListLocatorColumn, site->second.size(), site->second) != 0) {
          line.assign(text);
          line.replace(kListLocatorColumn, site->second.size(), site->second);
          // `text` now views the reused `line` buffer; AppendFileLine copies it before the next
          // assign overwrites it.
          text = line;
          changed = true;
        }
      }
    }
    AppendFileLine(out, text, l.end, fileEnd);
  }
  if (!changed) return true;
  if (RewriteDataFile(path, kCountryFileTempName, out)) return true;
  reason = RewriteFailureReason(path, kCountryFileTempName);
  return false;
}

}  // namespace

std::string_view LineLocation(std::string_view line) {
  // The location is whatever follows the last comma, trimmed; for example "...,Berlin " gives
  // "Berlin".
  const std::size_t comma = line.rfind(',');
  if (comma == std::string_view::npos) return {};
  return Trim(line.substr(comma + 1));
}

std::string MakeLocationKey(std::string_view code, std::string_view location) {
  std::string key;
  key.reserve(4 + location.size());
  // The code is right-aligned in three characters: "DE" and "Bonn" give " DE Bonn".
  if (code.size() < 3) key.append(3 - code.size(), ' ');
  key.append(code);
  key += ' ';
  key.append(location);
  return key;
}

std::string_view CoordinatesLineKey(std::string_view line) { return Trim(Column(line, 0, kMaxLocationKeyLength)); }

std::vector<std::string> CheckLocationLine(std::string_view code, int lineNumber, std::string_view line) {
  std::vector<std::string> faults;
  const std::string c(code);
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) {
    faults.push_back(Format("%3s %4d  Missing comma", c.c_str(), lineNumber));
    return faults;
  }
  const std::size_t second = line.find(',', first + 1);
  // A second comma counts only past kTwoCommasColumn.
  if (second != std::string_view::npos && second > kTwoCommasColumn) {
    faults.push_back(Format("%3s %4d  Two commas detected", c.c_str(), lineNumber));
  }
  // The whole key is measured, so this limit matches what the key columns of a coordinates line
  // can hold.
  if (MakeLocationKey(code, LineLocation(line)).size() > kMaxLocationKeyLength) {
    faults.push_back(Format("%3s %4d  Location too long", c.c_str(), lineNumber));
  }
  return faults;
}

std::string CompleteCoordinatesLine(std::string_view line) {
  if (line.size() < kMinCompletableLength || line.size() > kMaxCompletableLength) return std::string(line);
  // Coordinates that do not convert leave the line as the listener wrote it.
  const std::string locator = CoordinatesToLocator(line.substr(kCoordinatesColumn, 14));
  if (locator.empty()) return std::string(line);
  // The first 53 characters are kept, then two blanks and the locator padded on the left to six
  // characters, so the locator always ends at column 61.
  std::string out(line.substr(0, kMinCompletableLength));
  out += "  ";
  if (locator.size() < 6) out.append(6 - locator.size(), ' ');
  out += locator;
  return out;
}

std::string ColumnCoordinatesLine(std::string_view line) {
  // A line already in its columns stays as the listener wrote it.
  if (line.size() > kMaxLocationKeyLength && CoordinatesLineProblem(line).empty()) return std::string(line);
  std::string_view text = TrimRight(line);
  std::string locator;
  const std::size_t blank = text.rfind(' ');
  // A trailing word that GetLocatorKind accepts is taken as the locator and cut off the text.
  if (blank != std::string_view::npos && GetLocatorKind(text.substr(blank + 1)) != 0) {
    locator = std::string(text.substr(blank + 1));
    text = TrimRight(text.substr(0, blank));
  }
  std::string coordinates;
  // The last 14 characters count as the coordinates only when IsValidCoordinates accepts them.
  if (text.size() > 14 && IsValidCoordinates(text.substr(text.size() - 14))) {
    coordinates = std::string(text.substr(text.size() - 14));
    text = TrimRight(text.substr(0, text.size() - 14));
  }
  // The key is what is left: a country code, a blank and the site.
  if ((locator.empty() && coordinates.empty()) || text.size() < 5 || text.size() > kMaxLocationKeyLength) {
    return std::string(line);
  }
  // The key is left-aligned in 39 columns and the coordinates are right-aligned in 14, which gives
  // the 53 characters CompleteCoordinatesLine expects.
  std::string out = Format("%-39s%14s", std::string(text).c_str(), coordinates.c_str());
  if (!locator.empty()) out += "  " + locator;
  return out;
}

std::string CoordinatesLineProblem(std::string_view line) {
  // A line with nothing past the key columns, such as a bare site, has no problem.
  if (line.size() <= kMaxLocationKeyLength || Trim(ColumnFrom(line, kMaxLocationKeyLength)).empty()) return {};
  const std::string_view locator = Trim(ColumnFrom(line, kCoordinatesLocatorColumn));
  // When the locator columns hold text, that text alone decides whether the line has a problem.
  if (!locator.empty()) {
    return GetLocatorKind(locator) != 0 ? std::string()
                                        : "\"" + std::string(locator) + "\" in columns 56-61 is not a locator";
  }
  // Valid coordinates without a locator are accepted.
  if (line.size() >= kMinCompletableLength && IsValidCoordinates(Column(line, kCoordinatesColumn, 14))) return {};
  return "\"" + std::string(Trim(ColumnFrom(line, kMaxLocationKeyLength))) +
         "\" after the site is neither coordinates (columns 40-53, as 60 45N  24 10E) nor a locator";
}

LocationListResult CreateLocationList(CStationDatabase& db, const LocationListProgressFn& progress) {
  LocationListResult result;
  const fs::path folder = db.GetProgramFolder().DataFolder(kListFilesFolder);
  const std::vector<std::string> names = ListFileNames(folder);
  if (names.empty()) {
    result.status = LocationListStatus::kNoListFiles;
    return result;
  }
  result.listFiles = static_cast<int>(names.size());

  // ---- Reading Locations ----
  std::string errors;
  std::vector<std::string> keys;  // every file's sorted keys, one file after the other
  std::string content;
  for (std::size_t f = 0; f < names.size(); ++f) {
    const std::string& name = names[f];
    Report(progress, kPhaseReadingLocations, name, static_cast<int>(f), static_cast<int>(names.size()));
    // A list file that cannot be read is skipped.
    if (ReadDataFile(folder / name, content, kMaxListFileBytes) != FileReadStatus::kRead) continue;
    const std::string_view code = std::string_view(name).substr(0, 3);
    std::set<std::string> fileKeys;
    // Every line is numbered, comment lines included, so a fault gives the line's real number in
    // the file.
    int number = 0;
    for (const FileLine& l : SplitFileLines(content)) {
      ++number;
      if (!IsStationLine(l.text)) continue;
      for (const std::string& fault : CheckLocationLine(code, number, l.text)) {
        errors += fault;
        errors += kNewFileLineEnd;
        ++result.faults;
      }
      if (const auto location = LocationOf(l.text)) fileKeys.insert(MakeLocationKey(code, *location));
    }
    // The set sorts each file's keys and keeps only one copy of each.
    keys.insert(keys.end(), fileKeys.begin(), fileKeys.end());
  }
  result.locations = static_cast<int>(keys.size());
  // The errors file is written even when there are no faults, so faults from an earlier run do not
  // stay in it.
  if (!RewriteDataFile(folder / kErrorsFileName, kErrorsTempName, errors)) {
    result.failed.emplace_back(kErrorsFileName);
    result.failureReasons.push_back(RewriteFailureReason(folder / kErrorsFileName, kErrorsTempName));
  }

  // ---- Reading Coordinates ----
  Report(progress, kPhaseReadingCoordinates, kCoordinatesFileName, 0, 1);
  const fs::path coordinatesPath = folder / kCoordinatesFileName;
  result.coordinatesFile = coordinatesPath;
  std::string original;
  const FileReadStatus read = ReadDataFile(coordinatesPath, original, kMaxListFileBytes);
  // Only kFailed stops here; a missing file goes on with no lines and is created below.
  if (read == FileReadStatus::kFailed) {
    // Rebuilding it from nothing would throw away every coordinate the
    // listener has written; leave it, and the list files, alone.
    result.status = LocationListStatus::kCoordinatesUnreadable;
    // The lists are reloaded on this path too, so the caller gets a reload result in every case
    // except when there are no list files.
    result.reload = db.LoadStationLists();
    return result;
  }
  const std::string_view fileEnd = read == FileReadStatus::kRead ? FileLineEndOf(original) : kNewFileLineEnd;
  std::vector<CoordinatesLine> lines;
  int number = 0;
  for (const FileLine& l : SplitFileLines(original)) {
    ++number;
    const std::string columned = ColumnCoordinatesLine(l.text);
    // A line can count in both `columned` and `completed`.
    if (columned != l.text) ++result.columned;
    CoordinatesLine line{CompleteCoordinatesLine(columned), l.end};
    if (line.text != columned) ++result.completed;
    // Problems are checked on the final text, after both the column and the completion steps.
    if (const std::string problem = CoordinatesLineProblem(line.text); !problem.empty()) {
      result.unread.push_back("line " + std::to_string(number) + ": " + problem);
    }
    lines.push_back(std::move(line));
  }
  result.added = MergeLocations(lines, keys);
  result.coordinatesLines = static_cast<int>(lines.size());

  // ---- Writing Coordinates ----
  Report(progress, kPhaseWritingCoordinates, kCoordinatesFileName, 0, 1);
  std::string merged;
  merged.reserve(original.size() + static_cast<std::size_t>(result.added) * 48 + 2);
  for (const CoordinatesLine& l : lines) AppendFileLine(merged, l.text, l.end, fileEnd);
  // A file that exists and would not change is not rewritten.
  if (read == FileReadStatus::kMissing || merged != original) {
    if (RewriteDataFile(coordinatesPath, kCoordinatesTempName, merged)) {
      result.coordinatesWritten = true;
    } else {
      result.failed.emplace_back(kCoordinatesFileName);
      result.failureReasons.push_back(RewriteFailureReason(coordinatesPath, kCoordinatesTempName));
    }
  }

  // ---- Writing Database Files ----
  // The countries named by the coordinates lines, in the order they first
  // appear, and for each the sites with a valid locator (a later line of the
  // same site wins, as it would when applied line by line).
  std::vector<std::string> codes;
  std::map<std::string, std::map<std::string, std::string, std::less<>>> sites;
  for (const CoordinatesLine& l : lines) {
    const std::string code(Column(l.text, 0, 3));
    // Lines whose first three columns do not form a list file name are ignored.
    if (!IsListFileName(code + ".lst.txt")) continue;
    // A country is recorded even without locators, so that progress shows its file; its empty map
    // is skipped below.
    auto [it, isNew] = sites.try_emplace(code);
    if (isNew) codes.push_back(code);
    if (l.text.size() < kMinLocatorLineLength) continue;
    const std::string_view locator = ColumnFrom(l.text, kCoordinatesLocatorColumn);
    if (GetLocatorKind(locator) == 0) continue;
    ++result.located;
    // The site is taken from columns 5 to 39, trimmed, so that it matches what LineLocation reads
    // from a list line. A later line of the same site overwrites an earlier one.
    it->second[std::string(Trim(Column(l.text, 4, 35)))] = std::string(Trim(locator));
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string name = codes[i] + ".lst.txt";
    Report(progress, kPhaseWritingDatabaseFiles, name, static_cast<int>(i), static_cast<int>(codes.size()));
    const auto& countrySites = sites[codes[i]];
    if (countrySites.empty()) continue;
    bool changed = false;
    std::string reason;
    if (!WriteLocators(folder / name, countrySites, changed, reason)) {
      result.failed.push_back(name);
      result.failureReasons.push_back(reason);
    } else if (changed) {
      result.rewritten.push_back(name);
    }
  }

  // The lists are reloaded after writing so that the database sees the new locators.
  result.reload = db.LoadStationLists();
  return result;
}

std::string LocationListSummary(const LocationListResult& result) {
  const std::u8string utf8 = result.coordinatesFile.u8string();
  // The path is converted from UTF-8 to CP1252 for the message text.
  const std::string where = Utf8ToCp1252(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
  std::string text =
      Format("\n  %d sites in Coordinates.txt, %d with a locator  \n", result.coordinatesLines, result.located);
  text += Format("  %d new sites added, %d list files given locators  \n", result.added,
                 static_cast<int>(result.rewritten.size()));
  if (!result.unread.empty()) {
    text += Format("\n  %d lines gave no locator:  \n", static_cast<int>(result.unread.size()));
    // At most 10 unread lines are shown, followed by "..." when there are more.
    const std::size_t shown = std::min<std::size_t>(result.unread.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) text += "  " + result.unread[i] + "  \n";
    if (shown < result.unread.size()) text += "  ...  \n";
  }
  text += "\n  " + where + "  \n";
  return text;
}

std::string LocationListMessage(const LocationListResult& result) {
  switch (result.status) {
    case LocationListStatus::kNoListFiles:
      return std::string(kLocationNoListsMessage);
    case LocationListStatus::kCoordinatesUnreadable:
      return std::string(kLocationCoordinatesUnreadableMessage);
    case LocationListStatus::kDone:
      break;
  }
  // A finished run with no failures gives no message.
  if (result.failed.empty()) return {};
  std::string names;
  for (std::size_t i = 0; i < result.failed.size(); ++i) {
    names += (names.empty() ? "" : " ") + result.failed[i];
    // Reasons are paired with names by index; this file always pushes both together.
    if (i < result.failureReasons.size()) names += " (" + result.failureReasons[i] + ")";
  }
  const std::string_view format = kLocationNotWrittenMessage;
  const std::size_t at = format.find("%s");
  // Only the first %s is replaced, by plain concatenation, so percent signs in file names or
  // reasons are never read as format directives.
  return std::string(format.substr(0, at)) + names + std::string(format.substr(at + 2));
}

}  // namespace farlo
