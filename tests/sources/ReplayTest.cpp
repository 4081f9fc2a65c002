// The replay readers: the hex line format, input detection, chunked and
// damaged input, the simulated clock and validity-off timer, and the country
// identification that replays give the decoder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geo/CountryTable.h"
#include "rds/CountryIdentification.h"
#include "rds/RdsFlags.h"
#include "sources/Replay.h"
#include "sources/ReplayReport.h"
#include "support/RdsEncoder.h"
#include "support/RdsScenario.h"
#include "support/RealRdsLog.h"

namespace farlo {
namespace {

using test::CScenarioStream;
using test::PsGroups;
using test::Station;

constexpr Station kYle{0x6201, 10, true, false, true, 0};

TEST(ParseHexGroup, AcceptsOnlyFourBlocksOfFourCharacters) {
  struct Case {
    const char* line;
    bool group;
    const char* blocks;  // what is received, A B C D: 'x' received, '-' not
  };
  const Case cases[] = {
      {"6201 0408 E20D 5349", true, "xxxx"},
      {"  6201\t0408  e20d 5349 \r", true, "xxxx"},
      {"---- 0408 ---- 5349", true, "-x-x"},
      {"---- ---- ---- ----", true, "----"},
      // The forms of the logs RDS tools save.
      {"D3A3 054A 1A6E 5233 @2019/05/04 20:15:21.79", true, "xxxx"},
      {"6201 0408 E20D 5445 @0475", true, "xxxx"},
      {"6201 0408 E20D 5445@0475\r", true, "xxxx"},
      {"6201 0408 E20D 5445 @", true, "xxxx"},
      {"62010408E20D5445", true, "xxxx"},
      {"  62010408e20d5445 @2019/05/04 20:15:21\r", true, "xxxx"},
      {"6201----E20D----", true, "x-x-"},
      {"", false, ""},
      {"6201 0408 E20D", false, ""},
      {"6201 0408 E20D 5349 0000", false, ""},
      {"6201 0408 E20D 5349 # note", false, ""},
      {"6201 0408 E20D 5349 x @0475", false, ""},
      {"62010408E20D53490", false, ""},
      {"620104 08E20D5349", false, ""},
      {"62010408E20D534G", false, ""},
      {"6201 0408 E20D 53490", false, ""},
      {"6201 0408 E20D 534", false, ""},
      {"62G1 0408 E20D 5349", false, ""},
      {"--- 0408 E20D 5349", false, ""},
      {"-62- 0408 E20D 5349", false, ""},
      {"6201,0408,E20D,5349", false, ""},
      {"+201 0408 E20D 5349", false, ""},
      {"6201 0408\nE20D 5349", false, ""},
  };
  for (const Case& c : cases) {
    HexGroup g;
    g.words = {1, 2, 3, 4};
    ASSERT_EQ(ParseHexGroup(c.line, g), c.group) << '"' << c.line << '"';
    if (!c.group) {
      EXPECT_EQ(g.words[0], 1) << "a rejected line leaves the group alone: " << c.line;
      continue;
    }
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(g.received[i], c.blocks[i] == 'x') << c.line << " block " << i;
  }
  HexGroup g;
  ASSERT_TRUE(ParseHexGroup("6201 0408 e20d 5349", g));
  EXPECT_EQ(g.words, (std::array<std::uint16_t, 4>{0x6201, 0x0408, 0xE20D, 0x5349}));
}

TEST(ReadHexLine, TellsCommentsFromLinesItCannotRead) {
  struct Case {
    const char* line;
    HexLineKind kind;
  };
  const Case cases[] = {
      {"", HexLineKind::kNote},
      {" \t\r", HexLineKind::kNote},
      {"% comment", HexLineKind::kNote},
      {"  # comment", HexLineKind::kNote},
      {"%", HexLineKind::kNote},
      {"RDS log 94.3 MHz", HexLineKind::kOther},
      {"6201 0408 E20D", HexLineKind::kOther},
      {"6201 0408 E20D 5349", HexLineKind::kGroup},
  };
  for (const Case& c : cases) {
    HexGroup g;
    EXPECT_EQ(ReadHexLine(c.line, g), c.kind) << '"' << c.line << '"';
  }
}

TEST(ParseHexGroup, ReadsTheDateAndTimeOfAStampButNoOtherText) {
  struct Case {
    const char* stamp;  // after "6201 0408 E20D 5445 @"
    bool hasTime;
    bool badTime;
    DateTime time;
    double fraction;
  };
  const Case cases[] = {
      {"2019/05/04 20:15:21.79", true, false, {2019, 5, 4, 20, 15, 21}, 0.79},
      {"2019-05-04 20:15:21", true, false, {2019, 5, 4, 20, 15, 21}, 0.0},
      {"2019.5.4 9:05:07,5", true, false, {2019, 5, 4, 9, 5, 7}, 0.5},
      {"2019-05-04T20:15:21.123 ", true, false, {2019, 5, 4, 20, 15, 21}, 0.123},
      {"2024/02/29 23:59:59", true, false, {2024, 2, 29, 23, 59, 59}, 0.0},
      {"0475", false, false, {}, 0.0},
      {"20:15:21", false, false, {}, 0.0},
      {"2019/05/04", false, false, {}, 0.0},
      {"2019/05-04 20:15:21", false, false, {}, 0.0},
      {"2019/05/04 20:15:21 extra", false, false, {}, 0.0},
      {"2019/05/04 20:15:21.", false, false, {}, 0.0},
      {"2019/02/30 20:15:21", false, true, {}, 0.0},
      {"2023/02/29 00:00:00", false, true, {}, 0.0},
      {"2019/05/04 24:00:00", false, true, {}, 0.0},
      {"2019/13/04 20:15:21", false, true, {}, 0.0},
  };
  for (const Case& c : cases) {
    HexGroup g;
    ASSERT_TRUE(ParseHexGroup(std::string("6201 0408 E20D 5445 @") + c.stamp, g)) << c.stamp;
    EXPECT_EQ(g.hasTime, c.hasTime) << c.stamp;
    EXPECT_EQ(g.badTime, c.badTime) << c.stamp;
    if (!c.hasTime) continue;
    EXPECT_EQ(DateTimeToUnix(g.time), DateTimeToUnix(c.time)) << c.stamp;
    EXPECT_NEAR(g.timeFraction, c.fraction, 1e-9) << c.stamp;
  }
}

TEST(DetectReplayInput, HexNeedsAGroupLineThatIsNotOnlyBits) {
  struct Case {
    std::string head;
    ReplayInput expected;
  };
  const Case cases[] = {
      {"", ReplayInput::kBits},
      {"0101100111010\n0011", ReplayInput::kBits},
      {"6201 0408 E20D 5349\n", ReplayInput::kHex},
      {"6201 0408 E20D 5349", ReplayInput::kHex},  // the whole input, without a line break
      {"# recorded 2026-03-09\n\n---- 0408 ---- 5349\n", ReplayInput::kHex},
      {"\xEF\xBB\xBF"
       "6201 0408 E20D 5349\n",
       ReplayInput::kHex},
      {"RDS log\n0110 1001 1100 0101 @2019/05/04 20:15:21.79\n", ReplayInput::kHex},
      {"0110100111000101\n", ReplayInput::kBits},
      {"0110 1001 1100 0101\n0110 1001 1100 0101\n", ReplayInput::kBits},  // bits written in fours
      {"hello world\nnot a group at all\n", ReplayInput::kBits},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectReplayInput(c.head), c.expected) << c.head;

  // The last line of a full chunk may be cut off and says nothing.
  std::string chunk(kReplayChunkSize - 20, '0');
  chunk += "\n6201 0408 E20D 5349";
  ASSERT_EQ(chunk.size(), kReplayChunkSize);
  EXPECT_EQ(DetectReplayInput(chunk), ReplayInput::kBits);
}

// A small reception: PS, radiotext and a clock time.
CScenarioStream SmallStream() {
  CScenarioStream st;
  st.Repeat(PsGroups(kYle, "YLE X3M "), 4).Add(test::RtGroups(kYle, true, "Hello")).Add(test::CtGroup(kYle, 12, 0, 4));
  return st;
}

TEST(Replay, HexTextSplitAnywhereReadsTheSame) {
  const std::string text = "RDS log 94.0 MHz\r\n% comment\r\n" + SmallStream().HexText();
  CRdsReplay whole;
  whole.Replay(text, ReplayInput::kHex);
  ASSERT_EQ(whole.State().psText, "YLE X3M ");
  ASSERT_EQ(whole.Stats().skippedLines, 1u);
  ASSERT_EQ(whole.Stats().firstSkippedLine, 1u);
  ASSERT_EQ(whole.Stats().noteLines, 1u);

  for (std::size_t cut = 0; cut <= text.size(); cut += 7) {
    CRdsReplay split;
    split.TakeHexText(std::string_view(text).substr(0, cut));
    split.TakeHexText(std::string_view(text).substr(cut));
    split.EndHexText();
    EXPECT_EQ(StationText(split.State()), StationText(whole.State())) << "cut at " << cut;
    EXPECT_EQ(split.Stats().groupLines, whole.Stats().groupLines) << "cut at " << cut;
  }
}

TEST(Replay, LastHexLineNeedsNoLineBreak) {
  CRdsReplay replay;
  replay.Replay(std::string_view("6201 0408 E20D 5949\n6201 0408 E20D 5949\n6201 0408 E20D 5949"), ReplayInput::kHex);
  EXPECT_EQ(replay.Stats().groupLines, 3u);
  EXPECT_EQ(replay.State().piText, "6201");
}

TEST(Replay, OverLongLinesAreSkippedWithBoundedBuffering) {
  // Four megabytes without a line break that starts like a group.
  std::string text = "6201 0408 E20D 5349";
  text.append(4 << 20, '6');
  text += "\n6201 0408 E20D 5949\n";
  CRdsReplay replay;
  for (std::size_t pos = 0; pos < text.size(); pos += 4096) {
    replay.TakeHexText(std::string_view(text).substr(pos, 4096));
  }
  replay.EndHexText();
  EXPECT_EQ(replay.Stats().skippedLines, 1u);
  EXPECT_EQ(replay.Stats().groupLines, 1u);
  EXPECT_EQ(replay.Stats().blocks, 4u);
}

TEST(Replay, BitTextIgnoresEverythingButZeroAndOne) {
  const std::string clean = SmallStream().BitText();
  std::string noisy;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    noisy += clean[i];
    if (i % 5 == 0) noisy += " \n\r\tx2-\xFF";
  }
  CRdsReplay a;
  a.Replay(clean, ReplayInput::kBits);
  CRdsReplay b;
  b.Replay(noisy, ReplayInput::kBits);
  EXPECT_EQ(b.Stats().bits, clean.size());
  EXPECT_EQ(StationText(b.State()), StationText(a.State()));
  EXPECT_EQ(a.State().rtText.substr(0, 6), "Hello\xAB");
}

TEST(Replay, EveryBlockOfACleanStreamIsFoundAndDecoded) {
  const CScenarioStream st = SmallStream();
  CRdsReplay replay;
  replay.Replay(st.BitText(), ReplayInput::kBits);
  EXPECT_EQ(replay.Stats().bits, st.GroupCount() * 104);
  EXPECT_EQ(replay.Stats().blocks, st.GroupCount() * 4);
  EXPECT_EQ(replay.Stats().decodedBlocks, st.GroupCount() * 4);
  EXPECT_EQ(replay.Decoder().QueuedBlocks(), 0u);
  // The synchroniser knows the decoder's PI: the good A blocks count.
  EXPECT_EQ(replay.Sync().HistoryEntry(0), 1u);
}

TEST(Replay, ValidityOnZeroDecodesNothing) {
  ReplayOptions o;
  o.settings.validityOn = 0;
  CRdsReplay replay(o);
  replay.Replay(SmallStream().BitText(), ReplayInput::kBits);
  EXPECT_GT(replay.Stats().blocks, 0u);
  EXPECT_EQ(replay.Stats().decodedBlocks, 0u);
  EXPECT_EQ(replay.State().piText, "");
}

TEST(Replay, SimulatedClockRunsAtTheBitRate) {
  ReplayOptions o;
  o.start = DateTime{2026, 3, 9, 23, 59, 59};
  {
    CRdsReplay replay(o);
    replay.Replay(std::string(2375, '0'), ReplayInput::kBits);  // two seconds
    EXPECT_EQ(replay.Ticks(), 2375u);
    EXPECT_DOUBLE_EQ(replay.Clock().UnixSeconds(), static_cast<double>(DateTimeToUnix(o.start)) + 2.0);
    EXPECT_EQ(CClockHelper(replay.Clock()).UtcDate(), "20260310");
  }
  {
    CRdsReplay replay(o);
    std::string hex = "not a group: takes no time\n";
    for (int i = 0; i < 1000; ++i) hex += "---- ---- ---- ----\n";
    replay.Replay(hex, ReplayInput::kHex);
    EXPECT_EQ(replay.Ticks(), 104000u);
    EXPECT_NEAR(replay.Clock().UnixSeconds() - static_cast<double>(DateTimeToUnix(o.start)), 104000 / 1187.5, 1e-6);
  }
  {
    // An hour of bits keeps exact time.
    CRdsReplay replay(o);
    for (int s = 0; s < 3600; ++s) replay.TakeBitText(std::string(1187, '0') + (s % 2 == 0 ? "" : "0"));
    EXPECT_EQ(replay.Ticks(), 4275000u);
    EXPECT_EQ(CClockHelper(replay.Clock()).UtcTimeDot(), "0059.59");
  }
}

// Records when each change and loss happened, in bits.
class CRecorder final : public IReplayObserver {
 public:
  void OnChange(const CRdsReplay& replay, std::uint32_t flags) override { changes.push_back({replay.Ticks(), flags}); }
  void OnStationLost(const CRdsReplay& replay) override {
    lostAt.push_back(replay.Ticks());
    lostPi.push_back(replay.State().piText);  // still intact
  }
  std::vector<std::pair<std::uint64_t, std::uint32_t>> changes;
  std::vector<std::uint64_t> lostAt;
  std::vector<std::string> lostPi;
};

TEST(Replay, ValidityOffFiresWhenTheSimulatedTimePasses) {
  for (ReplayInput input : {ReplayInput::kBits, ReplayInput::kHex}) {
    ReplayOptions o;
    o.settings.validityOff = 1;  // 1187.5 bits, 1188 rounded up
    CRecorder recorder;
    CRdsReplay replay(o, &recorder);
    CScenarioStream st;
    st.Repeat(PsGroups(kYle, "YLE X3M "), 2).Silence(3);
    replay.Replay(input == ReplayInput::kBits ? st.BitText() : st.HexText(), input);

    // The last A block ended at 7 x 104 + 26 bits.
    ASSERT_EQ(recorder.lostAt.size(), 1u);
    const std::uint64_t due = 7 * 104 + 26 + 1188;
    if (input == ReplayInput::kBits) {
      EXPECT_EQ(recorder.lostAt[0], due);
    } else {
      // Hex time moves a block at a time.
      EXPECT_GE(recorder.lostAt[0], due);
      EXPECT_LT(recorder.lostAt[0], due + 26);
    }
    EXPECT_EQ(recorder.lostPi[0], "6201");
    EXPECT_EQ(replay.State().piText, "");
  }
}

TEST(Replay, ObserverSeesEachChangeOnce) {
  CRecorder recorder;
  CRdsReplay replay({}, &recorder);
  CScenarioStream st;
  st.Repeat(PsGroups(kYle, "YLE X3M "), 3);
  replay.Replay(st.HexText(), ReplayInput::kHex);
  ASSERT_FALSE(recorder.changes.empty());
  // Adopted at the B block behind the third A (group 2), which also names
  // the country and is decoded for the station.
  EXPECT_EQ(recorder.changes[0].first, 2u * 104 + 52);
  EXPECT_EQ(recorder.changes[0].second, rdsflag::kNewPi | rdsflag::kCountry | rdsflag::kDi | rdsflag::kMs |
                                            rdsflag::kPty | rdsflag::kTa | rdsflag::kTp);
  std::uint32_t all = 0;
  for (const auto& c : recorder.changes) all |= c.second;
  EXPECT_EQ(all & rdsflag::kPs, rdsflag::kPs);
  // Repeats of the same PS change nothing: nothing after the first full cycle.
  EXPECT_LT(recorder.changes.back().first, 8u * 104);
}

TEST(Replay, StreamAndMemoryInputsAgreeAcrossChunks) {
  // More than one chunk of each format.
  CScenarioStream st;
  st.Repeat(PsGroups(kYle, "YLE X3M "), 200).Add(test::RtGroups(kYle, false, "After the first chunk"));
  const std::string bits = st.BitText();
  const std::string hex = st.HexText();
  ASSERT_GT(bits.size(), kReplayChunkSize);
  std::string bigHex;
  while (bigHex.size() <= kReplayChunkSize) bigHex += hex;

  for (const std::string* text : {&bits, static_cast<const std::string*>(&bigHex)}) {
    CRdsReplay fromMemory;
    const ReplayInput used = fromMemory.Replay(*text, ReplayInput::kDetect);
    EXPECT_EQ(used, text == &bits ? ReplayInput::kBits : ReplayInput::kHex);
    std::istringstream in(*text);
    CRdsReplay fromStream;
    EXPECT_EQ(fromStream.Replay(in, ReplayInput::kDetect), used);
    EXPECT_EQ(StationText(fromStream.State()), StationText(fromMemory.State()));
    EXPECT_EQ(fromStream.Ticks(), fromMemory.Ticks());
    EXPECT_EQ(fromStream.State().rtText.substr(0, 21), "After the first chunk");
  }
}

TEST(Replay, BinaryJunkFindsFewBlocksAndNeverCrashes) {
  std::mt19937 random(7);
  std::string junk(1 << 20, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  for (ReplayInput input : {ReplayInput::kBits, ReplayInput::kHex, ReplayInput::kDetect}) {
    CRdsReplay replay;
    replay.Replay(junk, input);
    EXPECT_EQ(replay.State().piText, "") << static_cast<int>(input);
  }
  // '0' and '1' at random: the synchroniser searches and finds little.
  std::string bits(1 << 20, '0');
  for (char& c : bits) c = static_cast<char>('0' + (random() & 1));
  CRdsReplay replay;
  replay.Replay(bits, ReplayInput::kBits);
  EXPECT_LT(replay.Stats().blocks, bits.size() / 500);
}

// --- Logs of RDS tools -----------------------------------------------------------

TEST(Replay, RealLogFormsDecodeAsTheirGroupsSay) {
  const std::string log(test::kRealRdsLog);
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, log.size() / 2, log.size() - 3}) {
    CRdsReplay replay;
    replay.TakeHexText(std::string_view(log).substr(0, cut));
    replay.TakeHexText(std::string_view(log).substr(cut));
    replay.EndHexText();
    const RdsStationState& s = replay.State();
    EXPECT_EQ(s.piText, "D3A3") << "cut at " << cut;
    EXPECT_EQ(s.psText, test::kRealRdsLogPs) << "cut at " << cut;
    EXPECT_EQ(s.afText, test::kRealRdsLogAf) << "cut at " << cut;
    EXPECT_EQ(s.ptyName, "Pop Music");
    EXPECT_EQ(s.tpText, "1");
    EXPECT_TRUE(s.psHistory.empty()) << s.psHistory.front().text;
    EXPECT_EQ(replay.Stats().groupLines, 12u);
    EXPECT_EQ(replay.Stats().skippedLines, 1u);
    EXPECT_EQ(replay.Stats().firstSkippedLine, 1u);
    EXPECT_EQ(replay.Stats().noteLines, 3u);
    EXPECT_EQ(replay.Stats().timedLines, 5u);
    // The clock is the log's: the last line's stamp.
    EXPECT_EQ(CClockHelper(replay.Clock()).UtcDate(), "20190504");
    EXPECT_EQ(CClockHelper(replay.Clock()).UtcTime(), "201523");
  }
  CRdsReplay detected;
  EXPECT_EQ(detected.Replay(log, ReplayInput::kDetect), ReplayInput::kHex);
  EXPECT_EQ(detected.State().psText, test::kRealRdsLogPs);
}

