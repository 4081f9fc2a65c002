// False stations from a dead input, through the whole bit path (the replay
// drives CBlockSync and CRdsDecoder as the serial reader does). Without a
// signal a demodulator often keeps clocking while its data line sits at one
// level with rare flips. Such a stream is full of low-weight windows, and a
// few of them are valid A blocks with a PI of 0x1000 or more (0x4120 has only
// three bits set with its check word), so the same false PI turns up again
// and again. A PI counts as a repetition only when its A is followed in
// sequence by a valid B, and only close to the repetition before; these
// tests hold that rule against dead and random inputs and show that real
// reception with bit errors still decodes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rds/RdsFlags.h"
#include "rds/RdsTables.h"
#include "sources/Replay.h"
#include "support/RdsEncoder.h"
#include "support/RdsScenario.h"

namespace farlo {
namespace {

using test::Bits;

// Remembers every PI adopted and when (in bits from the start).
class AdoptionLog : public IReplayObserver {
 public:
  void OnChange(const CRdsReplay& replay, std::uint32_t flags) override {
    if ((flags & rdsflag::kNewPi) != 0) adopted.push_back({replay.State().pi, replay.Ticks()});
  }
  struct Adoption {
    std::uint32_t pi;
    std::uint64_t atBit;
  };
  std::vector<Adoption> adopted;
};

std::string Describe(const std::vector<AdoptionLog::Adoption>& adopted) {
  std::string text;
  for (const auto& a : adopted) text += PiText(a.pi) + " at bit " + std::to_string(a.atBit) + "; ";
  return text;
}

void ReplayBits(CRdsReplay& replay, const Bits& bits) {
  for (std::uint8_t bit : bits) replay.TakeBit(bit);
}

constexpr std::size_t kDeadBits = 2'000'000;  // about 28 minutes of clocking

TEST(DeadInput, SparseFlipsAdoptNoStation) {
  struct Case {
    std::uint32_t oneIn;
    std::uint8_t level;  // where the line sits
    std::uint32_t seed;
  };
  const Case cases[] = {
      {16, 0, 1}, {16, 0, 2}, {16, 0, 3}, {64, 0, 1}, {64, 0, 2}, {64, 0, 3}, {16, 1, 4}, {64, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("one flip in " + std::to_string(c.oneIn) + " from level " + std::to_string(c.level) + ", seed " +
                 std::to_string(c.seed));
    AdoptionLog log;
    CRdsReplay replay({}, &log);
    ReplayBits(replay, test::SparseBits(kDeadBits, c.oneIn, c.seed, c.level));
    // The stream does hold blocks with valid syndromes: the guard is tested.
    EXPECT_GT(replay.Stats().blocks, 0u);
    EXPECT_TRUE(log.adopted.empty()) << Describe(log.adopted);
    EXPECT_EQ(replay.State().pi, kNoPi);
    EXPECT_EQ(replay.State().countryText, "");
    EXPECT_EQ(replay.State().pty, kRdsUnknown);
  }
}

TEST(DeadInput, UniformRandomBitsAdoptNoStation) {
  for (std::uint32_t seed : {11u, 12u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    AdoptionLog log;
    CRdsReplay replay({}, &log);
    ReplayBits(replay, test::RandomBits(kDeadBits / 2, seed));
    EXPECT_GT(replay.Stats().blocks, 0u);
    EXPECT_TRUE(log.adopted.empty()) << Describe(log.adopted);
    EXPECT_EQ(replay.State().pi, kNoPi);
  }
}

// A station sending its PS with an AF list (method A) and its ECC, received
// with random bit errors: the synchroniser loses many groups, yet PI, PS, AF
// and ECC all arrive, and the PI soon.
TEST(DeadInput, RealStationWithBitErrorsStillDecodes) {
  constexpr test::Station kStation{0x6201, 10, true, false, true, 0};
  std::vector<test::Group> cycle =
      test::PsGroups(kStation, "YLE X3M ", test::AfMethodA({94.0, 96.5, 98.5, 101.1, 103.3}));
  cycle.push_back(test::EccGroup(kStation, 0xE1, {9, 14, 30}));
  test::CScenarioStream stream;
  stream.Repeat(cycle, 300);  // 1500 groups, about 2 minutes
  struct Case {
    double errorRate;
    std::uint32_t seed;
    std::uint64_t adoptedBy;  // bits
  };
  const Case cases[] = {{0.01, 1, 2'000}, {0.01, 2, 2'000}, {0.02, 3, 4'000}, {0.02, 4, 4'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("bit errors " + std::to_string(c.errorRate) + ", seed " + std::to_string(c.seed));
    AdoptionLog log;
    CRdsReplay replay({}, &log);
    ReplayBits(replay, test::FlipRandomBits(stream.BitStream(), c.errorRate, c.seed));
    ASSERT_EQ(log.adopted.size(), 1u) << Describe(log.adopted);
    EXPECT_EQ(log.adopted[0].pi, 0x6201u);
    EXPECT_LE(log.adopted[0].atBit, c.adoptedBy);
    const RdsStationState& s = replay.State();
    EXPECT_EQ(s.piText, "6201");
    EXPECT_EQ(s.psText, "YLE X3M ");
    EXPECT_EQ(s.afText, "94.0 96.5 98.5 101.1 103.3 ");
    EXPECT_EQ(s.eccText, "E1");
    EXPECT_EQ(s.countryText, "Finland");
  }
}

}  // namespace
}  // namespace farlo
