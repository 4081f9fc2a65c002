#pragma once
// A process under a file-size limit (ulimit -f) gets SIGXFSZ on a write past
// the limit, and by default dies of it: no message, and a rewrite's
// temporary file left behind. With the signal ignored the write fails with
// EFBIG instead, an ordinary write error that every writer already reports
// and cleans up after.

namespace farlo {

// Called once at the start of every program, before anything is written.
// Does nothing where the system has no such signal.
void IgnoreFileSizeSignal();

}  // namespace farlo