TEST(Replay, ALineIsOneGroupAndItsBlocksKeepTheirPlaces) {
  ReplayOptions o;
  o.settings.validityOn = 1;
  {
    // C and D of a line without A and B are not the rest of the line before.
    CRdsReplay replay(o);
    replay.Replay(std::string_view("E203 052F 70CD ----\nE203 052F 70CD ----\n---- ---- 9172 0D20\n"),
                  ReplayInput::kHex);
    EXPECT_EQ(replay.State().afText, "98.7 ");
    EXPECT_EQ(replay.Stats().unsequencedBlocks, 2u);
  }
  {
    // A line whose A was lost still carries B, C and D.
    CRdsReplay replay(o);
    replay.Replay(std::string_view("6201 0548 E20D 5945\n---- 0169 E20D 5858\n"), ReplayInput::kHex);
    EXPECT_EQ(replay.State().ptyName, "Rock Music");
    EXPECT_EQ(replay.State().tpText, "0");
    EXPECT_EQ(replay.State().psText, "YEXX    ");
  }
  {
    // After a lost B, C and D say nothing; D after a lost C is still D.
    CRdsReplay replay(o);
    replay.Replay(std::string_view("6201 0408 E20D 5945\n6201 ---- E20D 5858\n6201 0409 ---- 5858\n"),
                  ReplayInput::kHex);
    EXPECT_EQ(replay.State().psText, "YEXX    ");
    EXPECT_EQ(replay.Stats().decodedBlocks, 4u + 1u + 3u);
    EXPECT_EQ(replay.Stats().unsequencedBlocks, 2u);
  }
}

