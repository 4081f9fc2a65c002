// Port captures: the text format, and replays through the real reader
// thread that must give what feeding the same capture directly gives.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "rds/BlockSync.h"
#include "rds/RdsDecoder.h"
#include "sources/CaptureFormat.h"
#include "sources/CaptureReplay.h"
#include "support/RdsEncoder.h"
#include "tuner/TunerHarness.h"
#include "tuner/TunerMonitor.h"
#include "tuner/TunerWordParser.h"

namespace farlo {
namespace {

// Turns a capture text into one short string per item, so a test can compare a whole run with one
// vector. Each bit of a bit line becomes its own "0" or "1", a chunk becomes "x " plus the hex
// text that ChunkHexText gives (with a trailing blank), a pause becomes "w " plus its
// milliseconds, and a port failure becomes "e". The skipped-line count is reported only when a
// pointer is passed.
std::vector<std::string> ReadItems(const std::string& text, std::uint64_t* skipped = nullptr) {
  std::istringstream in(text);
  CCaptureReader reader(in);
  std::vector<std::string> items;
  CaptureItem item;
  while (reader.Next(item)) {
    switch (item.kind) {
      case CaptureItem::Kind::kBit:
        items.push_back(std::string(1, static_cast<char>('0' + item.bit)));
        break;
      case CaptureItem::Kind::kChunk:
        items.push_back("x " + ChunkHexText(item.bytes, item.count));
        break;
      case CaptureItem::Kind::kPause:
        items.push_back("w " + std::to_string(item.pauseMs));
        break;
      case CaptureItem::Kind::kFail:
        items.push_back("e");
        break;
    }
  }
  if (skipped) *skipped = reader.SkippedLines();
  return items;
}

TEST(CaptureFormat, ItemsAndLinesThatAreSkipped) {
  const std::string text =
      "# a session\n"
      "b 01 1\n"
      "x 94 18 0 ff\n"
      "  x 0A\r\n"
      "w 250\r\n"
      "b\n"
      "b 1x0\n"         // other characters in a bit line are ignored
      "x 9g\n"          // skipped: not hex
      "x 123\n"         // skipped: three digits
      "x\n"             // skipped: no bytes
      "w -5\n"          // skipped
      "w\n"             // skipped
      "w 1234567890\n"  // skipped: too long
      "b0\n"            // skipped: no blank after the kind
      "zz top\n"        // skipped
      "e\n"
      "b 1";  // no line break at the end
  // Eight lines are skipped. The comment line is not counted, and neither is the bare "b", which
  // gives no bits. A single digit such as "0" still reads as the byte 00, and leading blanks and
  // CR line ends are accepted.
  std::uint64_t skipped = 0;
  const std::vector<std::string> expected = {"0", "1", "1", "x 94 18 00 FF ", "x 0A ", "w 250", "1", "0", "e", "1"};
  EXPECT_EQ(ReadItems(text, &skipped), expected);
  EXPECT_EQ(skipped, 8u);
}

TEST(CaptureFormat, SaysWhereItFirstSkippedAndWhenTheStreamFailed) {
  {
    std::istringstream in("# a session\n\nb 01\r\nw 10\nx 9g\nzz\nb 1\n");
    CCaptureReader reader(in);
    CaptureItem item;
    while (reader.Next(item)) {
    }
    EXPECT_EQ(reader.SkippedLines(), 2u);
    EXPECT_EQ(reader.FirstSkippedLine(), 5u);
    EXPECT_FALSE(reader.ReadFailed());
  }
  // A file buffer that fails (a folder, a broken disk) throws from underflow.
  class CFailingBuf final : public std::streambuf {
   public:
    // Only the six characters "b 0110" are in the get area, so the next read after them reaches
    // underflow and throws. The reader must keep the four bits of that unterminated line, swallow
    // the exception and report ReadFailed.
    CFailingBuf() { setg(m_head, m_head, m_head + 6); }

   protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

   private:
    char m_head[7] = "b 0110";
  };
  CFailingBuf buf;
  std::istream in(&buf);
  CCaptureReader reader(in);
  CaptureItem item;
  int bits = 0;
  EXPECT_NO_THROW(while (reader.Next(item))++ bits);
  EXPECT_EQ(bits, 4);
  EXPECT_TRUE(reader.ReadFailed());
}

TEST(CaptureFormat, AChunkLineLongerThanTheInputQueueIsCut) {
  // The 3000 bytes all sit on one line. The reader returns the first kMaxChunkBytes of them as one
  // chunk, counts the rest as dropped, and still reads the next line as a bit.
  std::string line = "x";
  for (int i = 0; i < 3000; ++i) line += " 5A";
  std::istringstream in(line + "\nb 1\n");
  CCaptureReader reader(in);
  CaptureItem item;
  ASSERT_TRUE(reader.Next(item));
  EXPECT_EQ(item.count, CCaptureReader::kMaxChunkBytes);
  EXPECT_EQ(reader.DroppedBytes(), 3000u - CCaptureReader::kMaxChunkBytes);
  ASSERT_TRUE(reader.Next(item));
  EXPECT_EQ(item.kind, CaptureItem::Kind::kBit);
}

TEST(CaptureFormat, WriterOutputReadsBack) {
  std::ostringstream out;
  {
    // The writer lives in its own scope, so it is gone before out.str() is read. SessionCapture
    // instead calls Flush wherever it writes to out directly.
    CCaptureWriter w(out);
    w.Comment("written");
    const test::Bits bits = test::RandomBits(150, 3);
    w.Bits(bits);
    const std::uint8_t bytes[] = {0x94, 0x18, 0x00, 0x00};
    w.Chunk(bytes);
    w.Pause(40);
    w.Bit(1);
    w.Fail();
  }
  std::vector<std::string> expected;
  // The same seed gives the same 150 bits again. The comment line gives no item.
  for (std::uint8_t b : test::RandomBits(150, 3)) expected.push_back(b ? "1" : "0");
  expected.insert(expected.end(), {"x 94 18 00 00 ", "w 40", "1", "e"});
  EXPECT_EQ(ReadItems(out.str()), expected);
}

// --- Replays ------------------------------------------------------------------

constexpr std::uint16_t kPiA = 0x6201;
constexpr std::uint16_t kPiB = 0x2204;

// 0A groups carrying a PS, then RT segments (2A).
std::vector<test::Group> StationGroups(std::uint16_t pi, const char* ps, const char* rt) {
  // Each call gives six groups, which is 24 blocks or 6 × 104 bits. ps must hold at least 8
  // characters and rt at least 8.
  std::vector<test::Group> groups;
  for (int seg = 0; seg < 4; ++seg) {
    // In RDS block B, 0x0400 sets TP, (10 << 5) is PTY 10, 0x08 is the music/speech flag and seg
    // picks the PS pair; block D carries two PS characters. Four segments cover all eight
    // characters.
    groups.push_back({pi, static_cast<std::uint16_t>(0x0400 | (10 << 5) | 0x08 | seg), 0xE0CD,
                      static_cast<std::uint16_t>((static_cast<unsigned char>(ps[2 * seg]) << 8) |
                                                 static_cast<unsigned char>(ps[2 * seg + 1]))});
  }
  for (int seg = 0; seg < 2; ++seg) {
    const char* s = rt + 4 * seg;
    // 0x2400 is group 2, version A, with TP set. Blocks C and D each carry two radiotext
    // characters, so two segments give the first eight.
    groups.push_back({pi, static_cast<std::uint16_t>(0x2400 | (10 << 5) | seg),
                      static_cast<std::uint16_t>((s[0] << 8) | s[1]), static_cast<std::uint16_t>((s[2] << 8) | s[3])});
  }
  return groups;
}

// Writes an eight-byte tuner chunk straight to the stream as a complete "x" line.
std::string Hex(const std::array<std::uint8_t, 8>& chunk) { return "x " + ChunkHexText(chunk.data(), 8) + "\n"; }

// A session: station A at 94.00, a retune within the window, noise, a
// retune far away, station B, a status word, pauses.
std::string SessionCapture() {
  // The capture holds four chunks (two frequencies and two status words) and two pauses; the
  // replay test checks both counts. 94.05 lies within the window of 94.00, while 101.30 does not.
  std::ostringstream out;
  CCaptureWriter w(out);
  for (int i = 0; i < 3; ++i) w.Bits(test::EncodeGroups(StationGroups(kPiA, "STATION1", "Hello RT")));
  // Flush comes before each direct write to out, so the bits already given to the writer stay
  // ahead of the chunk line in the text.
  w.Flush();
  out << Hex(test::SonyFrequencyChunk(test::SonyDivider(94050)));
  w.Bits(test::EncodeGroups(StationGroups(kPiA, "STATION1", "Hello RT")));
  w.Bits(test::RandomBits(300, 11));
  w.Pause(1500);
  out << "x 94 18 00 00\n";
  out << Hex(test::SonyFrequencyChunk(test::SonyDivider(101300)));
  for (int i = 0; i < 3; ++i) w.Bits(test::EncodeGroups(StationGroups(kPiB, "OTHER FM", "Second!!")));
  w.Flush();
  out << "x 94 00 80 00\n";  // antenna B, narrow, attenuator on, mono
  w.Pause(20);
  w.Bits(test::EncodeGroups(StationGroups(kPiB, "OTHER FM", "Second!!")));
  return out.str();
}

// Everything the user-interface side saw, in order, with the clock.
class RecordingObserver final : public ICaptureReplayObserver {
 public:
  explicit RecordingObserver(const IClock& clock) : m_clock(clock) {}
  void OnBlockDecoded(std::uint32_t flags) override { Add("block " + std::to_string(flags)); }
  void OnStationLost() override { Add("lost"); }
  void OnStateCleared() override { Add("cleared"); }
  void OnFrequency(const std::string& text, FrequencyLookup lookup) override {
    Add("freq " + text + " " + std::to_string(static_cast<int>(lookup)));
  }
  void OnTunerState(std::uint32_t which) override { Add("state " + std::to_string(which)); }

