// The reader thread of CSerialPort against a scripted device: which events
// give bits, how received bytes are cut into chunks, capture on and off, and
// ports that fail.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "FakeSerialDevice.h"
#include "rds/RdsDecoder.h"
#include "sources/SerialPort.h"
#include "support/RdsEncoder.h"
#include "tuner/TunerHarness.h"
#include "tuner/TunerMonitor.h"

namespace farlo {
namespace {

using test::AddBitSteps;
using test::Characters;
using test::FakeSerialDevice;
using test::FakeStep;

// The one group every bit script repeats; its PI, 0x6201, is what the decoder reports once the
// blocks have been decoded.
constexpr test::Group kGroup{0x6201, 0x0408, 0xE20D, 0x5349};

// A port on a scripted device, with a decoder and a Sony tuner whose
// recorder shows every chunk the parser was given.
struct PortFixture : ::testing::Test {
  // The frequency text " 90.00" set here is what a test expects to stay when no chunk reaches the
  // parser, and the recorder is started so that chunks given during Run become rows for Chunks().
  PortFixture() {
    TunerRecord r;
    r.tunerType = "Sony ST-SE700";
    tuner.SetRecord(r);
    tuner.SetState({" 90.00"});
    tuner.SetLinks({&notify, &decoder});
    tuner.Recorder().Start();
  }

  // Runs the script through the reader thread and stops the port.
  void Run(std::deque<FakeStep> script, bool failAtEnd = false) {
    // The raw pointer is kept before ownership moves to the port; it stays usable only while
    // `port` holds the device, and a second Run replaces both.
    auto owned = std::make_unique<FakeSerialDevice>(std::move(script), failAtEnd);
    device = owned.get();
    port = std::make_unique<CSerialPort>(std::move(owned), SerialPortLinks{&decoder, &tuner});
    // With recording on, each chunk the tuner word parser is given becomes one recorder row.
    port->TunerWordParser().SetRecording(true);
    ASSERT_TRUE(port->OpenAndStart("COM1"));
    // The counts and the waiting bytes are read only after every scripted step has been handed to
    // the reader thread.
    device->WaitUntilDrained();
    // With failAtEnd the device fails after its last step; waiting up to five seconds for the
    // reader to notice keeps `failed` from being read before the reader has seen the failure.
    if (failAtEnd) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (port->IsRunning() && !port->ReaderFailed() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
      }
    }
    // Taken before Stop, because the stop purges the input and would leave nothing waiting.
    waitingAtEnd = device->InputWaiting();
    failed = port->ReaderFailed();
    port->Stop();
    // Copied after Stop so that the stop's purge and its final event mask are in the log.
    log = device->Log();
    // Notifications the reader thread posted are queued; running them here, after the reader has
    // ended, applies them on the test's thread before the tuner's state is checked.
    notify.RunPosted(tuner);
  }

  std::vector<std::string> Chunks() const {
    std::vector<std::string> texts;
    for (const auto& row : tuner.Recorder().RowsFrom(0)) texts.push_back(row.hexText);
    return texts;
  }

