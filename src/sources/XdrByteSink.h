#pragma once
// Where an XDR reader's bytes go: the live receiver of the program
// (CXdrReceiver), or a replay when farlo-cli listens.

#include <string_view>

namespace farlo {

class IXdrByteSink {
 public:
  virtual ~IXdrByteSink() = default;
  // Bytes as they arrive, in pieces of any size, on the reader's thread.
  virtual void TakeBytes(std::string_view bytes) = 0;
  // A new connection: what was kept of the old one is dropped.
  virtual void Restart() = 0;
};

}  // namespace farlo
