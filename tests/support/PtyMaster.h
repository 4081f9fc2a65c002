#pragma once
// The master side of a pseudo-terminal, for tests of serial readers: its
// slave stands in for a serial port (without modem lines).

#ifndef _WIN32

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace farlo::test {

// Opens a master; -1 when this system has no pseudo-terminals. `path` gets
// the slave's name, the "port" to open.
inline int OpenPtyMaster(std::string& path) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
    close(master);
    return -1;
  }
  path = ptsname(master);
  return master;
}

}  // namespace farlo::test

#endif  // _WIN32
