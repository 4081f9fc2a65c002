/*
 * Puts every transport that delivers whole groups or a multiplex behind CLiveSource, and
 * CreateLiveSource picks the class from the parsed kind. Each class pairs a core reader with the
 * receiver, stream or sink that feeds links.decoder. Its Open stops any earlier run and resets
 * that state before starting again. Stop ends the reader, and each destructor calls Stop so no
 * reader thread outlives its members. Failures and ends inside a reader become Failed() or
 * Ended(). The XDR receiver, server and file sources report a level in dBf; the software-radio
 * classes report LevelText instead.
 */
#include "ui/LiveSource.h"

#include <string_view>

#include "rds/BlockSync.h"
#include "rds/FrequencyText.h"
#include "rds/RdsDecoder.h"
#include "sources/SerialDevice.h"
#include "sources/ParsedSource.h"
#include "sources/StreamReader.h"
#include "sources/XdrProtocol.h"
#include "sources/XdrReceiver.h"
#include "sources/XdrSerialReader.h"
#include "sources/XdrTcpClient.h"
#include "tuner/TunerMonitor.h"
#include "sources/SdrSupport.h"
#if defined(FARLO_HAVE_SDR)
#include "sources/SdrFile.h"
#include "sources/SdrRadio.h"
#endif

namespace farlo {

namespace {

// ------------------------------------------------------------ serial receiver

class CXdrSerialSource final : public CLiveSource {
 public:
  // Member order matters: m_reader is handed m_receiver, which is declared, and so built, before
  // it.
  CXdrSerialSource(std::string port, const LiveSourceLinks& links)
      : m_port(std::move(port)),
        m_receiver(links.decoder, links.tuner),
        m_reader(CreateSystemSerialDevice(), m_receiver, links.serialResetTime) {
    m_description = "XDR receiver on " + m_port;
  }
  ~CXdrSerialSource() override { Stop(); }

  bool Open(std::string& error) override {
    std::string reason;
    // On failure the reader's reason is passed on, with a hint added for permission problems.
    if (m_reader.OpenAndStart(m_port, reason)) return true;
    error = reason;
    // Matching "ermission" catches both "Permission denied" and "permission" in any reason text.
    if (reason.find("ermission") != std::string::npos)
      error += " (the user needs access to the device, often through the group dialout)";
    return false;
  }
  void Stop() override { m_reader.Stop(); }
  bool CanTune() const override { return true; }
  // The result is only whether the command could be sent. The receiver's own report later moves
  // the display.
  bool Tune(std::int32_t khz) override { return m_reader.Send(xdr::TuneCommand(khz)); }
  bool HasSignal() const override { return m_receiver.HasSignal(); }
  double SignalLevel() const override { return m_receiver.SignalLevel(); }
  CBlockSync* QualityHistory() override { return &m_receiver.Quality(); }
  std::string ReaderFailure() const override {
    // Empty while the reader runs. The frame polls this to notice a receiver that was unplugged.
    return m_reader.ReaderFailed() ? "the receiver was unplugged or stopped answering" : std::string();
  }

 private:
  std::string m_port;
  CXdrReceiver m_receiver;
  CXdrSerialReader m_reader;
};

// ---------------------------------------------------------------- tuner server

// The network client reads on its own worker thread: its bytes are parsed
// and queued there, so a busy window never holds up the stream and the
// stream never holds up the window.
class CXdrServerSource final : public CLiveSource {
 public:
  CXdrServerSource(const xdr::ServerAddress& address, const LiveSourceLinks& links)
      : m_address(address), m_receiver(links.decoder, links.tuner), m_client(Events()) {
    m_description = "tuner server " + xdr::ServerAddressText(address);
  }
  ~CXdrServerSource() override { Stop(); }

