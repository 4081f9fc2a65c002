/*
 * Decodes the raw tuner words: it assembles bytes into a word, searches shifts or rotations for
 * the marker or sync bits, then reads bit-reversed fields. Frequencies come out in kHz, unchecked
 * against the band.
 */
#include "tuner/TunerWords.h"

namespace farlo {

namespace {

// Big-endian: byte 0 becomes the top byte.
std::uint32_t Word32(const std::uint8_t* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// The word shifted left by the smallest k in 0..19 that brings the marker
// into the top byte.
std::optional<std::uint32_t> AlignToMarker(std::uint32_t word, std::uint32_t marker) {
  // Left shifts drop the high bits, so the first shift that puts the marker in the top byte wins.
  for (int k = 0; k < 20; ++k) {
    const std::uint32_t shifted = word << k;
    if ((shifted >> 24) == marker) return shifted;
  }
  return std::nullopt;
}

std::uint32_t Bit(std::uint32_t word, int bit) { return (word >> bit) & 1u; }

}  // namespace

// Example: ReverseBits(0b0001, 4) gives 0b1000; bits above `bits` are ignored.
std::uint32_t ReverseBits(std::uint32_t value, int bits) {
  std::uint32_t result = 0;
  for (int i = 0; i < bits; ++i) {
    result = (result << 1) | ((value >> i) & 1u);
  }
  return result;
}

std::optional<std::int32_t> DecodeSonyFrequency(const std::uint8_t* bytes) {
  const auto word = AlignToMarker(Word32(bytes), 0x14);
  if (!word) return std::nullopt;
  // Bits 8..23 of the aligned word, reversed; for n = 1964, 50 * 1964 - 10700 gives 87500 kHz.
  const std::uint32_t n = ReverseBits((*word >> 8) & 0xFFFFu, 16);
  return static_cast<std::int32_t>(50 * n) - 10700;
}

std::optional<SonyStatus> DecodeSonyStatus(const std::uint8_t* bytes, TunerModel model) {
  if (!IsSony(model)) return std::nullopt;
  const std::uint32_t marker = model == TunerModel::kSonySe520 ? 0x81 : 0x94;
  const auto word = AlignToMarker(Word32(bytes), marker);
  if (!word) return std::nullopt;
  SonyStatus s;
  if (model == TunerModel::kSonySe520) {
    // Only FM mode is read for the ST-SE520, from bit 21.
    s.fmMode = Bit(*word, 21) == 0 ? 1 : 0;  // the line is low for stereo
    return s;
  }
  s.antenna = static_cast<int>(Bit(*word, 15));
  s.filter = static_cast<int>(Bit(*word, 16));
  s.attenuator = static_cast<int>(Bit(*word, 19));
  s.fmMode = static_cast<int>(Bit(*word, 20));
  s.hasLines = true;
  return s;
}

std::optional<std::int32_t> DecodeKenwoodFrequency(const std::uint8_t* bytes) {
  const std::uint32_t word = (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
  for (int k = 0; k < 25; ++k) {
    // A left rotation within 24 bits, so bits pushed out at the top re-enter at the bottom.
    const std::uint32_t rotated = k == 0 ? word : ((word << k) | (word >> (24 - k))) & 0xFFFFFFu;
    // Bits 1..10 must equal 0x084, meaning bits 2 and 7 set and the other eight clear.
    if ((rotated & 0x7FEu) == 0x084u) {
      // The 13 bits 11..23, reversed; for n = 3928, 25 * 3928 - 10700 gives 87500 kHz.
      const std::uint32_t n = ReverseBits((rotated >> 11) & 0x1FFFu, 13);
      return static_cast<std::int32_t>(25 * n) - 10700;
    }
  }
  return std::nullopt;
}

}  // namespace farlo
