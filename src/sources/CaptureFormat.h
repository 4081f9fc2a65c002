#pragma once
// Port captures: what the serial port delivered during a session, as text,
// so that a session can be replayed without the hardware (tests, the demo,
// bug reports). One item per line, in time order:
//
//   b 0110 1001 ...   RDS bits as the RING line held them when DSR went off;
//                     blanks and other characters are ignored, so a line
//                     may be of any length
//   x 94 18 00 00     one chunk of received bytes, in hexadecimal
//   w 250             a pause in milliseconds
//   e                 the port fails here (an adapter pulled out)
//   # ...             a comment; blank lines are ignored too
//
// A bit takes 1/1187.5 s. A line that is none of these, a bad hex byte or a
// bad pause makes the line count as skipped; nothing else happens. A stream
// that fails to read (a folder, an I/O error) ends the capture there, and
// the reader says so; no exception of the stream leaves it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

#include "common/GuardedStreamReader.h"

namespace farlo {

struct CaptureItem {
  enum class Kind : std::uint8_t { kBit, kChunk, kPause, kFail };
  Kind kind = Kind::kBit;
  std::uint8_t bit = 0;                 // kBit
  std::uint32_t pauseMs = 0;            // kPause
  const std::uint8_t* bytes = nullptr;  // kChunk: valid until the next call
  std::size_t count = 0;                // kChunk: bytes kept
};

// Reads a capture item by item from a stream, holding at most one chunk:
// an hour-long line of bits costs no memory.
class CCaptureReader {
 public:
  // More bytes in one chunk line than the port's input queue holds are
  // dropped (still counted in droppedBytes).
  static constexpr std::size_t kMaxChunkBytes = 2048;
  static constexpr std::uint32_t kMaxPauseMs = 999'999'999;

  explicit CCaptureReader(std::istream& in);

  // The next item; false at the end of the stream.
  bool Next(CaptureItem& item);

  std::uint64_t SkippedLines() const { return m_skippedLines; }
  // The line number of the first skipped line (1 is the first line), 0 for none.
  std::uint64_t FirstSkippedLine() const { return m_firstSkippedLine; }
  std::uint64_t DroppedBytes() const { return m_droppedBytes; }
  // True once the stream failed before its end.
  bool ReadFailed() const { return m_in.Failed(); }

 private:
  int Get();
  void SkipLine(int c);
  bool ReadChunk();
  bool ReadPause(std::uint32_t& ms);
  bool RestIsBlank();
  void CountSkipped(std::uint64_t line);

  CGuardedStreamReader m_in;
  std::uint64_t m_lineBreaks = 0;  // '\n' read so far
  std::uint64_t m_firstSkippedLine = 0;
  bool m_inBits = false;
  std::array<std::uint8_t, kMaxChunkBytes> m_chunk{};
  std::size_t m_chunkCount = 0;
  std::uint64_t m_skippedLines = 0;
  std::uint64_t m_droppedBytes = 0;
};

// Writes a capture: bits are gathered into lines of 64.
class CCaptureWriter {
 public:
  explicit CCaptureWriter(std::ostream& out) : m_out(out) {}
  ~CCaptureWriter() { Flush(); }
  CCaptureWriter(const CCaptureWriter&) = delete;
  CCaptureWriter& operator=(const CCaptureWriter&) = delete;

  void Bit(std::uint8_t bit);
  void Bits(std::span<const std::uint8_t> bits);
  void Chunk(std::span<const std::uint8_t> bytes);
  void Pause(std::uint32_t ms);
  void Fail();
  void Comment(const char* text);
  // Ends a line of bits in progress.
  void Flush();

 private:
  std::ostream& m_out;
  std::size_t m_bitsInLine = 0;
};

// The capture text of a bit stream ('0' and '1', everything else ignored)
// or of hex group lines (each group as its four 26-bit blocks, a lost block
// as 26 bits that carry no valid offset; other lines skipped), so a replay
// of either runs through the serial reader as a port capture does.
std::string BitsToCapture(std::istream& bits);
std::string HexGroupsToCapture(std::istream& hex);

}  // namespace farlo
