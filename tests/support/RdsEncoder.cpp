/*
 * Builds test bit streams by encoding each block with EncodeBlock and unpacking the 26-bit result
 * most significant bit first, then joining blocks into groups and groups into streams. The damage
 * helpers take a stream by value and return an altered copy, so calls can be chained without
 * touching the caller's stream. Each random helper creates its own SeededBits per call and
 * compares raw 32-bit draws with an integer threshold, so a seed always gives the same bits. The
 * modem-status helpers turn a finished stream into the words the synchroniser takes, with the data
 * bit on RING.
 */
#include "support/RdsEncoder.h"

#include <algorithm>
#include <random>
#include <utility>

namespace farlo::test {
namespace {

// Same values as the serial port's MS_DSR_ON and MS_RING_ON.
constexpr std::uint32_t kDsrOn = 0x20;
constexpr std::uint32_t kRingOn = 0x40;

// A reproducible bit source: std::mt19937's output is fixed by the standard,
// unlike the library's distributions.
class SeededBits {
 public:
  // Each call that needs randomness builds its own source, so the same seed restarts the same
  // sequence of draws.
  explicit SeededBits(std::uint32_t seed) : m_engine(seed) {}
  std::uint32_t Next() { return static_cast<std::uint32_t>(m_engine()); }

 private:
  std::mt19937 m_engine;
};

}  // namespace

std::vector<Block> GroupBlocks(const Group& group) {
  // Block C's offset follows the version bit: a group with 0x0800 set in block B gets C', any
  // other gets C.
  return {{group.a, Offset::kA},
          {group.b, Offset::kB},
          {group.c, IsVersionB(group) ? Offset::kCPrime : Offset::kC},
          {group.d, Offset::kD}};
}

Bits BlockBits(std::uint32_t block26) {
  Bits bits(26);
  // Index 0 takes bit 25 and index 25 takes bit 0, so 0x2000001 gives a 1 at both ends and 24
  // zeros between.
  for (int i = 0; i < 26; ++i)
    bits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((block26 >> (25 - i)) & 1u);
  return bits;
}

Bits EncodeBlocks(std::span<const Block> blocks) {
  Bits bits;
  // Each block adds exactly 26 bits, so the reservation is exact.
  bits.reserve(blocks.size() * 26);
  for (const Block& block : blocks) {
    const Bits one = BlockBits(EncodeBlock(block.info, block.offset));
    bits.insert(bits.end(), one.begin(), one.end());
  }
  return bits;
}

Bits EncodeBlocks(std::initializer_list<Block> blocks) { return EncodeBlocks(std::span<const Block>(blocks)); }

Bits EncodeGroup(const Group& group) { return EncodeBlocks(GroupBlocks(group)); }

Bits EncodeGroups(std::span<const Group> groups) {
  Bits bits;
  // Four blocks of 26 bits make 104 bits per group.
  bits.reserve(groups.size() * 104);
  for (const Group& group : groups) {
    const Bits one = EncodeGroup(group);
    bits.insert(bits.end(), one.begin(), one.end());
  }
  return bits;
}

Bits EncodeGroups(std::initializer_list<Group> groups) { return EncodeGroups(std::span<const Group>(groups)); }

// A count of 0 gives an empty stream.
Bits RepeatGroup(const Group& group, std::size_t count) { return EncodeGroups(std::vector<Group>(count, group)); }

Bits Concat(std::initializer_list<Bits> parts) {
  Bits bits;
  for (const Bits& part : parts) bits.insert(bits.end(), part.begin(), part.end());
  return bits;
}

Bits ZeroBits(std::size_t count) { return Bits(count, 0); }

Bits RandomBits(std::size_t count, std::uint32_t seed) {
  SeededBits source(seed);
  Bits bits(count);
  // One draw per bit, keeping only its lowest bit.
  for (auto& bit : bits) bit = static_cast<std::uint8_t>(source.Next() & 1u);
  return bits;
}

// oneIn 4 gives a threshold of 2^32 / 4 = 1073741824, a quarter of the draw range, so about one
// bit in four differs; oneIn 0 gives threshold 0 and no bit differs.
Bits SparseBits(std::size_t count, std::uint32_t oneIn, std::uint32_t seed, std::uint8_t level) {
  // The same threshold comparison as FlipRandomBits: platform-independent.
  const std::uint64_t threshold = oneIn == 0 ? 0 : (std::uint64_t{1} << 32) / oneIn;
  // Any nonzero level counts as 1; a hit stores the other value.
  const auto rest = static_cast<std::uint8_t>(level != 0 ? 1 : 0);
  SeededBits source(seed);
  Bits bits(count, rest);
  for (auto& bit : bits) {
    if (source.Next() < threshold) bit = static_cast<std::uint8_t>(rest ^ 1u);
  }
  return bits;
}

Bits FlipBits(Bits bits, std::span<const std::size_t> positions) {
  for (std::size_t p : positions) {
    // Positions at or past the end are skipped, not an error.
    if (p < bits.size()) bits[p] ^= 1u;
  }
  return bits;
}

Bits FlipBits(Bits bits, std::initializer_list<std::size_t> positions) {
  return FlipBits(std::move(bits), std::span<const std::size_t>(positions));
}

Bits FlipRandomBits(Bits bits, double probability, std::uint32_t seed, std::vector<std::size_t>* flipped) {
  // Compare each 32-bit draw with probability * 2^32, so a seed gives the
  // same positions on every platform.
  const double clamped = std::clamp(probability, 0.0, 1.0);
  // Probability 1 gives 4294967296, above every 32-bit draw, so every bit flips; 0.5 gives
  // 2147483648, half the range; values outside 0..1 are clamped first.
  const auto threshold = static_cast<std::uint64_t>(clamped * 4294967296.0);
  SeededBits source(seed);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (source.Next() < threshold) {
      bits[i] ^= 1u;
      // Positions are appended in ascending order, after whatever *flipped already holds.
      if (flipped != nullptr) flipped->push_back(i);
    }
  }
  return bits;
}

