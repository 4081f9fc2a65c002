#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "rds/BlockSync.h"
#include "support/RdsEncoder.h"

namespace farlo {
namespace {

using test::Bits;
using test::Block;
using test::Concat;
using test::EncodeBlocks;
using test::EncodeGroups;
using test::Group;
using test::Offset;
using test::ZeroBits;

constexpr std::size_t kBlock = 26;
constexpr std::size_t kGroup = 4 * kBlock;
constexpr std::uint16_t kPi = 0x5201;

// Groups of one station (PTY 15). Their words are chosen so that the tests
// that search across damaged data meet no false A block by chance: about one
// window in 1024 has the A syndrome (FalseABlockDuringTheSearch shows one).
constexpr Group kPs0A{kPi, 0x01E0, 0x1D22, 0x666B};    // 0A: AF codes in C, PS "fk" in D
constexpr Group kPs0B{kPi, 0x09E0, kPi, 0x534E};       // 0B: PI again in C'
constexpr Group kRt2A{kPi, 0x21E2, 0x7772, 0x5978};    // 2A: radiotext "wrYx"
constexpr Group kEon14B{kPi, 0xE9F0, 0x6202, 0x0000};  // 14B: other network's PI in C'
constexpr Group kCt4A{kPi, 0x41E1, 0xD7F0, 0x2CE8};    // 4A: clock time

// One block as the synchroniser returned it, with the stream position of its
// last bit.
struct Seen {
  std::size_t end = 0;
  std::uint8_t index = 0;
  std::uint16_t word = 0;
  friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{bit " << s.end << ", block " << int{s.index} << ", 0x" << std::hex << s.word << std::dec << "}";
}

std::vector<Seen> Feed(CBlockSync& sync, const Bits& bits) {
  std::vector<Seen> seen;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const SyncedBlock block = sync.TakeBit(test::ModemStatusForBit(bits[i]));
    if (block.index != CBlockSync::kBlockNone) seen.push_back({i, block.index, block.word});
  }
  return seen;
}

// The block indices only, one digit per block and a blank before every A
// but the first: "1234 1 1234".
std::string Indices(const std::vector<Seen>& seen) {
  std::string text;
  for (const Seen& s : seen) {
    if (s.index == CBlockSync::kBlockA && !text.empty()) text += ' ';
    text += static_cast<char>('0' + s.index);
  }
  return text;
}

// What a clean stream of `groups` starting at stream position `first` gives.
std::vector<Seen> Expected(const std::vector<Group>& groups, std::size_t first = 0) {
  std::vector<Seen> seen;
  std::size_t end = first + kBlock - 1;
  for (const Group& g : groups) {
    for (auto [index, word] : {std::pair<std::uint8_t, std::uint16_t>{1, g.a}, {2, g.b}, {3, g.c}, {4, g.d}}) {
      seen.push_back({end, index, word});
      end += kBlock;
    }
  }
  return seen;
}

// The history from newest to oldest as '1' (good) and '0' (bad).
std::string History(const CBlockSync& sync) {
  std::string text;
  for (std::size_t i = 0; i < sync.HistoryCount(); ++i) text += sync.HistoryEntry(i) != 0 ? '1' : '0';
  return text;
}

// ---------------------------------------------------------------------------
// Syndromes

// Parity-check row of bit i, computed here by stepping x^-1 down from x^0.
std::uint32_t ReferenceRow(int bit) {
  if (bit >= 16) return 1u << (bit - 16);
  std::uint32_t row = 1;
  for (int i = 16; i > bit; --i) row = (row & 1u) != 0 ? (row ^ test::kGeneratorPolynomial) >> 1 : row >> 1;
  return row;
}

std::uint32_t ReferenceSyndrome(std::uint32_t block) {
  std::uint32_t s = 0;
  for (int bit = 0; bit < 26; ++bit) {
    if ((block >> bit) & 1u) s ^= ReferenceRow(bit);
  }
  return s;
}

TEST(BlockSyncSyndrome, RowsAreTheParityCheckMatrix) {
  EXPECT_EQ(ReferenceRow(15), 0x2DCu);
  EXPECT_EQ(ReferenceRow(14), 0x16Eu);
  EXPECT_EQ(ReferenceRow(0), 0x31Bu);
  for (int bit = 0; bit < 26; ++bit) EXPECT_EQ(CBlockSync::Syndrome(1u << bit), ReferenceRow(bit)) << "bit " << bit;
  // Bits above the block are ignored.
  EXPECT_EQ(CBlockSync::Syndrome(0xFC000000u | 0x0FCu), CBlockSync::kSyndromeA);
}

TEST(BlockSyncSyndrome, EveryOffsetHasItsSyndromeWhateverTheInformation) {
  struct Case {
    Offset offset;
    std::uint16_t word;
    std::uint32_t syndrome;
  };
  const Case cases[] = {
      {Offset::kA, 0x0FC, 0x3D8},      {Offset::kB, 0x198, 0x3D4}, {Offset::kC, 0x168, 0x25C},
      {Offset::kCPrime, 0x350, 0x3CC}, {Offset::kD, 0x1B4, 0x258},
  };
  const std::uint16_t infos[] = {0x0000, 0xFFFF, kPi, 0x0408, 0x8000, 0x0001, 0xA5A5};
  for (const Case& c : cases) {
    EXPECT_EQ(test::OffsetWord(c.offset), c.word);
    EXPECT_EQ(ReferenceSyndrome(c.word), c.syndrome);
    EXPECT_EQ(CBlockSync::Syndrome(c.word), c.syndrome);
    for (std::uint16_t info : infos) {
      EXPECT_EQ(CBlockSync::Syndrome(test::EncodeBlock(info, c.offset)), c.syndrome) << std::hex << info;
    }
  }
  EXPECT_EQ(CBlockSync::kSyndromeA, 0x3D8u);
  EXPECT_EQ(CBlockSync::kSyndromeB, 0x3D4u);
  EXPECT_EQ(CBlockSync::kSyndromeC, 0x25Cu);
  EXPECT_EQ(CBlockSync::kSyndromeCPrime, 0x3CCu);
  EXPECT_EQ(CBlockSync::kSyndromeD, 0x258u);
}

TEST(BlockSyncSyndrome, TableMatchesTheMatrixOnManyWords) {
  std::uint32_t word = 12345;
  for (int i = 0; i < 20000; ++i) {
    word = word * 1664525u + 1013904223u;
    ASSERT_EQ(CBlockSync::Syndrome(word), ReferenceSyndrome(word & 0x3FFFFFF)) << std::hex << word;
  }
}

// ---------------------------------------------------------------------------
// Finding blocks in clean streams

TEST(BlockSync, CleanStreamGivesEveryBlockInOrderOneEvery26Bits) {
  struct Case {
    const char* name;
    std::vector<Group> groups;
  };
  const Case cases[] = {
      {"one 0A group", {kPs0A}},
      {"version B group: C' is block 3", {kPs0B}},
      {"mixed group types", {kPs0A, kRt2A, kPs0B, kEon14B, kCt4A}},
      {"extreme words", {Group{0x0000, 0x0000, 0x0000, 0x0000}, Group{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}}},
  };
  for (const Case& c : cases) {
    CBlockSync sync;
    EXPECT_EQ(Feed(sync, EncodeGroups(c.groups)), Expected(c.groups)) << c.name;
    EXPECT_EQ(sync.SyncState(), CBlockSync::State::kSearching) << c.name;
  }
}

TEST(BlockSync, StateFollowsTheBlocksOfAGroup) {
  CBlockSync sync;
  const Bits bits = EncodeGroups({kPs0A});
  const CBlockSync::State after[] = {CBlockSync::State::kAfterA, CBlockSync::State::kAfterB, CBlockSync::State::kAfterC,
                                     CBlockSync::State::kSearching};
  for (std::size_t i = 0; i < bits.size(); ++i) {
    sync.TakeBit(test::ModemStatusForBit(bits[i]));
    if (i % kBlock == kBlock - 1) {
      EXPECT_EQ(sync.SyncState(), after[i / kBlock]) << "bit " << i;
      EXPECT_EQ(sync.BitCount(), i < 3 * kBlock ? i + 1 - kBlock : 0u) << "bit " << i;
    }
  }
}

TEST(BlockSync, JoinsTheStreamAnywhere) {
  // What comes before the first whole A block is skipped; the first complete
  // group after it is found at its exact position.
  const Bits groups = EncodeGroups({kPs0A, kRt2A, kCt4A});
  struct Case {
    const char* name;
    Bits bits;
    std::vector<Seen> expected;
  };
  const Case cases[] = {
      {"one leading zero", Concat({ZeroBits(1), groups}), Expected({kPs0A, kRt2A, kCt4A}, 1)},
      {"25 leading zeros", Concat({ZeroBits(25), groups}), Expected({kPs0A, kRt2A, kCt4A}, 25)},
      {"200 leading zeros", Concat({ZeroBits(200), groups}), Expected({kPs0A, kRt2A, kCt4A}, 200)},
      {"half a block of group", test::DropBits(groups, 0, 13), Expected({kRt2A, kCt4A}, kGroup - 13)},
      {"one bit short of a group", test::DropBits(groups, 0, 1), Expected({kRt2A, kCt4A}, kGroup - 1)},
      {"from block B", test::DropBits(groups, 0, kBlock), Expected({kRt2A, kCt4A}, kGroup - kBlock)},
      {"from block D", test::DropBits(groups, 0, 3 * kBlock), Expected({kRt2A, kCt4A}, kBlock)},
  };
  for (const Case& c : cases) {
    CBlockSync sync;
    EXPECT_EQ(Feed(sync, c.bits), c.expected) << c.name;
  }
}

TEST(BlockSync, TakesTheDataBitFromRingOnly) {
  // Other modem lines, including DSR, never change the bit.
  const Bits bits = EncodeGroups({kPs0A, kPs0B});
  const std::uint32_t others[] = {0x00, 0x10 /* CTS */, 0x80 /* RLSD */, 0x20 /* DSR */, 0xFFFFFFBF /* all but RING */};
  for (std::uint32_t other : others) {
    CBlockSync sync;
    std::vector<Seen> seen;
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const std::uint32_t status = (bits[i] != 0 ? kModemRingOn : 0u) | (other & ~kModemRingOn);
      const SyncedBlock block = sync.TakeBit(status);
      if (block.index != 0) seen.push_back({i, block.index, block.word});
    }
    EXPECT_EQ(seen, Expected({kPs0A, kPs0B})) << std::hex << other;
  }
  EXPECT_EQ(kModemDsrOn, 0x20u);
  EXPECT_EQ(kModemRingOn, 0x40u);
}