// A group line with blocks lost ("----") and the bit stream of the same
// groups with those blocks damaged decode to the same state, whichever
// blocks are lost; and the groups of real recordings that once showed
// impossible values show none in either form.
TEST(Replay, HexLinesAndBitsDecodeAlike) {
  using test::Group;
  constexpr std::uint16_t kPi = 0x6201;
  // A station with its PS, RT and AFs, received whole (three rounds: the
  // first adopts the PI, the others bring every AF twice).
  std::vector<Group> lead;
  for (int round = 0; round < 3; ++round) {
    const char* ps = "RADIO 1 ";
    const std::uint16_t af[4] = {0xE25A, 0x5A6E, 0xE0CD, 0xE0CD};
    for (std::uint16_t seg = 0; seg < 4; ++seg) {
      lead.push_back({kPi, static_cast<std::uint16_t>(0x0548 | seg), af[seg],
                      static_cast<std::uint16_t>((ps[2 * seg] << 8) | ps[2 * seg + 1])});
    }
    lead.push_back({kPi, 0x2540, 0x4865, 0x6C6C});  // RT "Hell"
  }
  struct Case {
    const char* name;
    std::vector<Group> groups;  // after the lead
  };
  const Group ps1{kPi, 0x0549, 0xE25A, 0x5859};  // 0A: AF pair, PS segment 1 "XY"
  const Group rt1{kPi, 0x2541, 0x6F20, 0x2620};  // 2A: RT segment 1 "o & "
  const Group eon{kPi, 0xE540, 0x4126, 0x0E17};  // 14A: PS "A&" of PI 0E17
  const Case cases[] = {
      {"0A", {ps1}},
      {"2A", {rt1}},
      {"14A", {eon}},
      // Blocks C and D that are really text: a date in 1886.
      {"4A of text bytes", {{kPi, 0x42F8, 0x4E52, 0x4A20}}},
      {"PIN 30:52", {{kPi, 0x1540, 0xE000, 0x5FB4}}},
      {"language 0x56", {{kPi, 0x1540, 0x3056, 0x0000}}},
      {"one damaged AF group", {{kPi, 0x0548, 0x8C00, 0x5241}}},
  };
  // Every choice of lost blocks, A to D.
  for (unsigned lost = 0; lost < 16; ++lost) {
    for (const auto& c : cases) {
      std::string hex;
      std::vector<Group> all = lead;
      all.insert(all.end(), c.groups.begin(), c.groups.end());
      all.push_back(lead.front());  // a group that follows
      std::vector<std::size_t> damaged;
      for (std::size_t g = 0; g < all.size(); ++g) {
        const bool hit = g >= lead.size() && g < lead.size() + c.groups.size();
        const std::uint16_t words[4] = {all[g].a, all[g].b, all[g].c, all[g].d};
        for (std::size_t i = 0; i < 4; ++i) {
          const bool gone = hit && ((lost >> i) & 1u) != 0;
          char block[8];
          std::snprintf(block, sizeof block, "%04X", words[i]);
          hex += gone ? "----" : block;
          hex += i < 3 ? ' ' : '\n';
          // One flipped check bit: the syndrome is wrong, the block lost.
          if (gone) damaged.push_back(g * 104 + i * 26 + 20);
        }
      }
      const test::Bits bits = test::FlipBits(test::EncodeGroups(all), damaged);

      CRdsReplay fromHex;
      fromHex.Replay(hex, ReplayInput::kHex);
      CRdsReplay fromBits;
      fromBits.Replay(test::ToAscii(bits), ReplayInput::kBits);
      const std::string name = std::string(c.name) + ", lost mask " + std::to_string(lost);
      ASSERT_EQ(fromHex.State().piText, "6201") << name;
      EXPECT_EQ(StationText(fromHex.State()), StationText(fromBits.State())) << name;
      for (const CRdsReplay* r : {&fromHex, &fromBits}) {
        EXPECT_EQ(r->State().ctText, "") << name;
        EXPECT_EQ(r->State().pinText, "") << name;
        EXPECT_EQ(r->State().afText, "96.5 98.5 ") << name;
      }
    }
  }
  // What the blocks that stay bring, read from the hex form.
  const auto decode = [&](const char* line) {
    std::string hex;
    for (const Group& l : lead) {
      char text[32];
      std::snprintf(text, sizeof text, "%04X %04X %04X %04X\n", l.a, l.b, l.c, l.d);
      hex += text;
    }
    hex += line;
    CRdsReplay replay;
    replay.Replay(hex, ReplayInput::kHex);
    return StationText(replay.State());
  };
  EXPECT_NE(decode("---- 0549 E25A 5859\n").find("PS:   XY    \n"), std::string::npos);
  EXPECT_NE(decode("6201 0549 ---- 5859\n").find("PS:   XY    \n"), std::string::npos);
  EXPECT_NE(decode("6201 ---- E25A 5859\n").find("PS: RADIO 1 \n"), std::string::npos);
  EXPECT_NE(decode("---- 2541 6F20 2620\n").find("RT: Hello & "), std::string::npos);
  EXPECT_NE(decode("---- E540 4126 0E17\n").find("EON: 0E17 A&"), std::string::npos);
}

