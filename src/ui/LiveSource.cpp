#include "ui/LiveSource.h"

#include <QByteArray>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/XdrTcpClient.h"
#include "rds/BlockSync.h"
#include "rds/RdsDecoder.h"
#include "sources/Replay.h"
#include "sources/SerialDevice.h"
#include "sources/SourceSpec.h"
#include "sources/XdrProtocol.h"
#include "sources/XdrReceiver.h"
#include "sources/XdrSerialReader.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace farlo {

namespace {

// ------------------------------------------------------------ serial receiver

class CXdrSerialSource final : public CLiveSource {
 public:
  CXdrSerialSource(std::string port, const LiveSourceLinks& links)
      : m_port(std::move(port)),
        m_receiver(links.decoder, links.tuner),
        m_reader(CreateSystemSerialDevice(), m_receiver, links.serialResetTime) {
    m_description = "XDR receiver on " + m_port;
  }
  ~CXdrSerialSource() override { Stop(); }

  bool Open(std::string& error) override {
    std::string reason;
    if (m_reader.OpenAndStart(m_port, reason)) return true;
    error = reason;
    if (reason.find("ermission") != std::string::npos)
      error += " (the user needs access to the device, often through the group dialout)";
    return false;
  }
  void Stop() override { m_reader.Stop(); }
  bool CanTune() const override { return true; }
  bool Tune(std::int32_t khz) override { return m_reader.Send(xdr::TuneCommand(khz)); }
  bool HasSignal() const override { return m_receiver.HasSignal(); }
  double SignalLevel() const override { return m_receiver.SignalLevel(); }
  CBlockSync* QualityHistory() override { return &m_receiver.Quality(); }
  std::string ReaderFailure() const override {
    return m_reader.ReaderFailed() ? "the receiver was unplugged or stopped answering" : std::string();
  }

 private:
  std::string m_port;
  CXdrReceiver m_receiver;
  CXdrSerialReader m_reader;
};

// ---------------------------------------------------------------- tuner server

// The network client runs on a worker thread of its own: its bytes are
// parsed and queued there (a direct connection), so a busy window never
// holds up the stream and the stream never holds up the window.
class CXdrServerSource final : public CLiveSource {
 public:
  CXdrServerSource(const xdr::ServerAddress& address, const LiveSourceLinks& links)
      : m_address(address), m_receiver(links.decoder, links.tuner) {
    m_description = "tuner server " + xdr::ServerAddressText(address);
  }
  ~CXdrServerSource() override { Stop(); }

  bool Open(std::string& /*error*/) override {
    Stop();
    m_receiver.Restart();
    m_authorised.store(false, std::memory_order_release);
    m_client = new CXdrTcpClient;
    m_client->moveToThread(&m_thread);
    // The client goes with its thread, on that thread.
    connect(&m_thread, &QThread::finished, m_client, &QObject::deleteLater);
    connect(m_client, &CXdrTcpClient::BytesReceived, m_client,
            [this](const QByteArray& bytes) {
              m_receiver.TakeBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            },
            Qt::DirectConnection);
    connect(m_client, &CXdrTcpClient::Authorised, m_client,
            [this] { m_authorised.store(true, std::memory_order_release); }, Qt::DirectConnection);
    connect(m_client, &CXdrTcpClient::Failed, m_client,
            [this](const QString& reason) {
              m_authorised.store(false, std::memory_order_release);
              emit Failed(reason);  // queued: the frame lives on the window's thread
            },
            Qt::DirectConnection);
    m_thread.start();
    CXdrTcpClient* client = m_client;
    const xdr::ServerAddress address = m_address;
    QMetaObject::invokeMethod(client, [client, address] { client->Open(address); }, Qt::QueuedConnection);
    return true;
  }

