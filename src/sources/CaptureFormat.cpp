/*
 * Reads and writes the line-based port capture text. CCaptureReader pulls every character through
 * Get, which counts line breaks so a skipped line can be reported by its number. Next looks at the
 * first non-blank character of a line and returns one item per call; a "b" line gives one bit per
 * call, and m_inBits keeps that state between calls. CCaptureWriter writes the same format,
 * gathering bits into lines of 64 and ending a pending bit line before any other item.
 * BitsToCapture and HexGroupsToCapture turn a raw bit stream or hex group lines into "b" lines the
 * reader accepts.
 */
#include "sources/CaptureFormat.h"

#include <istream>
#include <ostream>
#include <string>

#include "common/FixedColumns.h"
#include "rds/HexGroup.h"
#include "sources/RdsBlockEncoder.h"
#include "sources/Replay.h"

namespace farlo {

namespace {
constexpr int kEof = std::char_traits<char>::eof();

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsLineEnd(int c) { return c == '\n' || c == kEof; }
}  // namespace

CCaptureReader::CCaptureReader(std::istream& in) : m_in(in) {}

// Every character must pass through here so that m_lineBreaks stays equal to the newlines
// consumed; the current line's number is then m_lineBreaks + 1.
int CCaptureReader::Get() {
  const int c = m_in.Bump();
  if (c == '\n') ++m_lineBreaks;
  return c;
}

void CCaptureReader::CountSkipped(std::uint64_t line) {
  // The post-increment records the line number only for the first skipped line; later ones just
  // raise the count.
  if (m_skippedLines++ == 0) m_firstSkippedLine = line;
}

// Starts from a character already read, so passing '\n' or EOF reads nothing and the next line
// stays untouched.
void CCaptureReader::SkipLine(int c) {
  while (!IsLineEnd(c)) c = Get();
}

// True when only blanks are left on the line; otherwise the rest of the line is consumed and false
// is returned.
bool CCaptureReader::RestIsBlank() {
  int c = Get();
  while (IsBlank(c)) c = Get();
  if (IsLineEnd(c)) return true;
  SkipLine(c);
  return false;
}

// Bytes are tokens of one or two hex digits separated by blanks, so "x 94 8" gives 0x94 and 0x08.
// The line's newline is consumed on every path. A line holding only blanks yields no chunk and
// fails.
bool CCaptureReader::ReadChunk() {
  m_chunkCount = 0;
  int c = Get();
  for (;;) {
    while (IsBlank(c)) c = Get();
    if (IsLineEnd(c)) return m_chunkCount > 0;
    int value = 0;
    int digits = 0;
    while (!IsBlank(c) && !IsLineEnd(c)) {
      const int v = HexDigitValue(c);
      // A non-hex character or a third digit, as in "123", rejects the whole line, not just the
      // token.
      if (v < 0 || ++digits > 2) {
        SkipLine(c);
        return false;
      }
      // For "94": 0 * 16 + 9 = 9, then 9 * 16 + 4 = 148.
      value = value * 16 + v;
      c = Get();
    }
    // A line with more bytes than fit stays valid; only the surplus is counted as dropped.
    if (m_chunkCount < kMaxChunkBytes) {
      m_chunk[m_chunkCount++] = static_cast<std::uint8_t>(value);
    } else {
      ++m_droppedBytes;
    }
  }
}

bool CCaptureReader::ReadPause(std::uint32_t& ms) {
  int c = Get();
  while (IsBlank(c)) c = Get();
  std::uint64_t value = 0;
  int digits = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // A tenth digit fails the line, so the largest value is 999999999, which matches kMaxPauseMs
    // and fits in 32 bits.
    if (++digits > 9) {
      SkipLine(c);
      return false;
    }
    c = Get();
  }
  while (IsBlank(c)) c = Get();
  // Trailing blanks are allowed, but "w 12a" or "w" followed only by blanks fails here.
  if (digits == 0 || !IsLineEnd(c)) {
    SkipLine(c);
    return false;
  }
  ms = static_cast<std::uint32_t>(value);
  return true;
}