// Appends " @stamp" to each line of a hex text, one stamp per line.
std::string Stamped(const std::string& hex, const std::vector<std::string>& stamps) {
  std::string out;
  std::size_t line = 0;
  for (std::size_t start = 0; start < hex.size();) {
    const std::size_t end = hex.find('\n', start);
    out += hex.substr(start, end - start);
    if (line < stamps.size() && !stamps[line].empty()) out += " @" + stamps[line];
    out += '\n';
    ++line;
    start = end + 1;
  }
  return out;
}

TEST(Replay, StampsOfTheLogAreTheClockOfTheirGroups) {
  // A PS that changes on air 50 seconds into the log.
  CScenarioStream st;
  st.Repeat(PsGroups(kYle, "YLE X3M "), 2).Repeat(PsGroups(kYle, "YLE PUHE"), 2);
  std::vector<std::string> stamps;
  for (int i = 0; i < 8; ++i) stamps.push_back("2019/05/04 20:15:" + std::to_string(10 + i));
  for (int i = 0; i < 8; ++i) stamps.push_back("2019/05/04 20:16:0" + std::to_string(i));
  const std::string log = Stamped(st.HexText(), stamps);

  CRdsReplay replay;
  replay.Replay(log, ReplayInput::kHex);
  ASSERT_EQ(replay.State().psText, "YLE PUHE");
  ASSERT_EQ(replay.State().psHistory.size(), 1u);
  // The first segment after the PI was taken came with line 3; the new name
  // began with its third segment, line 11.
  EXPECT_EQ(replay.State().psHistory[0].time, "2015.12");
  EXPECT_EQ(replay.State().psTime, "2016.02");
  EXPECT_EQ(CClockHelper(replay.Clock()).UtcTimeDot(), "2016.07");

  // With lineTimes off (a start time given) the stamps are only text.
  ReplayOptions o;
  o.start = DateTime{2024, 3, 15, 14, 32, 0};
  o.lineTimes = false;
  CRdsReplay fixed(o);
  fixed.Replay(log, ReplayInput::kHex);
  EXPECT_EQ(fixed.Stats().timedLines, 0u);
  EXPECT_EQ(CClockHelper(fixed.Clock()).UtcDate(), "20240315");
  EXPECT_EQ(fixed.Ticks(), 16u * 104);
}

