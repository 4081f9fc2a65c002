/*
 * Implements the serial device on POSIX with two threads sharing state under m_mutex. The reader's
 * WaitEvent polls the port and a wake pipe. A watcher thread started by Open blocks in TIOCMIWAIT
 * for DSR changes, pushes each status word into a ring of kEdgeQueueSize entries and writes to the
 * pipe. SetEventMask wakes the watcher through the condition variable and the reader through the
 * pipe. Stop sets m_stopped, wakes both, signals the watcher until it reports done and joins it,
 * and Close then closes all three descriptors.
 */
#ifndef _WIN32

#include "sources/PosixSerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include "rds/BlockSync.h"

namespace farlo {

namespace {

// The signal that interrupts the watcher's TIOCMIWAIT. Its handler does
// nothing; it is installed without SA_RESTART so the ioctl returns EINTR.
int InterruptSignal() { return SIGRTMIN + 1; }

// Its only effect is that the interrupted ioctl returns EINTR.
void IgnoreSignal(int) {}

void InstallInterruptHandler() {
  static std::once_flag once;
  // The handler is process-wide, so it is installed once however many devices open.
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = IgnoreSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(InterruptSignal(), &action, nullptr);
  });
}

// An error that says the device has no such lines, rather than that it
// has gone away.
bool IsUnsupported(int error) { return error == ENOTTY || error == EINVAL || error == ENOSYS; }

// Only CTS, DSR, ring and carrier are mapped into the word; every other line is left out.
std::uint32_t StatusWord(int lines) {
  std::uint32_t status = 0;
  if (lines & TIOCM_CTS) status |= 0x10;
  if (lines & TIOCM_DSR) status |= kModemDsrOn;
  if (lines & TIOCM_RNG) status |= kModemRingOn;
  if (lines & TIOCM_CAR) status |= 0x80;
  return status;
}

// Used for both pipe ends: a non-blocking read end lets DrainWake stop at an empty pipe, and a
// non-blocking write end keeps Wake from blocking on a full one.
bool SetNonBlockingCloseOnExec(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  const int fdFlags = fcntl(fd, F_GETFD);
  return fdFlags >= 0 && fcntl(fd, F_SETFD, fdFlags | FD_CLOEXEC) == 0;
}

// B0 for any rate not listed marks it as unsupported, and SetSpeed uses that to refuse it.
speed_t SpeedConstant(int baud) {
  switch (baud) {
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

// Raw mode: no input or output translation, no echo, canonical lines or signal characters; 8 data
// bits, no parity, one stop bit, no flow control. CLOCAL keeps the modem lines from gating the
// port. VMIN and VTIME of zero make read return at once with whatever is waiting.
bool ConfigureLine(int fd, int baud) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
#ifdef CRTSCTS
  t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
#endif
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const speed_t speed = SpeedConstant(baud);
  if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return false;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

std::string PosixPortPath(const std::string& portName) {
  // "COM3" gives '0' + 2, so "/dev/ttyS2"; "COM5" and "com1" give an empty path.
  if (portName.size() == 4 && portName.starts_with("COM") && portName[3] >= '1' && portName[3] <= '4') {
    return std::string("/dev/ttyS") + static_cast<char>('0' + (portName[3] - '1'));
  }
  if (portName.starts_with('/')) return portName;
  return {};
}

CPosixSerialDevice::~CPosixSerialDevice() { Close(); }

bool CPosixSerialDevice::SetSpeed(int baud) {
  // A refused rate leaves m_baud unchanged. The rate is applied by ConfigureLine at the next Open,
  // not to a port that is already open.
  if (SpeedConstant(baud) == B0) return false;
  m_baud = baud;
  return true;
}

bool CPosixSerialDevice::Write(const std::uint8_t* bytes, std::size_t count) {
  const int fd = m_fd;
  if (fd < 0) return false;
  std::size_t done = 0;
  int waits = 0;
  // EINTR retries at once. EAGAIN on the non-blocking port waits up to 100 ms for room, at most 10
  // times per call, so a stuck port fails after about a second. A zero-byte write also fails.
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waits++ < 10) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    return false;
  }
  return true;
}

