// The soft-decision repair in front of the synchroniser: a wrong symbol
// among the weakest bits is repaired, the same damage where the bits looked
// sure is left alone, and noise never locks it.

#include "sources/SdrSupport.h"

#if defined(FARLO_HAVE_SDR)

#include <gtest/gtest.h>

#include <vector>

#include "sources/SdrBlockCorrector.h"
#include "support/RdsEncoder.h"

namespace farlo {
namespace {

struct Collect final : CBlockCorrector::ISink {
  void TakeCorrectedBit(unsigned bit) override { bits.push_back(static_cast<std::uint8_t>(bit)); }
  test::Bits bits;
};

TEST(SdrBlockCorrector, RepairsOnlyWhereTheBitsWereWeak) {
  std::vector<test::Group> groups(8, test::Group{0x6201, 0x0408, 0xE20D, 0x4641});
  const test::Bits clean = test::EncodeGroups(groups);
  // One wrong symbol in block C of the fifth group: two neighbouring bits.
  const std::size_t at = 4 * 104 + 52 + 10;
  const test::Bits damaged = test::FlipBits(clean, {at, at + 1});
  const struct {
    const char* name;
    float weak;  // the reliability of the damaged bits (the others: 1)
    bool repaired;
  } cases[] = {{"weak", 0.1f, true}, {"sure", 1.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Collect out;
    CBlockCorrector corrector(out);
    for (std::size_t i = 0; i < damaged.size(); ++i)
      corrector.TakeBit(damaged[i], i == at || i == at + 1 ? c.weak : 1.0f);
    // 26 bits are still inside.
    ASSERT_EQ(out.bits.size(), damaged.size() - 26);
    const test::Bits expected(c.repaired ? clean.begin() : damaged.begin(),
                              (c.repaired ? clean.begin() : damaged.begin()) + static_cast<long>(out.bits.size()));
    EXPECT_EQ(out.bits, expected);
    EXPECT_EQ(corrector.Repaired(), c.repaired ? 1u : 0u);
  }
}

TEST(SdrBlockCorrector, NoiseNeverLocksIt) {
  Collect out;
  CBlockCorrector corrector(out);
  const test::Bits noise = test::RandomBits(200000, 5);
  std::uint64_t lockedBits = 0;
  for (std::size_t i = 0; i < noise.size(); ++i) {
    corrector.TakeBit(noise[i], static_cast<float>((i * 7919) % 101) / 100.0f);
    lockedBits += corrector.Locked() ? 1 : 0;
  }
  EXPECT_EQ(lockedBits, 0u);
  EXPECT_EQ(corrector.Repaired(), 0u);
  // What comes out is what went in, only later.
  EXPECT_EQ(out.bits, test::Bits(noise.begin(), noise.end() - 26));
}

}  // namespace
}  // namespace farlo

#endif
