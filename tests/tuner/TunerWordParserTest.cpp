// The tuner words as they arrive in chunks: what each model decodes, what
// it ignores, and what reaches the document's tuner.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "rds/FrequencyText.h"
#include "tuner/TunerHarness.h"
#include "tuner/TunerMonitor.h"
#include "tuner/TunerWordParser.h"
#include "tuner/TunerWords.h"

namespace farlo {
namespace {

using test::KenwoodDivider;
using test::KenwoodWord;
using test::SonyDivider;
using test::SonyFrequencyChunk;

// Each test gets a fresh monitor, a parser bound to it and a notification queue, so the model,
// state and events of one test never carry into the next.
struct ParserFixture : ::testing::Test {
  // Only the tuner type is set in a new record; the tests show that this name alone decides which
  // words the parser decodes.
  void UseModel(const char* type) {
    TunerRecord r;
    r.tunerType = type;
    tuner.SetRecord(r);
  }
  // The returned value is the parser's change mask: zero when nothing in the chunk decoded to a
  // change the model accepts.
  std::uint32_t Feed(const std::vector<std::uint8_t>& chunk) { return parser.Receive(chunk.data(), chunk.size()); }
  template <std::size_t N>
  std::uint32_t Feed(const std::array<std::uint8_t, N>& chunk) {
    return parser.Receive(chunk.data(), chunk.size());
  }

  test::QueuedTunerNotifications notify;
  CTunerMonitor tuner;
  CTunerWordParser parser{&tuner};

