// The document's tuner: the frequency change with its keep-RDS rule, the
// state setters and texts, and the two threads that share it.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "rds/DecoderHarness.h"
#include "rds/RdsDecoder.h"
#include "tuner/TunerHarness.h"
#include "tuner/TunerMonitor.h"
#include "tuner/TunerWordParser.h"

namespace farlo {
namespace {

constexpr std::uint32_t kPi = 0x6201;

// A decoder whose tuner is the monitor, holding station kPi received at
// 94.00 MHz, with the keep-RDS settings of the usual case: KeepRDS on, a
// 50 kHz window, ValidityOff 60, no automatic logging or dumps.
struct RetuneFixture : ::testing::Test {
  RetuneFixture() {
    TunerRecord r;
    r.tunerType = "Sony ST-SE700";
    r.keepRds = true;
    r.keepRdsWindowIndex = 1;
    tuner.SetRecord(r);
    tuner.SetState({" 94.00", 0, 0, 1, 1});
    tuner.SetLinks({&notify, &decoder});
    RdsSettings s;
    s.validityOff = 60;
    decoder.ApplySettings(s, false);
    Adopt();
  }

  // Blocks A, each followed by its B (a 0A group), until the PI is adopted.
  void Adopt() {
    for (int i = 0; i < decoder.Settings().validityOn; ++i) {
      decoder.DecodeBlock(1, kPi);
      decoder.DecodeBlock(2, 0x0408);
    }
  }

  // A retune as the parser makes it, completed as the posted call would be.
  void Retune(const char* text) {
    tuner.SetTunerFrequency(text, FrequencyLookup::kAfterDelay, true, true);
    notify.RunPosted(tuner);
  }

