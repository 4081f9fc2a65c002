// farlo-cli listen for software radios: the radio's samples are demodulated
// on its reader thread into a replay, as a recording's are.

#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <string>

#include "cli/Companion.h"
#include "cli/ListenSdr.h"
#include "sources/Replay.h"
#include "sources/ReplayReport.h"
#include "sources/RtlTcp.h"
#include "sources/SdrSupport.h"

#if defined(FARLO_HAVE_SDR)
#include "sources/SdrRadio.h"
#endif

namespace farlo::cli {

// Help text for the software radios, shared with the listen command's usage text, so it lives
// outside the unnamed namespace.
const char* const kListenSdrHelp =
    "  rtltcp://HOST[:PORT] (an rtl_tcp server, port 1234 unless given) and rtlsdr:N or\n"
    "  rtlsdr:SERIAL (a dongle on this machine) are tuned to --freq MHZ (65-108; the\n"
    "  radio's centre lies 250 kHz below, away from the station) at 1.024 MS/s, with\n"
    "  --gain DB (default: the tuner's automatic gain) and --ppm N (frequency\n"
    "  correction); they print \"Freq: \", the station, \"Level: \" (dBFS of the\n"
    "  station's channel), \"RDS SNR: \" and \"Block error rate: \".";

namespace {

// An option that was not given is no error and leaves value at the caller's default. from_chars
// must consume the whole text, and the range is inclusive: "94.1" passes for 65 to 108, while
// "94.1x" or "120" prints the message and returns false.
bool ParseValue(const ParsedArgs& parsed, const char* name, double low, double high, double& value, std::ostream& err) {
  const auto it = parsed.values.find(name);
  if (it == parsed.values.end()) return true;
  const std::string& v = it->second;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (ec == std::errc() && end == v.data() + v.size() && value >= low && value <= high) return true;
  err << "farlo-cli listen: " << name << " wants a number from " << low << " to " << high << ", not '" << v << "'\n";
  return false;
}

// Used only in the software radio build, so the attribute keeps the other build free of an
// unused-function warning.
[[maybe_unused]] std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

int ListenSdr(const ParsedSource& chosen, const ParsedArgs& parsed, int seconds, CliStreams& io) {
  if (!chosen.error.empty()) {
    io.err << "farlo-cli listen: '" << chosen.displayName << "': " << chosen.error << '\n';
    return 2;
  }
  double mhz = 0;
  // A negative gain stands for the tuner's automatic gain; it stays -1 unless --gain is given,
  // since ParseValue accepts only 0 to 60.
  double gain = -1;
  double ppm = 0;
  if (parsed.values.count("--freq") == 0) {
    io.err << "farlo-cli listen: a software radio needs --freq MHZ, the station to tune to\n";
    return 2;
  }
  if (!ParseValue(parsed, "--freq", 65, 108, mhz, io.err) || !ParseValue(parsed, "--gain", 0, 60, gain, io.err) ||
      !ParseValue(parsed, "--ppm", -500, 500, ppm, io.err))
    return 2;
#if defined(FARLO_HAVE_SDR)
  ReplayOptions options;
  CRdsReplay replay(options);
  CSdrBlockSink sink(nullptr);
  // Each bit the demodulator yields goes straight into the replay on the radio's reader thread;
  // nothing else touches the replay until Stop.
  sink.extra = [&replay](unsigned bit) { replay.TakeBit(bit); };
  std::mutex lock;
  std::condition_variable changed;
  bool ready = false;
  std::string failure;
  CSdrRadio::Events events;
  events.ready = [&] {
    const std::lock_guard<std::mutex> guard(lock);
    ready = true;
    changed.notify_all();
  };
  events.failed = [&](const std::string& reason) {
    const std::lock_guard<std::mutex> guard(lock);
    failure = reason;
    changed.notify_all();
  };
  CSdrRadio radio(sink, events);
  SdrSettings settings;
  // Gain is passed in tenths of a dB, rounded: 38.6 gives 386, while the automatic gain stays -1.
  settings.gainTenths = gain < 0 ? -1 : static_cast<int>(std::lround(gain * 10));
  settings.ppm = static_cast<int>(std::lround(ppm));
  // The station frequency in Hz, rounded: 94.1 MHz gives 94100000.
  const auto stationHz = static_cast<std::uint32_t>(std::lround(mhz * 1e6));
  if (chosen.kind == SourceKind::kRtlTcp) {
    RtlTcpAddress address;
    std::string error;
    ParseRtlTcpAddress(chosen.target, address, error);
    radio.OpenTcp(address, stationHz, settings);
  } else {
    std::string error;
    if (!radio.OpenDongle(chosen.target, stationHz, settings, error)) {
      io.err << "farlo-cli listen: " << chosen.displayName << ": " << error << '\n';
      return 1;
    }
  }
  std::string reason;
  {
    std::unique_lock<std::mutex> guard(lock);
    // The listening time counts only from the radio being ready. The second wait ends early on a
    // failure, and a failure reported after the end is not copied, so it is not reported.
    changed.wait(guard, [&] { return ready || !failure.empty(); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    changed.wait_until(guard, end, [&] { return !failure.empty(); });
    reason = failure;
  }
  // The radio is stopped before its stats and the replay are read, so the reader thread no longer
  // writes into them.
  radio.Stop();
  if (!reason.empty()) {
    io.err << "farlo-cli listen: " << reason << '\n';
    return 1;
  }
  const SdrSignalStats stats = radio.Stats();
  io.out << "Freq: " << Fixed(mhz, 2) << '\n';
  WriteStationText(replay.State(), io.out);
  io.out << "Level: " << Fixed(stats.levelDbfs, 1) << " dBFS\n"
         << "RDS SNR: " << Fixed(stats.rdsSnrDb, 1) << " dB\n"
         << "Block error rate: " << Fixed(BlockErrorRate(replay.Stats().bits, sink.Blocks()) * 100.0, 1) << "%\n";
  return 0;
#else
  (void)seconds;
  std::string why;
  RunInCompanion(io, why);  // back only when the companion cannot run
  // Without a reason from the companion, the message says that software radio support is not built
  // in.
  io.err << "farlo-cli listen: " << chosen.displayName << ": " << (why.empty() ? std::string(kSdrNotBuiltMessage) : why)
         << '\n';
  return 1;
#endif
}

}  // namespace farlo::cli
