// farlo-cli decode --input mpx|iq: a recording of the multiplex or of a
// software radio's IQ samples, demodulated as fast as it can be read, into
// the same replay every other input goes through.

#include <array>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Companion.h"
#include "cli/DecodeSdr.h"
#include "cli/InputFile.h"
#include "rds/BlockSync.h"
#include "sources/Replay.h"
#include "sources/ReplayReport.h"
#include "sources/SdrSupport.h"

#if defined(FARLO_HAVE_SDR)
#include "sources/SdrDemodulator.h"
#include "sources/SdrFile.h"
#endif

namespace farlo::cli {

// Decodes an FM multiplex or IQ recording by demodulating it into a CRdsReplay. RunDecodeSdr
// parses the options into SdrOptions, and Demodulate then takes one of three paths. IQ bytes from
// a file or standard input go to CIqDemodulator. Raw S16LE multiplex from standard input goes to
// CMpxDemodulator. A multiplex file opened by CSampleFile goes to CMpxDemodulator at the rate the
// file reports. Each demodulator hands its bits to CReplayBits, which forwards them to the replay
// and, with --format hex, also prints group lines. Without SDR support built in, RunDecodeSdr only
// tries the companion and then reports why it could not decode.
const char* const kDecodeSdrHelp =
    "  --input mpx       the FM multiplex: raw mono S16LE (as \"rtl_fm -M fm -s 171k\" writes\n"
    "                    it) at --rate R Hz (default 171000), or a WAV, FLAC or other file\n"
    "                    with its own header and rate\n"
    "  --input iq        a software radio's IQ samples at --rate R Hz (required, at least\n"
    "                    342000), the station --freq-offset HZ from the centre (default 0),\n"
    "                    --iq-format u8 (default, as rtl_sdr writes them) or cs16\n"
    "                    Both print the station and \"Block error rate: \" with the share of\n"
    "                    the blocks the signal could hold that were not received; with\n"
    "                    --format hex, the groups received instead, one line each (\"----\"\n"
    "                    for a block lost).";

namespace {

struct SdrOptions {
  bool iq = false;
  // Used for IQ and for raw standard input; for a multiplex file, OpenMpx receives it and the
  // demodulator then runs at file.Rate().
  double rate = 171000.0;
  // --input iq is refused without an explicit --rate, so the default never applies to IQ.
  bool rateGiven = false;
  double offset = 0.0;
  bool cs16 = false;
  bool hex = false;  // the groups received, one hex line each, instead of the station
  ReplayOptions replay;
  std::string path = "-";
};

// from_chars for double accepts forms such as "1e6" as well as "inf" and "nan"; isfinite drops the
// last two, and the whole text must be consumed. E.g. "171000" passes the 8000-20000000 rate
// range, while "171k" fails.
bool ParseNumber(const std::string& text, double low, double high, double& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= low && value <= high;
}

bool ParseSdrArgs(const std::vector<std::string>& args, SdrOptions& o, std::ostream& err) {
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Anything that is not "--" followed by at least one more character is the file name; "-"
    // selects standard input, and a lone "--" is also taken as a file name here.
    if (a.size() <= 2 || a.compare(0, 2, "--") != 0) {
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
      continue;
    }
    if (a == "--full-ps") {
      o.replay.settings.fullPs = 1;
      continue;
    }
    // Options of the capture input, such as --tuner or --events, are refused on this path.
    if (a != "--input" && a != "--rate" && a != "--freq-offset" && a != "--iq-format" && a != "--validity-on" &&
        a != "--validity-off" && a != "--format") {
      err << "farlo-cli decode: unknown option '" << a << "' for --input mpx or iq\n";
      return false;
    }
    if (i + 1 >= args.size()) {
      err << "farlo-cli decode: " << a << " needs a value\n";
      return false;
    }
    const std::string& v = args[++i];
    bool ok = true;
    double number = 0;
    if (a == "--input") {
      // Only "iq" selects IQ; every other value leaves the multiplex path.
      o.iq = v == "iq";
    } else if (a == "--rate") {
      ok = ParseNumber(v, 8000, 20000000, o.rate);
      o.rateGiven = true;
    } else if (a == "--freq-offset") {
      ok = ParseNumber(v, -10000000, 10000000, o.offset);
    } else if (a == "--format") {
      ok = v == "text" || v == "hex";
      o.hex = v == "hex";
    } else if (a == "--iq-format") {
      ok = v == "u8" || v == "cs16";
      o.cs16 = v == "cs16";
    } else if (a == "--validity-on") {
      // The value must be a whole number: "5" passes, "5.5" fails the floor test, and the range is
      // checked before the cast.
      ok = ParseNumber(v, 0, 60, number) && number == std::floor(number);
      o.replay.settings.validityOn = static_cast<int>(number);
    } else {
      ok = ParseNumber(v, 1, 60, number) && number == std::floor(number);
      o.replay.settings.validityOff = static_cast<int>(number);
    }
    if (!ok) {
      err << "farlo-cli decode: bad value '" << v << "' for " << a << '\n';
      return false;
    }
  }
  if (o.iq && !o.rateGiven) {
    err << "farlo-cli decode: --input iq needs --rate, the sample rate of the recording\n";
    return false;
  }
  return true;
}

#if defined(FARLO_HAVE_SDR)

// The bits go to the replay; with `groups`, the blocks a synchroniser of
// its own finds are also written as group lines ("----" for a block lost),
// one line per group any block of which was received.
class CReplayBits final : public IRdsBitSink {
 public:
  // A null groups stream turns the group lines off, and the bits then go only to the replay.
  CReplayBits(CRdsReplay& replay, std::ostream* groups) : m_replay(replay), m_groups(groups) {}
  // Destruction flushes the group still open at the end of the input, so the last partial group is
  // printed when Demodulate returns.
  ~CReplayBits() override { Flush(); }
  CReplayBits(const CReplayBits&) = delete;
  CReplayBits& operator=(const CReplayBits&) = delete;

