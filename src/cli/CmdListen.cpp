// farlo-cli listen: connects to a live XDR source (a tuner server, or a
// receiver on a serial port) for a while and prints what it received, in the
// report of "decode --input xdr": the frequency, the station, the last signal
// level. The groups go through the same replay path as a recorded line log,
// so both print the same for the same lines.

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "cli/Cli.h"
#include "cli/InputFile.h"
#include "cli/ListenSdr.h"
#include "sources/Replay.h"
#include "sources/ReplayReport.h"
#include "sources/SerialDevice.h"
#include "sources/ParsedSource.h"
#include "sources/XdrSerialReader.h"
#include "sources/XdrTcpClient.h"

namespace farlo::cli {

namespace {

constexpr const char* kListenUsage =
    "listen xdr://[PASSWORD@]HOST[:PORT] | xdr-serial:PORT | rtltcp://HOST[:PORT] | rtlsdr:N --freq MHZ [--seconds N] "
    "[--password-file FILE]  decode a live XDR source or software radio, print the station";

int Usage(std::ostream& err) {
  err << "usage: farlo-cli " << kListenUsage << '\n'
      << "  Connects to a tuner server speaking the XDR protocol (port 7373 unless given),\n"
      << "  or starts an XDR receiver on a serial port (115200 baud; the count starts after\n"
      << "  the receiver's reset), decodes for N seconds (default 10, 1-86400) and prints\n"
      << "  \"Freq: \", the station as \"decode\" prints it and \"Signal: \" with the last\n"
      << "  level in dBf.\n"
      << "  Exit 1 when the source cannot be opened or reached, refuses the password,\n"
      << "  goes away or sends nothing usable.\n"
      << "  A password on the command line is visible to every user of the machine: give\n"
      << "  it in the environment variable FARLO_XDR_PASSWORD or as the first line of the\n"
      << "  file named by --password-file instead.\n"
      << kListenSdrHelp << '\n';
  return 2;
}

// The report of what arrived. A line the end of the listening time cut off
// is not a report (the last value of a level may be missing its digits), so
// the replay's unfinished line is left unread. Nothing usable (a silent
// source, junk, line ends alone) is a failure with its reason.
int Report(const CRdsReplay& replay, const std::string& source, int seconds, CliStreams& io) {
  const ReplayStats& stats = replay.Stats();
  const std::string nothing =
      stats.bytes == 0 ? "it sent nothing in " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds")
                       : ReplayNothingUsed(stats, ReplayInput::kXdr);
  if (!nothing.empty()) {
    io.err << "farlo-cli listen: nothing usable from " << source << ": " << nothing << '\n';
    return 1;
  }
  for (const std::string& note : ReplayInputNotes(stats))
    io.err << "farlo-cli listen: " << source << ": " << note << '\n';
  WriteXdrReport(replay.FrequencyText(), replay.State(), replay.HasSignal(), replay.SignalLevel(), io.out);
  return 0;
}

// The replay takes the receiver's bytes on the reader's thread; nothing else
// touches it until the reader has stopped.
class CReplaySink final : public IXdrByteSink {
 public:
  explicit CReplaySink(CRdsReplay& replay) : m_replay(replay) {}
  void TakeBytes(std::string_view bytes) override { m_replay.TakeXdrText(bytes); }
  void Restart() override {}

