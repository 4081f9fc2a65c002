// farlo-cli log-summary: the Station Log window's "Print to file" summary of
// a set of day files, written to standard output so logs can be turned into
// reports from a script. The day files are loaded as the window loads them:
// at most 512, in ascending path order, only files named as day files
// ("20061025.txt"), each file in its line order; distances come from the
// station lists of the program folder and the default own location. The
// text is the file's text with "\n" line ends. A day file that is missing,
// too large, a folder, unreadable or not named as a day file, and lines that
// are not entries, are named on standard error and the exit code is 1; the
// summary of the rest is still printed.

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "cli/InputFile.h"
#include "common/FixedColumns.h"
#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SettingsStore.h"
#include "config/SetupRules.h"
#include "logbook/StationLog.h"
#include "stations/StationDatabase.h"

namespace farlo::cli {

namespace {

constexpr const char* kUsage =
    "log-summary [--folder DIR] [--sort COLUMN] DAYFILE...  Station Log summary of day files";
constexpr const char* kHelp =
    "usage: farlo-cli log-summary [--folder DIR] [--sort COLUMN] DAYFILE...\n"
    "  --folder DIR     program folder holding ListFiles, for distances (default: the current directory)\n"
    "  --sort COLUMN    Freq, ID, Station, Date, UTC, PI, PS or Dist/km (or its number 0-7); default Date\n";

int Usage(std::ostream& err) {
  err << kHelp;
  return 2;
}

// A column by its header (any case) or its number.
int ParseSortColumn(std::string_view text) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '7') return text[0] - '0';
  const std::string wanted = ToUpperAscii(text);
  for (int c = logcol::kFreq; c <= logcol::kDistance; ++c) {
    if (ToUpperAscii(LogColumn(c).header) == wanted) return c;
  }
  if (wanted == "DIST" || wanted == "DISTANCE") return logcol::kDistance;
  return -1;
}

int RunLogSummary(const std::vector<std::string>& args, CliStreams& io) {
  ParsedArgs parsed;
  if (!SplitArgs(args, {"--folder", "--sort"}, {}, "log-summary", parsed, io.err)) return Usage(io.err);
  const std::map<std::string, std::string>& values = parsed.values;
  std::vector<std::filesystem::path> files;
  for (const std::string& a : parsed.positional) {
    if (!a.empty()) files.push_back(ArgumentPath(a));
  }
  if (files.empty()) {
    io.err << "farlo-cli log-summary: DAYFILE needed (one or more day files, e.g. Loggings/20061025.txt)\n";
    return Usage(io.err);
  }
  if (files.size() > kMaxLogFiles) {
    io.err << "farlo-cli log-summary: only " << kMaxLogFiles << " day files are read, the first in path order\n";
  }
  int sortColumn = logcol::kDate;
  if (auto it = values.find("--sort"); it != values.end()) {
    sortColumn = ParseSortColumn(it->second);
    if (sortColumn < 0) {
      io.err << "farlo-cli log-summary: unknown column '" << it->second << "'\n";
      return Usage(io.err);
    }
  }

  CMemorySettingsStore store;
  CConfig config(store);
  auto folder = values.find("--folder");
  const CProgramFolder program =
      folder != values.end() ? CProgramFolder(ArgumentPath(folder->second)) : CProgramFolder();
  CStationDatabase stations(program, config);
  // Without station lists the summary is still made, only without distances.
  const bool haveLists = stations.LoadStationLists().Ok();
  if (!haveLists) {
    io.err << "farlo-cli log-summary: no station list (XXX.lst.txt) in " << ShownListFolder(program)
           << ": no distances\n";
  }

  // No own location in use (-1): no distances, and the header says so.
  const int own = ActiveOwnIndex(config.ReadIntSetting(setting::Active));
  LogSummaryOwner owner{kOwnLocationUnknownText, {}};
  if (own >= 0) {
    owner.coordinates = config.ReadStringSetting(setting::OwnCoords(own));
    owner.description = config.ReadStringSetting(setting::OwnDescription(own));
  }

  CStationLog log;
  log.SetFiles(files, CStationLog::Opening::kChosenFiles);
  log.Load(StationLookup{haveLists ? &stations : nullptr, owner.coordinates});
  // A file that gave no rows, or lines that were not taken, is named: a
  // summary that leaves a day out in silence would look complete.
  for (const std::string& problem : log.Problems()) io.err << "farlo-cli log-summary: " << problem << '\n';
  const std::string text = log.FormatSummary(owner, "\n");
  if (text.empty()) {
    io.err << "farlo-cli log-summary: no day file could be read (day files are named like 20061025.txt)\n";
    return 1;
  }
  if (sortColumn != logcol::kDate) {
    log.Sort(sortColumn);
    io.out << log.FormatSummary(owner, "\n");
  } else {
    io.out << text;
  }
  // Some named files gave nothing: the summary is printed, but incomplete.
  return log.Problems().empty() ? 0 : 1;
}

const CliRegistration kLogSummary({"log-summary", kUsage, RunLogSummary});

}  // namespace

}  // namespace farlo::cli
