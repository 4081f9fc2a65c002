#pragma once
// The tuner data recorder behind the "Remote test" window: the chunks the
// tuner interface delivered, for checking the wiring by eye. Rows are added
// on the serial reader thread and copied out on the user-interface thread;
// a mutex guards them, held only for a copy.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace farlo {

struct TunerRecorderRow {
  std::string hexText;  // "%02X " per byte
  std::string bitText;  // 8 characters '1'/'0' per byte, bit 7 first
};

std::string ChunkHexText(const std::uint8_t* bytes, std::size_t count);
std::string ChunkBitText(const std::uint8_t* bytes, std::size_t count);

// Whether the recorder takes a chunk: bytes 0, 1, 5 and 6 must all be below
// 0xFF (a line held high gives 0xFF bytes, not data). A chunk shorter than
// seven bytes is judged on those of the four positions that it has.
bool RecorderTakesChunk(const std::uint8_t* bytes, std::size_t count);

class CTunerRecorder {
 public:
  static constexpr std::size_t kMaxRows = 999;
  // The serial reader never hands over more in one chunk.
  static constexpr std::size_t kMaxChunk = 20;

  // Empties the table and makes room for kMaxRows rows.
  void Start();
  // Frees the table; rows added afterwards are dropped.
  void Stop();
  bool IsStarted() const;

  // Reader thread. Drops the chunk when not started or when the table is
  // full; keeps at most kMaxChunk bytes of it. Never allocates.
  void AddRow(const std::uint8_t* bytes, std::size_t count);

  std::size_t RowCount() const;
  // The rows from `first` on, as text: the "Remote test" window passes the
  // number of rows it already shows.
  std::vector<TunerRecorderRow> RowsFrom(std::size_t first) const;

 private:
  struct RawRow {
    std::array<std::uint8_t, kMaxChunk> bytes{};
    std::uint8_t count = 0;
  };

  mutable std::mutex m_mutex;
  bool m_started = false;
  std::vector<RawRow> m_rows;  // capacity kMaxRows while started
};

}  // namespace farlo