  // Every event carries the clock's time, so two runs match only if their timing matches as well
  // as their content.
  void Add(const std::string& what) { events.push_back(CClockHelper(m_clock).UtcTimeDot() + " " + what); }
  std::vector<std::string> events;

 private:
  const IClock& m_clock;
};

// The pieces both runs share: a Sony tuner at 94.00 keeping RDS within
// 50 kHz, a decoder that never times out, a clock.
struct Session {
  Session() : clock({2026, 5, 1, 12, 0, 0}) {
    TunerRecord r;
    r.tunerType = "Sony ST-SA5ES";
    r.keepRds = true;
    r.keepRdsWindowIndex = 1;
    tuner.SetRecord(r);
    tuner.SetState({" 94.00"});
    RdsSettings s;
    s.validityOff = 60;
    decoder.ApplySettings(s, false);
  }
  CManualClock clock;
  CTunerMonitor tuner;
  CRdsDecoder decoder;
  // Members are built in the order they are declared. The clock therefore exists before the
  // observer takes a reference to it.
  RecordingObserver observer{clock};
};

// The same capture fed on one thread, straight into the synchroniser, the
// decoder and the parser, each retune completed at once.
class DirectFeed final : public IRdsNotifications, public ITunerNotifications {
 public:
  // The synchroniser shares the decoder's current PI. The decoder and the tuner both report back
  // through this object, which forwards everything to the observer.
  explicit DirectFeed(Session& s) : m_s(s), m_sync(&s.decoder.SharedCurrentPi()) {
    s.decoder.SetLinks(RdsDecoderLinks{this, nullptr, nullptr, nullptr, &s.tuner, &s.clock});
    s.tuner.SetLinks({this, &s.decoder});
  }