TEST(BlockSync, DsrOffEdgesOfTheLineCaptureGiveTheSameBlocks) {
  // The line capture passes only the words read with DSR off.
  const Bits bits = EncodeGroups({kRt2A});
  CBlockSync sync;
  std::vector<Seen> seen;
  std::size_t bit = 0;
  for (std::uint32_t status : test::ModemStatusEdges(bits, 0x10)) {
    if ((status & kModemDsrOn) != 0) continue;
    const SyncedBlock block = sync.TakeBit(status);
    if (block.index != 0) seen.push_back({bit, block.index, block.word});
    ++bit;
  }
  EXPECT_EQ(seen, Expected({kRt2A}));
}

// ---------------------------------------------------------------------------
// Offsets in and out of place

TEST(BlockSync, TakesOnlyTheOffsetExpectedAtEachPosition) {
  // Each stream ends in a clean group, which shows where the search resumed.
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    const char* indices;
  };
  const std::uint16_t bWord = kPs0A.b, cWord = kPs0A.c, dWord = kPs0A.d, bVersionB = kPs0B.b;
  const Case cases[] = {
      {"C' in a version B group",
       {{kPi, Offset::kA}, {bVersionB, Offset::kB}, {kPi, Offset::kCPrime}, {dWord, Offset::kD}},
       "1234 1234"},
      {"C' in a version A group counts as C",
       {{kPi, Offset::kA}, {bWord, Offset::kB}, {cWord, Offset::kCPrime}, {dWord, Offset::kD}},
       "1234 1234"},
      {"C in a version B group counts as C",
       {{kPi, Offset::kA}, {bVersionB, Offset::kB}, {cWord, Offset::kC}, {dWord, Offset::kD}},
       "1234 1234"},
      {"B where A belongs is not a group start",
       {{kPi, Offset::kB}, {bWord, Offset::kB}, {cWord, Offset::kC}, {dWord, Offset::kD}},
       "1234"},
      {"A where B belongs loses sync",
       {{kPi, Offset::kA}, {kPi, Offset::kA}, {cWord, Offset::kC}, {dWord, Offset::kD}},
       "1 1234"},
      {"D where C belongs loses C, not its D",
       {{kPi, Offset::kA}, {bWord, Offset::kB}, {cWord, Offset::kD}, {dWord, Offset::kD}},
       "124 1234"},
      {"C where D belongs loses sync",
       {{kPi, Offset::kA}, {bWord, Offset::kB}, {cWord, Offset::kC}, {dWord, Offset::kC}},
       "123 1234"},
      {"C' where D belongs loses sync",
       {{kPi, Offset::kA}, {bWord, Offset::kB}, {cWord, Offset::kC}, {dWord, Offset::kCPrime}},
       "123 1234"},
      {"B, C, D without A give nothing", {{bWord, Offset::kB}, {cWord, Offset::kC}, {dWord, Offset::kD}}, "1234"},
  };
  for (const Case& c : cases) {
    CBlockSync sync;
    EXPECT_EQ(Indices(Feed(sync, Concat({EncodeBlocks(c.blocks), EncodeGroups({kPs0A})}))), c.indices) << c.name;
  }
}

