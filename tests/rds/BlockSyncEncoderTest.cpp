// The test-side RDS encoder that the synchroniser tests stand on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/RdsEncoder.h"

namespace farlo::test {
namespace {

// Remainder of a polynomial (bit i = coefficient of x^i) divided by g(x).
std::uint32_t Remainder(std::uint32_t poly) {
  // Long division over GF(2): for each set bit from 31 down to 10, XOR in the generator shifted so
  // that its top term lines up with that bit; what is left fits in the low ten bits.
  for (int bit = 31; bit >= 10; --bit) {
    if ((poly >> bit) & 1u) poly ^= kGeneratorPolynomial << (bit - 10);
  }
  return poly;
}

TEST(BlockSyncEncoder, BlockIsACodewordPlusItsOffset) {
  // info(x) * x^10 + check(x) is divisible by g(x); the offset word is then
  // added to the check bits, so the whole block leaves the offset as remainder.
  const std::uint16_t infos[] = {0x0000, 0x0001, 0x8000, 0x6201, 0xFFFF, 0x2400};
  const Offset offsets[] = {Offset::kA, Offset::kB, Offset::kC, Offset::kCPrime, Offset::kD};
  for (std::uint16_t info : infos) {
    // A plain codeword, the info shifted into bits 10 to 25 with CheckBits in bits 0 to 9, divides
    // with no remainder.
    EXPECT_EQ(Remainder((static_cast<std::uint32_t>(info) << 10) | CheckBits(info)), 0u) << std::hex << info;
    for (Offset offset : offsets) {
      const std::uint32_t block = EncodeBlock(info, offset);
      // Adding the offset changes only the check bits, so the info still sits in the top sixteen
      // bits.
      EXPECT_EQ(block >> 10, info);
      EXPECT_EQ(Remainder(block), OffsetWord(offset)) << std::hex << info;
    }
  }
  EXPECT_EQ(CheckBits(0), 0u);
  // x^10 mod g(x) = x^8 + x^7 + x^5 + x^4 + x^3 + 1.
  EXPECT_EQ(CheckBits(1), 0x1B9u);
}

TEST(BlockSyncEncoder, GroupUsesCPrimeOnlyInVersionB) {
  const Group versionA{0x6201, 0x0408, 0xE20D, 0x5349};
  const Group versionB{0x6201, 0x0C08, 0x6201, 0x5349};
  // The groups differ in block B: 0x0C08 has bit 11 set where 0x0408 does not, and only that group
  // gets C' as its third offset.
  EXPECT_FALSE(IsVersionB(versionA));
  EXPECT_TRUE(IsVersionB(versionB));
  EXPECT_EQ(GroupBlocks(versionA)[2].offset, Offset::kC);
  EXPECT_EQ(GroupBlocks(versionB)[2].offset, Offset::kCPrime);
  const std::vector<Block> blocks = GroupBlocks(versionB);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].offset, Offset::kA);
  EXPECT_EQ(blocks[1].offset, Offset::kB);
  EXPECT_EQ(blocks[3].offset, Offset::kD);
  EXPECT_EQ(blocks[3].info, 0x5349u);
}

TEST(BlockSyncEncoder, BitsGoMostSignificantFirst) {
  // 0x2000001 sets bits 25 and 0, so the 26-bit block prints as a one, 24 zeros and a one.
  EXPECT_EQ(ToAscii(BlockBits(0x2000001)), "10000000000000000000000001");
  const Group group{0x6201, 0x0408, 0xE20D, 0x5349};
  const Bits bits = EncodeGroup(group);
  // Four 26-bit blocks give 104 bits; three repeats of a group give 312.
  ASSERT_EQ(bits.size(), 104u);
  EXPECT_EQ(ToAscii(bits).substr(0, 16), "0110001000000001");  // 0x6201
  EXPECT_EQ(bits, EncodeBlocks(GroupBlocks(group)));
  EXPECT_EQ(EncodeGroups({group, group}), Concat({bits, bits}));
  EXPECT_EQ(RepeatGroup(group, 3).size(), 312u);
}