TEST(Replay, AGapBetweenStampsRunsTheValidityOffTimer) {
  ReplayOptions o;
  o.settings.validityOff = 10;
  CRecorder recorder;
  CRdsReplay replay(o, &recorder);
  const std::string log =
      "6201 0408 E20D 5945 @2019/05/04 20:15:00.00\n"
      "6201 0408 E20D 5945 @2019/05/04 20:15:00.09\n"
      "6201 0408 E20D 5945 @2019/05/04 20:15:00.18\n"
      "6201 0408 E20D 5945 @2019/05/04 20:15:09.00\n"   // within 10 s: kept
      "6201 0408 E20D 5945 @2019/05/04 20:15:30.00\n"   // 21 s later: lost first
      "6201 0408 E20D 5945 @2019/05/04 20:15:20.00\n"   // behind the clock: set back
      "6201 0408 E20D 5945 @2019/02/30 20:15:20.00\n";  // no such day: not used
  replay.Replay(log, ReplayInput::kHex);
  ASSERT_EQ(recorder.lostPi, std::vector<std::string>{"6201"});
  EXPECT_EQ(replay.Stats().badTimes, 1u);
  EXPECT_EQ(replay.Stats().firstBadTimeLine, 7u);
  EXPECT_EQ(replay.State().piText, "6201");  // taken again by the three A blocks since
  // Set back to 20:15:20, then one more group on.
  EXPECT_EQ(CClockHelper(replay.Clock()).UtcTimeDot(), "2015.20");
  const std::uint64_t lostAt = recorder.lostAt[0];
  EXPECT_GE(replay.Ticks(), lostAt);
}