TEST(BlockSync, CPrimeBlockIsReturnedAsBlockThreeWithItsWord) {
  CBlockSync sync;
  const std::vector<Seen> seen = Feed(sync, EncodeGroups({kEon14B}));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2], (Seen{3 * kBlock - 1, CBlockSync::kBlockC, 0x6202}));
}

// ---------------------------------------------------------------------------
// Errors, loss of sync and re-sync

TEST(BlockSync, OneFlippedBitLosesItsBlockWherever) {
  // Four groups; a bit of the second group is flipped. There is no error
  // correction: the block is lost. The group stands where the first one put
  // it, so its other blocks are found at their places, except that without
  // its B the C and D are lost too. The third group is found at its exact
  // position.
  const Group groups[] = {kPs0A, kRt2A, kPs0B, kCt4A};
  const Bits clean = EncodeGroups(groups);
  const char* const blockNames[] = {"A", "B", "C", "D"};
  for (std::size_t block = 0; block < 4; ++block) {
    for (std::size_t bit = 0; bit < kBlock; ++bit) {
      CBlockSync sync;
      const std::vector<Seen> seen = Feed(sync, test::FlipBits(clean, {kGroup + block * kBlock + bit}));
      std::vector<Seen> expected = Expected({kPs0A});
      const std::vector<Seen> second = Expected({kRt2A}, kGroup);
      for (std::size_t i = 0; i < 4; ++i) {
        if (i != block && !(block == 1 && i > 1)) expected.push_back(second[i]);
      }
      const std::vector<Seen> rest = Expected({kPs0B, kCt4A}, 2 * kGroup);
      expected.insert(expected.end(), rest.begin(), rest.end());
      EXPECT_EQ(seen, expected) << "block " << blockNames[block] << ", bit " << bit;
    }
  }
}

