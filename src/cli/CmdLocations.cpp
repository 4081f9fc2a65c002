// farlo-cli locations: Create Location List without windows. Loads the list
// files of a program folder (--folder DIR, default the current directory),
// gathers their locations into "Coordinates.txt", writes the locators into
// the list files and loads them again, printing each phase and file as the
// progress window shows them, then what was done. Exit code 0 when
// everything was written, 1 when there are no list files or a file could not
// be written (it is left unchanged then), 2 for a usage error.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/InputFile.h"
#include "common/FixedColumns.h"
#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "config/SettingsStore.h"
#include "stations/LocationList.h"
#include "stations/StationDatabase.h"

namespace farlo::cli {

namespace {

constexpr const char* kLocationsUsage =
    "locations [--folder DIR]       Create Location List: Coordinates.txt, Errors.txt and the locators";

int LocationsUsage(std::ostream& err) {
  err << "usage: farlo-cli locations [--folder DIR]\n"
         "  --folder DIR  program folder holding ListFiles (default: the current directory)\n";
  return 2;
}

int RunLocations(const std::vector<std::string>& args, CliStreams& io) {
  std::string folder;
  bool haveFolder = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--folder" && i + 1 < args.size() && !haveFolder) {
      folder = args[++i];
      haveFolder = true;
    } else {
      io.err << "farlo-cli locations: unexpected argument '" << args[i] << "'\n";
      return LocationsUsage(io.err);
    }
  }

  CMemorySettingsStore store;
  CConfig config(store);
  CStationDatabase db(haveFolder ? CProgramFolder(ArgumentPath(folder)) : CProgramFolder(), config);

  io.out << kLocationListTitle << '\n';
  const LocationListResult r = CreateLocationList(db, [&io](const LocationListProgress& p) {
    io.out << Format("%-22.*s %.*s", static_cast<int>(p.phase.size()), p.phase.data(), static_cast<int>(p.file.size()),
                     p.file.data())
           << '\n';
  });

  if (r.status == LocationListStatus::kNoListFiles) {
    ReportNoStationLists(io.err, db.GetProgramFolder());
    return 1;
  }
  const bool coordinatesFailed =
      std::find(r.failed.begin(), r.failed.end(), std::string(kCoordinatesFileName)) != r.failed.end();
  for (std::size_t i = 0; i < r.failed.size(); ++i) {
    io.err << "farlo-cli locations: " << r.failed[i] << " not written (left unchanged)";
    if (i < r.failureReasons.size()) io.err << ": " << r.failureReasons[i];
    io.err << '\n';
  }
  if (r.status == LocationListStatus::kCoordinatesUnreadable) {
    io.err << "farlo-cli locations: " << kCoordinatesFileName
           << " cannot be read; it and the list files were left unchanged\n";
  }

  io.out << "list files: " << r.listFiles << '\n';
  io.out << "faults: " << r.faults << " (" << kErrorsFileName << ")\n";
  io.out << "locations: " << r.locations << '\n';
  if (r.status == LocationListStatus::kDone) {
    if (coordinatesFailed) {
      // Nothing was added to a file that was not written.
      io.out << "coordinates lines: none written (" << kCoordinatesFileName << " left unchanged)\n";
    } else {
      io.out << "coordinates lines: " << r.coordinatesLines << ", added: " << r.added
             << ", locators completed: " << r.completed << '\n';
    }
    io.out << "sites with a locator: " << r.located << '\n';
    for (const std::string& line : r.unread)
      io.err << "farlo-cli locations: " << kCoordinatesFileName << ' ' << line << '\n';
    io.out << "list files rewritten:";
    for (const std::string& f : r.rewritten) io.out << ' ' << f;
    if (r.rewritten.empty()) io.out << " none";
    io.out << '\n';
  }
  io.out << "reloaded: " << r.reload.files << " files, " << r.reload.entries << " stations\n";
  return r.Ok() ? 0 : 1;
}

const CliRegistration kLocations({"locations", kLocationsUsage, RunLocations});

}  // namespace

}  // namespace farlo::cli
