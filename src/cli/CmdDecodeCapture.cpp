// The capture input of "farlo-cli decode": the same replay through the
// serial reader that the tests and the demo use, so a listener's bug report
// (a capture file) shows here exactly what the program made of it.

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/DecodeCapture.h"
#include "cli/InputFile.h"
#include "common/Clock.h"
#include "rds/CountryIdentification.h"
#include "rds/FrequencyText.h"
#include "rds/RdsDecoder.h"
#include "sources/CaptureReplay.h"
#include "sources/Replay.h"
#include "sources/ReplayReport.h"
#include "tuner/TunerMonitor.h"

namespace farlo::cli {

// Replays a capture from a file or standard input through the serial reader and prints what the
// decoder made of it. RunDecodeCapture parses the command line into CaptureArgs. It then builds a
// tuner monitor, a manual clock started at --start, a country identification and an RDS decoder
// linked to all three, and hands them to ReplayCapture. With --events, CEventPrinter observes the
// replay and prints each change as it happens. After the replay, the final frequency, the tuner
// panels (when a tuner model is set) and the station text are printed. Exit codes are 2 for a bad
// command line, 1 for an unreadable or empty input and 0 otherwise.
const char* const kDecodeCaptureHelp =
    "decode --input capture [--tuner TYPE] [--keep-rds INDEX] [--freq MHZ] [--validity-on N]\n"
    "       [--validity-off S] [--rbds] [--full-ps] [--start YYYY-MM-DDTHH:MM:SS] [--events]\n"
    "       [--realtime] [FILE|-]\n"
    "  Replays a port capture through the serial reader: lines \"b 0110...\" (RDS bits),\n"
    "  \"x 94 18 00 00\" (received bytes, one chunk), \"w MS\" (a pause), \"e\" (the port\n"
    "  fails), \"#\" comments. Prints \"Freq: \" and, with a tuner, its state, then the station.\n"
    "  --tuner TYPE      the tuner whose words are decoded (default \"None\"), one of\n"
    "                    \"Sony ST-SE520\", \"Sony ST-SE700\", \"Sony ST-SA3ES\", \"Sony ST-SA5ES\",\n"
    "                    \"Kenwood KT-6040\"\n"
    "  --keep-rds INDEX  keep the RDS data after a retune of at most 25 * (INDEX + 1) kHz, 0-3\n"
    "                    (with --validity-off 60)\n"
    "  --freq MHZ        the frequency at the start (default 87.50)\n"
    "  --realtime        replay at the capture's pace instead of as fast as possible";

namespace {

// Command-line values on their way to the tuner record, the clock and the decoder; each default
// stands when its option is absent.
struct CaptureArgs {
  std::string tunerType = "None";
  int keepRdsWindow = -1;  // -1: KeepRDS off
  // Kept in this form until --freq replaces it with the text CheckFrequencyText returns.
  std::string frequency = " 87.50";
  RdsSettings rds = DefaultReplaySettings();
  DateTime start;
  bool events = false;
  bool realTime = false;
  std::string path = "-";
};

// Accepts a decimal integer that fills the whole text and lies within [low, high], e.g. "3" for
// 0-3; "4" and "3x" fail. The result goes through v, so on refusal value is untouched and the
// CaptureArgs default survives.
bool ParseInt(std::string_view text, int low, int high, int& value) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = v;
  return true;
}

// Exact, case-sensitive match against kTunerTypeNames; "none" does not match "None".
bool KnownTunerType(std::string_view name) {
  for (std::string_view n : kTunerTypeNames) {
    if (n == name) return true;
  }
  return false;
}

// False, with a message, for anything that is not a valid command line.
bool Parse(const std::vector<std::string>& args, CaptureArgs& a, std::ostream& err) {
  bool haveFile = false;
  // Once a bare "--" is seen, every later argument is a file name, even one starting with "--".
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-" and a lone "--" (two characters) are never options, so "-" becomes the path for standard
    // input and "--" reaches the end-of-options check below; a second "--" after that is taken as
    // a file name.
    const bool isOption = !optionsEnded && arg.size() > 2 && arg.compare(0, 2, "--") == 0;
    if (!isOption) {
      if (arg == "--" && !optionsEnded) {
        optionsEnded = true;
        continue;
      }
      // A second file name is refused, and the message names both.
      if (haveFile) {
        err << "farlo-cli decode: only one input file, got '" << a.path << "' and '" << arg << "'\n";
        return false;
      }
      a.path = arg;
      haveFile = true;
      continue;
    }
    if (arg == "--rbds") {
      a.rds.rbds = 1;
    } else if (arg == "--full-ps") {
      a.rds.fullPs = 1;
    } else if (arg == "--events") {
      a.events = true;
    } else if (arg == "--realtime") {
      a.realTime = true;
    } else if (arg == "--input" || arg == "--tuner" || arg == "--keep-rds" || arg == "--freq" ||
               arg == "--validity-on" || arg == "--validity-off" || arg == "--start") {
      // A value option as the last argument is refused instead of reading past the end.
      if (i + 1 >= args.size()) {
        err << "farlo-cli decode: " << arg << " needs a value\n";
        return false;
      }
      std::string v = args[++i];
      bool ok = true;
      if (arg == "--input") {
        ok = v == "capture";
      } else if (arg == "--tuner") {
        ok = KnownTunerType(v);
        // Stored even when unknown; the false ok then makes Parse fail before the value is used.
        a.tunerType = v;
      } else if (arg == "--keep-rds") {
        ok = ParseInt(v, 0, 3, a.keepRdsWindow);
      } else if (arg == "--freq") {
        // --freq reports the checker's own reason and keeps the normalised text, not the raw
        // argument.
        const FrequencyCheck check = CheckFrequencyText(v);
        if (!check.ok) {
          err << "farlo-cli decode: --freq: " << check.reason << '\n';
          return false;
        }
        a.frequency = check.text;
      } else if (arg == "--validity-on") {
        ok = ParseInt(v, 0, 60, a.rds.validityOn);
      } else if (arg == "--validity-off") {
        ok = ParseInt(v, 1, 60, a.rds.validityOff);
      } else {
        // The only value option left here is --start.
        ok = ParseIsoDateTime(v, a.start);
      }
      if (!ok) {
        err << "farlo-cli decode: bad value '" << args[i] << "' for " << arg << '\n';
        return false;
      }
    } else {
      err << "farlo-cli decode: unknown option '" << arg << "'\n";
      return false;
    }
  }
  return true;
}