  test::QueuedTunerNotifications notify;
  CManualClock clock;
  CTunerMonitor tuner;
  CRdsDecoder decoder{RdsDecoderLinks{nullptr, nullptr, nullptr, nullptr, &tuner, &clock}};
  FakeSerialDevice* device = nullptr;  // owned by the port
  std::unique_ptr<CSerialPort> port;
  test::FakeLog log;
  std::size_t waitingAtEnd = 0;
  bool failed = false;
};

// Drains the decoder's queue and counts the blocks decoded, four for each group, so four repeats
// give 16.
std::size_t DecodeAll(CRdsDecoder& decoder) {
  std::size_t n = 0;
  while (decoder.QueuedBlocks() > 0) {
    decoder.DecodeNextBlock();
    ++n;
  }
  return n;
}

// Four repeats of the group make 16 blocks; all 16 decode and the PI is found only if every bit is
// taken at the DSR-off edge.
TEST_F(PortFixture, ABitIsTakenOnlyWhenDsrGoesOffWithTheRingLineAsItsValue) {
  // RING is inverted while DSR is on: a bit taken at that edge would spoil
  // every block.
  std::deque<FakeStep> script;
  for (std::uint8_t bit : test::RepeatGroup(kGroup, 4)) AddBitSteps(script, bit, true);
  Run(std::move(script));
  EXPECT_EQ(DecodeAll(decoder), 16u);
  EXPECT_EQ(decoder.CurrentPi(), 0x6201u);
}

// The reader takes at most 20 bytes in one read; the five left over are purged rather than read
// later.
TEST_F(PortFixture, TwentyFiveWaitingBytesGiveTheFirstTwentyAndDiscardTheRest) {
  std::vector<std::uint8_t> bytes;
  for (std::uint8_t i = 1; i <= 25; ++i) bytes.push_back(i);
  Run({Characters(bytes)});
  EXPECT_EQ(Chunks(), std::vector<std::string>{ChunkHexText(bytes.data(), 20)});
  EXPECT_EQ(log.purges, 2) << "after the read, and at the stop";
  EXPECT_EQ(waitingAtEnd, 0u) << "the five left over are gone";
}

// DSR and a character event in one wait: the bit step runs, the read does not, and the eight
// frequency bytes stay waiting, so the frequency keeps its old text.
TEST_F(PortFixture, AWaitWithBothEventsRunsOnlyTheBitStep) {
  const auto word = test::SonyFrequencyChunk(test::SonyDivider(100000));
  FakeStep both;
  both.events = serialevent::kDsr | serialevent::kRxChar;
  both.status = 0;
  both.arriving.assign(word.begin(), word.end());
  std::deque<FakeStep> script = {both};
  Run(script);
  EXPECT_EQ(log.reads, 0);
  EXPECT_EQ(waitingAtEnd, 8u) << "the characters wait for the next event";
  EXPECT_EQ(tuner.FrequencyText(), " 90.00");

  // The next character event reads them, as one chunk.
  tuner.Recorder().Start();
  // The recorder is restarted so that only this run's chunks count; the second step's character
  // event reads all eight bytes as one chunk and tunes to 100.00.
  Run({both, Characters({})});
  EXPECT_EQ(log.reads, 1);
  EXPECT_EQ(tuner.FrequencyText(), "100.00");
  EXPECT_EQ(Chunks(), std::vector<std::string>{ChunkHexText(word.data(), 8)});
}

TEST_F(PortFixture, AnEventWithNothingWaitingReadsNothingAndPurgesNothing) {
  Run({Characters({})});
  EXPECT_EQ(log.reads, 1);
  EXPECT_EQ(log.purges, 1) << "only the purge of the stop";
  EXPECT_TRUE(Chunks().empty());
}

// A failed read and a failed status read are each skipped and the reader goes on: three purges are
// counted (after the failed read, after the good read and at the stop), the good chunk still sets
// stereo and all 16 blocks decode.
TEST_F(PortFixture, FailedReadsAndStatusReadsAreSkipped) {
  FakeStep badRead = Characters({0x94, 0x18, 0x00, 0x00});
  badRead.readFails = true;
  FakeStep badStatus;
  badStatus.events = serialevent::kDsr;
  badStatus.statusFails = true;
  std::deque<FakeStep> script = {badRead, badStatus};
  for (std::uint8_t bit : test::RepeatGroup(kGroup, 4)) AddBitSteps(script, bit);
  script.push_back(Characters({0x94, 0x18, 0x00, 0x00}));
  Run(script);
  EXPECT_EQ(log.purges, 3) << "the failed read is followed by a purge too";
  EXPECT_EQ(Chunks(), std::vector<std::string>{"94 18 00 00 "});
  EXPECT_EQ(tuner.FmModeStateText(), "Stereo");
  EXPECT_EQ(DecodeAll(decoder), 16u);
  EXPECT_FALSE(failed);
}

TEST_F(PortFixture, APortThatGoesAwayEndsTheReader) {
  std::deque<FakeStep> script;
  for (std::uint8_t bit : test::RepeatGroup(kGroup, 1)) AddBitSteps(script, bit);
  Run(script, /*failAtEnd=*/true);
  EXPECT_TRUE(failed);
  // The reader asked once more after the last step, got the failure and
  // ended instead of asking again and again.
  EXPECT_EQ(log.waits, static_cast<int>(script.size()) + 1);
  // One group's bits arrived before the port failed, so its four blocks still decode.
  EXPECT_EQ(DecodeAll(decoder), 4u);
}

// Turning capture off drops only the DSR event from the mask; characters are watched throughout.
TEST_F(PortFixture, CaptureOffAndOnKeepsCharacterEvents) {
  auto owned = std::make_unique<FakeSerialDevice>(std::deque<FakeStep>{});
  device = owned.get();
  port = std::make_unique<CSerialPort>(std::move(owned), SerialPortLinks{&decoder, &tuner});
  ASSERT_TRUE(port->OpenAndStart("COM1"));
  device->WaitUntilDrained();
  EXPECT_EQ(device->EventMask(), serialevent::kDsr | serialevent::kRxChar);
  port->DisableBitCapture();
  EXPECT_EQ(device->EventMask(), serialevent::kRxChar);
  port->EnableBitCapture();
  EXPECT_EQ(device->EventMask(), serialevent::kDsr | serialevent::kRxChar);
  port->Stop();
  // From the reader's start to the stop, no mask lacked the character event.
  const std::vector<std::uint32_t> masks = device->Log().masks;
  // The last mask, 0, is the one the stop sets; every mask from the first with the character event
  // up to it must keep that event.
  ASSERT_GE(masks.size(), 5u);
  EXPECT_EQ(masks.back(), 0u);
  const auto first = std::find_if(masks.begin(), masks.end(), [](std::uint32_t m) { return m & serialevent::kRxChar; });
  ASSERT_NE(first, masks.end());
  for (auto it = first; it != masks.end() - 1; ++it) EXPECT_TRUE(*it & serialevent::kRxChar);
}

// A port that does not open starts no reader, never waits, and Stop still reports success.
TEST(SerialPort, AFailedOpenStartsNoThread) {
  auto owned = std::make_unique<FakeSerialDevice>(std::deque<FakeStep>{}, false, /*opens=*/false);
  FakeSerialDevice* device = owned.get();
  CSerialPort port(std::move(owned), {});
  EXPECT_FALSE(port.OpenAndStart("COM9"));
  EXPECT_FALSE(port.IsRunning());
  EXPECT_EQ(device->Log().waits, 0);
  EXPECT_TRUE(port.Stop());
}

// Stop must end a reader blocked in an empty wait within a second, and the wait count read again
// afterwards shows no wait came after the close.
TEST(SerialPort, StopEndsAWaitingReaderAndNothingRunsAfterTheClose) {
  auto owned = std::make_unique<FakeSerialDevice>(std::deque<FakeStep>{});
  FakeSerialDevice* device = owned.get();
  CSerialPort port(std::move(owned), {});
  ASSERT_TRUE(port.OpenAndStart("COM1"));
  device->WaitUntilDrained();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(port.Stop());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  const test::FakeLog log = device->Log();
  EXPECT_TRUE(log.closed);
  EXPECT_EQ(log.masks.back(), 0u);
  EXPECT_FALSE(port.ReaderFailed());
  const int waits = log.waits;
  EXPECT_EQ(device->Log().waits, waits);
}

}  // namespace
}  // namespace farlo