TEST(BlockSync, LossThenResync) {
  // After a loss the search for A starts 26 bits later: an A block that ends
  // sooner is missed, one that ends there or later is found.
  const Bits badB = test::FlipBits(EncodeBlocks({{kPi, Offset::kA}, {kPs0A.b, Offset::kB}}), {30});
  struct Case {
    const char* name;
    Bits bits;
    const char* indices;
    std::size_t firstResync;  // stream position of the last bit of the A block found after the loss
  };
  const Case cases[] = {
      {"group right after the bad B", Concat({badB, EncodeGroups({kPs0A, kRt2A})}), "1 1234 1234", 77},
      {"13 bits between", Concat({badB, ZeroBits(13), EncodeGroups({kPs0A, kRt2A})}), "1 1234 1234", 90},
      {"A ends 13 bits after the loss: missed", Concat({test::DropBits(badB, 39, 13), EncodeGroups({kPs0A, kRt2A})}),
       "1 1234", 39 + kGroup + 25},
      {"A ends 25 bits after the loss: missed", Concat({test::DropBits(badB, 51, 1), EncodeGroups({kPs0A, kRt2A})}),
       "1 1234", 51 + kGroup + 25},
  };
  for (const Case& c : cases) {
    CBlockSync sync;
    const std::vector<Seen> seen = Feed(sync, c.bits);
    EXPECT_EQ(Indices(seen), c.indices) << c.name;
    ASSERT_GE(seen.size(), 2u) << c.name;
    EXPECT_EQ(seen[1].end, c.firstResync) << c.name;
    EXPECT_EQ(seen[1].word, kPi) << c.name;
  }
}

TEST(BlockSync, FalseABlockDuringTheSearch) {
  // Joining a version B group of PI 0x6201 one bit late, the window made of
  // the end of A and the start of B has the A syndrome. That false A is
  // returned (the decoder's PI confirmation deals with it) and adds a bad
  // entry; B is then missing 26 bits later, sync is lost again, and the next
  // group is found where it is.
  const Group group{0x6201, 0x0809, 0x6201, 0x4E47};
  std::atomic<std::uint32_t> pi{0x6201};
  CBlockSync sync(&pi);
  const std::vector<Seen> seen = Feed(sync, test::DropBits(EncodeGroups({group, group}), 0, 1));
  const std::vector<Seen> real = Expected({group}, kGroup - 1);
  std::vector<Seen> expected{{35, CBlockSync::kBlockA, 0x0B6A}};
  expected.insert(expected.end(), real.begin(), real.end());
  EXPECT_EQ(seen, expected);
  // Newest first: the real group; silence at bits 118 and 89; the loss at 61;
  // the false A at 35; silence at bit 28.
  EXPECT_EQ(History(sync), "111100000");
}

