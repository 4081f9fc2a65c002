// The soft-decision repair in front of the synchroniser: wrong symbols
// that were weak are repaired (one or two, at the block's edges too), the
// same damage where the symbols looked sure or where many symbols are weak
// is left alone, a repair never changes the station's PI, and noise never
// locks it.

#include "sources/SdrSupport.h"

#if defined(FARLO_HAVE_SDR)

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sources/SdrBlockCorrector.h"
#include "support/RdsEncoder.h"

namespace farlo {
namespace {

struct Collect final : CBlockCorrector::ISink {
  void TakeCorrectedBit(unsigned bit) override { bits.push_back(static_cast<std::uint8_t>(bit)); }
  test::Bits bits;
};

// A wrong symbol flips the bit it ends and the next one.
std::vector<std::size_t> SymbolFlips(std::initializer_list<std::size_t> symbols) {
  std::vector<std::size_t> bits;
  for (std::size_t s : symbols) {
    bits.push_back(s);
    bits.push_back(s + 1);
  }
  return bits;
}

TEST(SdrBlockCorrector, RepairsOnlyWhereTheSymbolsWereWeak) {
  const test::Group group{0x6201, 0x0408, 0xE20D, 0x4641};
  const test::Group otherStation{0x6202, 0x0408, 0xE20D, 0x4641};
  constexpr std::size_t kGroup5 = 4 * 104;
  constexpr std::size_t kBlockC = kGroup5 + 52;
  constexpr float kSure = 12.0f;  // log-likelihood ratios
  constexpr float kWeak = 0.3f;
  const struct {
    const char* name;
    std::initializer_list<std::size_t> wrong;  // symbols
    bool otherPiInGroup5;
    float wrongReliability;
    float othersReliability;
    bool repaired;
  } cases[] = {
      {"one weak symbol", {kBlockC + 10}, false, kWeak, kSure, true},
      {"two weak symbols apart", {kBlockC + 3, kBlockC + 17}, false, kWeak, kSure, true},
      {"the block's last symbol, which ends the next block's first bit", {kBlockC + 25}, false, kWeak, kSure, true},
      {"a weak symbol among fairly sure ones", {kBlockC + 10}, false, kWeak, 3.0f, true},
      {"a sure symbol among fairly sure ones", {kBlockC + 10}, false, kSure, 3.0f, false},
      {"every symbol weak: too many other explanations", {kBlockC + 10}, false, kWeak, 1.0f, false},
      {"an A block whose repair would change the PI", {kGroup5 + 5}, true, kWeak, kSure, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<test::Group> groups(8, group);
    if (c.otherPiInGroup5) groups[4] = otherStation;
    const test::Bits clean = test::EncodeGroups(groups);
    const std::vector<std::size_t> flips = SymbolFlips(c.wrong);
    const test::Bits damaged = test::FlipBits(clean, flips);
    Collect out;
    CBlockCorrector corrector(out);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
      const bool wrong = std::find(c.wrong.begin(), c.wrong.end(), i) != c.wrong.end();
      corrector.TakeBit(damaged[i], wrong ? c.wrongReliability : c.othersReliability);
    }
    // 26 bits are still inside.
    ASSERT_EQ(out.bits.size(), damaged.size() - 26);
    const test::Bits& expected = c.repaired ? clean : damaged;
    EXPECT_EQ(out.bits, test::Bits(expected.begin(), expected.begin() + static_cast<long>(out.bits.size())));
    EXPECT_EQ(corrector.Repaired(), c.repaired ? 1u : 0u);
  }
}

TEST(SdrBlockCorrector, NoiseNeverLocksIt) {
  Collect out;
  CBlockCorrector corrector(out);
  const test::Bits noise = test::RandomBits(200000, 5);
  std::uint64_t lockedBits = 0;
  for (std::size_t i = 0; i < noise.size(); ++i) {
    corrector.TakeBit(noise[i], static_cast<float>((i * 7919) % 101) / 10.0f);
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
