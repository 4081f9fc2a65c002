/*
 * Runs an input on its own thread and hands each chunk it reads to a consumer. On POSIX, Run polls
 * the input together with a wake pipe; on Windows it reads blocks. A consumer refusing a chunk, or
 * a stop, ends reading without Finish and the ended callback; otherwise the end of the loop brings
 * both. CHexGroupStream and CXdrLogStream are the two consumers.
 */
#include "sources/StreamReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "rds/HexGroup.h"
#include "rds/RdsDecoder.h"
#include "sources/Replay.h"
#include "sources/XdrReceiver.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace farlo {

namespace {

// Why `path` cannot be streamed, or "" when it can be opened: a folder or
// a missing file is named as such instead of failing at the first read.
std::string StreamProblem(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
  if (ec) return ec.message();
  if (std::filesystem::is_directory(status)) return "it is a folder, not a file";
  return {};
}

}  // namespace

// The thread is joined before its descriptors are closed, so Run never polls a closed one.
CStreamReader::~CStreamReader() {
  Stop();
  CloseInput();
}

bool CStreamReader::Open(IStreamConsumer& consumer, std::function<void()> ended, std::string& error) {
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
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe. Reads
    // then return EAGAIN instead of blocking, and Run polls again.
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    m_ownFd = true;
  }
  // The wake pipe lets Stop end a poll that would otherwise wait forever on a silent input.
  if (::pipe(m_wakePipe) != 0) {
    error = std::strerror(errno);
    CloseInput();
    return false;
  }
#endif
  m_consumer = &consumer;
  m_ended = std::move(ended);
  {
    std::lock_guard lock(m_mutex);
    m_stopping = false;
  }
  m_thread = std::thread([this] { Run(); });
  return true;
}

void CStreamReader::Stop() {
  {
    std::lock_guard lock(m_mutex);
    // The flag is set before both wake-ups, so whichever wait ends sees it.
    m_stopping = true;
  }
  m_wake.notify_all();
  WakeReader();
  if (m_thread.joinable()) m_thread.join();
}

bool CStreamReader::WaitFor(std::chrono::milliseconds time) {
  std::unique_lock lock(m_mutex);
  return m_wake.wait_for(lock, time, [this] { return m_stopping; });
}

bool CStreamReader::Stopping() {
  std::lock_guard lock(m_mutex);
  return m_stopping;
}

#ifndef _WIN32
void CStreamReader::WakeReader() {
  if (m_wakePipe[1] >= 0) {
    const char c = 'x';
    // The byte is never read. It only keeps the pipe readable until the reader returns.
    [[maybe_unused]] const auto n = ::write(m_wakePipe[1], &c, 1);
  }
}

void CStreamReader::Run() {
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A wake byte or the flag ends the thread at once, without Finish.
    if (fds[1].revents != 0 || Stopping()) return;
    if (fds[0].revents == 0) continue;
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;  // the end of a file, or the writer has gone
    if (!m_consumer->Take(std::string_view(buffer, static_cast<std::size_t>(n)))) return;
  }
  if (Stopping()) return;
  m_consumer->Finish();
  if (m_ended) m_ended();
}
#else
void CStreamReader::WakeReader() {}

void CStreamReader::Run() {
  char buffer[4096];
  while (!Stopping() && m_file.read(buffer, sizeof buffer).gcount() > 0) {
    if (!m_consumer->Take(std::string_view(buffer, static_cast<std::size_t>(m_file.gcount())))) return;
  }
  if (Stopping()) return;
  m_consumer->Finish();
  if (m_ended) m_ended();
}
#endif

void CStreamReader::CloseInput() {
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

// ---------------------------------------------------------------------------

CHexGroupStream::CHexGroupStream(CRdsDecoder* decoder)
    : m_decoder(decoder), m_quality(decoder != nullptr ? &decoder->SharedCurrentPi() : nullptr) {}

bool CHexGroupStream::Take(std::string_view bytes) {
  for (char c : bytes) {
    if (c != '\n') {
      // The line stops growing one character past the limit. That is enough to mark it overlong
      // and drop it at its newline. A group split across chunks keeps building in m_line.
      if (m_line.size() <= kMaxHexLineLength) m_line += c;
      continue;
    }
    HexGroup group;
    if (m_line.size() <= kMaxHexLineLength && ReadHexLine(m_line, group) == HexLineKind::kGroup &&
        m_decoder != nullptr) {
      // Blocks are numbered 1 to 4 for the quality history and recorded before the group goes to
      // the decoder.
      for (std::size_t i = 0; i < 4; ++i)
        m_quality.RecordBlock(static_cast<std::uint8_t>(i + 1), group.words[i], group.received[i]);
      m_decoder->PushGroup(group.words, DeliveredBlocks(group));
    }
    m_line.clear();
  }
  return true;
}

// ---------------------------------------------------------------------------

bool CXdrLogStream::Take(std::string_view bytes) {
  while (!bytes.empty()) {
    // Frequency and level reports come at once; groups at a receiver's pace.
    if (m_lineStart && bytes.front() == 'R' && m_reader.WaitFor(kGroupTime)) return false;
    if (m_reader.Stopping()) return false;
    const std::size_t end = bytes.find('\n');
    const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    m_receiver.TakeBytes(bytes.substr(0, length));
    // A chunk that ends mid-line leaves m_lineStart false, so the rest of that line, arriving in
    // the next chunk, does not wait again.
    m_lineStart = end != std::string_view::npos;
    bytes.remove_prefix(length);
  }
  return true;
}

void CXdrLogStream::Finish() { m_receiver.TakeBytes("\n"); }

}  // namespace farlo