TEST(BlockSync, SlipsLoseTheGroupAndResyncAtTheNextA) {
  // Four groups; bits are dropped or added inside the second group or between
  // groups. Between groups nothing is lost, since A is searched for at every
  // bit from 26 bits after D.
  const Bits clean = EncodeGroups({kPs0A, kRt2A, kPs0B, kCt4A});
  struct Case {
    const char* name;
    Bits bits;
    const char* indices;
  };
  const Case cases[] = {
      {"one bit dropped in A", test::DropBits(clean, kGroup + 5), "1234 1234 1234"},
      {"one bit dropped in B", test::DropBits(clean, kGroup + kBlock + 5), "1234 1 1234 1234"},
      // C and D are lost where the group puts them; the group ends one bit
      // after the slipped D, and the next A ends only 25 bits later: too soon
      // for the search, so the third group is missed too.
      {"one bit dropped in C", test::DropBits(clean, kGroup + 2 * kBlock + 20), "1234 12 1234"},
      // The same for a slipped D.
      {"one bit dropped in D", test::DropBits(clean, kGroup + 3 * kBlock), "1234 123 1234"},
      {"two bits dropped in B", test::DropBits(clean, kGroup + kBlock + 5, 2), "1234 1 1234 1234"},
      {"one bit added in B", test::InsertBits(clean, kGroup + kBlock + 5, {1}), "1234 1 1234 1234"},
      {"one bit added in D", test::InsertBits(clean, kGroup + 3 * kBlock + 25, {0}), "1234 123 1234 1234"},
      {"one bit between groups", test::InsertBits(clean, kGroup, {1}), "1234 1234 1234 1234"},
      {"25 bits between groups", test::InsertBits(clean, kGroup, ZeroBits(25)), "1234 1234 1234 1234"},
      {"26 bits between groups", test::InsertBits(clean, kGroup, ZeroBits(26)), "1234 1234 1234 1234"},
      {"a block's worth of noise between groups", test::InsertBits(clean, kGroup, test::RandomBits(kBlock, 7)),
       "1234 1234 1234 1234"},
      {"a whole block missing", test::DropBits(clean, kGroup + kBlock, kBlock), "1234 1 1234 1234"},
  };
  for (const Case& c : cases) {
    CBlockSync sync;
    EXPECT_EQ(Indices(Feed(sync, c.bits)), c.indices) << c.name;
  }
}

TEST(BlockSync, BlocksAlwaysFollowTheGroupPatternWhateverTheInput) {
  // Noise and damaged streams: every block stands where its group puts it.
  // B, C and D come 26, 52 and 78 bits after the end of their A, a group
  // right behind the one before it; blocks between two found ones may be
  // lost, never replaced, so the index steps on by the blocks in between (a
  // B a whole group after the B before it: everything between was lost).
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    const Bits noisy = test::FlipRandomBits(test::RepeatGroup(kPs0A, 200), 0.01, seed);
    for (const Bits& bits : {test::RandomBits(20000, seed), noisy}) {
      CBlockSync sync;
      const std::vector<Seen> seen = Feed(sync, bits);
      for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].index == CBlockSync::kBlockA) continue;
        ASSERT_GT(i, 0u) << "seed " << seed;
        const std::size_t steps = (seen[i].index + 4u - seen[i - 1].index - 1u) % 4u + 1u;
        EXPECT_EQ(seen[i].end, seen[i - 1].end + steps * kBlock) << "seed " << seed << " block " << i;
      }
      EXPECT_LE(sync.HistoryCount(), CBlockSync::kHistorySize);
    }
  }
}

// ---------------------------------------------------------------------------
// Quality history

TEST(BlockSyncHistory, EntriesForBlocksLossesAndTheAWord) {
  // A is good only when a station is identified and A carries its PI; B, C
  // and D are always good; a loss is bad. Newest entry first.
  const Bits badB = test::FlipBits(EncodeGroups({kPs0A}), {kBlock + 3});
  struct Case {
    const char* name;
    std::uint32_t currentPi;
    Bits bits;
    const char* history;
  };
  const Case cases[] = {
      {"A carries the current PI", kPi, EncodeGroups({kPs0A}), "1111"},
      {"A carries another PI", 0x6202, EncodeGroups({kPs0A}), "1110"},
      {"no station identified yet", CBlockSync::kNoPi, EncodeGroups({kPs0A}), "1110"},
      {"two groups", kPi, EncodeGroups({kPs0A, kRt2A}), "11111111"},
      // Newest first: silence 28 bits after the loss, the loss, A.
      {"loss at B", kPi, badB, "001"},
      {"A with PI 0xFFFF is not no-station", 0xFFFF, EncodeGroups({Group{0xFFFF, 1, 2, 3}}), "1111"},
  };
  for (const Case& c : cases) {
    std::atomic<std::uint32_t> pi{c.currentPi};
    CBlockSync sync(&pi);
    Feed(sync, c.bits);
    EXPECT_EQ(History(sync), c.history) << c.name;
  }
}

TEST(BlockSyncHistory, AnAWithAnotherPiIsStillReturned) {
  std::atomic<std::uint32_t> pi{0x1234};
  CBlockSync sync(&pi);
  EXPECT_EQ(Feed(sync, EncodeGroups({kPs0A})), Expected({kPs0A}));
  EXPECT_EQ(History(sync), "1110");
}