  void Stop() override {
    if (m_client == nullptr) return;
    CXdrTcpClient* client = m_client;
    m_client = nullptr;
    // Closing on the client's thread aborts the socket; no signal follows.
    QMetaObject::invokeMethod(client, [client] { client->Close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    m_authorised.store(false, std::memory_order_release);
  }

  bool CanTune() const override { return true; }
  bool Tune(std::int32_t khz) override {
    if (m_client == nullptr || !m_authorised.load(std::memory_order_acquire)) return false;
    CXdrTcpClient* client = m_client;
    const QByteArray bytes = QByteArray::fromStdString(xdr::TuneCommand(khz));
    QMetaObject::invokeMethod(client, [client, bytes] { client->Send(bytes); }, Qt::QueuedConnection);
    return true;
  }
  bool HasSignal() const override { return m_receiver.HasSignal(); }
  double SignalLevel() const override { return m_receiver.SignalLevel(); }
  CBlockSync* QualityHistory() override { return &m_receiver.Quality(); }

 private:
  xdr::ServerAddress m_address;
  CXdrReceiver m_receiver;
  QThread m_thread;
  CXdrTcpClient* m_client = nullptr;
  std::atomic<bool> m_authorised{false};
};

// --------------------------------------------------- stoppable reader thread

// A reader thread that sleeps and can be woken to stop at once.
class CThreadedSource : public CLiveSource {
 public:
  ~CThreadedSource() override = default;

  void Stop() override {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_all();
    WakeReader();
    if (m_thread.joinable()) m_thread.join();
  }

 protected:
  void Start() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = false;
    }
    m_thread = std::thread([this] { Run(); });
  }
  // True when Stop() came during the wait.
  bool WaitFor(std::chrono::milliseconds time) {
    std::unique_lock lock(m_mutex);
    return m_wake.wait_for(lock, time, [this] { return m_stopping; });
  }
  bool Stopping() {
    std::lock_guard lock(m_mutex);
    return m_stopping;
  }
  virtual void Run() = 0;
  virtual void WakeReader() {}

 private:
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;
};

// ----------------------------------------------- streamed file or pipe

// Why `path` cannot be streamed, or "" when it can be opened: a folder or
// a missing file is named as such instead of failing at the first read.
std::string StreamProblem(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
  if (ec) return ec.message();
  if (std::filesystem::is_directory(status)) return "it is a folder, not a file";
  return {};
}

// Reads a file, a named pipe or standard input chunk by chunk on the reader
// thread: only one chunk is held at a time, so an endless input (a device, a
// pipe that never ends a line) never makes the program grow. A pipe is
// opened without blocking, so one without a writer yet never holds up the
// window.
class CStreamSource : public CThreadedSource {
 public:
  ~CStreamSource() override { CloseInput(); }

 protected:
  explicit CStreamSource(std::string path) : m_path(std::move(path)) {}

  // Opens the input and starts the reader thread.
  bool OpenInput(std::string& error) {
    Stop();
    CloseInput();
    if (m_path != "-") {
      if (std::string problem = StreamProblem(m_path); !problem.empty()) {
        error = problem;
        return false;
      }
    }
#ifdef _WIN32
    if (m_path == "-") {
      error = "reading from standard input is not supported here";
      return false;
    }
    m_file.open(std::filesystem::path(std::u8string(m_path.begin(), m_path.end())), std::ios::binary);
    if (!m_file) {
      error = "the file cannot be read";
      return false;
    }
#else
    if (m_path == "-") {
      m_fd = STDIN_FILENO;
    } else {
      m_fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (m_fd < 0) {
        error = std::strerror(errno);
        return false;
      }
      m_ownFd = true;
    }
    if (::pipe(m_wakePipe) != 0) {
      error = std::strerror(errno);
      CloseInput();
      return false;
    }
#endif
    Start();
    return true;
  }

  // One chunk of the input, on the reader thread; false stops reading.
  virtual bool Take(std::string_view bytes) = 0;
  // The input has ended (not called when stopped).
  virtual void Finish() {}

  const std::string& Path() const { return m_path; }

 private:
#ifndef _WIN32
  void WakeReader() override {
    if (m_wakePipe[1] >= 0) {
      const char c = 'x';
      [[maybe_unused]] const auto n = ::write(m_wakePipe[1], &c, 1);
    }
  }

  void Run() override {
    char buffer[4096];
    for (;;) {
      pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[1].revents != 0 || Stopping()) return;
      if (fds[0].revents == 0) continue;
      const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) break;  // the end of a file, or the writer has gone
      if (!Take(std::string_view(buffer, static_cast<std::size_t>(n)))) return;
    }
    if (Stopping()) return;
    Finish();
    emit Ended();
  }
#else
  void Run() override {
    char buffer[4096];
    while (!Stopping() && m_file.read(buffer, sizeof buffer).gcount() > 0) {
      if (!Take(std::string_view(buffer, static_cast<std::size_t>(m_file.gcount())))) return;
    }
    if (Stopping()) return;
    Finish();
    emit Ended();
  }
#endif

  void CloseInput() {
#ifdef _WIN32
    if (m_file.is_open()) m_file.close();
    m_file.clear();
#else
    if (m_ownFd && m_fd >= 0) ::close(m_fd);
    for (int& fd : m_wakePipe) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
#endif
    m_fd = -1;
    m_ownFd = false;
  }

  std::string m_path;
  int m_fd = -1;
  bool m_ownFd = false;