TEST(Replay, ReportsWhatItSkippedAndWhenNothingWasUsable) {
  CRdsReplay log;
  log.Replay(std::string("RDS log\n%\n6201 0408 E20D 5945\nnot a group\n6201 0408 E20D 5945 @2019/02/30 00:00:00\n"),
             ReplayInput::kHex);
  EXPECT_EQ(ReplayInputNotes(log.Stats()),
            (std::vector<std::string>{"skipped 2 lines that are not RDS groups (first: line 1)",
                                      "did not use 1 time stamp that is not a real date and time (line 5)"}));
  EXPECT_EQ(ReplayNothingUsed(log.Stats(), ReplayInput::kHex), "");

  struct Case {
    std::string text;
    ReplayInput input;
    const char* reason;  // empty: something was used
  };
  const Case cases[] = {
      {"", ReplayInput::kDetect, "it is empty"},
      {"hello\nworld\n", ReplayInput::kDetect, "it holds neither RDS groups nor RDS bits ('0' and '1')"},
      {"hello\nworld\n", ReplayInput::kHex, "no line is an RDS group"},
      {"% only a comment\n", ReplayInput::kHex, "no line is an RDS group"},
      {"---- ---- ---- ----\n", ReplayInput::kHex, ""},
      {"0101", ReplayInput::kBits, ""},
  };
  for (const Case& c : cases) {
    CRdsReplay replay;
    const ReplayInput used = replay.Replay(c.text, c.input);
    EXPECT_EQ(ReplayNothingUsed(replay.Stats(), used).substr(0, std::string_view(c.reason).size()), c.reason) << c.text;
    EXPECT_EQ(ReplayNothingUsed(replay.Stats(), used).empty(), *c.reason == '\0') << c.text;
  }
}