TEST(BlockSyncHistory, FollowsTheCurrentPiAsTheDecoderChangesIt) {
  std::atomic<std::uint32_t> pi{CBlockSync::kNoPi};
  CBlockSync sync(&pi);
  Feed(sync, EncodeGroups({kPs0A}));
  pi.store(kPi);
  Feed(sync, EncodeGroups({kPs0A}));
  EXPECT_EQ(History(sync), "1111" + std::string("1110"));  // newest group first

  CBlockSync late;  // connected to the decoder after construction
  late.SetCurrentPiSource(&pi);
  Feed(late, EncodeGroups({kPs0A}));
  EXPECT_EQ(History(late), "1111");
}

TEST(BlockSyncHistory, SilenceAddsABadEntryEvery29Bits) {
  struct Case {
    std::size_t zeros;
    std::uint32_t entries;
  };
  const Case cases[] = {{0, 0}, {28, 0}, {29, 1}, {57, 1}, {58, 2}, {29 * 90 - 1, 89}, {29 * 90, 90}, {29 * 200, 90}};
  for (const Case& c : cases) {
    CBlockSync sync;
    Feed(sync, ZeroBits(c.zeros));
    EXPECT_EQ(sync.HistoryCount(), c.entries) << c.zeros << " zeros";
    EXPECT_EQ(History(sync), std::string(c.entries, '0')) << c.zeros << " zeros";
    EXPECT_EQ(sync.BitsSinceEntry(), c.zeros % 29) << c.zeros << " zeros";
  }
}

TEST(BlockSyncHistory, SilenceCountsFromTheLastEntry) {
  // A block entry is made within its bit, which then counts as the first bit
  // without an entry: the silent entry comes 28 bits after the block.
  std::atomic<std::uint32_t> pi{kPi};
  CBlockSync sync(&pi);
  Feed(sync, EncodeGroups({kPs0A}));
  EXPECT_EQ(sync.BitsSinceEntry(), 1u);
  Feed(sync, ZeroBits(27));
  EXPECT_EQ(History(sync), "1111");
  Feed(sync, ZeroBits(1));
  EXPECT_EQ(History(sync), "01111");
  Feed(sync, ZeroBits(28));
  EXPECT_EQ(History(sync), "01111");
  Feed(sync, ZeroBits(1));
  EXPECT_EQ(History(sync), "001111");
}

TEST(BlockSyncHistory, KeepsTheNewest90) {
  std::atomic<std::uint32_t> pi{kPi};
  CBlockSync sync(&pi);
  Feed(sync, ZeroBits(29 * 10));             // 10 bad
  Feed(sync, test::RepeatGroup(kPs0A, 22));  // 88 good, pushes 8 bad out
  EXPECT_EQ(History(sync), std::string(88, '1') + "00");
  EXPECT_EQ(sync.HistoryEntry(90), 0u);
}

// ---------------------------------------------------------------------------
// Quality percentage and average

TEST(BlockSyncQuality, PercentageOfGoodEntries) {
  // History built from clean groups of the station (4 good entries each) and
  // then silence (one bad entry per 29 bits).
  struct Case {
    const char* name;
    std::size_t groups;
    std::size_t badEntries;
    std::uint32_t currentPi;
    std::uint32_t percent;
  };
  const Case cases[] = {
      {"all good", 2, 0, kPi, 100},
      {"half", 1, 4, kPi, 50},
      {"a third rounds down", 1, 8, kPi, 33},
      {"two thirds round up", 2, 4, kPi, 67},
      {"an eighth: 12.5 rounds up", 1, 28, kPi, 13},
      {"only silence", 0, 5, kPi, 0},
      {"empty history", 0, 0, kPi, 0},
      {"no station identified", 2, 0, CBlockSync::kNoPi, 0},
      {"full history of good", 25, 0, kPi, 100},
      {"only the newest 90 count", 25, 45, kPi, 50},
  };
  for (const Case& c : cases) {
    std::atomic<std::uint32_t> pi{kPi};
    CBlockSync sync(&pi);
    Feed(sync, Concat({test::RepeatGroup(kPs0A, c.groups), ZeroBits(29 * c.badEntries)}));
    pi.store(c.currentPi);
    EXPECT_EQ(sync.ComputeQuality(), (QualityReading{c.percent, c.percent})) << c.name;
  }
}

TEST(BlockSyncQuality, WithoutAnyPiSourceThePercentageIsZero) {
  CBlockSync sync;
  Feed(sync, test::RepeatGroup(kPs0A, 3));
  EXPECT_EQ(History(sync), "111011101110");
  EXPECT_EQ(sync.ComputeQuality(), (QualityReading{0, 0}));
}

