// A live XDR source's reports reach the decoder's queue and the tuner as the
// bit-clock path's blocks and a tuner's frequency words do.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "rds/DecoderHarness.h"
#include "rds/RdsDecoder.h"
#include "sources/XdrReceiver.h"
#include "tuner/TunerHarness.h"
#include "tuner/TunerMonitor.h"

namespace farlo {
namespace {

struct XdrReceiverFixture : ::testing::Test {
  XdrReceiverFixture() {
    TunerRecord r;
    r.tunerType = "Sony ST-SE700";
    tuner.SetRecord(r);
    tuner.SetState({" 94.00", 0, 0, 1, 1});
    tuner.SetLinks({&notify, &decoder});
    decoder.ApplySettings(RdsSettings{}, false);
  }
  int Drain() {
    int blocks = 0;
    while (decoder.QueuedBlocks() > 0) {
      decoder.DecodeNextBlock();
      ++blocks;
    }
    return blocks;
  }

  test::QueuedTunerNotifications notify;
  test::RecordingNotifications rdsNotify;
  CManualClock clock;
  CTunerMonitor tuner;
  CRdsDecoder decoder{RdsDecoderLinks{&rdsNotify, nullptr, nullptr, nullptr, &tuner, &clock}};
  CXdrReceiver receiver{&decoder, &tuner};
};

TEST_F(XdrReceiverFixture, GroupsGoOntoTheQueueWithTheirBlocksInPlace) {
  // A clean group, one with C uncorrectable (A, B and D), one with A
  // uncorrectable (B, C and D), in pieces as a serial port delivers them.
  const std::string lines = "R62010408E20D544500\nR62010408E20D54450C\nR62010408E20D5445C0\n";
  receiver.TakeBytes(lines.substr(0, 7));
  receiver.TakeBytes(lines.substr(7));
  EXPECT_EQ(Drain(), 4 + 3 + 3);
  EXPECT_EQ(receiver.Groups(), 3u);
  for (int i = 0; i < 3; ++i) receiver.TakeBytes("R62010408E20D544500\n");
  Drain();
  EXPECT_EQ(decoder.CurrentPi(), 0x6201u);
}

TEST_F(XdrReceiverFixture, AFrequencyReportRetunesTheTunerAndALevelIsKept) {
  EXPECT_FALSE(receiver.HasSignal());
  receiver.TakeBytes("T101700\nSs41.25,0,0\nT65000\nbogus\n");
  EXPECT_EQ(tuner.FrequencyText(), "101.70") << "a frequency outside the band changes nothing";
  notify.RunPosted(tuner);
  EXPECT_EQ(notify.Events().back(), "freq 0");
  EXPECT_TRUE(receiver.HasSignal());
  EXPECT_DOUBLE_EQ(receiver.SignalLevel(), 41.25);
  EXPECT_EQ(tuner.State().fmMode, 1) << "stereo";
  EXPECT_EQ(receiver.Malformed(), 1u);
  receiver.TakeBytes("Sm-2.5\n");
  EXPECT_DOUBLE_EQ(receiver.SignalLevel(), -2.5);
  EXPECT_EQ(tuner.State().fmMode, 0);
}

TEST_F(XdrReceiverFixture, TheQualityCountsLostBlocksAndTheStationsPi) {
  // No station yet: no quality, however clean the blocks.
  receiver.TakeBytes("R62010408E20D544500\n");
  EXPECT_EQ(receiver.Quality().ComputeQuality().percent, 0u);
  for (int i = 0; i < 3; ++i) receiver.TakeBytes("R62010408E20D544500\n");
  Drain();
  ASSERT_EQ(decoder.CurrentPi(), 0x6201u);
  receiver.Quality().ResetQuality();
  // One clean group, one with D uncorrectable, one of another PI.
  receiver.TakeBytes("R62010408E20D544500\nR62010408E20D544503\nR62020408E20D544500\n");
  // 12 blocks: D of the second and A of the third are not good.
  EXPECT_EQ(receiver.Quality().HistoryCount(), 12u);
  EXPECT_EQ(receiver.Quality().ComputeQuality().percent, 83u);
}

// A server that sends far faster than the view decodes: the queue fills,
// and what is lost is lost in whole groups. 0A groups carry one AF (87.7);
// 2A groups carry radiotext whose bytes read as AF codes (94.7, 98.0) if
// they were ever joined to a 0A's block B.
TEST(XdrReceiverFlood, AFullQueueLosesWholeGroupsNeverJoinsTwo) {
  test::DecoderHarness h;
  CXdrReceiver receiver{&h.decoder, nullptr};
  constexpr int kGroups = 20000;
  std::atomic<bool> done{false};
  std::thread server([&] {
    for (int g = 0; g < kGroups; ++g)
      receiver.TakeBytes(g % 2 == 0 ? "R62010408E10A4B4100\n" : "R620124004869212100\n");
    done.store(true, std::memory_order_release);
  });
  while (!done.load(std::memory_order_acquire) || h.decoder.QueuedBlocks() > 0) {
    h.decoder.DecodeNextBlock();
    for (int i = 0; i < 3; ++i) std::this_thread::yield();
  }
  server.join();
  EXPECT_GT(h.decoder.LostGroups(), 0u) << "the consumer never fell behind";
  EXPECT_EQ(h.decoder.BlocksTaken(), 4 * (receiver.Groups() - h.decoder.LostGroups()));
  EXPECT_EQ(h.state().afText.find("94.7"), std::string::npos) << h.state().afText;
  EXPECT_EQ(h.state().afText.find("98.0"), std::string::npos) << h.state().afText;
}

}  // namespace
}  // namespace farlo
