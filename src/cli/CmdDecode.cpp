// farlo-cli decode: replays a recorded RDS bit stream or hex groups through
// the synchroniser and the decoder on a simulated clock and prints the
// station state at the end, "Label: value" per line with the main view's
// labels. Values are written exactly as the station state holds them (the
// PS with its spaces, Windows-1252 bytes, "&&" for a shown '&').
//
// The command is three small steps so that other inputs and output formats
// slot in beside the existing ones: parse the options, build and run the
// replay (RunReplay), print the state (WriteStationText).

#include <charconv>
#include <cstdint>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "cli/DecodeCapture.h"
#include "cli/DecodeJson.h"
#include "cli/DecodeSdr.h"
#include "cli/InputFile.h"
#include "common/Clock.h"
#include "logbook/ScreenDumpFile.h"
#include "sources/Replay.h"
#include "sources/ReplayReport.h"

namespace farlo::cli {

namespace {

constexpr const char* kDecodeUsage =
    "decode [--input bits|hex|xdr|capture|mpx|iq] [--format text|dump|json] [--validity-on N] [--validity-off S] "
    "[--rbds] [--full-ps] [--start YYYY-MM-DDTHH:MM:SS] [--events] [FILE|-]  replay recorded RDS, print the station";

constexpr const char* kDecodeHelp =
    "decode [--input bits|hex|xdr|mpx|iq] [--format text|dump|json] [--validity-on N] [--validity-off S] [--rbds]\n"
    "       [--full-ps] [--start YYYY-MM-DDTHH:MM:SS] [--events] [FILE|-]\n"
    "  Replays recorded RDS from FILE (standard input for - or no FILE) and prints the\n"
    "  station state at the end as \"Label: value\" lines.\n"
    "  --input bits      ASCII bit stream: '0' and '1', every other character ignored\n"
    "  --input hex       one RDS group per line: four 4-digit hex blocks (\"6201 0408 E20D 5349\"\n"
    "                    or \"62010408E20D5349\"), \"----\" for a lost block, optionally followed\n"
    "                    by \"@\" and a time stamp (\"@2019/05/04 20:15:21.79\") or a counter;\n"
    "                    blank and '%' or '#' comment lines are ignored, other lines skipped\n"
    "                    and counted on standard error\n"
    "  --input xdr       the line log of an XDR receiver or tuner server (\"T94000\",\n"
    "                    \"Ss41.5\", \"P6201\", \"R62010408E20D544500\"); prints \"Freq: \" first\n"
    "                    and the last \"Signal: \" level (dBf) after the station\n"
    "                    Without --input: hex when a line in the first 64 KiB is such a group\n"
    "                    with a character other than 0 and 1, otherwise bits.\n"
    "  --validity-on N   repetitions that adopt a PI, 0-60 (default 3; 0 decodes nothing)\n"
    "  --validity-off S  seconds without the PI before the station is dropped, 1-60\n"
    "                    (default 60: never)\n"
    "  --rbds            RBDS programme-type names\n"
    "  --full-ps         show a PS only once all 8 characters are known\n"
    "  --start T         UTC time of the start of the input (default 1970-01-01T00:00:00);\n"
    "                    the replay clock runs 1/1187.5 s per bit, 104 bits per hex group.\n"
    "                    Without --start, a hex line's own date and time set the clock.\n"
    "  --events          also print each change as it happens: \"HHMM.SS Label: value\"\n"
    "                    (and \"HHMM.SS Station lost: PI\")\n"
    "  --format dump     print the final state as the text of a screen-dump file instead\n"
    "                    (the frequency blank, the time the replay clock's at the end)\n"
    "  --format json     print one JSON object per group line of a hex or XDR log instead,\n"
    "                    one per line, in input order: the group's PI, type, TP and PTY and\n"
    "                    what it changed (\"ps\", \"radiotext\", \"alt_frequencies\",\n"
    "                    \"clock_time\", \"radiotext_plus\", \"pty_name\", \"long_ps\",\n"
    "                    \"other_network\", \"open_data_app\", \"tmc\", ...), and \"bler\", the per cent of\n"
    "                    blocks lost in the last 12 groups\n"
    "  --input capture   a port capture; see \"farlo-cli decode --input capture --help\"\n";

int Usage(std::ostream& err) {
  err << "usage: farlo-cli " << kDecodeHelp << kDecodeSdrHelp << '\n';
  return 2;
}

enum class OutputFormat { kText, kDump, kJson };

struct DecodeOptions {
  ReplayInput input = ReplayInput::kDetect;
  OutputFormat format = OutputFormat::kText;
  ReplayOptions replay;
  bool events = false;
  std::string path = "-";
};

bool ParseInt(std::string_view text, int low, int high, int& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// False, with a message, for anything that is not a valid command line.
bool ParseDecodeArgs(const std::vector<std::string>& args, DecodeOptions& o, std::ostream& err) {
  bool haveFile = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool isOption = !optionsEnded && a.size() > 2 && a.compare(0, 2, "--") == 0;
    if (!isOption) {
      if (a == "--" && !optionsEnded) {
        optionsEnded = true;
        continue;
      }
      if (haveFile) {
        err << "farlo-cli decode: only one input file, got '" << o.path << "' and '" << a << "'\n";
        return false;
      }
      o.path = a;
      haveFile = true;
      continue;
    }
    if (a == "--rbds") {
      o.replay.settings.rbds = 1;
    } else if (a == "--full-ps") {
      o.replay.settings.fullPs = 1;
    } else if (a == "--events") {
      o.events = true;
    } else if (a == "--input" || a == "--format" || a == "--validity-on" || a == "--validity-off" || a == "--start") {
      if (i + 1 >= args.size()) {
        err << "farlo-cli decode: " << a << " needs a value\n";
        return false;
      }
      const std::string& v = args[++i];
      bool ok = true;
      if (a == "--input") {
        ok = v == "bits" || v == "hex" || v == "xdr";
        o.input = v == "hex" ? ReplayInput::kHex : v == "xdr" ? ReplayInput::kXdr : ReplayInput::kBits;
      } else if (a == "--format") {
        ok = v == "text" || v == "dump" || v == "json";
        o.format = v == "dump" ? OutputFormat::kDump : v == "json" ? OutputFormat::kJson : OutputFormat::kText;
      } else if (a == "--validity-on") {
        ok = ParseInt(v, 0, 60, o.replay.settings.validityOn);
      } else if (a == "--validity-off") {
        ok = ParseInt(v, 1, 60, o.replay.settings.validityOff);
      } else {
        ok = ParseIsoDateTime(v, o.replay.start);
        // The time given rules; the log's own stamps do not move the clock.
        o.replay.lineTimes = false;
      }
      if (!ok) {
        err << "farlo-cli decode: bad value '" << v << "' for " << a << '\n';
        return false;
      }
    } else {
      err << "farlo-cli decode: unknown option '" << a << "'\n";
      return false;
    }
  }
  if (o.format == OutputFormat::kJson && o.events) {
    err << "farlo-cli decode: --events and --format json do not go together (each JSON line is a group)\n";
    return false;
  }
  if (o.format == OutputFormat::kJson && o.input == ReplayInput::kBits) {
    err << "farlo-cli decode: --format json needs group lines (--input hex or xdr), not a bit stream\n";
    return false;
  }
  return true;
}

// --format json: a line per group as it is decoded.
class CJsonPrinter final : public IReplayObserver {
 public:
  CJsonPrinter(std::ostream& out, bool rbds) : m_out(out), m_rbds(rbds) {}