TEST(BlockSyncQuality, AverageIsTheTruncatedMeanOfAllReadings) {
  std::atomic<std::uint32_t> pi{kPi};
  CBlockSync sync(&pi);
  Feed(sync, EncodeGroups({kPs0A}));
  EXPECT_EQ(sync.ComputeQuality(), (QualityReading{100, 100}));
  Feed(sync, ZeroBits(29 * 4));
  EXPECT_EQ(sync.ComputeQuality(), (QualityReading{50, 75}));
  pi.store(CBlockSync::kNoPi);
  EXPECT_EQ(sync.ComputeQuality(), (QualityReading{0, 50}));
  EXPECT_EQ(sync.ComputeQuality(), (QualityReading{0, 37}));  // 150 / 4
}

TEST(BlockSyncQuality, ResetClearsHistoryAndAverageButKeepsTheSync) {
  std::atomic<std::uint32_t> pi{kPi};
  CBlockSync sync(&pi);
  Feed(sync, ZeroBits(29 * 4));
  EXPECT_EQ(sync.ComputeQuality(), (QualityReading{0, 0}));

  const Bits group = EncodeGroups({kRt2A});
  const Bits firstHalf(group.begin(), group.begin() + 2 * kBlock);
  const Bits secondHalf(group.begin() + 2 * kBlock, group.end());
  EXPECT_EQ(Indices(Feed(sync, firstHalf)), "12");
  sync.ResetQuality();
  EXPECT_EQ(sync.HistoryCount(), 0u);
  EXPECT_EQ(sync.BitsSinceEntry(), 0u);
  for (std::size_t i = 0; i < CBlockSync::kHistorySize; ++i) EXPECT_EQ(sync.HistoryEntry(i), 0u);
  EXPECT_EQ(sync.SyncState(), CBlockSync::State::kAfterB);

  EXPECT_EQ(Indices(Feed(sync, secondHalf)), "34");
  EXPECT_EQ(History(sync), "11");
  EXPECT_EQ(sync.ComputeQuality(), (QualityReading{100, 100}));
}

TEST(BlockSyncQuality, ResetRestartsTheSilenceCount) {
  CBlockSync sync;
  Feed(sync, ZeroBits(20));
  sync.ResetQuality();
  Feed(sync, ZeroBits(28));
  EXPECT_EQ(sync.HistoryCount(), 0u);
  Feed(sync, ZeroBits(1));
  EXPECT_EQ(History(sync), "0");
}

TEST(BlockSyncQuality, ReaderThreadAndUserInterfaceThreadShareTheHistory) {
  // Bits are taken on one thread while the other computes and resets the
  // quality and the decoder changes its PI: every value read is whole (run
  // under ThreadSanitizer to check the sharing itself).
  std::atomic<std::uint32_t> pi{kPi};
  CBlockSync sync(&pi);
  const std::vector<std::uint32_t> words =
      test::ModemStatusWords(Concat({test::FlipRandomBits(test::RepeatGroup(kPs0A, 300), 0.01, 3), ZeroBits(3000)}));
  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (int pass = 0; pass < 20; ++pass) {
      for (std::uint32_t status : words) sync.TakeBit(status);
    }
    done.store(true);
  });
  int readings = 0;
  while (!done.load() || readings < 100) {
    const QualityReading q = sync.ComputeQuality();
    EXPECT_LE(q.percent, 100u);
    EXPECT_LE(q.average, 100u);
    EXPECT_LE(sync.HistoryCount(), CBlockSync::kHistorySize);
    EXPECT_LE(sync.HistoryEntry(0), 1u);
    if (++readings % 50 == 0) sync.ResetQuality();
    pi.store(readings % 7 == 0 ? CBlockSync::kNoPi : kPi);
    std::this_thread::yield();
  }
  reader.join();
}

// The synchroniser's rules written out plainly, one step per bit with a
// syndrome computed at every bit: the reference for the one that skips the
// bits between block boundaries.
class CPlainSync {
 public:
  explicit CPlainSync(std::uint32_t pi) : m_pi(pi) {}