  bool Open(std::string& /*error*/) override {
    // The old client thread is joined before m_receiver is restarted, so no stale bytes reach the
    // fresh receiver state.
    Stop();
    m_receiver.Restart();
    m_client.Open(m_address);
    // Always true: connecting happens on the client's thread, and a failure arrives later as
    // Failed().
    return true;
  }

  // Joins the client's thread; no byte and no failure follows.
  void Stop() override { m_client.Stop(); }

  bool CanTune() const override { return true; }
  bool Tune(std::int32_t khz) override { return m_client.Send(xdr::TuneCommand(khz)); }
  bool HasSignal() const override { return m_receiver.HasSignal(); }
  double SignalLevel() const override { return m_receiver.SignalLevel(); }
  CBlockSync* QualityHistory() override { return &m_receiver.Quality(); }

 private:
  CXdrTcpClient::Events Events() {
    CXdrTcpClient::Events events;
    // Runs on the client's thread and feeds the receiver directly.
    events.received = [this](std::string_view bytes) { m_receiver.TakeBytes(bytes); };
    // Queued: the frame lives on the window's thread.
    events.failed = [this](const std::string& reason) { emit Failed(QString::fromStdString(reason)); };
    return events;
  }

  xdr::ServerAddress m_address;
  CXdrReceiver m_receiver;
  CXdrTcpClient m_client;
};

// ------------------------------------------------ streams on a reader thread

// The core's stream reader and its consumer behind the frame's interface;
// the end of the input reaches the window queued, as Ended().
class CStreamSource : public CLiveSource {
 public:
  ~CStreamSource() override = default;
  void Stop() override { m_reader.Stop(); }

 protected:
  explicit CStreamSource(std::string path) : m_reader(std::move(path)) {}
  bool OpenInput(IStreamConsumer& consumer, std::string& error) {
    return m_reader.Open(
        consumer, [this] { emit Ended(); }, error);
  }
  const std::string& Path() const { return m_reader.Path(); }

  // Protected so that derived classes can bind their streams to it. The base is built before
  // derived members, so m_reader already exists when they do.
  CStreamReader m_reader;
};

// ------------------------------------------------------- recorded line log

class CXdrFileSource final : public CStreamSource {
 public:
  CXdrFileSource(std::string path, const LiveSourceLinks& links)
      : CStreamSource(std::move(path)), m_receiver(links.decoder, links.tuner), m_stream(m_receiver, m_reader) {
    m_description = "replay of " + Path();
  }
  ~CXdrFileSource() override { Stop(); }

  bool Open(std::string& error) override {
    // The old reader is stopped before the receiver and the line-log stream are reset, so a reopen
    // replays the log from its start with clean state.
    Stop();
    m_receiver.Restart();
    m_stream.Reset();
    return OpenInput(m_stream, error);
  }
  bool HasSignal() const override { return m_receiver.HasSignal(); }
  double SignalLevel() const override { return m_receiver.SignalLevel(); }
  CBlockSync* QualityHistory() override { return &m_receiver.Quality(); }

 private:
  CXdrReceiver m_receiver;
  CXdrLogStream m_stream;
};

// --------------------------------------------- hex group lines from a pipe

class CHexStreamSource final : public CStreamSource {
 public:
  CHexStreamSource(std::string path, const LiveSourceLinks& links)
      : CStreamSource(std::move(path)), m_stream(links.decoder) {
    // The path "-" stands for standard input, so the status text says so instead of showing "-".
    m_description = Path() == "-" ? std::string("groups from standard input") : "groups from " + Path();
  }
  ~CHexStreamSource() override { Stop(); }

  // The hex stream keeps its own good/lost block history, since no receiver sits in between.
  CBlockSync* QualityHistory() override { return &m_stream.Quality(); }
  // Group lines carry no tuning, so the frequency shown is only what was typed.
  bool KnowsFrequency() const override { return false; }

  bool Open(std::string& error) override {
#ifdef _WIN32
    // On Windows this source always fails to open, and nothing is stopped or reset.
    error = "reading groups from a pipe is not supported here";
    return false;
#else
    Stop();
    m_stream.Reset();
    return OpenInput(m_stream, error);
#endif
  }