 private:
  CRdsReplay& m_replay;
};

int ListenSerial(const std::string& port, int seconds, CliStreams& io) {
  ReplayOptions options;
  CRdsReplay replay(options);
  CReplaySink sink(replay);
  CXdrSerialReader reader(CreateSystemSerialDevice(), sink);
  std::string error;
  if (!reader.OpenAndStart(port, error)) {
    io.err << "farlo-cli listen: cannot open " << port << ": " << error << '\n';
    return 1;
  }
  // A pause of the command itself, not a wait on another thread's state:
  // the reader thread reports its start and a failure through flags.
  using Clock = std::chrono::steady_clock;
  constexpr auto kLook = std::chrono::milliseconds(50);
  while (!reader.Started()) std::this_thread::sleep_for(kLook);
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end && !reader.ReaderFailed()) std::this_thread::sleep_for(kLook);
  reader.Stop();
  if (reader.ReaderFailed()) {
    io.err << "farlo-cli listen: the receiver on " << port << " was unplugged or stopped answering\n";
    return 1;
  }
  return Report(replay, port, seconds, io);
}

int RunListen(const std::vector<std::string>& args, CliStreams& io) {
  ParsedArgs parsed;
  if (!SplitArgs(args, {"--seconds", "--password-file", "--freq", "--gain", "--ppm"}, {"--help"}, "listen", parsed,
                 io.err))
    return Usage(io.err);
  if (parsed.flags.count("--help") != 0) {
    Usage(io.out);
    return 0;
  }
  if (parsed.positional.size() != 1) {
    io.err << "farlo-cli listen: " << (parsed.positional.empty() ? "the source is missing" : "only one source") << '\n';
    return Usage(io.err);
  }
  int seconds = 10;
  if (auto it = parsed.values.find("--seconds"); it != parsed.values.end()) {
    const std::string& v = it->second;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    if (ec != std::errc() || end != v.data() + v.size() || seconds < 1 || seconds > 86400) {
      io.err << "farlo-cli listen: --seconds wants a whole number from 1 to 86400, not '" << v << "'\n";
      return 2;
    }
  }
  const std::string& source = parsed.positional[0];
  const ParsedSource chosen = ParseSource(source);
  if (chosen.kind == SourceKind::kRtlTcp || chosen.kind == SourceKind::kRtlSdr)
    return ListenSdr(chosen, parsed, seconds, io);
  if (parsed.values.count("--freq") + parsed.values.count("--gain") + parsed.values.count("--ppm") != 0) {
    io.err << "farlo-cli listen: --freq, --gain and --ppm are for software radios (rtltcp://, rtlsdr:)\n";
    return 2;
  }
  if (chosen.kind == SourceKind::kXdrSerial) {
    const std::string& port = chosen.target;
    if (port.empty()) {
      io.err << "farlo-cli listen: '" << source << "': the port is missing (xdr-serial:/dev/ttyUSB0)\n";
      return 2;
    }
    return ListenSerial(port, seconds, io);
  }
  xdr::ServerAddress address = chosen.server;
  std::string problem = chosen.kind == SourceKind::kXdrServer ? chosen.error : std::string(xdr::kServerAddressForm);
  if (!problem.empty()) {
    io.err << "farlo-cli listen: '" << source << "': " << problem << '\n';
    return 2;
  }
  if (auto it = parsed.values.find("--password-file"); it != parsed.values.end()) {
    std::ifstream file;
    std::string line;
    if (!OpenInputFile(it->second, file, problem) || !std::getline(file, line)) {
      io.err << "farlo-cli listen: cannot read the password from " << InputName(it->second) << ": "
             << (problem.empty() ? "it is empty" : problem) << '\n';
      return 2;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    address.password = line;
  }
  xdr::TakePasswordFromEnvironment(address);

  // The replay takes the server's bytes on the client's thread; nothing
  // else touches it until the client has stopped. This thread only waits
  // for the login, a failure or the end of the listening time.
  ReplayOptions options;
  CRdsReplay replay(options);
  std::mutex lock;
  std::condition_variable changed;
  bool authorised = false;
  std::string failure;
  CXdrTcpClient::Events events;
  events.received = [&replay](std::string_view bytes) { replay.TakeXdrText(bytes); };
  events.authorised = [&] {
    const std::lock_guard<std::mutex> guard(lock);
    authorised = true;
    changed.notify_all();
  };
  events.failed = [&](const std::string& reason) {
    const std::lock_guard<std::mutex> guard(lock);
    failure = reason;
    changed.notify_all();
  };
  CXdrTcpClient client(std::move(events));
  client.Open(address, std::chrono::seconds(10));
  std::string reason;  // a failure after the listening time is no failure
  {
    std::unique_lock<std::mutex> guard(lock);
    // The client's own timeouts end the login; the count starts after it.
    changed.wait(guard, [&] { return authorised || !failure.empty(); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    changed.wait_until(guard, end, [&] { return !failure.empty(); });
    reason = failure;
  }
  client.Stop();
  if (!reason.empty()) {
    io.err << "farlo-cli listen: " << reason << '\n';
    return 1;
  }
  return Report(replay, "the tuner server at " + xdr::ServerAddressText(address), seconds, io);
}

const CliRegistration kListen({"listen", kListenUsage, RunListen});

}  // namespace

}  // namespace farlo::cli