  void OnGroup(const CRdsReplay& replay, const HexGroup& group, std::uint32_t flags) override {
    m_out << GroupJsonLine(group, flags, replay.State(), m_rbds) << '\n';
  }

 private:
  std::ostream& m_out;
  bool m_rbds;
};

// --events: one line per change flag, in flag order, stamped with the
// replay's UTC time; a lost station gets a line too.
class CEventPrinter final : public IReplayObserver {
 public:
  explicit CEventPrinter(std::ostream& out) : m_out(out) {}

  void OnChange(const CRdsReplay& replay, std::uint32_t flags) override {
    WriteChangeLines(replay.State(), flags, CClockHelper(replay.Clock()).UtcTimeDot(), m_out);
  }

  void OnStationLost(const CRdsReplay& replay) override {
    m_out << CClockHelper(replay.Clock()).UtcTimeDot() << " Station lost: " << replay.State().piText << '\n';
  }

 private:
  std::ostream& m_out;
};

// Replays the input into `replay`. Lines it had to skip are reported on
// `err`; false, with the reason, when the input could not be read or none
// of it was RDS.
bool RunReplay(CRdsReplay& replay, const DecodeOptions& o, std::istream& stdinStream, std::ostream& err) {
  const std::string name = InputName(o.path);
  ReplayInput used = o.input;
  if (o.path == "-") {
    used = replay.Replay(stdinStream, o.input);
  } else {
    std::string problem;
    std::ifstream file;
    if (!OpenInputFile(o.path, file, problem)) {
      err << "farlo-cli decode: cannot open " << name << ": " << problem << '\n';
      return false;
    }
    used = replay.Replay(file, o.input);
  }
  if (replay.Stats().readFailed) {
    err << "farlo-cli decode: error reading " << name << '\n';
    return false;
  }
  for (const std::string& note : ReplayInputNotes(replay.Stats()))
    err << "farlo-cli decode: " << name << ": " << note << '\n';
  const std::string nothing = ReplayNothingUsed(replay.Stats(), used);
  if (!nothing.empty()) {
    err << "farlo-cli decode: nothing to decode in " << name << ": " << nothing << '\n';
    return false;
  }
  return true;
}

bool IsCaptureInput(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--") break;
    if (args[i] == "--input") return args[i + 1] == "capture";
  }
  return false;
}

int RunDecode(const std::vector<std::string>& args, CliStreams& io) {
  // A port capture goes through the serial reader, not the plain replay.
  if (IsCaptureInput(args)) return RunDecodeCapture(args, io);
  // The multiplex and IQ samples go through a software-radio demodulator.
  if (IsSdrInput(args)) return RunDecodeSdr(args, io);
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      io.out << "usage: farlo-cli " << kDecodeHelp << kDecodeSdrHelp << '\n';
      return 0;
    }
  }
  DecodeOptions o;
  if (!ParseDecodeArgs(args, o, io.err)) return Usage(io.err);

  CEventPrinter events(io.out);
  CJsonPrinter json(io.Bytes(), o.replay.settings.rbds != 0);
  IReplayObserver* observer = o.events ? static_cast<IReplayObserver*>(&events) : nullptr;
  if (o.format == OutputFormat::kJson) observer = &json;
  CRdsReplay replay(o.replay, observer);
  if (!RunReplay(replay, o, io.in, io.err)) return 1;
  if (o.format == OutputFormat::kJson && replay.Stats().groupLines == 0 && replay.Stats().bits > 0) {
    io.err << "farlo-cli decode: --format json needs group lines (a hex or XDR log); " << InputName(o.path)
           << " is a bit stream\n";
    return 1;
  }
  switch (o.format) {
    case OutputFormat::kJson:
      break;
    case OutputFormat::kText:
      if (o.input == ReplayInput::kXdr) {
        WriteXdrReport(replay.FrequencyText(), replay.State(), replay.HasSignal(), replay.SignalLevel(), io.out);
      } else {
        WriteStationText(replay.State(), io.out);
      }
      break;
    case OutputFormat::kDump: {
      // The same text import-hex writes to its file: no tuner, no quality.
      DumpTuner tuner;
      tuner.frequencyText = replay.FrequencyText().empty() ? "      " : replay.FrequencyText();
      io.Bytes() << ScreenDumpText(replay.State(), tuner, DumpQuality{}, replay.Clock().Now().utc);
      break;
    }
  }
  return 0;
}

const CliRegistration kDecode({"decode", kDecodeUsage, RunDecode});

}  // namespace

}  // namespace farlo::cli
