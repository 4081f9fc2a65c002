// The block queue: push rules, a full queue, order, and one producer thread
// feeding one decoding thread.

#include <gtest/gtest.h>

#include <thread>

#include "rds/BlockQueue.h"
#include "rds/DecoderHarness.h"

namespace farlo {
namespace {

using test::BlockB;
using test::Chars;
using test::DecoderHarness;

TEST(BlockQueue, KeepsOrderAcrossTheRingEnd) {
  CBlockQueue q;
  std::uint32_t next = 0, expected = 0;
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 77; ++i, ++next) {
      ASSERT_TRUE(q.TryPush({static_cast<std::uint8_t>(1 + next % 4), next & 0xFFFF}));
    }
    for (int i = 0; i < 77; ++i, ++expected) {
      RdsBlock b;
      ASSERT_TRUE(q.TryPop(b));
      EXPECT_EQ(b.word, expected & 0xFFFF);
      EXPECT_EQ(b.index, 1 + expected % 4);
    }
  }
  RdsBlock b;
  EXPECT_FALSE(q.TryPop(b));
  EXPECT_EQ(q.Size(), 0u);
}

TEST(BlockQueue, FullQueueDropsAndTheNextFreeSlotTakesTheNextBlock) {
  CBlockQueue q;
  for (std::uint32_t i = 0; i < CBlockQueue::kCapacity; ++i) EXPECT_TRUE(q.TryPush({1, i}));
  EXPECT_FALSE(q.TryPush({1, 999}));
  EXPECT_EQ(q.Size(), 120u);
  RdsBlock b;
  ASSERT_TRUE(q.TryPop(b));
  EXPECT_EQ(b.word, 0u);
  EXPECT_TRUE(q.TryPush({2, 1000}));
  EXPECT_FALSE(q.TryPush({2, 1001}));
  for (std::uint32_t i = 1; i < CBlockQueue::kCapacity; ++i) {
    ASSERT_TRUE(q.TryPop(b));
    EXPECT_EQ(b.word, i);
  }
  ASSERT_TRUE(q.TryPop(b));
  EXPECT_EQ(b.word, 1000u);
  EXPECT_EQ(b.index, 2);
}

TEST(BlockQueue, AGroupGoesInWholeOrNotAtAll) {
  const RdsBlock group[4] = {{1, 0x6201}, {2, 0x0408}, {3, 0xE20D}, {4, 0x5445}};
  struct Case {
    std::size_t free;
    bool taken;
  };
  for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
    CBlockQueue q;
    for (std::size_t i = 0; i < CBlockQueue::kCapacity - c.free; ++i) ASSERT_TRUE(q.TryPush({1, 0}));
    EXPECT_EQ(q.TryPushAll(group, 4), c.taken) << c.free << " free";
    EXPECT_EQ(q.Size(), CBlockQueue::kCapacity - c.free + (c.taken ? 4 : 0)) << c.free << " free";
  }
  // A whole group across the ring's end keeps its order.
  CBlockQueue q;
  RdsBlock b;
  for (std::size_t i = 0; i < CBlockQueue::kCapacity - 2; ++i) ASSERT_TRUE(q.TryPush({1, 0}));
  for (std::size_t i = 0; i < CBlockQueue::kCapacity - 2; ++i) ASSERT_TRUE(q.TryPop(b));
  ASSERT_TRUE(q.TryPushAll(group, 4));
  for (const RdsBlock& expected : group) {
    ASSERT_TRUE(q.TryPop(b));
    EXPECT_EQ(b.index, expected.index);
    EXPECT_EQ(b.word, expected.word);
  }
}

