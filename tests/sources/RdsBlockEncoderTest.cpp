#include <gtest/gtest.h>

#include <cstdint>

#include "sources/RdsBlockEncoder.h"

namespace farlo {
namespace {

// The remainder of x^n * x^10, worked by hand from g(x): x^10 = x^8 + x^7 +
// x^5 + x^4 + x^3 + 1 (0x1B9), and each further power one shift with the
// x^10 term folded back in.
TEST(RdsBlockEncoder, CheckBitsAreTheRemainderOfTheGenerator) {
  EXPECT_EQ(RdsCheckBits(0x0000), 0x000);
  EXPECT_EQ(RdsCheckBits(0x0001), 0x1B9);
  EXPECT_EQ(RdsCheckBits(0x0002), 0x1B9 << 1);            // x^11: no term reaches x^10
  EXPECT_EQ(RdsCheckBits(0x0004), (0x1B9 << 2) ^ 0x5B9);  // x^12: the x^10 term folds back
  // The code is linear: the check of a sum is the sum of the checks.
  EXPECT_EQ(RdsCheckBits(0x6201), RdsCheckBits(0x6200) ^ RdsCheckBits(0x0001));
}

TEST(RdsBlockEncoder, EachPlaceOfAGroupHasItsOffset) {
  EXPECT_EQ(EncodeRdsBlock(0x0000, RdsOffset::kA), 0x0FCu);
  EXPECT_EQ(EncodeRdsBlock(0x0000, RdsOffset::kD), 0x1B4u);
  EXPECT_EQ(EncodeRdsBlock(0x0001, RdsOffset::kB), (0x0001u << 10) | (0x1B9u ^ 0x198u));
  EXPECT_EQ(RdsGroupOffset(0, false), RdsOffset::kA);
  EXPECT_EQ(RdsGroupOffset(1, true), RdsOffset::kB);
  EXPECT_EQ(RdsGroupOffset(2, false), RdsOffset::kC);
  EXPECT_EQ(RdsGroupOffset(2, true), RdsOffset::kCPrime);
  EXPECT_EQ(RdsGroupOffset(3, true), RdsOffset::kD);
  EXPECT_EQ(RdsOffsetWord(RdsOffset::kCPrime), 0x350);
}

}  // namespace
}  // namespace farlo