TEST(BlockSyncEncoder, AsciiRoundTrip) {
  const Bits bits = RandomBits(300, 11);
  EXPECT_EQ(FromAscii(ToAscii(bits)), bits);
  // FromAscii skips every character other than 0 and 1, here the space, the newline and the x.
  EXPECT_EQ(FromAscii("01 10\n1x1"), (Bits{0, 1, 1, 0, 1, 1}));
  // The same seed gives the same bits again; a different seed gives different bits.
  EXPECT_EQ(RandomBits(300, 11), bits);
  EXPECT_NE(RandomBits(300, 12), bits);
}

TEST(BlockSyncEncoder, SparseBitsSitAtOneLevel) {
  const Bits low = SparseBits(64000, 16, 3);
  const Bits high = SparseBits(64000, 16, 3, 1);
  EXPECT_EQ(SparseBits(64000, 16, 3), low);
  const auto ones = std::count(low.begin(), low.end(), 1);
  // The expected 4000 is 64000 divided by 16; the bounds allow 10 percent either way.
  EXPECT_GT(ones, 3600);  // 4000 expected
  EXPECT_LT(ones, 4400);
  EXPECT_EQ(std::count(high.begin(), high.end(), 0), ones);  // the same flips, from the other level
}

TEST(BlockSyncEncoder, Damage) {
  const Bits bits = FromAscii("0000011111");
  struct Case {
    const char* name;
    Bits damaged;
    const char* expected;
  };
  // Flip position 40 lies past the ten bits and changes nothing; dropping five bits from 8 removes
  // only bits 8 and 9; inserting at 99 appends.
  const Case cases[] = {
      {"flip", FlipBits(bits, {0, 9, 40}), "1000011110"},
      {"drop one", DropBits(bits, 4), "000011111"},
      {"drop three", DropBits(bits, 3, 3), "0001111"},
      {"drop past the end", DropBits(bits, 8, 5), "00000111"},
      {"insert", InsertBits(bits, 5, FromAscii("1010")), "00000101011111"},
      {"insert at the end", InsertBits(bits, 99, FromAscii("0")), "00000111110"},
      {"no random flips", FlipRandomBits(bits, 0.0, 1), "0000011111"},
      {"all random flips", FlipRandomBits(bits, 1.0, 1), "1111100000"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToAscii(c.damaged), c.expected) << c.name;
}

TEST(BlockSyncEncoder, RandomFlipsAreReproducibleAndNearTheRate) {
  const Bits clean = ZeroBits(100000);
  std::vector<std::size_t> positions;
  const Bits noisy = FlipRandomBits(clean, 0.01, 42, &positions);
  // 1 percent of 100000 is 1000 flips; 150 leaves room for the random count.
  EXPECT_NEAR(static_cast<double>(positions.size()), 1000.0, 150.0);
  EXPECT_EQ(FlipBits(clean, positions), noisy);
  EXPECT_EQ(FlipRandomBits(clean, 0.01, 42), noisy);
}

TEST(BlockSyncEncoder, ModemStatusWords) {
  EXPECT_EQ(ModemStatusForBit(1), 0x40u);
  EXPECT_EQ(ModemStatusForBit(0), 0x00u);
  EXPECT_EQ(ModemStatusForBit(0, 0x90), 0x90u);
  EXPECT_EQ(ModemStatusForBit(0, 0x60), 0x00u);  // DSR and RING come from the bit only
  EXPECT_EQ(ModemStatusWords(FromAscii("101")), (std::vector<std::uint32_t>{0x40, 0x00, 0x40}));
  // Each bit yields two words over the 0x10 base, with 0x40 following the bit and 0x20 set then
  // cleared: 1 gives 0x70, 0x50 and 0 gives 0x30, 0x10.
  EXPECT_EQ(ModemStatusEdges(FromAscii("10"), 0x10), (std::vector<std::uint32_t>{0x70, 0x50, 0x30, 0x10}));
}

}  // namespace
}  // namespace farlo::test
