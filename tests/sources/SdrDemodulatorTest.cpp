// The software-radio demodulators on signals the tests make themselves: the
// groups sent come out, nothing else does, across sample rates, clock errors
// and the IQ path's offsets; noise gives nothing.

#include "sources/SdrSupport.h"

#if defined(FARLO_HAVE_SDR)

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rds/BlockSync.h"
#include "sources/Replay.h"
#include "sources/SdrDemodulator.h"
#include "sources/SdrFile.h"
#include "support/RdsEncoder.h"
#include "support/SdrModulator.h"

namespace farlo {
namespace {

using test::Group;

// A station's groups: PS "FARLO FM" in 0A groups, a 2A radiotext group.
std::vector<Group> StationGroups() {
  return {
      {0x6201, 0x0408, 0xE20D, 0x4641}, {0x6201, 0x0409, 0xE20D, 0x524C}, {0x6201, 0x040A, 0xE20D, 0x4F20},
      {0x6201, 0x040B, 0xE20D, 0x464D}, {0x6201, 0x2400, 0x4865, 0x6C6C},
  };
}

// Repeats the station's groups for `seconds` of signal.
test::Bits StationBits(double seconds) {
  const std::vector<Group> groups = StationGroups();
  std::vector<Group> sent;
  while (static_cast<double>(sent.size() * 104) < seconds * kRdsBitsPerSecond)
    sent.push_back(groups[sent.size() % groups.size()]);
  return test::EncodeGroups(sent);
}

// Blocks as the synchroniser finds them in the demodulated bits.
class BlockCollector final : public IRdsBitSink {
 public:
  void TakeRdsBit(unsigned bit) override {
    const SyncedBlock block = m_sync.TakeBit(bit != 0 ? kModemRingOn : 0u);
    if (block.index != CBlockSync::kBlockNone) blocks.push_back(block);
  }
  std::vector<SyncedBlock> blocks;

