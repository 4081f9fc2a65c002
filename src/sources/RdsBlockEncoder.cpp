/*
 * Builds 26-bit RDS blocks: RdsCheckBits divides the information word by the generator polynomial,
 * and EncodeRdsBlock joins the word with that remainder XOR the offset word that RdsGroupOffset
 * picks for the block's place.
 */
#include "sources/RdsBlockEncoder.h"

namespace farlo {

std::uint16_t RdsOffsetWord(RdsOffset offset) {
  switch (offset) {
    case RdsOffset::kA:
      return 0x0FC;
    case RdsOffset::kB:
      return 0x198;
    case RdsOffset::kC:
      return 0x168;
    case RdsOffset::kCPrime:
      return 0x350;
    case RdsOffset::kD:
      return 0x1B4;
  }
  // Reached only for a value outside the enumerators.
  return 0;
}

RdsOffset RdsGroupOffset(std::size_t index, bool versionB) {
  switch (index) {
    case 0:
      return RdsOffset::kA;
    case 1:
      return RdsOffset::kB;
    case 2:
      return versionB ? RdsOffset::kCPrime : RdsOffset::kC;
    default:
      // Index 3 and any larger index give D.
      return RdsOffset::kD;
  }
}

std::uint16_t RdsCheckBits(std::uint16_t info) {
  // Long division of info(x) * x^10 by g(x), one bit at a time.
  std::uint32_t remainder = static_cast<std::uint32_t>(info) << 10;
  // The polynomial's top bit is bit 10, so each XOR clears the bit being tested, and after bit 10
  // the remainder fits in 10 bits. Info 0 gives 0, so its block at offset A is just 0x0FC.
  for (int bit = 25; bit >= 10; --bit) {
    if ((remainder & (1u << bit)) != 0) remainder ^= kRdsGeneratorPolynomial << (bit - 10);
  }
  return static_cast<std::uint16_t>(remainder & 0x3FF);
}

std::uint32_t EncodeRdsBlock(std::uint16_t info, RdsOffset offset) {
  return (static_cast<std::uint32_t>(info) << 10) | (RdsCheckBits(info) ^ RdsOffsetWord(offset));
}

}  // namespace farlo
