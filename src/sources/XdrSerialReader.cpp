/*
 * Drives an XDR receiver on a serial port. OpenAndStart sets the speed, opens the port, resets the
 * stop flag and the sink, and starts ReaderThread. That thread waits out the receiver's reset,
 * purges the input, sends the start command and then drains received bytes into the sink until a
 * wait or read fails. Stop is the only way to end it: it raises m_stopping, wakes the reset wait,
 * stops the device, joins the thread and closes the port.
 */
#include "sources/XdrSerialReader.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "sources/XdrProtocol.h"

namespace farlo {

CXdrSerialReader::CXdrSerialReader(std::unique_ptr<ISerialDevice> device, IXdrByteSink& sink,
                                   std::chrono::milliseconds resetTime)
    : m_device(std::move(device)), m_sink(sink), m_resetTime(resetTime) {}

CXdrSerialReader::~CXdrSerialReader() { Stop(); }

bool CXdrSerialReader::OpenAndStart(const std::string& portName, std::string& error) {
  // A still joinable m_thread would make the later assignment call std::terminate, so any earlier
  // reader is ended first.
  Stop();
  if (!m_device->SetSpeed(xdr::kSerialBaud)) {
    error = "the port cannot be set to " + std::to_string(xdr::kSerialBaud) + " baud";
    return false;
  }
  // errno is cleared so that a stale value is not reported when Open fails without setting it.
  errno = 0;
  if (!m_device->Open(portName)) {
    const int code = errno;
    error = code != 0 ? std::string(std::strerror(code)) : std::string("the port does not exist or is in use");
    return false;
  }
  m_open = true;
  m_device->SetEventMask(serialevent::kRxChar);
  {
    std::lock_guard lock(m_mutex);
    // The previous Stop left m_stopping true, and with it the new thread's reset wait would return
    // at once.
    m_stopping = false;
  }
  m_failed.store(false, std::memory_order_release);
  m_started.store(false, std::memory_order_release);
  // The sink drops a half line from an earlier connection before the new thread can feed it.
  m_sink.Restart();
  try {
    m_running.store(true, std::memory_order_release);
    // std::thread throws std::system_error when no thread can be created, and then the running
    // flag and the open port are rolled back.
    m_thread = std::thread([this] { ReaderThread(); });
  } catch (const std::system_error&) {
    m_running.store(false, std::memory_order_release);
    m_device->Close();
    m_open = false;
    error = "the reader thread could not be started";
    return false;
  }
  return true;
}

void CXdrSerialReader::Stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  // The notify only reaches the reset wait. The read loop checks m_stopping only after a failed
  // wait or read, so the device is told to stop as well.
  m_device->Stop();
  if (m_thread.joinable()) m_thread.join();
  m_running.store(false, std::memory_order_release);
  // The port is closed only after the join, so the reader thread never uses a closed device.
  if (m_open) m_device->Close();
  m_open = false;
  m_started.store(false, std::memory_order_release);
}

bool CXdrSerialReader::Send(std::string_view command) {
  if (!m_running.load(std::memory_order_acquire)) return false;
  return m_device->Write(reinterpret_cast<const std::uint8_t*>(command.data()), command.size());
}

void CXdrSerialReader::ReaderThread() {
  {
    // The receiver restarts when its port opens; what it says meanwhile is
    // no report.
    std::unique_lock lock(m_mutex);
    // The predicate form returns true when m_stopping was raised within m_resetTime, and the
    // thread then ends without touching the port. After a timeout it returns false.
    if (m_wake.wait_for(lock, m_resetTime, [this] { return m_stopping; })) return;
  }
  // Anything the receiver sent while it restarted is discarded before the start command goes out.
  m_device->PurgeInput();
  const std::string_view start = xdr::kStartCommand;
  m_device->Write(reinterpret_cast<const std::uint8_t*>(start.data()), start.size());
  m_started.store(true, std::memory_order_release);

  std::array<std::uint8_t, 4096> buffer{};
  for (;;) {
    const SerialWait wait = m_device->WaitEvent();
    if (!wait.ok) {
      std::lock_guard lock(m_mutex);
      // A failure while stopping is expected, so only a failure with m_stopping false counts as
      // the reader failing.
      if (!m_stopping) m_failed.store(true, std::memory_order_release);
      return;
    }
    // Each event is drained until ReadWaiting returns 0. For example, 10000 waiting bytes are read
    // as 4096, 4096 and 1808, and the next read returns 0.
    for (;;) {
      const SerialRead read = m_device->ReadWaiting(buffer.data(), buffer.size());
      if (!read.ok) {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) m_failed.store(true, std::memory_order_release);
        return;
      }
      if (read.count == 0) break;
      // Pieces may end mid line; the sink joins them into lines.
      m_sink.TakeBytes(std::string_view(reinterpret_cast<const char*>(buffer.data()), read.count));
    }
  }
}

}  // namespace farlo