 private:
  CHexGroupStream m_stream;
};

#if defined(FARLO_HAVE_SDR)

// ------------------------------------------------------------ software radios

// The station a radio starts on before the listener tunes it.
constexpr std::int32_t kSdrStartKhz = 94300;
// Tune and Open both keep the radio within 64000–108000 kHz.
constexpr std::int32_t kSdrLowestKhz = 64000;
constexpr std::int32_t kSdrHighestKhz = 108000;

// An rtl_tcp server or a dongle: tuned like a receiver, its level shown as
// the channel's dBFS and the RDS SNR.
class CSdrRadioSource final : public CLiveSource {
 public:
  CSdrRadioSource(const ParsedSource& chosen, const LiveSourceLinks& links)
      : m_chosen(chosen), m_sink(links.decoder), m_radio(m_sink, Events()), m_tuner(links.tuner) {
    m_description = chosen.displayName;
  }
  ~CSdrRadioSource() override { Stop(); }

  bool Open(std::string& error) override {
    Stop();
    // The radio starts on the frequency shown.
    if (m_tuner != nullptr) {
      // A shown frequency outside the range keeps the last m_khz, which starts at kSdrStartKhz.
      // For example, a display reading 100000 kHz opens the radio at 100000000 Hz.
      const std::int32_t shown = FrequencyTextToKhz(m_tuner->FrequencyText());
      if (shown >= kSdrLowestKhz && shown <= kSdrHighestKhz) m_khz = shown;
    }
    // Converted to hertz. The largest allowed value, 108000 kHz, gives 108000000 Hz, which is well
    // within 32 bits.
    const auto hz = static_cast<std::uint32_t>(m_khz) * 1000u;
    // A dongle opens here and returns its own result. An rtl_tcp server connects later, so after
    // its address parses the open always succeeds, and a later failure arrives as Failed().
    if (m_chosen.kind == SourceKind::kRtlSdr) return m_radio.OpenDongle(m_chosen.target, hz, {}, error);
    RtlTcpAddress address;
    if (!ParseRtlTcpAddress(m_chosen.target, address, error)) return false;
    m_radio.OpenTcp(address, hz, {});
    return true;
  }
  void Stop() override { m_radio.Stop(); }
  bool CanTune() const override { return true; }
  bool Tune(std::int32_t khz) override {
    // An out-of-range request changes nothing. An accepted one is remembered in m_khz, which a
    // later Open falls back on when the shown frequency is out of range.
    if (khz < kSdrLowestKhz || khz > kSdrHighestKhz) return false;
    m_khz = khz;
    return m_radio.Tune(static_cast<std::uint32_t>(khz) * 1000u);
  }
  // The radio reports no tuning of its own: the display follows what was asked.
  bool ReportsTuning() const override { return false; }
  // The level comes from the radio's statistics as text, so HasSignal and SignalLevel keep their
  // false/0 defaults.
  std::string LevelText() const override { return SdrLevelText(m_radio.Stats()); }
  CBlockSync* QualityHistory() override { return &m_sink.Quality(); }

 private:
  CSdrRadio::Events Events() {
    CSdrRadio::Events events;
    events.failed = [this](const std::string& reason) { emit Failed(QString::fromStdString(reason)); };
    return events;
  }

  ParsedSource m_chosen;
  CSdrBlockSink m_sink;
  CSdrRadio m_radio;
  CTunerMonitor* m_tuner;
  std::int32_t m_khz = kSdrStartKhz;
};

// The multiplex from a recording (at real time) or a pipe (as it arrives).
// A pipe of raw samples, taken as they arrive.
class CMpxSource final : public CStreamSource {
 public:
  CMpxSource(const ParsedSource& chosen, const LiveSourceLinks& links)
      : CStreamSource(chosen.target), m_sink(links.decoder), m_stream(chosen.sampleRate, m_sink) {
    m_description = Path() == "-" ? std::string("multiplex from standard input") : "multiplex from " + Path();
  }
  ~CMpxSource() override { Stop(); }