bool CPosixSerialDevice::Open(const std::string& portName) {
  Close();
  const std::string path = PosixPortPath(portName);
  if (path.empty()) return false;

  m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0) return false;
  // TIOCEXCL puts the tty in exclusive mode, so a further open of the same port fails.
  bool ok = ioctl(m_fd, TIOCEXCL) == 0 && ConfigureLine(m_fd, m_baud);
  if (ok) {
    // The demodulator and the tuner interface may draw power from these
    // lines on some cables, but Farlo's contract is that they stay low.
    // A device without modem lines (a pseudo-terminal) cannot drop them.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (ioctl(m_fd, TIOCMBIC, &lines) != 0 && !IsUnsupported(errno)) ok = false;
  }
  // Anything queued before this point is dropped, so the reader starts from fresh data.
  ok = ok && tcflush(m_fd, TCIOFLUSH) == 0;

  int wake[2] = {-1, -1};
  // If pipe fails, wake stays at -1, so Close skips both ends.
  ok = ok && pipe(wake) == 0;
  m_wakeRead = wake[0];
  m_wakeWrite = wake[1];
  ok = ok && SetNonBlockingCloseOnExec(m_wakeRead) && SetNonBlockingCloseOnExec(m_wakeWrite);

  // Resetting under the lock lets a reopened device start not stopped, with an empty queue and no
  // pending mask change.
  if (ok) {
    std::lock_guard lock(m_mutex);
    m_mask = 0;
    m_maskChanged = false;
    m_stopped = false;
    m_failed = false;
    m_edgeHead = 0;
    m_edgeCount = 0;
    m_edgesLost = 0;
  }
  m_haveEdgeStatus = false;
  m_lineWaitsWork.store(true, std::memory_order_release);
  if (ok) {
    InstallInterruptHandler();
    // Cleared before the thread starts so that StopWatcher waits for this watcher. It is set back
    // when thread creation throws, because no watcher runs then.
    m_watcherDone.store(false, std::memory_order_release);
    try {
      m_watcher = std::thread([this] { WatchLines(); });
    } catch (const std::system_error&) {
      m_watcherDone.store(true, std::memory_order_release);
      ok = false;
    }
  }
  // Any failed step undoes the whole open, so a false return leaves every descriptor at -1.
  if (!ok) Close();
  return ok;
}