  void TakeRdsBit(unsigned bit) override {
    m_replay.TakeBit(bit);
    if (m_groups == nullptr) return;
    // This synchroniser runs only for hex output and does not change the bits the replay receives.
    const SyncedBlock block = m_sync.TakeBit(bit != 0 ? kModemRingOn : 0u);
    if (block.index == CBlockSync::kBlockNone) return;
    // A block whose index is not past the last one starts a new group. E.g. after A and B, a fresh
    // A (index 1 <= 2) first prints the A-B group with C and D as "----".
    if (block.index <= m_last) Flush();
    // Indices count from 1, so index - 1 addresses the four slots.
    m_words[block.index - 1] = block.word;
    m_have[block.index - 1] = true;
    m_last = block.index;
    // Block D closes the group at once, so a complete group prints without waiting for the next
    // block.
    if (block.index == CBlockSync::kBlockD) Flush();
  }

 private:
  void Flush() {
    // Four 5-character fields fill 20 characters. Each snprintf terminator is overwritten by the
    // next field, the last lands at line[20], and the final space becomes the newline, e.g. "1234
    // ---- 5678 9ABC\n". m_last == 0 means no block since the last flush, so nothing prints.
    if (m_groups != nullptr && m_last != 0) {
      char line[24];
      for (int i = 0; i < 4; ++i) {
        if (m_have[i]) {
          std::snprintf(line + 5 * i, 6, "%04X ", m_words[i]);
        } else {
          std::snprintf(line + 5 * i, 6, "---- ");
        }
      }
      line[19] = '\n';
      m_groups->write(line, 20);
    }
    m_have = {};
    m_last = 0;
  }

  CRdsReplay& m_replay;
  std::ostream* m_groups;
  CBlockSync m_sync;
  std::array<std::uint16_t, 4> m_words{};
  std::array<bool, 4> m_have{};
  // Index of the latest stored block; 0 while the group is empty.
  std::uint8_t m_last = 0;
};

// Size of one read: bytes for the byte paths, floats for the sample-file path.
constexpr std::size_t kChunk = 64 * 1024;

// Raw bytes to the end of `in`; false on a read error.
template <typename Take>
bool ReadBytes(std::istream& in, Take take) {
  std::vector<char> buffer(kChunk);
  for (;;) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    // Bytes from a short final read are passed on before the stream state is checked.
    if (got > 0) take(reinterpret_cast<const std::uint8_t*>(buffer.data()), got);
    if (in.bad()) return false;
    // Only a short count ends the loop, so an input of exactly 65536 bytes takes one more read
    // that returns 0.
    if (got < buffer.size()) return true;
  }
}

