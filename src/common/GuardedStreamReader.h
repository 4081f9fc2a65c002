#pragma once
// Character reads from a stream buffer that survive a failing read. A file
// buffer throws when the read itself fails (a folder, EIO), whatever the
// stream's exception mask says; here that ends the input instead, and the
// reader remembers that it failed, so a caller can tell a broken read from
// the end of a file.

#include <istream>
#include <streambuf>
#include <string>

namespace farlo {

class CGuardedStreamReader {
 public:
  using Traits = std::char_traits<char>;

  explicit CGuardedStreamReader(std::istream& in) : m_buf(in.rdbuf()) {}

  // The next character, consumed; Traits::eof() at the end or after a failure.
  Traits::int_type Bump();
  // The next character, left in place.
  Traits::int_type Peek();
  // Whether a read failed; the input ended there.
  bool Failed() const { return m_failed; }

 private:
  template <typename Read>
  Traits::int_type Guarded(Read read);

  std::streambuf* m_buf;
  bool m_failed = false;
};

}  // namespace farlo
