/*
 * Turns termination signals into an ordinary close of the given window: the handler writes one
 * byte into a socket pair, and a notifier on the event loop reads it and invokes close(). On
 * Windows the function does nothing.
 */
#include "platform/TerminationSignals.h"

#include <QPointer>
#include <QMetaObject>
#include <QSocketNotifier>

#if !defined(_WIN32)
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace farlo {

#if defined(_WIN32)

void CloseOnTerminationSignals(QObject*) {}

#else

namespace {

int g_signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe, read by the
// event loop.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

}  // namespace

void CloseOnTerminationSignals(QObject* window) {
  // Set up once per process; a later call, even for another window, returns at once.
  if (g_signalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;

  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, window);
  QPointer<QObject> target(window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [target]() {
    char byte = 0;
    [[maybe_unused]] const auto got = ::read(g_signalPipe[0], &byte, 1);
    if (target) QMetaObject::invokeMethod(target, "close");
  });

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // SA_RESTART makes system calls interrupted by the handler resume instead of failing with EINTR.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

#endif

}  // namespace farlo