bool CCaptureReader::Next(CaptureItem& item) {
  for (;;) {
    // Within a "b" line, every character other than '0' and '1' is passed over, so "b 01x1" yields
    // 0, 1, 1 over three calls. Reaching the newline leaves bit mode without counting the line as
    // skipped.
    if (m_inBits) {
      int c = Get();
      while (!IsLineEnd(c) && c != '0' && c != '1') c = Get();
      if (c == '0' || c == '1') {
        item = CaptureItem{};
        item.kind = CaptureItem::Kind::kBit;
        item.bit = static_cast<std::uint8_t>(c - '0');
        return true;
      }
      m_inBits = false;
      if (c == kEof) return false;
      continue;
    }

    int c = Get();
    while (IsBlank(c)) c = Get();
    if (c == kEof) return false;
    if (c == '\n') continue;
    if (c == '#') {
      SkipLine(c);
      continue;
    }
    // The line number is taken now, because the reads below may cross the line's newline.
    const std::uint64_t line = m_lineBreaks + 1;
    const int kind = c;
    c = Get();
    // The kind must be a single character followed by a blank or the line end; "bx 1" is skipped
    // as a whole.
    if (!IsBlank(c) && !IsLineEnd(c)) {
      SkipLine(c);
      CountSkipped(line);
      continue;
    }
    switch (kind) {
      case 'b':
        // A bare "b" line holds no bits and is not counted as skipped.
        m_inBits = c != '\n' && c != kEof;
        continue;
      case 'x':
        if (IsLineEnd(c) || !ReadChunk()) break;
        item = CaptureItem{};
        item.kind = CaptureItem::Kind::kChunk;
        // Points into m_chunk, which the next chunk line overwrites.
        item.bytes = m_chunk.data();
        item.count = m_chunkCount;
        return true;
      case 'w':
        item = CaptureItem{};
        // The item is reset first because ReadPause writes straight into pauseMs.
        if (IsLineEnd(c) || !ReadPause(item.pauseMs)) break;
        item.kind = CaptureItem::Kind::kPause;
        return true;
      case 'e':
        // Only "e" followed by nothing but blanks counts; anything after it makes the line
        // skipped.
        if (!IsLineEnd(c) && !RestIsBlank()) break;
        item = CaptureItem{};
        item.kind = CaptureItem::Kind::kFail;
        return true;
      default:
        SkipLine(c);
        break;
    }
    // Reached through the break of every case that rejected its line, so each bad line is counted
    // exactly once.
    CountSkipped(line);
  }
}

void CCaptureWriter::Bit(std::uint8_t bit) {
  if (m_bitsInLine == 0) m_out << "b ";
  m_out << (bit ? '1' : '0');
  // After 64 bits the line is ended, so the next bit starts a new "b " line.
  if (++m_bitsInLine == 64) Flush();
}

void CCaptureWriter::Bits(std::span<const std::uint8_t> bits) {
  for (std::uint8_t b : bits) Bit(b);
}

void CCaptureWriter::Chunk(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // An empty chunk writes nothing, since the reader would skip a bare "x" line.
  if (bytes.empty()) return;
  Flush();
  m_out << 'x';
  // Each byte becomes two uppercase digits with a leading zero kept: 0x0A is written as "0A".
  for (std::uint8_t b : bytes) m_out << ' ' << kDigits[b >> 4] << kDigits[b & 0x0F];
  m_out << '\n';
}

void CCaptureWriter::Pause(std::uint32_t ms) {
  Flush();
  m_out << "w " << ms << '\n';
}

void CCaptureWriter::Fail() {
  Flush();
  m_out << "e\n";
}

void CCaptureWriter::Comment(const char* text) {
  Flush();
  m_out << "# " << text << '\n';
}

void CCaptureWriter::Flush() {
  if (m_bitsInLine == 0) return;
  m_out << '\n';
  m_bitsInLine = 0;
}

namespace {

// Writes one encoded 26-bit block as a single "b" line, most significant bit (25) first.
void AppendBlock(std::string& out, std::uint16_t info, RdsOffset offset) {
  const std::uint32_t block = EncodeRdsBlock(info, offset);
  out += "b ";
  for (int bit = 25; bit >= 0; --bit) out += ((block >> bit) & 1u) != 0 ? '1' : '0';
  out += '\n';
}

}  // namespace

// Keeps only the '0' and '1' of each input line; a line holding neither produces no output.
std::string BitsToCapture(std::istream& bits) {
  std::string out;
  std::string line;
  while (std::getline(bits, line)) {
    std::string kept;
    for (char c : line) {
      if (c == '0' || c == '1') kept += c;
    }
    if (!kept.empty()) out += "b " + kept + "\n";
  }
  return out;
}

std::string HexGroupsToCapture(std::istream& hex) {
  std::string out;
  std::string line;
  while (std::getline(hex, line)) {
    // The lines replays read: a header, a comment or a damaged line is not
    // a group of lost blocks.
    HexGroup group;
    if (line.size() > kMaxHexLineLength || ReadHexLine(line, group) != HexLineKind::kGroup) continue;
    // The version flag comes from bit 0x0800 of the second word and is taken as false when that
    // block was lost.
    const bool versionB = group.received[1] && (group.words[1] & 0x0800) != 0;
    for (std::size_t i = 0; i < 4; ++i) {
      if (group.received[i]) {
        AppendBlock(out, group.words[i], RdsGroupOffset(i, versionB));
      } else {
        // A lost block: 26 bits that carry no valid offset.
        out += "b 00000000000000000000000000\n";
      }
    }
  }
  return out;
}

}  // namespace farlo
