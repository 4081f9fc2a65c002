// farlo-cli import-hex: turns an RDS group log of another receiver or a
// software-defined radio (four hex blocks per line) into a screen dump in the
// archive, so such catches are kept and shown like the program's own.
//
// The log is replayed on a simulated clock starting at --start (default: the
// time of the import; lines with their own date and time set the clock unless
// --start is given) with the program's default RDS settings, under which a
// station is kept until another PI takes over; the dump is named after the PI
// and the simulated UTC time at the end, and holds the station received last.
// A dump of that name already in the archive is never replaced.

#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "cli/InputFile.h"
#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "logbook/ScreenDumpFile.h"
#include "rds/FrequencyText.h"
#include "sources/Replay.h"
#include "sources/ReplayReport.h"

namespace farlo::cli {

namespace {

constexpr const char* kImportHexUsage = "import-hex FILE|- [--folder DIR] [--freq MHZ] [--start YYYY-MM-DDTHH:MM:SS]";

int Usage(std::ostream& err) {
  err << "usage: farlo-cli " << kImportHexUsage << '\n'
      << "  Replays an RDS hex group log and writes the station as a screen dump into\n"
      << "  DIR/ScreenDumps (DIR: the program folder, default the current folder).\n"
      << "  --freq   the frequency it was received on, 87.5 to 108 (default: none)\n"
      << "  --start  UTC at the start of the log (default: the log's own time stamps, or now)\n"
      << "  An existing dump of the same name is never replaced.\n";
  return 2;
}

// A frequency as the listener types it, as the 6-character frequency text
// (" 94.10").
bool ParseFrequency(const std::string& typed, std::string& frequencyText) {
  std::string text = typed;
  if (!NormaliseFrequencyText(text) || text.size() != 6) return false;
  frequencyText = std::move(text);
  return true;
}

int RunImportHex(const std::vector<std::string>& args, CliStreams& io) {
  std::optional<std::string> file;
  std::filesystem::path folder = std::filesystem::current_path();
  DumpTuner tuner;
  tuner.frequencyText = "      ";
  ReplayOptions options;
  options.start = CSystemClock().Now().utc;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--folder" || a == "--freq" || a == "--start") {
      if (!hasValue) {
        io.err << "farlo-cli import-hex: " << a << " needs a value\n";
        return Usage(io.err);
      }
      const std::string& v = args[++i];
      if (a == "--folder") {
        folder = ArgumentPath(v);
      } else if (a == "--freq") {
        if (!ParseFrequency(v, tuner.frequencyText)) {
          io.err << "farlo-cli import-hex: not a frequency from 87.5 to 108 MHz: '" << v << "'\n";
          return Usage(io.err);
        }
      } else if (ParseIsoDateTime(v, options.start)) {
        // The time given rules; the log's own stamps do not move the clock.
        options.lineTimes = false;
      } else {
        io.err << "farlo-cli import-hex: not a UTC date and time YYYY-MM-DDTHH:MM:SS that the calendar has: '" << v
               << "'\n";
        return Usage(io.err);
      }
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      io.err << "farlo-cli import-hex: unknown option '" << a << "'\n";
      return Usage(io.err);
    } else if (!file) {
      file = a;
    } else {
      return Usage(io.err);
    }
  }
  if (!file) return Usage(io.err);

  const std::string name = InputName(*file);
  CRdsReplay replay(options);
  if (*file == "-") {
    replay.Replay(io.in, ReplayInput::kHex);
  } else {
    std::ifstream in;
    std::string problem;
    if (!OpenInputFile(*file, in, problem)) {
      io.err << "farlo-cli import-hex: cannot open " << name << ": " << problem << '\n';
      return 1;
    }
    replay.Replay(in, ReplayInput::kHex);
  }
  if (replay.Stats().readFailed) {
    io.err << "farlo-cli import-hex: error reading " << name << '\n';
    return 1;
  }
  for (const std::string& note : ReplayInputNotes(replay.Stats())) {
    io.err << "farlo-cli import-hex: " << name << ": " << note << '\n';
  }
  const std::string nothing = ReplayNothingUsed(replay.Stats(), ReplayInput::kHex);
  if (!nothing.empty()) {
    io.err << "farlo-cli import-hex: nothing to import from " << name << ": " << nothing << '\n';
    return 1;
  }

  const RdsStationState& state = replay.State();
  const DateTime utc = replay.Clock().Now().utc;
  if (state.piText.empty()) {
    io.err << "farlo-cli import-hex: no station in " << name << " (no PI repeated often enough to be taken)\n";
    return 1;
  }

  const std::string dumpName = ScreenDumpFileName(state.piText, utc);
  const std::filesystem::path dumps = CProgramFolder(folder).DataFolder(kScreenDumpsFolder);
  const std::string target = (dumps / PathFromText(dumpName)).string();
  switch (SaveNewScreenDump(dumps, dumpName, ScreenDumpText(state, tuner, DumpQuality{}, utc))) {
    case CreateFileStatus::kCreated:
      io.Bytes() << target << '\n';  // a path is already the platform's text
      return 0;
    case CreateFileStatus::kExists:
      // The same PI at the same second: most likely this log imported
      // before. The dump there may hold a reception of its own.
      io.err << "farlo-cli import-hex: '" << target
             << "' exists and is left as it is; give another --start to import the log beside it\n";
      return 1;
    case CreateFileStatus::kFailed:
      break;
  }
  io.err << "farlo-cli import-hex: cannot write '" << target << "'\n";
  return 1;
}

const CliRegistration kImportHex({"import-hex", kImportHexUsage, RunImportHex});

}  // namespace

}  // namespace farlo::cli
