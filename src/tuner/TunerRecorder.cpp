/*
 * Formats recorded chunks as hex and bit text and keeps the recorder table, which is filled on the
 * reader thread into capacity reserved by Start and read through copies. The lock covers only
 * copying, so formatting happens outside it.
 */
#include "tuner/TunerRecorder.h"

#include <algorithm>

namespace farlo {

// Three characters per byte, trailing space included: {0x14, 0xA0} gives "14 A0 ".
std::string ChunkHexText(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
    text += ' ';
  }
  return text;
}

// Eight characters per byte, most significant first: 0x14 gives "00010100".
std::string ChunkBitText(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  text.reserve(count * 8);
  for (std::size_t i = 0; i < count; ++i) {
    for (int bit = 7; bit >= 0; --bit) text += ((bytes[i] >> bit) & 1) ? '1' : '0';
  }
  return text;
}

bool RecorderTakesChunk(const std::uint8_t* bytes, std::size_t count) {
  // Positions past count are skipped, so a 4-byte chunk is judged on bytes 0 and 1 only.
  for (std::size_t i : {0u, 1u, 5u, 6u}) {
    if (i < count && bytes[i] == 0xFF) return false;
  }
  return true;
}

void CTunerRecorder::Start() {
  std::lock_guard lock(m_mutex);
  m_rows.clear();
  // Reserving the full capacity up front is what lets AddRow push without reallocating.
  m_rows.reserve(kMaxRows);
  m_started = true;
}

void CTunerRecorder::Stop() {
  // Swapping into a local empties the table and drops its capacity, freeing the memory after the
  // lock is released; Start must reserve again.
  std::vector<RawRow> freed;
  {
    std::lock_guard lock(m_mutex);
    m_started = false;
    freed.swap(m_rows);
  }
}

bool CTunerRecorder::IsStarted() const {
  std::lock_guard lock(m_mutex);
  return m_started;
}

void CTunerRecorder::AddRow(const std::uint8_t* bytes, std::size_t count) {
  std::lock_guard lock(m_mutex);
  // The table stops taking rows at 999; later chunks are dropped until Start is called again.
  if (!m_started || m_rows.size() >= kMaxRows) return;
  RawRow row;
  // Clipping to 20 bytes keeps the copy inside the fixed array and the count inside a byte.
  row.count = static_cast<std::uint8_t>(std::min(count, kMaxChunk));
  std::copy_n(bytes, row.count, row.bytes.begin());
  m_rows.push_back(row);  // within the reserved capacity
}

std::size_t CTunerRecorder::RowCount() const {
  std::lock_guard lock(m_mutex);
  return m_rows.size();
}

std::vector<TunerRecorderRow> CTunerRecorder::RowsFrom(std::size_t first) const {
  std::vector<RawRow> raw;
  {
    std::lock_guard lock(m_mutex);
    // Only the raw rows are copied under the lock; a first at or past the end gives an empty
    // result.
    if (first < m_rows.size()) raw.assign(m_rows.begin() + static_cast<std::ptrdiff_t>(first), m_rows.end());
  }
  std::vector<TunerRecorderRow> rows;
  rows.reserve(raw.size());
  for (const RawRow& r : raw)
    rows.push_back({ChunkHexText(r.bytes.data(), r.count), ChunkBitText(r.bytes.data(), r.count)});
  return rows;
}

}  // namespace farlo