// A full queue dropped blocks A and B of a group; room came before its C.
// That C must not be decoded with the block B of the group before: a 2A
// group's radiotext bytes would become alternative frequencies of a 0A.
TEST(PushBlock, AfterADroppedBlockTheRestOfItsGroupIsDroppedToo) {
  DecoderHarness h;
  for (int i = 0; i < 6; ++i) h.Group({0x6201, 0x0408, 0xE10A, 0x4B41});
  const std::string afBefore = h.state().afText;
  // The last queued group is a 0A; the queue is then full.
  const std::array<std::uint32_t, 4> group0A = {0x6201, 0x0408, 0xE10A, 0x4B41};
  for (std::size_t i = 0; i < CBlockQueue::kCapacity; ++i)
    ASSERT_TRUE(h.decoder.PushBlock(static_cast<std::uint8_t>(i % 4 + 1), group0A[i % 4]));
  EXPECT_FALSE(h.decoder.PushBlock(1, 0x6201));
  EXPECT_FALSE(h.decoder.PushBlock(2, 0x2400));
  h.decoder.DecodeNextBlock();  // room again
  EXPECT_FALSE(h.decoder.PushBlock(3, 0x4869)) << "block C of a group whose A and B were dropped";
  EXPECT_FALSE(h.decoder.PushBlock(4, 0x2121));
  EXPECT_EQ(h.decoder.LostGroups(), 1u);
  while (h.decoder.QueuedBlocks() > 0) h.decoder.DecodeNextBlock();
  EXPECT_EQ(h.state().afText, afBefore);
  // The next group's block A starts queuing again.
  EXPECT_TRUE(h.decoder.PushBlock(1, 0x6201));
  EXPECT_TRUE(h.decoder.PushBlock(2, 0x0408));
}

TEST(BlockQueue, ClearDropsEverything) {
  CBlockQueue q;
  for (std::uint32_t i = 0; i < 10; ++i) q.TryPush({1, i});
  q.Clear();
  EXPECT_EQ(q.Size(), 0u);
  RdsBlock b;
  EXPECT_FALSE(q.TryPop(b));
  EXPECT_TRUE(q.TryPush({3, 7}));
  ASSERT_TRUE(q.TryPop(b));
  EXPECT_EQ(b.word, 7u);
}

TEST(PushBlock, Rules) {
  DecoderHarness h;
  EXPECT_FALSE(h.decoder.PushBlock(0, 0x6201));
  EXPECT_FALSE(h.decoder.PushBlock(5, 0x6201));
  EXPECT_EQ(h.notify.queued, 0);
  EXPECT_TRUE(h.decoder.PushBlock(1, 0x16201));  // only the 16-bit word is kept
  EXPECT_EQ(h.notify.queued, 1);
  h.decoder.DecodeNextBlock();
  h.Block(2, 0x2540);
  EXPECT_EQ(h.state().lastPi, 0x6201u);
  EXPECT_EQ(h.notify.queued, 2);

  h.settings.validityOn = 0;
  h.Apply(false);
  EXPECT_FALSE(h.decoder.PushBlock(1, 0x6201));
  EXPECT_EQ(h.notify.queued, 2);
}

TEST(PushBlock, FullDecoderQueueDropsSilently) {
  DecoderHarness h;
  int accepted = 0;
  // Blocks A and B in turn: 60 A-B pairs fill the queue.
  for (int i = 0; i < 125; ++i) {
    const bool a = i % 2 == 0;
    accepted += h.decoder.PushBlock(a ? 1 : 2, a ? 0x6201 : 0x2540) ? 1 : 0;
  }
  EXPECT_EQ(accepted, 120);
  EXPECT_EQ(h.notify.queued, 120);
  EXPECT_EQ(h.decoder.QueuedBlocks(), 120u);
  std::uint32_t flags = 0;
  for (int i = 0; i < 120; ++i) flags |= h.decoder.DecodeNextBlock();
  EXPECT_EQ(flags, rdsflag::kNewPi | rdsflag::kPty | rdsflag::kTp);
  EXPECT_EQ(h.decoder.BlocksTaken(), 120u);
  EXPECT_EQ(h.decoder.DecodeNextBlock(), 0u);
  EXPECT_EQ(h.decoder.BlocksTaken(), 120u);
}