// The tuner-state lines, in the order the main view shows them.
struct StatePanel {
  std::uint32_t bit;
  const char* label;
  std::string (CTunerMonitor::*text)() const;
};
// Each entry pairs a change bit with a label and the monitor's text getter, called through the
// member pointer. The array order sets the order of the final panel lines, and an entry's index
// picks its slot in CEventPrinter::m_last.
constexpr StatePanel kPanels[] = {
    {tunerchange::kFmMode, "FM mode", &CTunerMonitor::FmModeStateText},
    {tunerchange::kAntenna, "Ant", &CTunerMonitor::AntennaStateText},
    {tunerchange::kAttenuator, "Attn", &CTunerMonitor::AttenuatorStateText},
    {tunerchange::kFilter, "IF-filter", &CTunerMonitor::FilterStateText},
};

// --events: "HHMM.SS Label: value" per change as the replay goes, the
// tuner's included.
class CEventPrinter final : public ICaptureReplayObserver {
 public:
  // Holds references only; in RunDecodeCapture the decoder, tuner and clock are declared before
  // the printer, so they outlive it.
  CEventPrinter(std::ostream& out, const CRdsDecoder& decoder, const CTunerMonitor& tuner, const IClock& clock)
      : m_out(out), m_decoder(decoder), m_tuner(tuner), m_clock(clock) {}

  void OnBlockDecoded(std::uint32_t flags) override {
    // Zero flags means the block changed nothing shown, so no line is written.
    if (flags != 0) WriteChangeLines(m_decoder.State(), flags, Time(), m_out);
  }
  void OnStationLost() override { m_out << Time() << " Station lost: " << m_decoder.State().piText << '\n'; }
  void OnFrequency(const std::string& frequencyText, FrequencyLookup /*lookup*/) override {
    m_out << Time() << " Freq: " << frequencyText << '\n';
  }
  void OnTunerState(std::uint32_t which) override {
    for (std::size_t i = 0; i < std::size(kPanels); ++i) {
      // which is compared for equality, not as a mask, so only a value equal to one panel's bit
      // prints anything.
      if (kPanels[i].bit != which) continue;
      // Status words repeat the whole state; only what moved is news.
      const std::string text = (m_tuner.*kPanels[i].text)();
      if (text == m_last[i]) return;
      m_last[i] = text;
      m_out << Time() << ' ' << kPanels[i].label << ": " << text << '\n';
    }
  }