// A file buffer that fails after its first bytes, as a read of a folder or a
// failing disk does: it throws from underflow.
class CFailingBuf final : public std::streambuf {
 public:
  explicit CFailingBuf(std::string head) : m_head(std::move(head)) {
    setg(m_head.data(), m_head.data(), m_head.data() + m_head.size());
  }

 protected:
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string m_head;
};

TEST(Replay, AStreamThatFailsEndsTheInputWithoutAnException) {
  for (ReplayInput input : {ReplayInput::kHex, ReplayInput::kBits, ReplayInput::kDetect}) {
    CFailingBuf buf("6201 0408 E20D 5945\n6201 0408 E20D 5945\n");
    std::istream in(&buf);
    CRdsReplay replay;
    EXPECT_NO_THROW(replay.Replay(in, input));
    EXPECT_TRUE(replay.Stats().readFailed);
  }
  CFailingBuf buf("6201 0408 E20D 5945\n");
  std::istream in(&buf);
  in.exceptions(std::ios::badbit);
  CRdsReplay replay;
  EXPECT_NO_THROW(replay.Replay(in, ReplayInput::kHex));
  EXPECT_TRUE(replay.Stats().readFailed);
}

// --- Country identification ----------------------------------------------------

TEST(CountryIdentification, AsksTheCountryGuessWithTheStateAndSettings) {
  struct Case {
    const char* name;
    int level;
    const char* pi;
    const char* ecc;
    const char* ct;
    bool dst;
    const char* expected;
  };
  const Case cases[] = {
      {"PI digit", 1, "6201", "", "", false, "Belgium - Finland - Ukraine"},
      {"clock-time offset", 2, "6201", "", "14:32 LT (UTC+2h)", false, "Finland - Ukraine"},
      {"summer offsets with DST", 2, "6201", "", "14:32 LT (UTC+3h)", true, "Finland - Ukraine"},
      {"standard offsets without DST", 2, "6201", "", "14:32 LT (UTC+3h)", false, ""},
      {"ECC", 3, "6201", "E1", "", false, "Finland"},
      {"no PI", 1, "", "", "", false, ""},
  };
  CCountryIdentification country;
  RdsSettings settings = DefaultReplaySettings();
  for (const Case& c : cases) {
    RdsStationState state;
    state.piText = c.pi;
    state.eccText = c.ecc;
    state.ctText = c.ct;
    settings.dst = c.dst ? 1 : 0;
    EXPECT_EQ(country.CountryText(state, c.level, settings), c.expected) << c.name;
  }
}

TEST(CountryIdentification, RepeatedQuestionsFollowChangedFlags) {
  CCountryIdentification country;
  RdsSettings settings = DefaultReplaySettings();
  RdsStationState state;
  state.piText = "6201";
  ASSERT_EQ(country.CountryText(state, 1, settings), "Belgium - Finland - Ukraine");
  EXPECT_EQ(country.CountryText(state, 1, settings), "Belgium - Finland - Ukraine");
  // Finland unflagged: the same PI gets a new answer.
  settings.countryString[static_cast<std::size_t>(FindCountryRow("FIN"))] = '0';
  EXPECT_EQ(country.CountryText(state, 1, settings), "Belgium - Ukraine");
  settings.countryString.clear();
  EXPECT_EQ(country.CountryText(state, 1, settings), "");
  // The clock-time text changes every minute; its offset decides.
  settings = DefaultReplaySettings();
  state.ctText = "14:32 LT (UTC+2h)";
  EXPECT_EQ(country.CountryText(state, 2, settings), "Finland - Ukraine");
  state.ctText = "14:33 LT (UTC+1h)";
  EXPECT_EQ(country.CountryText(state, 2, settings), "Belgium");
}

}  // namespace
}  // namespace farlo