// One thread pushes as the serial reader does, another decodes. A producer
// that never overruns the queue (the consumer keeps up) loses no block.
TEST(BlockQueueThreads, QueueHandsOverEveryBlockInOrder) {
  CBlockQueue q;
  constexpr std::uint32_t kBlocks = 300000;
  std::thread producer([&] {
    for (std::uint32_t i = 0; i < kBlocks;) {
      if (q.TryPush({static_cast<std::uint8_t>(1 + i % 4), i & 0xFFFF})) {
        ++i;
      } else {
        std::this_thread::yield();
      }
    }
  });
  std::uint32_t received = 0;
  bool inOrder = true;
  while (received < kBlocks) {
    RdsBlock b;
    if (!q.TryPop(b)) {
      std::this_thread::yield();
      continue;
    }
    inOrder = inOrder && b.word == (received & 0xFFFF) && b.index == 1 + received % 4;
    ++received;
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(q.Size(), 0u);
}

TEST(BlockQueueThreads, DecoderLosesNoBlockWhenTheConsumerKeepsUp) {
  DecoderHarness h;
  h.settings.validityOn = 2;
  h.Apply(false);
  constexpr int kGroups = 20000;
  // 0A groups for PS "THREADED" and 2A groups whose A/B flag toggles every
  // 16 segments, so the radiotext history counts complete messages.
  auto groupOf = [](int g) -> std::array<std::uint32_t, 4> {
    static const char kPs[] = "THREADED";
    if (g % 2 == 0) {
      const int seg = (g / 2) % 4;
      return {0x6201, static_cast<std::uint32_t>(BlockB(0, 0, 1, 10, 0x08 | seg)), 0xE0CD,
              static_cast<std::uint32_t>(Chars(kPs[2 * seg], kPs[2 * seg + 1]))};
    }
    const int n = g / 2;  // radiotext segment number
    const int ab = (n / 16) % 2;
    const char c = static_cast<char>('A' + (n / 16) % 26);
    return {0x6201, static_cast<std::uint32_t>(BlockB(2, 0, 1, 10, (ab << 4) | (n % 16))),
            static_cast<std::uint32_t>(Chars(c, c)), static_cast<std::uint32_t>(Chars(c, c))};
  };
  constexpr std::uint64_t kTotal = std::uint64_t{kGroups} * 4;

  std::thread producer([&] {
    for (int g = 0; g < kGroups; ++g) {
      for (std::uint32_t i = 0; i < 4; ++i) {
        while (h.decoder.QueuedBlocks() >= CRdsDecoder::kQueueCapacity) std::this_thread::yield();
        h.decoder.PushBlock(static_cast<std::uint8_t>(i + 1), groupOf(g)[i]);
      }
    }
  });
  std::uint32_t flags = 0;
  while (h.decoder.BlocksTaken() < kTotal) {
    const std::uint64_t before = h.decoder.BlocksTaken();
    flags |= h.decoder.DecodeNextBlock();
    if (h.decoder.BlocksTaken() == before) std::this_thread::yield();
  }
  producer.join();

  EXPECT_EQ(h.notify.queued, kGroups * 4);
  EXPECT_EQ(h.decoder.BlocksTaken(), kTotal);
  EXPECT_EQ(h.decoder.QueuedBlocks(), 0u);
  EXPECT_TRUE(flags & rdsflag::kNewPi);
  EXPECT_EQ(h.state().pi, 0x6201u);
  EXPECT_EQ(h.state().psText, "THREADED");
  // 10000 radiotext segments: 625 messages of 16 segments; each toggle
  // pushed the previous message. The first message's first group arrived
  // before the PI was adopted, all others were complete.
  EXPECT_EQ(h.state().rtHistory.size(), 200u);
  EXPECT_EQ(h.state().rtText, std::string(64, static_cast<char>('A' + 624 % 26)));
  EXPECT_EQ(h.state().rtHistory.front().text, std::string(64, static_cast<char>('A' + 623 % 26)));
}

}  // namespace
}  // namespace farlo