void CPosixSerialDevice::Close() {
  // Stop comes first so the watcher has left its ioctl on m_fd before the descriptor is closed.
  Stop();
  for (int* fd : {&m_fd, &m_wakeRead, &m_wakeWrite}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

std::uint32_t CPosixSerialDevice::EventMask() const {
  std::lock_guard lock(m_mutex);
  return m_mask;
}

bool CPosixSerialDevice::SetEventMask(std::uint32_t mask) {
  {
    std::lock_guard lock(m_mutex);
    if (m_fd < 0) return false;
    m_mask = mask;
    m_maskChanged = true;
    // Switching DSR capture off discards queued changes, so none of them are reported once it is
    // switched on again; m_edgesLost is kept.
    if (!(mask & serialevent::kDsr)) {
      m_edgeHead = 0;
      m_edgeCount = 0;
    }
  }
  // The reader's poll ends and WaitEvent returns a wake with no events for the mask change.
  m_maskChangedCv.notify_all();
  Wake();
  return true;
}

bool CPosixSerialDevice::PopEdge(std::uint32_t& status) {
  // m_edgeHead is the oldest entry. Nothing is returned while DSR capture is off.
  if (!(m_mask & serialevent::kDsr) || m_edgeCount == 0) return false;
  status = m_edges[m_edgeHead];
  m_edgeHead = (m_edgeHead + 1) % kEdgeQueueSize;
  --m_edgeCount;
  return true;
}

// Checks come in a fixed order: stop or failure, then a pending mask change (a wake with no
// events), then a queued DSR change, and only then a poll. A reported change leaves its status in
// m_edgeStatus for ModemStatus.
SerialWait CPosixSerialDevice::WaitEvent() {
  for (;;) {
    bool wantChars = false;
    {
      std::lock_guard lock(m_mutex);
      if (m_stopped || m_failed || m_fd < 0) return {false, 0};
      if (m_maskChanged) {
        m_maskChanged = false;
        return {true, 0};
      }
      if (PopEdge(m_edgeStatus)) {
        m_haveEdgeStatus = true;
        return {true, serialevent::kDsr};
      }
      wantChars = (m_mask & serialevent::kRxChar) != 0;
    }

    // Level-triggered: characters left unread (a wait that reported both
    // events) are reported again by the next poll instead of waiting for
    // another character, so a tuner word never sits behind the next one.
    pollfd fds[2] = {{m_wakeRead, POLLIN, 0}, {m_fd, static_cast<short>(wantChars ? POLLIN : 0), 0}};
    // The poll has no timeout. EINTR goes back to the top of the loop, so the flags and the queue
    // are checked again.
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      std::lock_guard lock(m_mutex);
      m_failed = true;
      return {false, 0};
    }
    // The pipe only wakes the reader; it is emptied so the next poll does not return at once.
    if (fds[0].revents & POLLIN) DrainWake();
    if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      std::lock_guard lock(m_mutex);
      m_failed = true;  // the port has gone (an adapter pulled out)
      return {false, 0};
    }
    if (fds[1].revents & POLLIN) {
      std::lock_guard lock(m_mutex);
      if (m_stopped || m_failed) return {false, 0};
      // The mask changed while the poll was waiting; the next pass reports that change.
      if (!(m_mask & serialevent::kRxChar)) continue;
      std::uint32_t events = serialevent::kRxChar;
      // A DSR change queued at the same moment goes out with the characters.
      if (PopEdge(m_edgeStatus)) {
        m_haveEdgeStatus = true;
        events |= serialevent::kDsr;
      }
      return {true, events};
    }
  }
}

// After a WaitEvent that reported kDsr, the first call returns the lines as they were at the
// change, and it does so once. Later calls read the lines now.
bool CPosixSerialDevice::ModemStatus(std::uint32_t& status) {
  if (m_haveEdgeStatus) {
    m_haveEdgeStatus = false;
    status = m_edgeStatus;
    return true;
  }
  int lines = 0;
  if (m_fd < 0 || ioctl(m_fd, TIOCMGET, &lines) != 0) return false;
  status = StatusWord(lines);
  return true;
}

// Reading only what FIONREAD reports, capped at maxBytes, keeps the non-blocking read from
// waiting. EAGAIN or EINTR count as success with zero bytes; other errors count as failure.
SerialRead CPosixSerialDevice::ReadWaiting(std::uint8_t* buffer, std::size_t maxBytes) {
  if (m_fd < 0) return {false, 0};
  int waiting = 0;
  if (ioctl(m_fd, FIONREAD, &waiting) != 0) return {false, 0};
  std::size_t n = waiting > 0 ? static_cast<std::size_t>(waiting) : 0;
  if (n > maxBytes) n = maxBytes;
  if (n == 0) return {true, 0};
  const ssize_t got = ::read(m_fd, buffer, n);
  if (got < 0) return {errno == EAGAIN || errno == EINTR, 0};
  return {true, static_cast<std::size_t>(got)};
}

bool CPosixSerialDevice::PurgeInput() { return m_fd >= 0 && tcflush(m_fd, TCIFLUSH) == 0; }

// m_stopped stays set, so every WaitEvent returns false until the next Open resets it.
void CPosixSerialDevice::Stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
  }
  m_maskChangedCv.notify_all();
  Wake();
  StopWatcher();
}

std::uint64_t CPosixSerialDevice::EdgesLost() const {
  std::lock_guard lock(m_mutex);
  return m_edgesLost;
}