// Demodulates the input into `replay`; false with the reason on `err`.
bool Demodulate(const SdrOptions& o, CRdsReplay& replay, std::istream& stdinStream, std::ostream& out,
                std::ostream& err) {
  // With --format hex, the group lines go to out as they are found, before any summary.
  CReplayBits bits(replay, o.hex ? &out : nullptr);
  const std::string name = InputName(o.path);
  if (o.iq) {
    if (o.rate < kSdrMinIqRate) {
      err << "farlo-cli decode: an IQ rate of " << o.rate << " Hz is too low; it must be at least " << kSdrMinIqRate
          << " Hz to hold an FM station\n";
      return false;
    }
    // The offset plus 100000 Hz must stay within half the rate; e.g. at --rate 1000000 the offset
    // may be at most 400000 Hz either way.
    if (std::abs(o.offset) > o.rate / 2 - 100000) {
      err << "farlo-cli decode: a station " << o.offset << " Hz from the centre is not inside the " << o.rate
          << " Hz the recording covers\n";
      return false;
    }
    CIqDemodulator demodulator(o.rate, o.offset, bits);
    const IqFormat format = o.cs16 ? IqFormat::kCs16 : IqFormat::kU8;
    const auto take = [&](const std::uint8_t* bytes, std::size_t n) { demodulator.TakeBytes(bytes, n, format); };
    std::ifstream file;
    std::string problem;
    // A file is opened only for a real path; "-" reads standard input.
    if (o.path != "-" && !OpenInputFile(o.path, file, problem)) {
      err << "farlo-cli decode: cannot open " << name << ": " << problem << '\n';
      return false;
    }
    if (!ReadBytes(o.path == "-" ? stdinStream : file, take)) {
      err << "farlo-cli decode: error reading " << name << '\n';
      return false;
    }
    return true;
  }
  // Raw S16LE is read only from standard input; a named multiplex file goes through CSampleFile
  // below.
  if (o.path == "-") {
    CMpxDemodulator demodulator(o.rate, bits);
    std::vector<std::int16_t> samples;
    // A byte left over at the end of one chunk is kept here and joined, as the low byte, with the
    // first byte of the next chunk, so the samples stay aligned across reads.
    std::uint8_t odd = 0;
    bool haveOdd = false;
    const auto take = [&](const std::uint8_t* bytes, std::size_t n) {
      samples.clear();
      std::size_t i = 0;
      if (haveOdd && n > 0) {
        // Little-endian through uint16_t: bytes 0x34 0x12 make 0x1234, and 0xFF 0xFF make -1.
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(odd | (bytes[0] << 8))));
        haveOdd = false;
        i = 1;
      }
      for (; i + 1 < n; i += 2)
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8))));
      if (i < n) {
        odd = bytes[i];
        haveOdd = true;
      }
      demodulator.TakeS16(samples.data(), samples.size());
    };
    if (!ReadBytes(stdinStream, take)) {
      err << "farlo-cli decode: error reading standard input\n";
      return false;
    }
    return true;
  }
  CSampleFile file;
  std::string problem;
  if (!file.OpenMpx(ArgumentPath(o.path).string(), o.rate, problem)) {
    err << "farlo-cli decode: cannot open " << name << ": " << problem << '\n';
    return false;
  }
  // The same range --rate accepts, applied to the rate the file itself reports.
  if (file.Rate() < 8000 || file.Rate() > 20000000) {
    err << "farlo-cli decode: " << name << " has a sample rate of " << file.Rate() << " Hz, which is no MPX rate\n";
    return false;
  }
  // Sampling must be at least twice 60000 Hz to carry the 57 kHz subcarrier, so e.g. a 48000 Hz
  // audio file is refused.
  if (file.Rate() < 2 * 60000) {
    err << "farlo-cli decode: " << name << " is sampled at " << file.Rate()
        << " Hz, too slowly to hold the 57 kHz RDS subcarrier (at least 120000 Hz)\n";
    return false;
  }
  CMpxDemodulator demodulator(file.Rate(), bits);
  std::vector<float> samples(kChunk);
  while (const std::size_t n = file.Read(samples.data(), samples.size())) demodulator.TakeSamples(samples.data(), n);
  if (file.Failed()) {
    err << "farlo-cli decode: error reading " << name << '\n';
    return false;
  }
  return true;
}

#endif

}  // namespace

// Only the first --input before a bare "--" decides, and only "mpx" or "iq" route here; an --input
// as the last argument is not examined.
bool IsSdrInput(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--") break;
    if (args[i] == "--input") return args[i + 1] == "mpx" || args[i + 1] == "iq";
  }
  return false;
}

int RunDecodeSdr(const std::vector<std::string>& args, CliStreams& io) {
  SdrOptions o;
  if (!ParseSdrArgs(args, o, io.err)) {
    io.err << "usage: farlo-cli decode --input mpx|iq [--rate R] [--freq-offset HZ] [--iq-format u8|cs16] "
              "[--format text|hex] [--validity-on N] [--validity-off S] [--rbds] [--full-ps] [FILE|-]\n"
           << kDecodeSdrHelp << '\n';
    return 2;
  }
#if defined(FARLO_HAVE_SDR)
  // The replay takes the settings from --validity-on, --validity-off, --rbds and --full-ps.
  CRdsReplay replay(o.replay);
  if (!Demodulate(o, replay, io.in, io.out, io.err)) return 1;
  const ReplayStats& stats = replay.Stats();
  // Zero bits from the demodulator is reported as an input without samples, with exit 1.
  if (stats.bits == 0) {
    io.err << "farlo-cli decode: nothing to decode in " << InputName(o.path) << ": it holds no samples\n";
    return 1;
  }
  // In hex mode the group lines are the whole output; neither the station nor the error rate is
  // printed.
  if (o.hex) return 0;
  WriteStationText(replay.State(), io.out);
  // The share from BlockErrorRate, scaled to a percentage and printed with one decimal, e.g. 0.125
  // becomes "12.5%".
  const double rate = BlockErrorRate(stats.bits, stats.blocks) * 100.0;
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", rate);
  io.out << "Block error rate: " << text << '\n';
  return 0;
#else
  std::string why;
  RunInCompanion(io, why);  // back only when the companion cannot run
  io.err << "farlo-cli decode: --input " << (o.iq ? "iq" : "mpx") << ": "
         << (why.empty() ? std::string(kSdrNotBuiltMessage) : why) << '\n';
  return 1;
#endif
}

}  // namespace farlo::cli