 private:
  CBlockSync m_sync;
};

std::set<std::pair<std::uint8_t, std::uint16_t>> SentBlocks() {
  std::set<std::pair<std::uint8_t, std::uint16_t>> sent;
  for (const Group& g : StationGroups()) {
    sent.insert({CBlockSync::kBlockA, g.a});
    sent.insert({CBlockSync::kBlockB, g.b});
    sent.insert({CBlockSync::kBlockC, g.c});
    sent.insert({CBlockSync::kBlockD, g.d});
  }
  return sent;
}

struct SdrCase {
  const char* name;
  double mpxRate;
  double ppm;
  bool pilot;
  double iqRate;      // 0: the MPX itself is demodulated
  double iqOffset;    // where the station lies in the IQ band
  double tunedError;  // how far the demodulator's idea of it is off
  IqFormat format;
};

TEST(SdrDemodulator, GroupsSentAreGroupsReceived) {
  constexpr double kSeconds = 2.0;
  const SdrCase cases[] = {
      {"mpx 171k, pilot", 171000, 0, true, 0, 0, 0, IqFormat::kU8},
      {"mpx 192k, +100 ppm", 192000, 100, true, 0, 0, 0, IqFormat::kU8},
      {"mpx 228k, -100 ppm, no pilot", 228000, -100, false, 0, 0, 0, IqFormat::kU8},
      {"mpx 250k, no pilot, +100 ppm", 250000, 100, false, 0, 0, 0, IqFormat::kU8},
      {"iq 1.024M u8, +250 kHz", 228000, 0, true, 1024000, 250000, 0, IqFormat::kU8},
      {"iq 2.048M cs16, -300 kHz, 2 kHz off, -100 ppm", 228000, -100, true, 2048000, -300000, 2000, IqFormat::kCs16},
  };
  const test::Bits bits = StationBits(kSeconds);
  const std::size_t sentBlocks = bits.size() / 26;
  const auto sent = SentBlocks();
  for (const SdrCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::MpxOptions options;
    options.sampleRate = c.mpxRate;
    options.ppm = c.ppm;
    options.pilot = c.pilot;
    options.snrDb = 20.0;
    const std::vector<float> mpx = test::ModulateMpx(bits, options);
    BlockCollector collector;
    SdrSignalStats stats;
    if (c.iqRate == 0) {
      CMpxDemodulator demodulator(c.mpxRate, collector);
      // In pieces of odd sizes, as a pipe delivers them.
      for (std::size_t at = 0; at < mpx.size(); at += 1001)
        demodulator.TakeSamples(mpx.data() + at, std::min<std::size_t>(1001, mpx.size() - at));
      stats = demodulator.Stats();
    } else {
      test::IqOptions iq;
      iq.sampleRate = c.iqRate;
      iq.offsetHz = c.iqOffset;
      const auto bytes =
          c.format == IqFormat::kU8 ? test::ModulateIqU8(mpx, c.mpxRate, iq) : test::ModulateIqCs16(mpx, c.mpxRate, iq);
      CIqDemodulator demodulator(c.iqRate, c.iqOffset + c.tunedError, collector);
      for (std::size_t at = 0; at < bytes.size(); at += 4093)
        demodulator.TakeBytes(bytes.data() + at, std::min<std::size_t>(4093, bytes.size() - at), c.format);
      stats = demodulator.Stats();
    }
    EXPECT_EQ(stats.pilot, c.pilot);
    for (const SyncedBlock& b : collector.blocks)
      EXPECT_TRUE(sent.count({b.index, b.word}) == 1) << "block " << int{b.index} << " " << std::hex << b.word;
    // The first few tenths of a second go to locking on.
    EXPECT_GE(collector.blocks.size(), sentBlocks * 8 / 10) << "of " << sentBlocks;
    EXPECT_GT(stats.rdsSnrDb, 6.0);
  }
}

// A weak station, its RDS just above the noise: a wrong symbol or two in a
// block is repaired from the soft values, and no repair makes up a block.
TEST(SdrDemodulator, WeakSignalKeepsItsBlocks) {
  constexpr double kSeconds = 6.0;
  const test::Bits bits = StationBits(kSeconds);
  const std::size_t sentGroups = bits.size() / 104;
  test::MpxOptions options;
  options.sampleRate = 171000;
  options.snrDb = -1.0;
  options.seed = 3;
  const std::vector<float> mpx = test::ModulateMpx(bits, options);
  BlockCollector collector;
  CMpxDemodulator demodulator(171000, collector);
  demodulator.TakeSamples(mpx.data(), mpx.size());
  // Whole groups: a lone block found by chance while the synchroniser
  // searches is no group.
  const std::vector<Group> groups = StationGroups();
  std::size_t whole = 0;
  const auto& blocks = collector.blocks;
  for (std::size_t i = 0; i + 3 < blocks.size(); ++i) {
    if (blocks[i].index != CBlockSync::kBlockA || blocks[i + 1].index != CBlockSync::kBlockB ||
        blocks[i + 2].index != CBlockSync::kBlockC || blocks[i + 3].index != CBlockSync::kBlockD)
      continue;
    const Group received{blocks[i].word, blocks[i + 1].word, blocks[i + 2].word, blocks[i + 3].word};
    const bool wasSent = std::any_of(groups.begin(), groups.end(), [&](const Group& g) {
      return g.a == received.a && g.b == received.b && g.c == received.c && g.d == received.d;
    });
    EXPECT_TRUE(wasSent) << std::hex << received.a << " " << received.b << " " << received.c << " " << received.d;
    ++whole;
  }
  EXPECT_GE(whole, sentGroups * 9 / 10) << "of " << sentGroups;
}

// Noise alone, as MPX and as IQ: the synchroniser may find a block by chance,
// but no station comes of it.
TEST(SdrDemodulator, NoiseGivesNoStation) {
  struct Sink final : IRdsBitSink {
    CRdsReplay replay;
    void TakeRdsBit(unsigned bit) override { replay.TakeBit(bit); }
  };
  const std::vector<float> noise = test::NoiseMpx(4.0, 171000, 7);
  Sink mpxSink;
  CMpxDemodulator mpx(171000, mpxSink);
  mpx.TakeSamples(noise.data(), noise.size());
  EXPECT_GT(mpxSink.replay.Stats().bits, 4000u);
  EXPECT_EQ(mpxSink.replay.State().piText, "");
  EXPECT_FALSE(mpx.Stats().pilot);

  Sink iqSink;
  test::IqOptions iq;
  const auto bytes = test::ModulateIqU8(test::NoiseMpx(3.0, 171000, 8), 171000, iq);
  CIqDemodulator demodulator(iq.sampleRate, iq.offsetHz, iqSink);
  demodulator.TakeBytes(bytes.data(), bytes.size(), IqFormat::kU8);
  EXPECT_GT(iqSink.replay.Stats().bits, 3000u);
  EXPECT_EQ(iqSink.replay.State().piText, "");
}

// A file name of this run's own: the sanitizer builds may run these tests at
// the same time.
std::filesystem::path TempName(const char* name) {
  return std::filesystem::temp_directory_path() / (std::to_string(std::random_device{}()) + "-" + name);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The window plays a recording with a header at the header's rate, not the
// rate given for raw samples, and says when it has played.
TEST(SampleFilePlayer, PlaysAHeaderedRecordingAtItsOwnRateToTheEnd) {
  const std::filesystem::path path = TempName("farlo-player-test.wav");
  test::MpxOptions options;
  options.sampleRate = 192000;
  WriteBytes(path, test::MpxWavBytes(test::ModulateMpx(StationBits(1.5), options), 192000));
  {
    CSampleFile probe;
    std::string error;
    ASSERT_TRUE(probe.OpenMpx(path.string(), 171000, error)) << error;
    if (probe.Description().empty()) GTEST_SKIP() << "built without libsndfile: WAV files are read as raw samples";
  }
  BlockCollector collector;
  CSampleFilePlayer player(collector);
  std::promise<void> ended;
  std::string error;
  ASSERT_TRUE(player.Start(
      path.string(), 171000, [&ended] { ended.set_value(); }, error))
      << error;
  ended.get_future().wait();
  player.Stop();  // joined: the blocks are all in
  std::filesystem::remove(path);
  const auto sent = SentBlocks();
  for (const SyncedBlock& b : collector.blocks) EXPECT_EQ(sent.count({b.index, b.word}), 1u) << b.word;
  EXPECT_GT(collector.blocks.size(), 40u);
  EXPECT_GT(player.Stats().samples, 250000u);
}

TEST(SampleFilePlayer, StopEndsPlayingAtOnceAndReportsNoEnd) {
  const std::filesystem::path path = TempName("farlo-player-stop.raw");
  WriteBytes(path, test::MpxS16Bytes(test::NoiseMpx(30.0, 171000, 3)));
  BlockCollector collector;
  CSampleFilePlayer player(collector);
  bool ended = false;
  std::string error;
  ASSERT_TRUE(player.Start(
      path.string(), 171000, [&ended] { ended = true; }, error))
      << error;
  const auto before = std::chrono::steady_clock::now();
  player.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10)) << "30 s of signal were played";
  EXPECT_FALSE(ended);
  std::filesystem::remove(path);

  CSampleFilePlayer missing(collector);
  EXPECT_FALSE(missing.Start((path.parent_path() / "farlo-no-such.raw").string(), 171000, [] {}, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace farlo

#endif