  bool Open(std::string& error) override {
#ifdef _WIN32
    // Like the hex pipe, this always fails to open on Windows.
    error = "reading the multiplex from a file or pipe is not supported here";
    return false;
#else
    Stop();
    m_stream.Reset();
    return OpenInput(m_stream, error);
#endif
  }
  bool KnowsFrequency() const override { return false; }
  std::string LevelText() const override { return SdrLevelText(m_stream.Stats()); }
  CBlockSync* QualityHistory() override { return &m_sink.Quality(); }

 private:
  CSdrBlockSink m_sink;
  CMpxStream m_stream;
};

// A recording, raw or with a header (WAV, FLAC), played at its own pace.
class CMpxFileSource final : public CLiveSource {
 public:
  CMpxFileSource(const ParsedSource& chosen, const LiveSourceLinks& links)
      : m_path(chosen.target), m_rate(chosen.sampleRate), m_sink(links.decoder), m_player(m_sink) {
    m_description = "multiplex from " + m_path;
  }
  ~CMpxFileSource() override { Stop(); }

  bool Open(std::string& error) override {
    Stop();
    // Queued: the frame lives on the window's thread.
    return m_player.Start(
        m_path, m_rate, [this] { emit Ended(); }, error);
  }
  void Stop() override { m_player.Stop(); }
  bool KnowsFrequency() const override { return false; }
  std::string LevelText() const override { return SdrLevelText(m_player.Stats()); }
  CBlockSync* QualityHistory() override { return &m_sink.Quality(); }

 private:
  std::string m_path;
  double m_rate;
  CSdrBlockSink m_sink;
  CSampleFilePlayer m_player;
};

#endif

}  // namespace

// A source text is live when its parsed kind is one of the kinds handled here.
bool IsLiveSource(const std::string& source) { return IsLiveSourceKind(ParseSource(source).kind); }

std::unique_ptr<CLiveSource> CreateLiveSource(const std::string& source, const LiveSourceLinks& links,
                                              std::string& error) {
  ParsedSource chosen = ParseSource(source);
  // A malformed source text (an address that does not parse, an empty path) stops here with the
  // parser's reason.
  if (!chosen.error.empty()) {
    error = chosen.error;
    return nullptr;
  }
  switch (chosen.kind) {
    case SourceKind::kXdrServer:
      // The server address may take its password from the environment before the source is built,
      // so it need not appear on the command line.
      xdr::TakePasswordFromEnvironment(chosen.server);
      return std::make_unique<CXdrServerSource>(chosen.server, links);
    case SourceKind::kXdrSerial:
      return std::make_unique<CXdrSerialSource>(chosen.target, links);
    case SourceKind::kXdrFile:
      return std::make_unique<CXdrFileSource>(chosen.target, links);
    case SourceKind::kHexStream:
      return std::make_unique<CHexStreamSource>(chosen.target, links);
    case SourceKind::kMpxReplay:
    case SourceKind::kMpxStream:
    case SourceKind::kRtlTcp:
    case SourceKind::kRtlSdr:
#if defined(FARLO_HAVE_SDR)
      if (chosen.kind == SourceKind::kMpxReplay) return std::make_unique<CMpxFileSource>(chosen, links);
      if (chosen.kind == SourceKind::kMpxStream) return std::make_unique<CMpxSource>(chosen, links);
      return std::make_unique<CSdrRadioSource>(chosen, links);
#else
      // In a build without SDR support, all four kinds fail with the same message.
      error = std::string(kSdrNotBuiltMessage);
      return nullptr;
#endif
    default:
      break;
  }
  // Any other kind, such as the serial port path, is rejected here.
  error = "not a live source";
  return nullptr;
}

}  // namespace farlo
