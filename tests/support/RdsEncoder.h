#pragma once
// Test-side RDS encoder: builds the bit stream a demodulator would deliver for
// a list of groups, and damages it on purpose (flipped, dropped and inserted
// bits) so the synchroniser and the readers above it can be driven exactly.
//
//   const Bits bits = EncodeGroups({Group{0x6201, 0x0408, 0xE20D, 0x5349}});
//   for (std::uint32_t status : ModemStatusWords(bits)) sync.TakeBit(status);
//
// The check word comes from the program's block encoder, which computes it by
// polynomial division, independently of the synchroniser's syndrome tables.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sources/RdsBlockEncoder.h"

namespace farlo::test {

// One RDS group as its four 16-bit information words.
struct Group {
  std::uint16_t a = 0;  // PI
  std::uint16_t b = 0;  // group type (bits 15-12), version (bit 11), ...
  std::uint16_t c = 0;  // sent with offset C in version A, C' in version B
  std::uint16_t d = 0;
};

// True for a version B group (bit 11 of block B set).
constexpr bool IsVersionB(const Group& g) { return (g.b & 0x0800) != 0; }

using Offset = RdsOffset;

// The 10-bit offset word: A 0x0FC, B 0x198, C 0x168, C' 0x350, D 0x1B4.
inline std::uint16_t OffsetWord(Offset offset) { return RdsOffsetWord(offset); }

// g(x) = x^10 + x^8 + x^7 + x^5 + x^4 + x^3 + 1.
inline constexpr std::uint32_t kGeneratorPolynomial = kRdsGeneratorPolynomial;

// The 10 check bits of an information word before the offset is added:
// info(x) * x^10 mod g(x).
inline std::uint16_t CheckBits(std::uint16_t info) { return RdsCheckBits(info); }

// A 26-bit block: info in bits 25..10, CheckBits(info) XOR the offset word in
// bits 9..0.
inline std::uint32_t EncodeBlock(std::uint16_t info, Offset offset) { return EncodeRdsBlock(info, offset); }

// One block of a hand-made sequence, for streams that break the group
// pattern (a C' in a version A group, an A where B belongs, ...).
struct Block {
  std::uint16_t info = 0;
  Offset offset = Offset::kA;
};

// The four blocks of a group: A, B, C or C' (by the version bit), D.
std::vector<Block> GroupBlocks(const Group& group);

// A bit stream: one element per bit, each 0 or 1, in the order sent.
using Bits = std::vector<std::uint8_t>;

// The 26 bits of a block, most significant (bit 25) first.
Bits BlockBits(std::uint32_t block26);
Bits EncodeBlocks(std::span<const Block> blocks);
Bits EncodeBlocks(std::initializer_list<Block> blocks);
Bits EncodeGroup(const Group& group);
Bits EncodeGroups(std::span<const Group> groups);
Bits EncodeGroups(std::initializer_list<Group> groups);
// The same group `count` times.
Bits RepeatGroup(const Group& group, std::size_t count);

// Joins streams in order.
Bits Concat(std::initializer_list<Bits> parts);
// `count` zero bits: a silent data line.
Bits ZeroBits(std::size_t count);
// `count` random bits from a seeded generator (same seed, same bits).
Bits RandomBits(std::size_t count, std::uint32_t seed);
// `count` bits of a dead input: the data line sits at `level` (0 or 1) and
// shows the other value once in `oneIn` bits on average, reproducibly for a
// seed, as a demodulator that keeps clocking without a signal delivers.
Bits SparseBits(std::size_t count, std::uint32_t oneIn, std::uint32_t seed, std::uint8_t level = 0);

// Bit positions count from 0 at the first bit of the stream.
// Inverts the bits at the given positions (positions past the end are ignored).
Bits FlipBits(Bits bits, std::initializer_list<std::size_t> positions);
Bits FlipBits(Bits bits, std::span<const std::size_t> positions);
// Inverts each bit with the given probability (0..1), reproducibly for a seed.
// The positions flipped are appended to *flipped when it is given.
Bits FlipRandomBits(Bits bits, double probability, std::uint32_t seed, std::vector<std::size_t>* flipped = nullptr);
// Removes `count` bits starting at `position` (a slip that loses bits).
Bits DropBits(Bits bits, std::size_t position, std::size_t count = 1);
// Inserts `extra` before `position` (a slip that gains bits).
Bits InsertBits(Bits bits, std::size_t position, const Bits& extra);

// '0'/'1' text of a stream, and back. FromAscii ignores every other character,
// so "0110 1001" and multi-line texts read as expected.
std::string ToAscii(const Bits& bits);
Bits FromAscii(std::string_view text);

// The modem-status word the serial port reads when DSR goes off for a bit:
// DSR clear, RING (0x40) set for a 1. `otherLines` is ORed in (for example CTS
// 0x10 or RLSD 0x80); DSR and RING in it are ignored.
std::uint32_t ModemStatusForBit(std::uint8_t bit, std::uint32_t otherLines = 0);
// One status word per bit, as passed to the synchroniser.
std::vector<std::uint32_t> ModemStatusWords(const Bits& bits, std::uint32_t otherLines = 0);
// Two status words per bit, as the line capture sees them: DSR on, then DSR
// off, with RING holding the data bit on both edges.
std::vector<std::uint32_t> ModemStatusEdges(const Bits& bits, std::uint32_t otherLines = 0);

}  // namespace farlo::test
