#include "common/GuardedStreamReader.h"

#include <exception>

namespace farlo {

CGuardedStreamReader::Traits::int_type CGuardedStreamReader::Bump() {
  if (m_buf == nullptr) return Traits::eof();
  try {
    return m_buf->sbumpc();
  } catch (const std::exception&) {
    m_failed = true;
    m_buf = nullptr;
    return Traits::eof();
  }
}

CGuardedStreamReader::Traits::int_type CGuardedStreamReader::Peek() {
  if (m_buf == nullptr) return Traits::eof();
  try {
    return m_buf->sgetc();
  } catch (const std::exception&) {
    m_failed = true;
    m_buf = nullptr;
    return Traits::eof();
  }
}

}  // namespace farlo