  SyncedBlock Take(unsigned bit) {
    m_register = ((m_register << 1) | bit) & 0x3FFFFFF;
    ++m_count;
    const std::uint32_t syndrome = ReferenceSyndrome(m_register);
    const auto word = static_cast<std::uint16_t>(m_register >> 10);
    SyncedBlock found;
    if (!m_a) {
      if (m_count >= kBlock && syndrome == CBlockSync::kSyndromeA) {
        Add(word == m_pi);
        m_count = 0;
        m_a = true;
        m_behind = false;
        found = {CBlockSync::kBlockA, word};
      } else if (m_count >= kBlock && m_behind && m_count == 2 * kBlock) {
        m_behind = false;
        if (syndrome == CBlockSync::kSyndromeB) {
          m_count = kBlock;
          m_a = m_b = true;
          Add(true);
          found = {CBlockSync::kBlockB, word};
        }
      }
    } else if (m_count == kBlock) {
      if (syndrome == CBlockSync::kSyndromeB) {
        m_b = true;
        Add(true);
        found = {CBlockSync::kBlockB, word};
      } else {
        Lose();
      }
    } else if (m_count == 2 * kBlock && m_b) {
      const bool good = syndrome == CBlockSync::kSyndromeC || syndrome == CBlockSync::kSyndromeCPrime;
      m_c = good;
      Add(good);
      if (good) found = {CBlockSync::kBlockC, word};
    } else if (m_count == 3 * kBlock && m_b) {
      const bool good = syndrome == CBlockSync::kSyndromeD;
      m_count = 0;
      m_a = m_b = m_c = false;
      m_behind = true;
      Add(good);
      if (good) found = {CBlockSync::kBlockD, word};
    } else if (m_count > 3 * kBlock) {
      Lose();
    }
    if (++m_since >= CBlockSync::kBitsPerSilentEntry) Add(false);
    return found;
  }

  void Reset() {
    m_history.clear();
    m_since = 0;
  }
  std::string History() const { return m_history; }
  std::uint32_t Count() const { return m_count; }
  std::uint32_t Since() const { return m_since; }
  CBlockSync::State State() const {
    if (m_c) return CBlockSync::State::kAfterC;
    if (m_b) return CBlockSync::State::kAfterB;
    if (m_a) return CBlockSync::State::kAfterA;
    return CBlockSync::State::kSearching;
  }

 private:
  void Add(bool good) {
    m_history.insert(m_history.begin(), good ? '1' : '0');
    if (m_history.size() > CBlockSync::kHistorySize) m_history.pop_back();
    m_since = 0;
  }
  void Lose() {
    m_count = 0;
    m_a = m_b = m_c = m_behind = false;
    Add(false);
  }

  std::uint32_t m_pi;
  std::uint32_t m_register = 0;
  std::uint32_t m_count = 0;
  std::uint32_t m_since = 0;
  bool m_a = false;
  bool m_b = false;
  bool m_c = false;
  bool m_behind = false;
  std::string m_history;
};

TEST(BlockSync, FindsTheBlocksOfAPlainBitByBitSynchroniserOnNoisyStreams) {
  // Clean stretches, bit errors at several rates, slips (a bit lost or
  // added), silence and noise, with quality resets at odd places.
  std::vector<Group> groups;
  for (int i = 0; i < 400; ++i) {
    for (const Group& g : {kPs0A, kPs0B, kRt2A, kEon14B, kCt4A}) groups.push_back(g);
  }
  Bits bits = EncodeGroups(groups);
  bits = test::FlipRandomBits(std::move(bits), 0.004, 11);
  bits = test::DropBits(std::move(bits), 30001);
  bits = test::InsertBits(std::move(bits), 90007, Bits{1, 0, 1});
  bits = Concat({bits, test::RandomBits(20000, 5), test::FlipRandomBits(EncodeGroups(groups), 0.03, 12), ZeroBits(500),
                 EncodeGroups(groups)});

  std::atomic<std::uint32_t> pi{kPi};
  CBlockSync sync(&pi);
  CPlainSync plain(kPi);
  std::size_t blocks = 0;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (i % 7919 == 0) {
      sync.ResetQuality();
      plain.Reset();
    }
    const SyncedBlock expected = plain.Take(bits[i]);
    ASSERT_EQ(sync.TakeBit(test::ModemStatusForBit(bits[i])), expected) << "bit " << i;
    blocks += expected.index != CBlockSync::kBlockNone ? 1 : 0;
    ASSERT_EQ(sync.BitCount(), plain.Count()) << "bit " << i;
    ASSERT_EQ(sync.BitsSinceEntry(), plain.Since()) << "bit " << i;
    ASSERT_EQ(sync.SyncState(), plain.State()) << "bit " << i;
    if (i % 101 == 0) {
      ASSERT_EQ(History(sync), plain.History()) << "bit " << i;
    }
  }
  EXPECT_GT(blocks, 15000u);
  EXPECT_EQ(History(sync), plain.History());
}

TEST(BlockSync, NewSynchroniserIsSearchingWithEmptyHistory) {
  CBlockSync sync;
  EXPECT_EQ(sync.SyncState(), CBlockSync::State::kSearching);
  EXPECT_EQ(sync.BitCount(), 0u);
  EXPECT_EQ(sync.HistoryCount(), 0u);
  EXPECT_EQ(sync.BitsSinceEntry(), 0u);
  EXPECT_EQ(sync.TakeBit(kModemRingOn), SyncedBlock{});
}

}  // namespace
}  // namespace farlo
