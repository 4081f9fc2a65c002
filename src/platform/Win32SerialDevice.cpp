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

CWin32SerialDevice::CWin32SerialDevice() : m_stopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

CWin32SerialDevice::~CWin32SerialDevice() {
  Close();
  CloseIfOpen(m_stopEvent, nullptr);
}

bool CWin32SerialDevice::Open(const std::string& portName) {
  Close();
  if (m_stopEvent == nullptr) return false;
  ResetEvent(m_stopEvent);
  m_stopped = false;
  m_lastWaitEmpty = false;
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
  const bool plainComName =
      portName.size() > 3 && portName.compare(0, 3, "COM") == 0 && portName.find('\\') == std::string::npos;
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
  for (int refused = 0;; ++refused) {
    ResetEvent(m_waitOverlapped.hEvent);
    if (WaitCommEvent(m_port, &events, &m_waitOverlapped)) {
      m_lastWaitEmpty = false;
      if (Stopped()) return {false, 0};
      return {true, events};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_IO_PENDING) break;
    // Wine reports the end of a wait before it forgets that wait, and
    // refuses a new one meanwhile as a second wait. Right after a wait that
    // ended without events, a refusal gets a few milliseconds (cut short by
    // Stop) before it counts as a failed port.
    if (error != ERROR_INVALID_PARAMETER || !m_lastWaitEmpty || refused >= kRefusedWaitRetries) {
      return WaitFailed(error);
    }
    if (WaitForSingleObject(m_stopEvent, 1) == WAIT_OBJECT_0) return {false, 0};
  }
  // The stop event stays set: a Stop that came just before this wait began
  // still ends it, which a change of the event mask alone would not.
  const HANDLE handles[2] = {m_waitOverlapped.hEvent, m_stopEvent};
  const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  const DWORD wakeError = woken == WAIT_FAILED ? GetLastError() : ERROR_SUCCESS;
  if (woken != WAIT_OBJECT_0) CancelIoEx(m_port, &m_waitOverlapped);
  // Also after a cancel: the system writes `events` until the wait has ended.
  DWORD unused = 0;
  const bool done = GetOverlappedResult(m_port, &m_waitOverlapped, &unused, TRUE);
  const DWORD error = done ? ERROR_SUCCESS : GetLastError();
  if (Stopped()) return {false, 0};
  if (woken == WAIT_FAILED) return WaitFailed(wakeError);
  m_lastWaitEmpty = !done || events == 0;
  if (done) return {true, events};  // no events: the mask was changed
  // Some drivers (and Wine) end a pending wait with "aborted" when the mask
  // changes, where others report success with no events. It is a failure
  // only when the port has gone as well.
  DWORD errors = 0;
  COMSTAT stat{};
  if (error == ERROR_OPERATION_ABORTED && ClearCommError(m_port, &errors, &stat)) return {true, 0};
  return WaitFailed(error);
}

bool CWin32SerialDevice::Stopped() const { return m_stopped.load(); }

SerialWait CWin32SerialDevice::WaitFailed(DWORD error) {
  m_lastError = error;
  return {false, 0};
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
  SetEvent(m_stopEvent);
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