#ifdef _WIN32
  std::ifstream m_file;
#else
  int m_wakePipe[2] = {-1, -1};
#endif
};

// ------------------------------------------------------- recorded line log

class CXdrFileSource final : public CStreamSource {
 public:
  // A receiver reports about 11.4 groups a second.
  static constexpr std::chrono::milliseconds kGroupTime{88};

  CXdrFileSource(std::string path, const LiveSourceLinks& links)
      : CStreamSource(std::move(path)), m_receiver(links.decoder, links.tuner) {
    m_description = "replay of " + Path();
  }
  ~CXdrFileSource() override { Stop(); }

  bool Open(std::string& error) override {
    Stop();
    m_receiver.Restart();
    m_lineStart = true;
    return OpenInput(error);
  }
  bool HasSignal() const override { return m_receiver.HasSignal(); }
  double SignalLevel() const override { return m_receiver.SignalLevel(); }
  CBlockSync* QualityHistory() override { return &m_receiver.Quality(); }

 private:
  bool Take(std::string_view bytes) override {
    while (!bytes.empty()) {
      // Frequency and level reports come at once; groups at a receiver's pace.
      if (m_lineStart && bytes.front() == 'R' && WaitFor(kGroupTime)) return false;
      if (Stopping()) return false;
      const std::size_t end = bytes.find('\n');
      const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
      m_receiver.TakeBytes(bytes.substr(0, length));
      m_lineStart = end != std::string_view::npos;
      bytes.remove_prefix(length);
    }
    return true;
  }
  // A last line without its line end was still written whole.
  void Finish() override { m_receiver.TakeBytes("\n"); }

  CXdrReceiver m_receiver;
  bool m_lineStart = true;
};

// --------------------------------------------- hex group lines from a pipe

class CHexStreamSource final : public CStreamSource {
 public:
  CHexStreamSource(std::string path, const LiveSourceLinks& links)
      : CStreamSource(std::move(path)),
        m_decoder(links.decoder),
        m_quality(links.decoder != nullptr ? &links.decoder->SharedCurrentPi() : nullptr) {
    m_description = Path() == "-" ? std::string("groups from standard input") : "groups from " + Path();
  }
  ~CHexStreamSource() override { Stop(); }

  CBlockSync* QualityHistory() override { return &m_quality; }
  bool KnowsFrequency() const override { return false; }

  bool Open(std::string& error) override {
#ifdef _WIN32
    error = "reading groups from a pipe is not supported here";
    return false;
#else
    Stop();
    m_line.clear();
    return OpenInput(error);
#endif
  }

 private:
  // Whole lines through the replays' hex line reader; an overlong line is
  // dropped whole.
  bool Take(std::string_view bytes) override {
    for (char c : bytes) {
      if (c != '\n') {
        if (m_line.size() <= kMaxHexLineLength) m_line += c;
        continue;
      }
      HexGroup group;
      if (m_line.size() <= kMaxHexLineLength && ReadHexLine(m_line, group) == HexLineKind::kGroup &&
          m_decoder != nullptr) {
        for (std::size_t i = 0; i < 4; ++i)
          m_quality.RecordBlock(static_cast<std::uint8_t>(i + 1), group.words[i], group.received[i]);
        m_decoder->PushGroup(group.words, DeliveredBlocks(group));
      }
      m_line.clear();
    }
    return true;
  }

  CRdsDecoder* m_decoder;
  CBlockSync m_quality;
  std::string m_line;
};

}  // namespace

bool IsLiveSource(const std::string& source) { return IsLiveSourceKind(ParseSource(source).kind); }

std::unique_ptr<CLiveSource> CreateLiveSource(const std::string& source, const LiveSourceLinks& links,
                                              std::string& error) {
  SourceSpec spec = ParseSource(source);
  if (!spec.error.empty()) {
    error = spec.error;
    return nullptr;
  }
  switch (spec.kind) {
    case SourceKind::kXdrServer:
      xdr::TakePasswordFromEnvironment(spec.server);
      return std::make_unique<CXdrServerSource>(spec.server, links);
    case SourceKind::kXdrSerial: return std::make_unique<CXdrSerialSource>(spec.target, links);
    case SourceKind::kXdrFile: return std::make_unique<CXdrFileSource>(spec.target, links);
    case SourceKind::kHexStream: return std::make_unique<CHexStreamSource>(spec.target, links);
    default: break;
  }
  error = "not a live source";
  return nullptr;
}

}  // namespace farlo