 private:
  // The time comes from the manual clock given to the replay, not from the system clock.
  std::string Time() const { return CClockHelper(m_clock).UtcTimeDot(); }

  std::ostream& m_out;
  const CRdsDecoder& m_decoder;
  const CTunerMonitor& m_tuner;
  const IClock& m_clock;
  // Last text printed per panel, empty at the start, so the first report of each panel prints
  // unless its text is empty.
  std::string m_last[std::size(kPanels)];
};

}  // namespace

int RunDecodeCapture(const std::vector<std::string>& args, CliStreams& io) {
  CaptureArgs a;
  // A bad command line prints the reason, then the full help, and exits with 2.
  if (!Parse(args, a, io.err)) {
    io.err << "usage: farlo-cli " << kDecodeCaptureHelp << '\n';
    return 2;
  }

  const std::string name = InputName(a.path);
  std::ifstream file;
  // Standard input unless a path other than "-" was given; file lives in this scope, so input
  // stays valid through the replay.
  std::istream* input = &io.in;
  if (a.path != "-") {
    std::string problem;
    if (!OpenInputFile(a.path, file, problem)) {
      io.err << "farlo-cli decode: cannot open " << name << ": " << problem << '\n';
      return 1;
    }
    input = &file;
  }

  TunerRecord record;
  record.tunerType = a.tunerType;
  // With KeepRDS off (-1), the window index is still set, to 1, so the record always holds a value
  // in 0-3.
  record.keepRds = a.keepRdsWindow >= 0;
  record.keepRdsWindowIndex = a.keepRdsWindow >= 0 ? a.keepRdsWindow : 1;
  TunerState state;
  state.frequencyText = a.frequency;
  CTunerMonitor tuner(record, state);
  CManualClock clock(a.start);
  CCountryIdentification country;
  RdsDecoderLinks links;
  links.country = &country;
  links.tuner = &tuner;
  links.clock = &clock;
  CRdsDecoder decoder(links);
  // The settings apply before the first bit arrives.
  decoder.ApplySettings(a.rds, false);

  CEventPrinter events(io.out, decoder, tuner, clock);
  CaptureReplayOptions options;
  options.realTime = a.realTime;
  options.country = &country;
  // Without --events there is no observer, and only the final summary is printed.
  options.observer = a.events ? &events : nullptr;
  const CaptureReplayStats stats = ReplayCapture(*input, decoder, tuner, clock, options);
  // Both a failure the replay reports and an error on the stream itself count as a read error,
  // exit 1.
  if (stats.readFailed || input->bad()) {
    io.err << "farlo-cli decode: error reading " << name << '\n';
    return 1;
  }
  // One skipped line gets the singular message; more get the plural with the number of the first
  // one.
  if (stats.skippedLines == 1) {
    io.err << "farlo-cli decode: " << name << ": skipped 1 line that is not a capture line (line "
           << stats.firstSkippedLine << ")\n";
  } else if (stats.skippedLines > 1) {
    io.err << "farlo-cli decode: " << name << ": skipped " << stats.skippedLines
           << " lines that are not capture lines (first: line " << stats.firstSkippedLine << ")\n";
  }
  // A file of only comments, blank lines or skipped lines leaves all four counts at zero. It is an
  // error, not an empty station.
  if (stats.bits == 0 && stats.chunks == 0 && stats.pauses == 0 && !stats.portFailed) {
    io.err << "farlo-cli decode: nothing to decode in " << name
           << ": no capture line (\"b\" bits, \"x\" bytes, \"w\" pause or \"e\")\n";
    return 1;
  }

  io.out << "Freq: " << tuner.FrequencyText() << '\n';
  // With TunerModel::kNone, only the frequency and the station text are printed.
  if (tuner.Model() != TunerModel::kNone) {
    for (const StatePanel& panel : kPanels) io.out << panel.label << ": " << (tuner.*panel.text)() << '\n';
  }
  WriteStationText(decoder.State(), io.out);
  return 0;
}

}  // namespace farlo::cli
