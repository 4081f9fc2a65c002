#pragma once
// A desktop session that ends, or a `kill`, sends SIGTERM (or SIGINT, SIGHUP).
// Farlo then closes its main window the ordinary way, so the placement, the
// frequency and everything else written at close are kept.

class QObject;

namespace farlo {

// Calls the close() slot of `window` on the user-interface thread when a
// termination signal arrives. Does nothing on systems without POSIX signals.
void CloseOnTerminationSignals(QObject* window);

}  // namespace farlo
