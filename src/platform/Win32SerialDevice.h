#pragma once
// The serial port on Windows: overlapped I/O on the port handle, with
// WaitCommEvent as the reader's wait. Built on Windows only.

#ifdef _WIN32

#include <atomic>
#include <cstdint>
#include <string>

#include <windows.h>

#include "sources/SerialDevice.h"

namespace farlo {

class CWin32SerialDevice final : public ISerialDevice {
 public:
  CWin32SerialDevice();
  ~CWin32SerialDevice() override;
  CWin32SerialDevice(const CWin32SerialDevice&) = delete;
  CWin32SerialDevice& operator=(const CWin32SerialDevice&) = delete;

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

  // The GetLastError code of the last failed open, wait or read; never shown.
  DWORD LastError() const { return m_lastError.load(); }

 private:
  bool Stopped() const;
  SerialWait WaitFailed(DWORD error);

  HANDLE m_port = INVALID_HANDLE_VALUE;
  int m_baud = 9600;
  OVERLAPPED m_readOverlapped{};
  OVERLAPPED m_waitOverlapped{};
  // Set by Stop, reset by Open: ends the wait that is pending and every
  // later one.
  HANDLE m_stopEvent = nullptr;
  std::atomic<bool> m_stopped{false};
  std::atomic<DWORD> m_lastError{0};
  bool m_priorityRaised = false;  // reader thread only
  bool m_lastWaitEmpty = false;   // reader thread only: the last wait ended without events
  static constexpr int kRefusedWaitRetries = 50;
};

}  // namespace farlo

#endif  // _WIN32
