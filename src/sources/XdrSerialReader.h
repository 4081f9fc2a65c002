#pragma once
// CXdrSerialReader: an XDR receiver on a (USB) serial port. Opening the port
// resets such a receiver, so the reader waits for it to come up, sends the
// start command and then hands every byte received to its sink (the
// program's CXdrReceiver) on its own thread. Commands (tuning) may be sent
// from any thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "sources/SerialDevice.h"
#include "sources/XdrByteSink.h"

namespace farlo {

class CXdrSerialReader {
 public:
  // How long a receiver needs after the reset that opening its port causes.
  static constexpr std::chrono::milliseconds kResetTime{2500};

  CXdrSerialReader(std::unique_ptr<ISerialDevice> device, IXdrByteSink& sink,
                   std::chrono::milliseconds resetTime = kResetTime);
  ~CXdrSerialReader();
  CXdrSerialReader(const CXdrSerialReader&) = delete;
  CXdrSerialReader& operator=(const CXdrSerialReader&) = delete;

  // Opens `portName` at the receiver's speed and starts the reader. False,
  // with the reason in `error`, when the port cannot be opened.
  bool OpenAndStart(const std::string& portName, std::string& error);
  // Ends the reader (promptly, also during the reset wait) and closes the port.
  void Stop();
  // Sends a command ("T94000\n"); false when the port is not open or the
  // receiver does not take it.
  bool Send(std::string_view command);

  bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
  // The port failed while it was read (the receiver was unplugged).
  bool ReaderFailed() const { return m_failed.load(std::memory_order_acquire); }
  // The start command has been sent.
  bool Started() const { return m_started.load(std::memory_order_acquire); }

 private:
  void ReaderThread();

  std::unique_ptr<ISerialDevice> m_device;
  IXdrByteSink& m_sink;
  std::chrono::milliseconds m_resetTime;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;  // guarded by m_mutex
  bool m_open = false;      // the port is open (owner's thread)
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_failed{false};
  std::atomic<bool> m_started{false};
};

}  // namespace farlo
