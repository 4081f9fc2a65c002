// farlo-cli subcommands of the station database: station identification
// (Find Stn, Find AFs), Partial Find and the list of loaded files. Each loads
// the list files of a program folder (--folder DIR, default the current
// directory) with default settings: every country active, Find Stn and Find
// AFs searching all lists. Matches are printed in the display form, one per
// line, the station the program would select marked with a leading "*" and
// the others with a blank; when nothing is found the program's message text
// is printed instead and the exit code is 1.

#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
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
#include "geo/CountryTable.h"
#include "stations/PartialFind.h"
#include "stations/StationDatabase.h"
#include "stations/StationSearch.h"
#include "rds/FrequencyText.h"

namespace farlo::cli {

namespace {

constexpr std::string_view kFindStnNotFound = "\n   Match not found      \n";
constexpr std::string_view kFindAfsNotFound = "\n   Match not found      \n\n";

// Every command takes the folder and the active-list options.
const std::set<std::string> kCommonValues = {"--folder", "--countries"};
const std::set<std::string> kCommonFlags = {"--own-lists"};
constexpr const char* kCommonUsage =
    "  --folder DIR      program folder holding ListFiles (default: the current directory)\n"
    "  --countries LIST  only these countries are active, e.g. FIN,SWE (default: all)\n"
    "  --own-lists       Find Stn and Find AFs search the active countries only";

bool SplitStationArgs(const std::vector<std::string>& args, std::set<std::string> valueOptions,
                      std::set<std::string> flagOptions, const char* command, ParsedArgs& parsed, std::ostream& err) {
  valueOptions.insert(kCommonValues.begin(), kCommonValues.end());
  flagOptions.insert(kCommonFlags.begin(), kCommonFlags.end());
  return SplitArgs(args, valueOptions, flagOptions, command, parsed, err);
}

int Usage(std::ostream& err, const std::string& usage) {
  err << "usage: farlo-cli " << usage << '\n' << kCommonUsage << '\n';
  return 2;
}

// The database over a program folder, with settings in memory only.
struct Session {
  CMemorySettingsStore store;
  CConfig config{store};
  std::unique_ptr<CStationDatabase> db;
};

// Applies the common options and loads the lists. Returns 0, or the exit
// code to end with (the message already written).
int OpenSession(const ParsedArgs& p, Session& s, CliStreams& io, const std::string& usage) {
  if (p.flags.count("--own-lists")) {
    s.config.WriteIntSetting(setting::FindStnAllLists, 0);
    s.config.WriteIntSetting(setting::FindAFsAllLists, 0);
  }
  if (auto it = p.values.find("--countries"); it != p.values.end()) {
    std::string flags(kCountryCount, '0');
    std::string_view list = it->second;
    while (!list.empty()) {
      const std::size_t end = list.find_first_of(", ");
      const std::string_view code = list.substr(0, end);
      list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
      if (code.empty()) continue;
      const int row = CountryRowOfCode(code);
      if (row >= kCountryCount) {
        io.err << "farlo-cli: --countries: unknown country code '" << code << "'\n";
        return Usage(io.err, usage);
      }
      flags[static_cast<std::size_t>(row)] = '1';
    }
    s.config.WriteStringSetting(setting::CountryList(0), flags);
    s.config.WriteIntSetting(setting::ActiveList, 0);
  }
  auto folder = p.values.find("--folder");
  s.db = std::make_unique<CStationDatabase>(
      folder != p.values.end() ? CProgramFolder(ArgumentPath(folder->second)) : CProgramFolder(), s.config);
  const LoadResult loaded = s.db->LoadStationLists();
  if (!loaded.Ok()) {
    ReportNoStationLists(io.err, s.db->GetProgramFolder());
    return 1;
  }
  for (const std::string& problem : loaded.problems) io.err << "farlo-cli: warning: " << problem << '\n';
  return 0;
}

// The result list, the selected row marked.
void PrintResult(const CStationDatabase& db, int selected, std::ostream& out) {
  for (int i = 0; i < db.GetResultCount(); ++i) out << (i == selected ? '*' : ' ') << db.FormatDisplayLine(i) << '\n';
}

int PrintOutcome(const CStationDatabase& db, const SearchResult& r, std::string_view notFound, std::ostream& out) {
  if (!r.Found()) {
    out << notFound << '\n';
    return 1;
  }
  PrintResult(db, r.select, out);
  return 0;
}

// A PI of one to four hexadecimal digits, as the "%4X" text.
bool ParsePi(std::string_view text, std::string& pi) {
  std::uint32_t value = 0;
  if (text.empty() || text.size() > 4) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  pi = Format("%4X", static_cast<unsigned>(value));
  return true;
}

// A typed frequency ("94.3", "943", "94,30") as the 6-character frequency
// text; otherwise the reason, naming the argument, on standard error.
bool ParseFrequency(const std::string& text, std::string& frequency, const char* command, const char* argument,
                    std::ostream& err) {
  const FrequencyCheck check = CheckFrequencyText(text);
  if (!check.ok) {
    err << "farlo-cli " << command << ": " << argument << ": " << check.reason << '\n';
    return false;
  }
  frequency = check.text;
  return true;
}

bool ParsePiArgument(const std::string& text, std::string& pi, const char* command, std::ostream& err) {
  if (ParsePi(text, pi)) return true;
  err << "farlo-cli " << command << ": PI: \"" << text << "\" is not a PI (one to four hexadecimal digits)\n";
  return false;
}

// Exactly `wanted` positional arguments, or a message naming what is wrong.
bool CountArguments(const ParsedArgs& p, std::size_t wanted, const char* names, const char* command,
                    std::ostream& err) {
  if (p.positional.size() == wanted) return true;
  if (p.positional.size() < wanted) {
    err << "farlo-cli " << command << ": " << names << " needed, " << p.positional.size() << " given\n";
  } else {
    err << "farlo-cli " << command << ": unexpected argument '" << p.positional[wanted] << "'\n";
  }
  return false;
}

// ---- find-stn FREQ PI ----
constexpr const char* kFindStnUsage =
    "find-stn FREQ PI [options]     Find Stn: stations of the received frequency and PI";
int RunFindStn(const std::vector<std::string>& args, CliStreams& io) {
  const std::string usage = "find-stn FREQ PI   (e.g. 94.3 6201)";
  ParsedArgs p;
  if (!SplitStationArgs(args, {}, {}, "find-stn", p, io.err)) return Usage(io.err, usage);
  std::string pi;
  std::string frequency;
  if (!CountArguments(p, 2, "FREQ and PI", "find-stn", io.err) ||
      !ParseFrequency(p.positional[0], frequency, "find-stn", "FREQ", io.err) ||
      !ParsePiArgument(p.positional[1], pi, "find-stn", io.err)) {
    return Usage(io.err, usage);
  }
  Session s;
  if (int code = OpenSession(p, s, io, usage)) return code;
  const SearchResult r = s.db->Search(search::kFindStn, MakePiKey(frequency, pi));
  return PrintOutcome(*s.db, r, kFindStnNotFound, io.out);
}
const CliRegistration kFindStn({"find-stn", kFindStnUsage, RunFindStn});

// ---- find-afs FREQ PI "AF TEXT" ----
constexpr const char* kFindAfsUsage =
    "find-afs FREQ PI AFTEXT [options]  Find AFs: the PI's stations on the alternative frequencies";
int RunFindAfs(const std::vector<std::string>& args, CliStreams& io) {
  const std::string usage = "find-afs FREQ PI AFTEXT   (e.g. 94.3 6201 \"94.1 95.30 \")";
  ParsedArgs p;
  if (!SplitStationArgs(args, {}, {}, "find-afs", p, io.err)) return Usage(io.err, usage);
  std::string pi;
  std::string frequency;
  if (!CountArguments(p, 3, "FREQ, PI and AFTEXT", "find-afs", io.err) ||
      !ParseFrequency(p.positional[0], frequency, "find-afs", "FREQ", io.err) ||
      !ParsePiArgument(p.positional[1], pi, "find-afs", io.err)) {
    return Usage(io.err, usage);
  }
  // The decoder ends every received frequency with a blank; so does this.
  std::string afText = p.positional[2];
  if (afText.empty() || afText.back() != ' ') afText += ' ';
  Session s;
  if (int code = OpenSession(p, s, io, usage)) return code;
  const SearchResult r = s.db->Search(search::kFindAfs, MakeFindAfsKey(frequency, pi, afText));
  return PrintOutcome(*s.db, r, kFindAfsNotFound, io.out);
}
const CliRegistration kFindAfs({"find-afs", kFindAfsUsage, RunFindAfs});

// ---- partial TEXT [--match-case] [--remove-spaces] [--pi] [--freq FREQ] [--count] ----
constexpr const char* kPartialUsage =
    "partial TEXT [--match-case] [--remove-spaces] [--pi] [--freq FREQ] [--count] [options]  Partial Find";
int RunPartial(const std::vector<std::string>& args, CliStreams& io) {
  const std::string usage =
      "partial TEXT [--match-case] [--remove-spaces] [--pi] [--freq FREQ] [--count]\n"
      "  --freq FREQ  the frequency field of the dialog (chooses the station selected)\n"
      "  --count      also print the count of matches, as \"Show count of matches\" does";
  ParsedArgs p;
  if (!SplitStationArgs(args, {"--freq"}, {"--match-case", "--remove-spaces", "--pi", "--count"}, "partial", p,
                        io.err)) {
    return Usage(io.err, usage);
  }
  if (!CountArguments(p, 1, "TEXT", "partial", io.err)) return Usage(io.err, usage);
  PartialFindOptions options;
  options.matchCase = p.flags.count("--match-case") != 0;
  options.removeSpaces = p.flags.count("--remove-spaces") != 0;
  options.piSearch = p.flags.count("--pi") != 0;
  std::string frequency;
  if (p.values.count("--freq") && !ParseFrequency(p.values["--freq"], frequency, "partial", "--freq", io.err)) {
    return Usage(io.err, usage);
  }

  // A refused text needs no lists.
  const PartialFindKey request = BuildPartialFindKey(frequency, p.positional[0], options);
  if (request.kind == search::kNone) {
    if (request.message.empty()) {
      // The dialog does nothing for an empty text; a script should hear why.
      io.err << "farlo-cli partial: TEXT is empty (or only blanks): nothing to search for\n";
      return Usage(io.err, usage);
    }
    io.out << request.message << '\n';
    return 1;
  }
  Session s;
  if (int code = OpenSession(p, s, io, usage)) return code;
  const PartialFindOutcome r =
      RunPartialFind(*s.db, frequency, p.positional[0], options, p.flags.count("--count") != 0);
  if (!r.search.Found()) {
    io.out << r.message << '\n';
    return 1;
  }
  PrintResult(*s.db, r.search.select, io.out);
  if (!r.message.empty()) io.out << r.message << '\n';
  return 0;
}
const CliRegistration kPartial({"partial", kPartialUsage, RunPartial});

// ---- stations ----
constexpr const char* kStationsUsage = "stations [options]             loaded list files and their station counts";
int RunStations(const std::vector<std::string>& args, CliStreams& io) {
  const std::string usage = "stations";
  ParsedArgs p;
  if (!SplitStationArgs(args, {}, {}, "stations", p, io.err)) return Usage(io.err, usage);
  if (!CountArguments(p, 0, "", "stations", io.err)) return Usage(io.err, usage);
  Session s;
  if (int code = OpenSession(p, s, io, usage)) return code;
  int total = 0;
  for (int i = 0; i < s.db->GetFileCount(); ++i) {
    const int count = s.db->GetFileEntryCount(i);
    total += count;
    io.out << Format("%-24s %7d", s.db->GetFilePath(i).c_str(), count) << '\n';
  }
  io.out << Format("%d files, %d stations", s.db->GetFileCount(), total) << '\n';
  return 0;
}
const CliRegistration kStations({"stations", kStationsUsage, RunStations});

}  // namespace

}  // namespace farlo::cli