void CPosixSerialDevice::StopWatcher() {
  // A second call, or one without a watcher, returns here.
  if (!m_watcher.joinable()) return;
  // A signal sent just before the watcher enters the ioctl is lost, so it
  // is repeated until the watcher has noticed the stop.
  while (!m_watcherDone.load(std::memory_order_acquire)) {
    // A watcher in the condition wait is woken by Stop's notify instead, and it then ends without
    // needing the signal.
    pthread_kill(m_watcher.native_handle(), InterruptSignal());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m_watcher.join();
}

void CPosixSerialDevice::WatchLines() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, InterruptSignal());
  // The signal is unblocked here in case it was blocked in the mask this thread inherited;
  // pthread_kill sends it to this thread alone.
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  // The bit clock allows about 0.4 ms per change; ask for a real-time
  // priority where the system grants it, and run on without it otherwise.
  sched_param param{};
  // Lowest FIFO priority; a refusal is ignored and the thread keeps its normal scheduling.
  param.sched_priority = sched_get_priority_min(SCHED_FIFO);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);

  for (;;) {
    {
      std::unique_lock lock(m_mutex);
      // The watcher sleeps while DSR capture is off, until SetEventMask or Stop notifies it.
      m_maskChangedCv.wait(lock, [this] { return m_stopped || m_failed || (m_mask & serialevent::kDsr); });
      if (m_stopped || m_failed) break;
    }
#ifdef TIOCMIWAIT
    if (ioctl(m_fd, TIOCMIWAIT, TIOCM_DSR) != 0) {
      // Stop's signal lands here; the top of the loop then sees m_stopped and leaves.
      if (errno == EINTR) continue;
      LineError(errno);
      break;
    }
    int lines = 0;
    int result = 0;
    do {
      result = ioctl(m_fd, TIOCMGET, &lines);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
      LineError(errno);
      break;
    }
    {
      std::lock_guard lock(m_mutex);
      // Capture was switched off during the wait, so the change is dropped; the continue releases
      // the lock.
      if (!(m_mask & serialevent::kDsr)) continue;
      // With 256 queued from head h, head moves to h+1 and the new word goes to (h+1+255) % 256 =
      // h, the oldest slot.
      if (m_edgeCount == kEdgeQueueSize) {
        m_edgeHead = (m_edgeHead + 1) % kEdgeQueueSize;  // the oldest change makes room
        --m_edgeCount;
        ++m_edgesLost;
      }
      m_edges[(m_edgeHead + m_edgeCount) % kEdgeQueueSize] = StatusWord(lines);
      ++m_edgeCount;
    }
    Wake();
#else
    // Without TIOCMIWAIT this counts as unsupported: line waits are marked as not working and the
    // watcher ends.
    LineError(ENOTTY);
    break;
#endif
  }
  // Every exit from the loop reaches this store, and StopWatcher's loop ends on it.
  m_watcherDone.store(true, std::memory_order_release);
}

void CPosixSerialDevice::LineError(int error) {
  // A port without modem lines ends the watcher quietly; m_failed stays clear, so characters keep
  // arriving.
  if (IsUnsupported(error)) {
    m_lineWaitsWork.store(false, std::memory_order_release);
    return;
  }
  {
    std::lock_guard lock(m_mutex);
    m_failed = true;
  }
  Wake();
}

void CPosixSerialDevice::Wake() {
  // The write end is -1 before the pipe exists and after Close.
  if (m_wakeWrite < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &byte, 1);  // a full pipe wakes the reader as well
}

void CPosixSerialDevice::DrainWake() {
  char buffer[64];
  // The read end is non-blocking, so the loop stops once the pipe is empty.
  while (::read(m_wakeRead, buffer, sizeof buffer) > 0) {
  }
}

std::unique_ptr<ISerialDevice> CreateSystemSerialDevice() { return std::make_unique<CPosixSerialDevice>(); }

}  // namespace farlo

#endif  // _WIN32
