// farlo-cli import-hex: turns an RDS group log of another receiver or a
// software-defined radio (four hex blocks per line) into a screen dump in the
// archive, so such catches are kept and shown like the program's own.
//
// The log is replayed on a simulated clock starting at --start (default: the
// time of the import) with the program's default RDS settings, under which a
// station is kept until another PI takes over; the dump is named after the PI
// and the simulated UTC time at the end, and holds the station received last.

#include <charconv>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "logbook/ScreenDumpFile.h"
#include "rds/Replay.h"
#include "tuner/FrequencyText.h"

namespace farlo::cli {

namespace {

constexpr const char* kImportHexUsage = "import-hex FILE|- [--folder DIR] [--freq MHZ] [--start YYYY-MM-DDTHH:MM:SS]";

int Usage(std::ostream& err) {
  err << "usage: farlo-cli " << kImportHexUsage << '\n'
      << "  Replays an RDS hex group log and writes the station as a screen dump into\n"
      << "  DIR/ScreenDumps (DIR: the program folder, default the current folder).\n"
      << "  --freq   the frequency it was received on, 87.5 to 108 (default: none)\n"
      << "  --start  UTC at the start of the log (default: now)\n";
  return 2;
}

bool ParseNumber(std::string_view text, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// "YYYY-MM-DDTHH:MM:SS".
bool ParseStart(std::string_view text, DateTime& t) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return false;
  }
  if (!ParseNumber(text.substr(0, 4), t.year) || !ParseNumber(text.substr(5, 2), t.month) ||
      !ParseNumber(text.substr(8, 2), t.day) || !ParseNumber(text.substr(11, 2), t.hour) ||
      !ParseNumber(text.substr(14, 2), t.minute) || !ParseNumber(text.substr(17, 2), t.second)) {
    return false;
  }
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour <= 23 && t.minute <= 59 &&
         t.second <= 59 && t.year >= 1970;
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
        folder = std::filesystem::path(v);
      } else if (a == "--freq") {
        if (!ParseFrequency(v, tuner.frequencyText)) {
          io.err << "farlo-cli import-hex: not a frequency from 87.5 to 108 MHz: '" << v << "'\n";
          return Usage(io.err);
        }
      } else if (!ParseStart(v, options.start)) {
        io.err << "farlo-cli import-hex: not a time YYYY-MM-DDTHH:MM:SS: '" << v << "'\n";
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

  CRdsReplay replay(options);
  if (*file == "-") {
    replay.Replay(io.in, ReplayInput::kHex);
  } else {
    std::ifstream in(std::filesystem::path(*file), std::ios::binary);
    if (!in) {
      io.err << "farlo-cli import-hex: cannot open '" << *file << "'\n";
      return 1;
    }
    replay.Replay(in, ReplayInput::kHex);
  }

  const RdsStationState& state = replay.State();
  const DateTime utc = replay.Clock().Now().utc;
  if (state.piText.empty()) {
    io.err << "farlo-cli import-hex: no station in '" << *file << "'\n";
    return 1;
  }

  const std::string name = ScreenDumpFileName(state.piText, utc);
  const std::filesystem::path dumps = CProgramFolder(folder).DataFolder(kScreenDumpsFolder);
  if (!SaveScreenDump(dumps, name, ScreenDumpText(state, tuner, DumpQuality{}, utc))) {
    io.err << "farlo-cli import-hex: cannot write '" << (dumps / PathFromText(name)).string() << "'\n";
    return 1;
  }
  io.Bytes() << (dumps / PathFromText(name)).string() << '\n';  // a path is already the platform's text
  return 0;
}

const CliRegistration kImportHex({"import-hex", kImportHexUsage, RunImportHex});

}  // namespace

}  // namespace farlo::cli
