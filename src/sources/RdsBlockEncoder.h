#pragma once
// The RDS block as sent: 16 information bits followed by 10 check bits, the
// check word XOR the offset word of the block's place in the group. Used to
// turn group lines back into the bit stream the serial reader takes, so a
// replay of groups runs the live path; the check word is computed by
// polynomial division, independently of the synchroniser's syndrome tables.

#include <cstddef>
#include <cstdint>

namespace farlo {

enum class RdsOffset { kA, kB, kC, kCPrime, kD };

// g(x) = x^10 + x^8 + x^7 + x^5 + x^4 + x^3 + 1.
inline constexpr std::uint32_t kRdsGeneratorPolynomial = 0x5B9;

// The 10-bit offset word: A 0x0FC, B 0x198, C 0x168, C' 0x350, D 0x1B4.
std::uint16_t RdsOffsetWord(RdsOffset offset);

// The offset of block `index` (0 for A .. 3 for D) of a group; the third is
// C' in a version B group.
RdsOffset RdsGroupOffset(std::size_t index, bool versionB);

// The 10 check bits of an information word before the offset is added:
// info(x) * x^10 mod g(x).
std::uint16_t RdsCheckBits(std::uint16_t info);

// A 26-bit block: info in bits 25..10, RdsCheckBits(info) XOR the offset
// word in bits 9..0.
std::uint32_t EncodeRdsBlock(std::uint16_t info, RdsOffset offset);

}  // namespace farlo
