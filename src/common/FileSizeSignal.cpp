/*
 * Ignores SIGXFSZ on systems that define that signal.
 */
#include "common/FileSizeSignal.h"

#include <csignal>

namespace farlo {

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace farlo
