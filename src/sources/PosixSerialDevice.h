#pragma once
// The serial port on Linux and other POSIX systems.
//
// Two waits stand in for one WaitCommEvent: DSR changes, which only the
// TIOCMIWAIT ioctl reports and which no poll() can wait for, and received
// characters, which poll() reports. A watcher thread of the device sits in
// TIOCMIWAIT, reads the lines the moment DSR changes and queues that
// status word; it then wakes the reader through a pipe. The reader's
// WaitEvent polls the pipe and the port together, so it sleeps until either
// kind of event arrives and never spins. Because the lines are read at the
// change by a thread that does nothing else, and the changes are queued, a
// slow step of the reader delays bits but loses none.
//
// Stop sets a flag, writes to the pipe (ending the poll) and interrupts the
// watcher's ioctl with a signal until the watcher has ended.

#ifndef _WIN32

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "sources/SerialDevice.h"

namespace farlo {

// The device path for a port name: "COM1" to "COM4" are /dev/ttyS0 to
// /dev/ttyS3, a name beginning with "/" is a path as it stands (USB
// adapters are /dev/ttyUSB0 and the like). Empty for any other name.
std::string PosixPortPath(const std::string& portName);

class CPosixSerialDevice final : public ISerialDevice {
 public:
  // DSR changes queued while the reader is busy; about 100 ms of bits.
  static constexpr std::size_t kEdgeQueueSize = 256;

  CPosixSerialDevice() = default;
  ~CPosixSerialDevice() override;
  CPosixSerialDevice(const CPosixSerialDevice&) = delete;
  CPosixSerialDevice& operator=(const CPosixSerialDevice&) = delete;

  bool Open(const std::string& portName) override;
  void Close() override;
  std::uint32_t EventMask() const override;
  bool SetEventMask(std::uint32_t mask) override;
  SerialWait WaitEvent() override;
  bool ModemStatus(std::uint32_t& status) override;
  SerialRead ReadWaiting(std::uint8_t* buffer, std::size_t maxBytes) override;
  bool PurgeInput() override;
  void Stop() override;
  bool SetSpeed(int baud) override;
  bool Write(const std::uint8_t* bytes, std::size_t count) override;

  // False when the device has no modem lines to wait for (a pseudo-
  // terminal); characters still arrive.
  bool LineWaitsWork() const { return m_lineWaitsWork.load(std::memory_order_acquire); }
  // DSR changes dropped because the queue was full.
  std::uint64_t EdgesLost() const;

 private:
  void WatchLines();
  int m_baud = 9600;
  void LineError(int error);
  void Wake();
  void DrainWake();
  bool PopEdge(std::uint32_t& status);  // with m_mutex held
  void StopWatcher();

  int m_fd = -1;
  int m_wakeRead = -1;
  int m_wakeWrite = -1;

  mutable std::mutex m_mutex;
  std::condition_variable m_maskChangedCv;  // wakes the watcher when DSR capture is switched on
  std::uint32_t m_mask = 0;
  bool m_maskChanged = false;
  bool m_stopped = false;
  bool m_failed = false;
  std::array<std::uint32_t, kEdgeQueueSize> m_edges{};
  std::size_t m_edgeHead = 0;
  std::size_t m_edgeCount = 0;
  std::uint64_t m_edgesLost = 0;

  // Reader thread only.
  std::uint32_t m_edgeStatus = 0;
  bool m_haveEdgeStatus = false;

  std::thread m_watcher;
  std::atomic<bool> m_watcherDone{true};
  std::atomic<bool> m_lineWaitsWork{true};
};

}  // namespace farlo

#endif  // _WIN32