  void Run(const std::string& text) {
    std::istringstream in(text);
    CCaptureReader reader(in);
    CaptureItem item;
    std::uint64_t halfBits = 0, pauseMs = 0;
    double now = 0;
    auto moveTo = [&] {
      // Each bit counts two half-bits, and 2375 half-bits make a second, so a bit lasts 1/1187.5
      // s, the RDS bit rate. For example, 104 bits and a 20 ms pause give 208/2375 + 0.02 ≈ 0.108
      // s. The clock only ever moves forward.
      const double t = static_cast<double>(halfBits) / 2375.0 + static_cast<double>(pauseMs) / 1000.0;
      if (t > now) m_s.clock.AdvanceSeconds(t - now);
      now = std::max(now, t);
    };
    while (reader.Next(item)) {
      if (item.kind == CaptureItem::Kind::kBit) {
        halfBits += 2;
        moveTo();
        // A 1 bit is given as the RING line on, as the serial reader would see it. A block goes to
        // the observer only when the decoder accepts it.
        const SyncedBlock b = m_sync.TakeBit(item.bit ? kModemRingOn : 0);
        if (b.index != CBlockSync::kBlockNone && m_s.decoder.PushBlock(b.index, b.word)) {
          m_s.observer.OnBlockDecoded(m_s.decoder.DecodeNextBlock());
        }
      } else if (item.kind == CaptureItem::Kind::kChunk) {
        // Chunks are cut to twenty bytes, like the replay does; see LongChunksAreCutToTwentyBytes.
        // Failure items are not handled in this loop.
        m_parser.Receive(item.bytes, std::min<std::size_t>(item.count, 20));
      } else if (item.kind == CaptureItem::Kind::kPause) {
        pauseMs += item.pauseMs;
        moveTo();
      }
    }
  }

