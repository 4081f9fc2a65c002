/*
 * Bump and Peek wrap sbumpc and sgetc in Guarded. Guarded catches any std::exception from the
 * buffer, marks the reader failed and drops the buffer pointer, so every later read returns eof
 * without touching the buffer.
 */
#include "common/GuardedStreamReader.h"

#include <exception>

namespace farlo {

template <typename Read>
CGuardedStreamReader::Traits::int_type CGuardedStreamReader::Guarded(Read read) {
  if (m_buf == nullptr) return Traits::eof();
  try {
    return read(*m_buf);
  } catch (const std::exception&) {
    m_failed = true;
    m_buf = nullptr;
    return Traits::eof();
  }
}

CGuardedStreamReader::Traits::int_type CGuardedStreamReader::Bump() {
  return Guarded([](std::streambuf& buf) { return buf.sbumpc(); });
}

CGuardedStreamReader::Traits::int_type CGuardedStreamReader::Peek() {
  return Guarded([](std::streambuf& buf) { return buf.sgetc(); });
}

}  // namespace farlo