  // The queue is linked before any chunk is fed, so every change the parser makes shows up in
  // notify's events.
  void SetUp() override { tuner.SetLinks({&notify, nullptr}); }
};

TEST(TunerWords, SonyFrequencyBandEdgesAndShiftedTaps) {
  struct Case {
    std::uint32_t n;
    int shift;
    std::int32_t khz;
  };
  // One divider step is 50 kHz: 2374 is 410 steps above 1964, and 87500 + 410 × 50 = 108000. The
  // shifted cases check that the decoder finds the same divider at bit offsets 3 and 8.
  const Case cases[] = {
      {1964, 0, 87500},                     // the lowest divider in the band
      {1963, 0, 87450},                     // decodes, but below the band
      {2374, 0, 108000}, {2094, 3, 94000},  // found at k = 3
      {2094, 8, 94000},
  };
  for (const Case& c : cases) {
    const auto chunk = SonyFrequencyChunk(c.n, c.shift);
    const auto khz = DecodeSonyFrequency(chunk.data());
    ASSERT_TRUE(khz.has_value()) << c.n << " shift " << c.shift;
    EXPECT_EQ(*khz, c.khz) << c.n << " shift " << c.shift;
  }
  // No marker: the later nonzero bytes must not be decoded as a divider.
  const std::uint8_t noMarker[8] = {0x00, 0x00, 0x00, 0x00, 0x14, 0x14, 0x14, 0x14};
  EXPECT_FALSE(DecodeSonyFrequency(noMarker).has_value());
}

TEST(TunerWords, KenwoodFrequencyAndRotatedTaps) {
  // One divider step is 25 kHz here: 4929 − 3929 = 1000 steps, which is 25000 kHz above 87525. The
  // decoder returns 112525 even though it is above the band; rejecting it is the parser's job.
  EXPECT_EQ(DecodeKenwoodFrequency(KenwoodWord(3929).data()), 87525);
  EXPECT_EQ(DecodeKenwoodFrequency(KenwoodWord(4929).data()), 112525);
  // Rotating the word by 5 or 23 bits still decodes to the same frequency.
  EXPECT_EQ(DecodeKenwoodFrequency(KenwoodWord(KenwoodDivider(100000), 5).data()), 100000);
  EXPECT_EQ(DecodeKenwoodFrequency(KenwoodWord(KenwoodDivider(100000), 23).data()), 100000);
  const std::uint8_t noSync[3] = {0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(DecodeKenwoodFrequency(noSync).has_value());
}

TEST_F(ParserFixture, SonyFrequencyWordsTakeOnlyEightByteChunksInTheBand) {
  UseModel("Sony ST-SA5ES");
  tuner.SetState({" 90.00"});
  // The six-character text is right-aligned, so 87500 kHz shows as " 87.50".
  EXPECT_EQ(Feed(SonyFrequencyChunk(1964)), tunerchange::kFrequency);
  EXPECT_EQ(tuner.FrequencyText(), " 87.50");
  // 1963 decodes to 87450 kHz, which is below the band, so the parser reports no change and the
  // text stays as it was.
  EXPECT_EQ(Feed(SonyFrequencyChunk(1963)), 0u);  // 87.45 MHz: ignored
  EXPECT_EQ(tuner.FrequencyText(), " 87.50");

  const auto word = SonyFrequencyChunk(SonyDivider(100000));
  // Both copies hold a valid word, so rejecting them shows that only the length decides.
  std::vector<std::uint8_t> seven(word.begin(), word.begin() + 7);
  std::vector<std::uint8_t> nine(word.begin(), word.end());
  nine.push_back(0);
  EXPECT_EQ(Feed(seven), 0u);
  EXPECT_EQ(Feed(nine), 0u);
  EXPECT_EQ(tuner.FrequencyText(), " 87.50");
  EXPECT_EQ(Feed(word), tunerchange::kFrequency);
  EXPECT_EQ(tuner.FrequencyText(), "100.00");
}

TEST_F(ParserFixture, SonyStatusWordOfTheSe700Family) {
  UseModel("Sony ST-SE700");
  tuner.SetState({" 87.50", 0, 1, 1, 0});
  const std::vector<std::uint8_t> status = {0x94, 0x18, 0x00, 0x00};
  Feed(status);
  const TunerState s = tuner.State();
  EXPECT_EQ(s.fmMode, 1);
  EXPECT_EQ(s.attenuator, 1);
  EXPECT_EQ(s.filter, 0);
  EXPECT_EQ(s.antenna, 0);
  EXPECT_EQ(tuner.FmModeStateText(), "Stereo");
  EXPECT_EQ(tuner.AttenuatorStateText(), "Off");
  EXPECT_EQ(tuner.FilterStateText(), "Narrow");
  EXPECT_EQ(tuner.AntennaStateText(), "H");
  // All four are set, in this order, each with its notification.
  const std::vector<std::string> expected = {"state 4", "state 8", "state 16", "state 2"};
  EXPECT_EQ(notify.Events(), expected);

  // The marker found further down: bit 15 (antenna) set, shifted right by 2.
  const std::uint32_t w = ((0x94u << 24) | (1u << 15)) >> 2;
  const std::vector<std::uint8_t> shifted = {static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
                                             static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
  Feed(shifted);
  EXPECT_EQ(tuner.State().antenna, 1);
  EXPECT_EQ(tuner.State().fmMode, 0);
}

TEST_F(ParserFixture, SonySe520StatusSetsOnlyTheFmMode) {
  UseModel("Sony ST-SE520");
  tuner.SetState({" 87.50", 1, 1, 0, 0});
  // For this model the marker sets fmMode alone and leaves the other three fields as they were.
  EXPECT_EQ(Feed(std::vector<std::uint8_t>{0x81, 0x20, 0x00, 0x00}), tunerchange::kFmMode);
  EXPECT_EQ(tuner.FmModeStateText(), "Mono");
  const TunerState s = tuner.State();
  EXPECT_EQ(s.antenna, 1);
  EXPECT_EQ(s.filter, 0);
  EXPECT_EQ(s.attenuator, 0);
  // The other Sony marker means nothing to this model.
  EXPECT_EQ(Feed(std::vector<std::uint8_t>{0x94, 0x18, 0x00, 0x00}), 0u);
}

TEST_F(ParserFixture, KenwoodWordsInThreeAndSixByteChunks) {
  UseModel("Kenwood KT-6040");
  EXPECT_EQ(Feed(KenwoodWord(4929)), 0u);  // 112.525 MHz: ignored
  EXPECT_EQ(Feed(KenwoodWord(3929)), tunerchange::kFrequency);
  // 87525 kHz keeps only two decimals: " 87.52".
  EXPECT_EQ(tuner.FrequencyText(), " 87.52");

  // Two words of the same frequency: one change, one retune, one notification.
  notify.RunPosted(tuner);
  notify.events.clear();
  const auto w = KenwoodWord(KenwoodDivider(94050));
  const std::vector<std::uint8_t> twice = {w[0], w[1], w[2], w[0], w[1], w[2]};
  EXPECT_EQ(Feed(twice), tunerchange::kFrequency);
  // Two identical words in one chunk give a single posted retune.
  EXPECT_EQ(notify.RunPosted(tuner), 1);
  EXPECT_EQ(notify.Events(), std::vector<std::string>{"freq 0"});
  EXPECT_EQ(tuner.FrequencyText(), " 94.05");

  // Other lengths, and Sony words, are not Kenwood words.
  EXPECT_EQ(Feed(std::vector<std::uint8_t>{w[0], w[1], w[2], 0}), 0u);
  EXPECT_EQ(Feed(SonyFrequencyChunk(SonyDivider(100000))), 0u);
}

TEST_F(ParserFixture, NoTunerDecodesNothingButTheRecorderStillRecords) {
  UseModel("None");
  tuner.Recorder().Start();
  parser.SetRecording(true);
  // With no model, neither word changes anything, yet a chunk is still recorded while recording is
  // on.
  EXPECT_EQ(Feed(SonyFrequencyChunk(SonyDivider(100000))), 0u);
  EXPECT_EQ(Feed(KenwoodWord(3929)), 0u);
  EXPECT_EQ(tuner.FrequencyText(), " 87.50");
  const std::vector<std::uint8_t> held = {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00};  // byte 5 held high
  Feed(held);
  // Three chunks were fed but only two rows are kept; the second row holds the Kenwood chunk's
  // hex.
  ASSERT_EQ(tuner.Recorder().RowCount(), 2u);
  EXPECT_EQ(tuner.Recorder().RowsFrom(1).at(0).hexText, ChunkHexText(KenwoodWord(3929).data(), 3));

  // With recording off, further chunks add no rows.
  parser.SetRecording(false);
  Feed(KenwoodWord(3929));
  EXPECT_EQ(tuner.Recorder().RowCount(), 2u);
}

TEST(TunerWordParser, WithoutADocumentEveryChunkIsIgnored) {
  // A parser without a monitor has nowhere to send a change and returns 0.
  CTunerWordParser parser;
  const auto chunk = SonyFrequencyChunk(SonyDivider(100000));
  EXPECT_EQ(parser.Receive(chunk.data(), chunk.size()), 0u);
}

TEST_F(ParserFixture, RandomChunksOfEveryLengthNeverLeaveTheBand) {
  // The fixed seed makes any failing chunk reproducible.
  std::mt19937 rng(7);
  for (const char* type : {"Sony ST-SE520", "Sony ST-SA3ES", "Kenwood KT-6040"}) {
    UseModel(type);
    tuner.Recorder().Start();
    parser.SetRecording(true);
    for (int round = 0; round < 2000; ++round) {
      // 1 + round % 20 gives lengths 1 to 20, so the 3, 4, 6 and 8 byte lengths that the models
      // accept all occur.
      std::vector<std::uint8_t> chunk(1 + round % 20);
      for (auto& b : chunk) b = static_cast<std::uint8_t>(rng());
      Feed(chunk);
      const std::string f = tuner.FrequencyText();
      ASSERT_EQ(f.size(), 6u) << type;
      std::string copy = f;
      // The text must already be normalised: the normaliser accepts it and leaves it unchanged.
      ASSERT_TRUE(NormaliseFrequencyText(copy)) << type << " gave '" << f << "'";
      ASSERT_EQ(copy, f);
      const TunerState s = tuner.State();
      ASSERT_TRUE((s.fmMode | s.antenna | s.filter | s.attenuator) <= 1);
    }
    // After 2000 chunks the recorder still holds no more than its row limit.
    EXPECT_LE(tuner.Recorder().RowCount(), CTunerRecorder::kMaxRows);
    // Posted notifications are drained before the next model starts.
    notify.RunPosted(tuner);
  }
}

}  // namespace
}  // namespace farlo