  void OnStationLost() override { m_s.observer.OnStationLost(); }
  void OnStateCleared() override { m_s.observer.OnStateCleared(); }
  void PostRetune(const RetuneRequest& r) override { m_s.tuner.CompleteRetune(r); }
  void PostFrequency(FrequencyLookup lookup) override { m_s.observer.OnFrequency(m_s.tuner.FrequencyText(), lookup); }
  void PostTunerState(std::uint32_t which) override { m_s.observer.OnTunerState(which); }

 private:
  Session& m_s;
  CBlockSync m_sync;
  CTunerWordParser m_parser{&m_s.tuner};
};

// The events are compared with their timestamps, and the PS history is compared entry by entry
// with its times. BlocksTaken shows that neither run decoded more blocks than the other.
void ExpectSameSession(Session& a, Session& b) {
  EXPECT_EQ(a.observer.events, b.observer.events);
  const RdsStationState& x = a.decoder.State();
  const RdsStationState& y = b.decoder.State();
  EXPECT_EQ(x.piText, y.piText);
  EXPECT_EQ(x.psText, y.psText);
  EXPECT_EQ(x.rtText, y.rtText);
  ASSERT_EQ(x.psHistory.size(), y.psHistory.size());
  for (std::size_t i = 0; i < x.psHistory.size(); ++i) {
    EXPECT_EQ(x.psHistory[i].time, y.psHistory[i].time);
    EXPECT_EQ(x.psHistory[i].text, y.psHistory[i].text);
  }
  EXPECT_EQ(a.tuner.FrequencyText(), b.tuner.FrequencyText());
  EXPECT_EQ(a.tuner.State().antenna, b.tuner.State().antenna);
  EXPECT_EQ(a.decoder.BlocksTaken(), b.decoder.BlocksTaken());
}

TEST(CaptureReplay, TheReaderThreadGivesWhatADirectFeedGives) {
  const std::string capture = SessionCapture();
  Session direct;
  DirectFeed(direct).Run(capture);

  // What the session must show, so that equal runs cannot both be wrong.
  ASSERT_EQ(direct.decoder.State().piText, "2204");
  // These fixed values anchor the direct run, because two equal runs could otherwise both be wrong
  // in the same way.
  ASSERT_EQ(direct.decoder.State().psText, "OTHER FM");
  ASSERT_EQ(direct.tuner.FrequencyText(), "101.30");
  ASSERT_EQ(direct.tuner.AntennaStateText(), "V");
  const auto& ev = direct.observer.events;
  const auto has = [&](const std::string& tail) {
    return std::count_if(ev.begin(), ev.end(), [&](const std::string& e) { return e.ends_with(tail); });
  };
  // Frequency text is six characters with a leading blank, hence the two blanks after "freq".
  EXPECT_EQ(has(" freq  94.05 0"), 1);
  EXPECT_EQ(has(" freq 101.30 0"), 1);
  EXPECT_EQ(has(" cleared"), 1) << "only the far retune clears";
  EXPECT_EQ(has(" lost"), 2) << "both retunes left a station behind";

  // The replay runs three times so that differences in thread timing have a chance to show.
  // blocksQueued equal to BlocksTaken means the decoder took every block the reader queued.
  for (int run = 0; run < 3; ++run) {
    Session replayed;
    const CaptureReplayStats stats = [&] {
      std::istringstream in(capture);
      CaptureReplayOptions o;
      o.observer = &replayed.observer;
      return ReplayCapture(in, replayed.decoder, replayed.tuner, replayed.clock, o);
    }();
    EXPECT_TRUE(stats.started);
    EXPECT_FALSE(stats.portFailed);
    EXPECT_EQ(stats.chunks, 4u);
    EXPECT_EQ(stats.pauses, 2u);
    EXPECT_EQ(stats.blocksQueued, replayed.decoder.BlocksTaken());
    ExpectSameSession(replayed, direct);
  }
}

TEST(CaptureReplay, ValidityOffRunsOnTheCaptureClock) {
  Session s;
  RdsSettings settings;
  settings.validityOff = 10;
  s.decoder.ApplySettings(settings, false);
  std::ostringstream out;
  {
    CCaptureWriter w(out);
    // Two rounds are 12 groups × 104 bits = 1248 bits, about 1.05 s. The first pause ends near
    // 10.05 s, before ten seconds have passed since the PI, so the loss must fall inside the
    // second pause, which runs to about 12.05 s.
    for (int i = 0; i < 2; ++i) w.Bits(test::EncodeGroups(StationGroups(kPiA, "STATION1", "Hello RT")));
    w.Pause(9000);
    w.Bit(0);
    w.Pause(2000);
    w.Bit(0);
  }
  std::istringstream in(out.str());
  CaptureReplayOptions o;
  o.observer = &s.observer;
  ReplayCapture(in, s.decoder, s.tuner, s.clock, o);
  EXPECT_EQ(s.decoder.CurrentPi(), kNoPi);
  const auto lost = std::find_if(s.observer.events.begin(), s.observer.events.end(),
                                 [](const std::string& e) { return e.ends_with(" lost"); });
  ASSERT_NE(lost, s.observer.events.end());
  // The PI came at about 12:00:00.2; ten seconds later, during the second pause.
  EXPECT_EQ(lost->substr(0, 7), "1200.10");
}

TEST(CaptureReplay, RealTimeKeepsThePace) {
  Session s;
  std::string capture = "w 120\nb ";
  // 95 bits at 1187.5 bits per second is 80 ms. With the 120 ms pause, the run must take about 200
  // ms of real time. The lower bound of 195 ms leaves 5 ms of slack, and three seconds catches a
  // replay that hangs.
  capture += test::ToAscii(test::RandomBits(95, 5));  // 80 ms
  std::istringstream in(capture);
  CaptureReplayOptions o;
  o.realTime = true;
  const auto start = std::chrono::steady_clock::now();
  const CaptureReplayStats stats = ReplayCapture(in, s.decoder, s.tuner, s.clock, o);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(stats.bits, 95u);
  EXPECT_NEAR(stats.seconds, 0.12 + 95 / 1187.5, 1e-9);
  EXPECT_GE(elapsed, std::chrono::milliseconds(195));
  EXPECT_LT(elapsed, std::chrono::seconds(3));
}

TEST(CaptureReplay, APortFailureEndsTheReplayThere) {
  Session s;
  std::ostringstream out;
  {
    CCaptureWriter w(out);
    w.Bits(test::EncodeGroups(StationGroups(kPiA, "STATION1", "Hello RT")));
    w.Fail();
    w.Bits(test::EncodeGroups(StationGroups(kPiB, "OTHER FM", "Second!!")));
  }
  std::istringstream in(out.str());
  // Only station A's six groups come before the failure: 624 bits and 24 blocks. Station B is
  // never read.
  const CaptureReplayStats stats = ReplayCapture(in, s.decoder, s.tuner, s.clock);
  EXPECT_TRUE(stats.portFailed);
  EXPECT_EQ(stats.bits, 6u * 104u);
  EXPECT_EQ(stats.blocksQueued, 24u);
}

TEST(CaptureReplay, LongChunksAreCutToTwentyBytes) {
  Session s;
  std::string capture = "x";
  for (int i = 0; i < 30; ++i) capture += " 01";
  capture += "\nx 94 18 00 00\n";
  std::istringstream in(capture);
  // Were the ten bytes beyond the first twenty left waiting, the status
  // word would arrive behind them as one chunk of 14 and not decode.
  ReplayCapture(in, s.decoder, s.tuner, s.clock);
  EXPECT_EQ(s.tuner.FmModeStateText(), "Stereo");
}

TEST(CaptureReplay, GarbageNeverCrashesOrHangs) {
  std::mt19937 rng(42);
  for (int round = 0; round < 4; ++round) {
    std::string junk;
    for (int i = 0; i < 20000; ++i) {
      // Mostly capture-like characters, so lines of every kind turn up.
      static const char kAlphabet[] = "bxwe# 0123456789abcdefABCDEF\n\r\t-\xff";
      // A fixed seed makes every round repeatable. Three characters in four come from the alphabet
      // (sizeof minus 1 drops its terminating zero), and the fourth is any byte.
      junk += rng() % 4 ? kAlphabet[rng() % (sizeof kAlphabet - 1)] : static_cast<char>(rng());
    }
    for (const char* type : {"Sony ST-SE700", "Kenwood KT-6040"}) {
      Session s;
      s.tuner.SetTunerType(type);
      std::istringstream in(junk);
      const CaptureReplayStats stats = ReplayCapture(in, s.decoder, s.tuner, s.clock);
      EXPECT_TRUE(stats.started);
      // Whatever the junk, the frequency text keeps its six characters for both tuner types.
      EXPECT_EQ(s.tuner.FrequencyText().size(), 6u);
    }
  }
}

}  // namespace
}  // namespace farlo