Bits DropBits(Bits bits, std::size_t position, std::size_t count) {
  // A start at or past the end drops nothing; a count running past the end is cut at the end by
  // the min below.
  if (position >= bits.size()) return bits;
  const std::size_t end = std::min(bits.size(), position + count);
  bits.erase(bits.begin() + static_cast<std::ptrdiff_t>(position), bits.begin() + static_cast<std::ptrdiff_t>(end));
  return bits;
}

Bits InsertBits(Bits bits, std::size_t position, const Bits& extra) {
  // A position past the end appends `extra` after the last bit.
  position = std::min(position, bits.size());
  bits.insert(bits.begin() + static_cast<std::ptrdiff_t>(position), extra.begin(), extra.end());
  return bits;
}

std::string ToAscii(const Bits& bits) {
  std::string text(bits.size(), '0');
  for (std::size_t i = 0; i < bits.size(); ++i) {
    // Any nonzero element prints as '1', not only 1.
    if (bits[i] != 0) text[i] = '1';
  }
  return text;
}

Bits FromAscii(std::string_view text) {
  Bits bits;
  bits.reserve(text.size());
  for (char c : text) {
    if (c == '0' || c == '1') bits.push_back(static_cast<std::uint8_t>(c - '0'));
  }
  return bits;
}

std::uint32_t ModemStatusForBit(std::uint8_t bit, std::uint32_t otherLines) {
  // DSR and RING are cleared from otherLines before RING is set for a 1: otherLines 0x30 with bit
  // 1 gives 0x10 | 0x40 = 0x50.
  return (otherLines & ~(kDsrOn | kRingOn)) | (bit != 0 ? kRingOn : 0u);
}

std::vector<std::uint32_t> ModemStatusWords(const Bits& bits, std::uint32_t otherLines) {
  std::vector<std::uint32_t> words;
  words.reserve(bits.size());
  for (std::uint8_t bit : bits) words.push_back(ModemStatusForBit(bit, otherLines));
  return words;
}

std::vector<std::uint32_t> ModemStatusEdges(const Bits& bits, std::uint32_t otherLines) {
  std::vector<std::uint32_t> words;
  words.reserve(bits.size() * 2);
  for (std::uint8_t bit : bits) {
    const std::uint32_t off = ModemStatusForBit(bit, otherLines);
    // The DSR-on word comes first, then the DSR-off word: bit 1 with no other lines gives 0x60
    // then 0x40, two words per bit.
    words.push_back(off | kDsrOn);
    words.push_back(off);
  }
  return words;
}

}  // namespace farlo::test
