#ifdef _WIN32

#include "platform/Win32SerialDevice.h"

#include <memory>

namespace farlo {

namespace {
void CloseIfOpen(HANDLE& handle, HANDLE closed) {
  if (handle != closed && handle != nullptr) CloseHandle(handle);
  handle = closed;
}
}  // namespace

CWin32SerialDevice::~CWin32SerialDevice() { Close(); }

bool CWin32SerialDevice::Open(const std::string& portName) {
  Close();
  m_stopped = false;
  m_readOverlapped = OVERLAPPED{};
  m_waitOverlapped = OVERLAPPED{};
  m_readOverlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  m_waitOverlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (m_readOverlapped.hEvent == nullptr || m_waitOverlapped.hEvent == nullptr) {
    Close();
    return false;
  }
  // "COM10" and above are no DOS device names: only the device namespace
  // form "\\.\COM10" reaches them, and it works for COM1 to COM9 as well.
  const bool plainComName = portName.size() > 3 && portName.compare(0, 3, "COM") == 0 &&
                            portName.find('\\') == std::string::npos;
  const std::string deviceName = plainComName ? "\\\\.\\" + portName : portName;
  m_port = CreateFileA(deviceName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
  if (m_port == INVALID_HANDLE_VALUE) {
    m_lastError = GetLastError();
    Close();
    return false;
  }
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = 0xFFFFFFFF;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 1000;
  timeouts.WriteTotalTimeoutMultiplier = 19200 / 9600;
  timeouts.WriteTotalTimeoutConstant = 0;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  const bool ok = SetCommTimeouts(m_port, &timeouts) && SetupComm(m_port, 2048, 2048) &&
                  PurgeComm(m_port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR) &&
                  GetCommState(m_port, &dcb);
  if (ok) {
    dcb.BaudRate = static_cast<DWORD>(m_baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
  }
  if (!ok || !SetCommState(m_port, &dcb)) {
    m_lastError = GetLastError();
    Close();
    return false;
  }
  return true;
}

void CWin32SerialDevice::Close() {
  if (m_port != INVALID_HANDLE_VALUE) PurgeComm(m_port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
  CloseIfOpen(m_readOverlapped.hEvent, nullptr);
  CloseIfOpen(m_waitOverlapped.hEvent, nullptr);
  CloseIfOpen(m_port, INVALID_HANDLE_VALUE);
}

std::uint32_t CWin32SerialDevice::EventMask() const {
  DWORD mask = 0;
  if (m_port == INVALID_HANDLE_VALUE || !GetCommMask(m_port, &mask)) return 0;
  return mask;
}

bool CWin32SerialDevice::SetEventMask(std::uint32_t mask) {
  return m_port != INVALID_HANDLE_VALUE && SetCommMask(m_port, mask);
}

SerialWait CWin32SerialDevice::WaitEvent() {
  if (!m_priorityRaised) {
    // WaitEvent runs on the reader thread, which must not miss a clock edge.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    m_priorityRaised = true;
  }
  if (m_stopped || m_port == INVALID_HANDLE_VALUE) return {false, 0};
  DWORD events = 0;
  ResetEvent(m_waitOverlapped.hEvent);
  if (!WaitCommEvent(m_port, &events, &m_waitOverlapped)) {
    if (GetLastError() != ERROR_IO_PENDING) return {false, 0};
    DWORD unused = 0;
    if (!GetOverlappedResult(m_port, &m_waitOverlapped, &unused, TRUE)) return {false, 0};
  }
  if (m_stopped) return {false, 0};
  return {true, events};
}

bool CWin32SerialDevice::ModemStatus(std::uint32_t& status) {
  DWORD lines = 0;
  if (!GetCommModemStatus(m_port, &lines)) return false;
  status = lines;
  return true;
}

SerialRead CWin32SerialDevice::ReadWaiting(std::uint8_t* buffer, std::size_t maxBytes) {
  DWORD errors = 0;
  COMSTAT stat{};
  if (!ClearCommError(m_port, &errors, &stat)) return {false, 0};
  const DWORD n = stat.cbInQue < maxBytes ? stat.cbInQue : static_cast<DWORD>(maxBytes);
  if (n == 0) return {true, 0};
  DWORD got = 0;
  ResetEvent(m_readOverlapped.hEvent);
  if (!ReadFile(m_port, buffer, n, &got, &m_readOverlapped)) {
    if (GetLastError() != ERROR_IO_PENDING || !GetOverlappedResult(m_port, &m_readOverlapped, &got, TRUE)) {
      m_lastError = GetLastError();
      return {false, 0};
    }
  }
  return {true, got};
}

bool CWin32SerialDevice::PurgeInput() {
  return m_port != INVALID_HANDLE_VALUE && PurgeComm(m_port, PURGE_RXABORT | PURGE_RXCLEAR);
}

void CWin32SerialDevice::Stop() {
  m_stopped = true;
  if (m_port != INVALID_HANDLE_VALUE) SetCommMask(m_port, 0);  // ends the pending WaitCommEvent
}

bool CWin32SerialDevice::SetSpeed(int baud) {
  if (baud < 110 || baud > 921600) return false;
  m_baud = baud;
  return true;
}

bool CWin32SerialDevice::Write(const std::uint8_t* bytes, std::size_t count) {
  if (m_port == INVALID_HANDLE_VALUE) return false;
  // The port is opened for overlapped use: a write of its own, waited for
  // with a bound, so a receiver that stops reading cannot hang the caller.
  OVERLAPPED ov{};
  ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (ov.hEvent == nullptr) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(m_port, bytes, static_cast<DWORD>(count), &written, &ov);
  if (!ok && GetLastError() == ERROR_IO_PENDING) {
    if (WaitForSingleObject(ov.hEvent, 1000) == WAIT_OBJECT_0) {
      ok = GetOverlappedResult(m_port, &ov, &written, FALSE);
    } else {
      CancelIoEx(m_port, &ov);
      GetOverlappedResult(m_port, &ov, &written, TRUE);
      ok = FALSE;
    }
  }
  CloseHandle(ov.hEvent);
  return ok && written == count;
}

std::unique_ptr<ISerialDevice> CreateSystemSerialDevice() { return std::make_unique<CWin32SerialDevice>(); }

}  // namespace farlo

#endif  // _WIN32