  test::QueuedTunerNotifications notify;
  test::RecordingNotifications rdsNotify;
  CManualClock clock;
  CTunerMonitor tuner;
  CRdsDecoder decoder{RdsDecoderLinks{&rdsNotify, nullptr, nullptr, nullptr, &tuner, &clock}};
};

TEST_F(RetuneFixture, KeepRdsWindowOf50KHz) {
  ASSERT_EQ(decoder.CurrentPi(), kPi);
  Retune(" 94.05");
  EXPECT_EQ(decoder.CurrentPi(), kPi) << "50 kHz away: kept";
  EXPECT_EQ(notify.Events(), (std::vector<std::string>{"lost", "freq 0"}));

  Retune(" 94.10");
  EXPECT_EQ(decoder.CurrentPi(), kNoPi) << "100 kHz from where the PI was received: cleared";
  EXPECT_EQ(tuner.FrequencyText(), " 94.10");
}

TEST_F(RetuneFixture, NothingHappensForTheSameOrAnEmptyText) {
  EXPECT_EQ(tuner.SetTunerFrequency(" 94.00", FrequencyLookup::kAfterDelay, true, true), " 94.00");
  EXPECT_EQ(tuner.SetTunerFrequency("", FrequencyLookup::kAtOnce, true, true), " 94.00");
  EXPECT_EQ(notify.PendingRetunes(), 0u);
  EXPECT_TRUE(notify.Events().empty());
}

TEST_F(RetuneFixture, TheFlagsOfTheCaller) {
  // The "Frequency" dialog: at once, clearing.
  EXPECT_EQ(tuner.SetTunerFrequency("101.10", FrequencyLookup::kAtOnce, true, true), "101.10");
  notify.RunPosted(tuner);
  EXPECT_EQ(decoder.CurrentPi(), kNoPi);
  EXPECT_EQ(notify.Events(), (std::vector<std::string>{"lost", "freq 1"}));

  // Stepping through the list without a tuner: no clear, no station lost.
  Adopt();
  TunerRecord r = tuner.Record();
  r.tunerType = "None";
  tuner.SetRecord(r);
  notify.events.clear();
  tuner.SetTunerFrequency(" 88.00", FrequencyLookup::kAfterDelay, false, true);
  notify.RunPosted(tuner);
  EXPECT_EQ(decoder.CurrentPi(), kPi);
  EXPECT_EQ(notify.Events(), (std::vector<std::string>{"freq 0"}));

  // Without notify nothing is posted to the view.
  notify.events.clear();
  tuner.SetTunerFrequency(" 89.00", FrequencyLookup::kAfterDelay, false, false);
  notify.RunPosted(tuner);
  EXPECT_TRUE(notify.Events().empty());
  EXPECT_EQ(tuner.FrequencyText(), " 89.00");
}

TEST_F(RetuneFixture, AShownScreenDumpFreezesTheTuner) {
  tuner.SetFrozen(true);
  EXPECT_EQ(tuner.SetTunerFrequency("100.00", FrequencyLookup::kAfterDelay, true, true), " 94.00");
  EXPECT_EQ(tuner.SetFmMode(1), 0u);
  EXPECT_EQ(tuner.State().fmMode, 0);
  EXPECT_TRUE(notify.Events().empty());
  tuner.SetFrozen(false);
  EXPECT_EQ(tuner.SetFmMode(1), tunerchange::kFmMode);
}

// A retune made just before a dump is shown completes while the decoder
// holds the dump: it must not discard it.
TEST_F(RetuneFixture, ARetuneCompletingWhileADumpIsShownLeavesTheDecoder) {
  tuner.SetTunerFrequency("100.00", FrequencyLookup::kAfterDelay, true, true);
  tuner.SetFrozen(true);
  notify.RunPosted(tuner);
  EXPECT_EQ(decoder.CurrentPi(), kPi);
  EXPECT_TRUE(notify.Events().empty());
}

TEST(TunerMonitor, StateSettersTextsAndShowQueries) {
  TunerRecord r;
  r.tunerType = "Sony ST-SA3ES";
  r.antennaALabel = "Loop";
  r.antennaBLabel = "Yagi";
  r.showFilter = false;
  CTunerMonitor tuner(r, TunerState{" 87.50", 0, 0, 1, 1});
  EXPECT_EQ(tuner.FmModeStateText(), "Mono");
  EXPECT_EQ(tuner.AntennaStateText(), "Loop");
  EXPECT_EQ(tuner.FilterStateText(), "Wide");
  EXPECT_EQ(tuner.AttenuatorStateText(), "Off");
  EXPECT_EQ(tuner.SetAntenna(1), tunerchange::kAntenna);
  EXPECT_EQ(tuner.SetAntenna(1), 0u);
  EXPECT_EQ(tuner.AntennaStateText(), "Yagi");
  tuner.SetFilter(0);
  tuner.SetAttenuator(0);
  tuner.SetFmMode(1);
  EXPECT_EQ(tuner.FilterStateText(), "Narrow");
  EXPECT_EQ(tuner.AttenuatorStateText(), "On");
  EXPECT_EQ(tuner.FmModeStateText(), "Stereo");

  struct Case {
    const char* type;
    bool fm, antenna, filter, attenuator;
  };
  const Case cases[] = {
      {"None", false, false, false, false},          {"Sony ST-SE520", true, false, false, false},
      {"Sony ST-SE700", true, true, false, true},  // the filter flag is off
      {"Sony ST-SA5ES", true, true, false, true},    {"Kenwood KT-6040", false, false, false, false},
      {"Sony ST-SE999", false, false, false, false},  // not a model: no tuner
  };
  for (const Case& c : cases) {
    tuner.SetTunerType(c.type);
    EXPECT_EQ(tuner.FmModeIsShown(), c.fm) << c.type;
    EXPECT_EQ(tuner.AntennaIsShown(), c.antenna) << c.type;
    EXPECT_EQ(tuner.FilterIsShown(), c.filter) << c.type;
    EXPECT_EQ(tuner.AttenuatorIsShown(), c.attenuator) << c.type;
  }
  EXPECT_TRUE(tuner.KeepRules().tunerIsNone);
}

TEST(TunerRecorder, RowsTextsAndTheLimit) {
  CTunerRecorder recorder;
  const std::uint8_t chunk[4] = {0x94, 0x18, 0x00, 0x0F};
  recorder.AddRow(chunk, 4);
  EXPECT_EQ(recorder.RowCount(), 0u) << "not started";
  recorder.Start();
  recorder.AddRow(chunk, 4);
  const auto rows = recorder.RowsFrom(0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].hexText, "94 18 00 0F ");
  EXPECT_EQ(rows[0].bitText, "10010100000110000000000000001111");
  for (int i = 0; i < 1100; ++i) recorder.AddRow(chunk, 4);
  EXPECT_EQ(recorder.RowCount(), CTunerRecorder::kMaxRows);
  EXPECT_EQ(recorder.RowsFrom(998).size(), 1u);
  EXPECT_TRUE(recorder.RowsFrom(999).empty());
  recorder.Stop();
  recorder.Start();  // "Clear data"
  EXPECT_EQ(recorder.RowCount(), 0u);
}

TEST(TunerRecorder, FilterLooksOnlyAtBytesTheChunkHas) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool taken;
  };
  const Case cases[] = {
      {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, true},
      {{0x00, 0x01, 0x02, 0x03, 0x04, 0xFF, 0x06, 0x07}, false},
      {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0xFF}, false},
      {{0xFF, 0x01, 0x02}, false},
      {{0x00, 0xFF}, false},
      {{0x00, 0x01, 0xFF, 0xFF, 0xFF}, true},        // bytes 2 to 4 are not looked at
      {{0x00, 0x01, 0x02, 0x03, 0x04, 0x05}, true},  // no byte 6 to look at
      {{0x12}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecorderTakesChunk(c.bytes.data(), c.bytes.size()), c.taken)
        << ChunkHexText(c.bytes.data(), c.bytes.size());
  }
}

// The parser on a reader thread and the user-interface thread completing
// retunes and reading the state at the same time (run under ThreadSanitizer).
TEST(TunerMonitorThreads, ReaderThreadRetunesWhileTheInterfaceReads) {
  test::QueuedTunerNotifications notify;
  CManualClock clock;
  CTunerMonitor tuner;
  CRdsDecoder decoder{RdsDecoderLinks{nullptr, nullptr, nullptr, nullptr, &tuner, &clock}};
  TunerRecord r;
  r.tunerType = "Kenwood KT-6040";
  tuner.SetRecord(r);
  tuner.SetLinks({&notify, &decoder});
  tuner.Recorder().Start();
  CTunerWordParser parser(&tuner);
  parser.SetRecording(true);

  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (int i = 0; i < 3000; ++i) {
      const auto w = test::KenwoodWord(test::KenwoodDivider(static_cast<std::uint32_t>(88000 + (i % 40) * 500)));
      parser.Receive(w.data(), w.size());
    }
    done = true;
  });
  std::size_t shown = 0;
  while (!done) {
    notify.RunPosted(tuner);
    decoder.DecodeBlock(1, kPi);
    EXPECT_EQ(tuner.FrequencyText().size(), 6u);
    shown += tuner.Recorder().RowsFrom(shown).size();
  }
  reader.join();
  notify.RunPosted(tuner);
  EXPECT_EQ(tuner.FrequencyText(), "107.50");
  EXPECT_EQ(tuner.Recorder().RowCount(), CTunerRecorder::kMaxRows);
}

}  // namespace
}  // namespace farlo
