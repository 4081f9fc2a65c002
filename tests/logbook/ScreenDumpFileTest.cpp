#include <gtest/gtest.h>

#include <istream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "DumpFixture.h"
#include "common/FixedColumns.h"
#include "logbook/ScreenDumpFile.h"
#include "rds/RdsFlags.h"
#include "rds/RdsTables.h"

namespace farlo {
namespace {

using test::DumpLines;
using test::JoinLines;
using test::RichState;
using test::RichTuner;

constexpr DateTime kWhen{2024, 3, 15, 14, 32, 7};

std::string RichDumpText() { return ScreenDumpText(RichState(), RichTuner(), DumpQuality{87, 65}, kWhen); }

// Reads a text back into a freshly cleared station state.
RdsStationState ReadBack(const std::string& text, ScreenDumpSnapshot* snapshotOut = nullptr) {
  ScreenDumpSnapshot snapshot;
  EXPECT_EQ(ParseScreenDump(text, snapshot), DumpReadStatus::kOk);
  RdsStationState state;
  ApplySnapshot(snapshot, state);
  if (snapshotOut != nullptr) *snapshotOut = snapshot;
  return state;
}

void ExpectSameHistory(const std::vector<RdsHistoryEntry>& a, const std::vector<RdsHistoryEntry>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].time, b[i].time) << i;
    EXPECT_EQ(a[i].text, b[i].text) << i;
  }
}

TEST(ScreenDumpFile, TheTunerSettingsGoIntoADumpAndBackEachToItsOwnPlace) {
  // Four different values: a swapped pair of settings shows.
  TunerState live;
  live.frequencyText = "101.30";
  live.fmMode = 1;
  live.antenna = 0;
  live.filter = 0;
  live.attenuator = 1;
  const DumpTuner tuner = DumpTunerOf(live, "Kenwood KT-6040");
  EXPECT_EQ(tuner.frequencyText, "101.30");
  EXPECT_EQ(tuner.tunerType, "Kenwood KT-6040");

  TunerState other;
  other.frequencyText = " 88.00";
  other.fmMode = 0;
  other.antenna = 1;
  other.filter = 1;
  other.attenuator = 0;
  PutTunerSettings(tuner, other);
  EXPECT_EQ(other.frequencyText, " 88.00");  // the frequency is not a setting
  other.frequencyText = live.frequencyText;
  EXPECT_EQ(other, live);
}

TEST(ScreenDumpFile, RichStateComesBackFieldByField) {
  const RdsStationState in = RichState();
  ScreenDumpSnapshot snapshot;
  const RdsStationState out = ReadBack(RichDumpText(), &snapshot);

  EXPECT_EQ(snapshot.fileName, "62C1 240315 143207.txt");
  EXPECT_EQ(snapshot.tuner.frequencyText, " 94.10");
  EXPECT_EQ(snapshot.tuner.tunerType, "Sony ST-SE700");
  EXPECT_EQ(snapshot.tuner.fmMode, 1);
  EXPECT_EQ(snapshot.tuner.antenna, 0);
  EXPECT_EQ(snapshot.tuner.filter, 1);
  EXPECT_EQ(snapshot.tuner.attenuator, 1);
  EXPECT_EQ(snapshot.quality.percentage, 87);
  EXPECT_EQ(snapshot.quality.average, 65);

  EXPECT_EQ(out.piText, in.piText);
  EXPECT_EQ(out.eccText, in.eccText);
  EXPECT_EQ(out.ptyName, in.ptyName);
  EXPECT_EQ(out.psText, in.psText);
  EXPECT_EQ(out.psTime, in.psTime);
  ExpectSameHistory(out.psHistory, in.psHistory);
  EXPECT_EQ(out.ctText, in.ctText);
  EXPECT_EQ(out.tpText, in.tpText);
  EXPECT_EQ(out.taText, in.taText);
  EXPECT_EQ(out.msText, in.msText);
  EXPECT_EQ(out.diText, in.diText);
  EXPECT_EQ(out.languageText, in.languageText);
  EXPECT_EQ(out.basedOn, in.basedOn);
  EXPECT_EQ(out.countryText, in.countryText);
  EXPECT_EQ(out.rtTime, in.rtTime);
  EXPECT_EQ(out.rtText, in.rtText);
  ExpectSameHistory(out.rtHistory, in.rtHistory);

  EXPECT_EQ(out.afChangeBits, in.afChangeBits);
  EXPECT_EQ(out.tuningFrequency, in.tuningFrequency);
  EXPECT_EQ(out.afMethod, 'B');
  EXPECT_EQ(out.afText, in.afText);
  // The lists' texts, in list order, without the gaps of lists that had none.
  EXPECT_EQ(out.afLists[0].text, in.afLists[0].text);
  EXPECT_EQ(out.afLists[1].text, in.afLists[2].text);
  EXPECT_EQ(out.afLists[2].text, in.afLists[5].text);
  EXPECT_EQ(out.afLists[3].text, "");

  EXPECT_EQ(out.eonLastIndex, in.eonLastIndex);
  EXPECT_EQ(out.eonChangeBits, in.eonChangeBits);
  EXPECT_EQ(out.eonCount, in.eonCount);
  for (std::size_t i = 0; i < kDumpEonTuningCodes; ++i) EXPECT_EQ(out.eonTuningCodes[i], in.eonTuningCodes[i]) << i;
  EXPECT_EQ(out.eonTuningTexts[0], " 94.1");
  EXPECT_EQ(out.eonTuningTexts[1], "100.5");
  for (std::size_t e = 0; e < 2; ++e) {
    SCOPED_TRACE(e);
    const RdsEonEntry& a = in.eon[e];
    const RdsEonEntry& b = out.eon[e];
    EXPECT_TRUE(b.InUse());
    EXPECT_EQ(b.pi, a.pi);
    EXPECT_EQ(b.piText, a.piText);
    EXPECT_EQ(b.psText, a.psText);
    EXPECT_EQ(b.ptyName, a.ptyName);
    EXPECT_EQ(b.tpText, a.tpText);
    EXPECT_EQ(b.taText, a.taText);
    EXPECT_EQ(b.pinText, a.pinText);
    for (std::size_t k = 0; k < kDumpEonEntryCodes; ++k) EXPECT_EQ(b.mappedCodes[k], a.mappedCodes[k]) << k;
  }
  EXPECT_EQ(out.eon[0].mappedTexts[0], "   97.5");
  EXPECT_EQ(out.eon[0].mappedTexts[1], " 101.5");
  EXPECT_FALSE(out.eon[2].InUse());

  // Written again, the dump is the same byte for byte.
  EXPECT_EQ(ScreenDumpText(out, snapshot.tuner, snapshot.quality, kWhen), RichDumpText());
}

// A dump written before impossible programme item numbers were refused may
// hold one (text bytes of a damaged group); it is shown as no PIN.
TEST(ScreenDumpFile, AnImpossibleStoredPinIsNoPin) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"12 14:30", "12 14:30"}, {"31 23:59", "31 23:59"}, {"11 30:52", ""}, {"00 10:00", ""},
      {"32 10:00", ""},         {"11 10:60", ""},         {"1A 10:00", ""}, {"11-10:00", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    RdsStationState in = RichState();
    in.eon[0].pinText = c.stored;
    const RdsStationState out = ReadBack(ScreenDumpText(in, RichTuner(), DumpQuality{87, 65}, kWhen));
    EXPECT_EQ(out.eon[0].pinText, c.shown);
  }
}

TEST(ScreenDumpFile, FieldsAtTheirFullWidthShortAndEmptyComeBackAndWriteTheSameBytes) {
  struct Row {
    const char* pi;
    const char* ecc;
    const char* ptyName;
    const char* ps;
    const char* ct;
    const char* flag;  // TP, TA and MS alike
    const char* di;
    const char* language;
    const char* basedOn;
    std::string country;
    std::uint32_t afChangeBits;
    std::uint32_t tuningFrequency;
    char afMethod;
    std::uint32_t eonLastIndex;
    std::uint32_t eonChangeBits;
    std::int32_t eonCount;
  };
  // Every field filled to its width at once: a column one off on either
  // side takes a character of its neighbour. Fixed-width texts keep their
  // inner and outer blanks; the others lose their outer ones.
  const Row rows[] = {
      {"FFFF", "E0", "Adult Hits Music", "ABCDEFGH", "23:59 LT +13:30 abcd", "1", "1111", "Unknown language", "ECC",
       std::string(75, 'C'), 99, 204, 'B', 24, 99, 24},
      {"0001", "A0", "News", " X  Y  Z", "0:00", "0", " 1 0", "A", "PI", "\xC5land", 0, 0, 'A', 0, 1, 1},
      {"62C1", "", "", "", "", "", "", "", "", "", 0, kNoAfCode, kNoAfMethod, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pi);
    RdsStationState in;
    in.piText = r.pi;
    in.eccText = r.ecc;
    in.ptyName = r.ptyName;
    in.psText = r.ps;
    in.ctText = r.ct;
    in.tpText = in.taText = in.msText = r.flag;
    in.diText = r.di;
    in.languageText = r.language;
    in.basedOn = r.basedOn;
    in.countryText = r.country;
    in.afChangeBits = r.afChangeBits;
    in.tuningFrequency = r.tuningFrequency;
    in.afMethod = r.afMethod;
    in.eonLastIndex = r.eonLastIndex;
    in.eonChangeBits = r.eonChangeBits;
    in.eonCount = r.eonCount;
    const std::string text = ScreenDumpText(in, RichTuner(), DumpQuality{100, 0}, kWhen);

    ScreenDumpSnapshot snapshot;
    const RdsStationState out = ReadBack(text, &snapshot);
    EXPECT_EQ(out.piText, in.piText);
    EXPECT_EQ(out.eccText, in.eccText);
    EXPECT_EQ(out.ptyName, in.ptyName);
    EXPECT_EQ(out.psText, in.psText);
    EXPECT_EQ(out.ctText, in.ctText);
    EXPECT_EQ(out.tpText, in.tpText);
    EXPECT_EQ(out.taText, in.taText);
    EXPECT_EQ(out.msText, in.msText);
    EXPECT_EQ(out.diText, in.diText);
    EXPECT_EQ(out.languageText, in.languageText);
    EXPECT_EQ(out.basedOn, in.basedOn);
    EXPECT_EQ(out.countryText, in.countryText);
    EXPECT_EQ(out.afChangeBits, in.afChangeBits);
    EXPECT_EQ(out.tuningFrequency, in.tuningFrequency);
    EXPECT_EQ(out.afMethod, in.afMethod);
    EXPECT_EQ(out.eonLastIndex, in.eonLastIndex);
    EXPECT_EQ(out.eonChangeBits, in.eonChangeBits);
    EXPECT_EQ(out.eonCount, in.eonCount);
    EXPECT_EQ(snapshot.tuner.tunerType, RichTuner().tunerType);
    EXPECT_EQ(snapshot.quality.percentage, 100);
    EXPECT_EQ(snapshot.quality.average, 0);
    EXPECT_EQ(ScreenDumpText(out, snapshot.tuner, snapshot.quality, kWhen), text);
  }
}

TEST(ScreenDumpFile, LinesKeepTheirColumns) {
  RdsStationState s;
  s.piText = "62C1";
  s.eccText = "E2";
  s.ptyName = "Pop Music";
  s.psText = "YLE X3M ";
  s.psTime = "1432.07";
  s.tpText = "1";
  s.taText = "0";
  s.msText = "1";
  s.diText = "1000";
  s.languageText = "Finnish";
  s.basedOn = "ECC";
  s.afMethod = 'A';
  s.countryText = "Finland";
  s.afChangeBits = 1;
  s.afText = "94.1 97.6 ";
  const std::string text = ScreenDumpText(s, RichTuner(), DumpQuality{87, 65}, kWhen);

  const std::vector<std::string> expected = {
      "62C1 240315 143207.txt",
      "ver 3.00    DO NOT EDIT THIS FILE!",
      " 94.10        Sony ST-SE700 1 0 1 1",
      "",
      " 87  65",
      "",
      "62C1 E2        Pop Music YLE X3M ",
      "1432.07: YLE X3M ",
      "",
      std::string(8, ' ') + " " + std::string(20, ' ') + " 1 0 1 1000          Finnish  ECC A",
      std::string(68, ' ') + "Finland",
      "",  // no radiotext
      " 1  0 255 A",
      "94.1 97.6 ",
      "",
      " 0  0  0",
      "255 255 255 255",
      "",
  };
  EXPECT_EQ(text, JoinLines(expected));
  EXPECT_EQ(expected[9].size(), 64u);
}

TEST(ScreenDumpFile, AmpersandsTakeOneColumnAndOlderDoubledOnesStillShowOnce) {
  const std::vector<std::string> lines = DumpLines(RichDumpText());
  // Station line: "Travel && Touring" and "R&&B FM  " are shown 16 and 8 wide.
  EXPECT_EQ(lines[6], "62C1 E2 Travel & Touring R&B FM  ");
  EXPECT_EQ(lines[7], "1432.07: R&B FM  ");
  EXPECT_EQ(lines[9], "1431.40: ROCK&   ");

  // An older version wrote the texts as held, "&&" and all.
  std::vector<std::string> older = lines;
  older[6] = "62C1 E2  Weather && Metr R&B FM  ";
  const RdsStationState s = ReadBack(JoinLines(older));
  EXPECT_EQ(s.ptyName, "Weather && Metr");
  EXPECT_EQ(ShownText(s.ptyName), "Weather & Metr");
  EXPECT_EQ(s.psText, "R&&B FM  ");

  // A name with a single '&' shows the same after the round trip.
  RdsStationState rbds = RichState();
  rbds.ptyName = "Soft R&B";
  const RdsStationState back = ReadBack(ScreenDumpText(rbds, RichTuner(), {}, kWhen));
  EXPECT_EQ(ShownText(back.ptyName), "Soft R&B");
}

TEST(ScreenDumpFile, NumbersThatWouldOverflowTheirFieldsKeepTheColumns) {
  RdsStationState s = RichState();
  s.eonChangeBits = eonfield::kPi | eonfield::kTp | eonfield::kTuningFrequency | eonfield::kMappedFrequency;  // 102
  s.afChangeBits = 1 + (40u << 1);
  const std::string text = ScreenDumpText(s, RichTuner(), DumpQuality{1000, -5}, kWhen);
  const std::vector<std::string> lines = DumpLines(text);
  EXPECT_EQ(lines[4], "999  -5");
  ScreenDumpSnapshot back;
  ASSERT_EQ(ParseScreenDump(text, back), DumpReadStatus::kOk);
  EXPECT_EQ(back.eonCount, 2);
  EXPECT_EQ(back.eonLastIndex, 1u);
  EXPECT_EQ(back.afMethod, 'B');
  EXPECT_EQ(back.tuningFrequency, 66u);
}

TEST(ScreenDumpFile, EmptyPartsLeaveTheirEmptyLines) {
  RdsStationState s = RichState();
  s.psText.clear();
  s.rtText.clear();
  s.afMethod = kNoAfMethod;
  const std::vector<std::string> lines = DumpLines(ScreenDumpText(s, RichTuner(), {}, kWhen));
  EXPECT_EQ(lines[7], "");             // right after the station line: no PS history
  EXPECT_EQ(lines[8].back(), '\xFF');  // no AF method received
  EXPECT_EQ(lines[10], "");            // after the country: no radiotext
  EXPECT_EQ(lines[11], " 5  0  66 \xFF");

  const RdsStationState back = ReadBack(JoinLines(lines));
  EXPECT_EQ(back.afMethod, kNoAfMethod);
  EXPECT_TRUE(back.psHistory.empty());
  EXPECT_TRUE(back.rtHistory.empty());
  EXPECT_EQ(back.countryText, "Finland");
}

TEST(ScreenDumpFile, EonEntriesOfPi255AreNotWrittenButStillCounted) {
  RdsStationState s = RichState();
  s.eon[0].pi = 255;
  const std::string text = ScreenDumpText(s, RichTuner(), {}, kWhen);
  ScreenDumpSnapshot back;
  ASSERT_EQ(ParseScreenDump(text, back), DumpReadStatus::kOk);
  EXPECT_EQ(back.eonCount, 2);
  ASSERT_EQ(back.eonEntries.size(), 1u);
  EXPECT_EQ(back.eonEntries[0].piText, " 1A2");
}

TEST(ScreenDumpFile, OlderLayoutsStillLoad) {
  const std::vector<std::string> lines = DumpLines(RichDumpText());

  // Version 2: no quality line and no empty line after it.
  std::vector<std::string> v2 = lines;
  v2[1] = "ver 2.00    DO NOT EDIT THIS FILE!";
  v2.erase(v2.begin() + 4, v2.begin() + 6);
  ScreenDumpSnapshot s2;
  ASSERT_EQ(ParseScreenDump(JoinLines(v2), s2), DumpReadStatus::kOk);
  EXPECT_EQ(s2.quality.percentage, 0);
  EXPECT_EQ(s2.psText, "R&&B FM  ");
  EXPECT_EQ(s2.eonEntries.size(), 2u);

  // A tuner line without the tuner type and settings keeps the defaults.
  std::vector<std::string> shortTuner = lines;
  shortTuner[2] = " 94.10        Sony ST-SE700 1 0 1";
  ScreenDumpSnapshot st;
  ASSERT_EQ(ParseScreenDump(JoinLines(shortTuner), st), DumpReadStatus::kOk);
  EXPECT_EQ(st.tuner.frequencyText, " 94.10");
  EXPECT_EQ(st.tuner.tunerType, "None");
  EXPECT_EQ(st.tuner.fmMode + st.tuner.antenna + st.tuner.filter + st.tuner.attenuator, 0);

  // LF line ends read as CR LF ones do.
  ScreenDumpSnapshot lf;
  ASSERT_EQ(ParseScreenDump(JoinLines(lines, "\n"), lf), DumpReadStatus::kOk);
  EXPECT_EQ(FormatScreenDump(lf), RichDumpText());
}

TEST(ScreenDumpFile, EveryTruncationIsCorrupted) {
  for (const char* end : {"\r\n", "\n"}) {
    const std::string text = JoinLines(DumpLines(RichDumpText()), end);
    ScreenDumpSnapshot snapshot;
    EXPECT_EQ(ParseScreenDump(text, snapshot), DumpReadStatus::kOk);
    // Up to the start of the last (empty) line nothing may load.
    const std::size_t lastLine = text.size() - std::string_view(end).size();
    for (std::size_t n = 0; n < lastLine; ++n) {
      ASSERT_EQ(ParseScreenDump(text.substr(0, n), snapshot), DumpReadStatus::kCorrupted) << n << " bytes";
    }
  }
}

TEST(ScreenDumpFile, AReadErrorIsAFileThatCannotBeOpened) {
  // A file buffer throws from underflow when the read itself fails.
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
  const std::string text = RichDumpText();
  for (std::size_t n : {std::size_t{0}, std::size_t{10}, text.size() / 2, text.size() - 3}) {
    CFailingBuf buf(text.substr(0, n));
    std::istream in(&buf);
    ScreenDumpSnapshot snapshot;
    EXPECT_EQ(ParseScreenDump(in, snapshot), DumpReadStatus::kCannotOpen) << n;
    CFailingBuf headBuf(text.substr(0, n));
    std::istream headIn(&headBuf);
    ScreenDumpHeader header;
    EXPECT_EQ(ReadScreenDumpHeader(headIn, header), n < 80 ? DumpReadStatus::kCannotOpen : DumpReadStatus::kOk) << n;
  }
}

TEST(ScreenDumpFile, DamagedFilesAreCorrupted) {
  const std::vector<std::string> good = DumpLines(RichDumpText());
  // Line numbers of the rich dump: 6 station, 7 to 10 PS history, 12 flags,
  // 14 to 16 RT history, 18 AF header, 24 EON header, 25 EON AFs, 26 and 27
  // EON entries.
  ASSERT_EQ(good[18], " 5  0  66 B");
  ASSERT_EQ(good[24], " 1 33  2");
  struct Case {
    const char* what;
    std::size_t line;
    std::string replacement;
  };
  const std::vector<Case> cases = {
      {"version 4", 1, "ver 4.00    DO NOT EDIT THIS FILE!"},
      {"no version", 1, "DO NOT EDIT THIS FILE!"},
      {"tuner line of 5", 2, " 94.1"},
      {"quality of 6", 4, " 87 65"},
      {"quality of 8", 4, " 87  65 "},
      {"station line of 32", 6, good[6].substr(0, 32)},
      {"current PS of 16", 7, good[7].substr(0, 16)},
      {"flags of 63", 12, good[12].substr(0, 63)},
      {"current RT of 9", 14, "1430.12: "},
      {"earlier RT of 9", 15, "1425.00: "},
      {"AF header of 10", 18, good[18].substr(0, 10)},
      {"EON header of 7", 24, good[24].substr(0, 7)},
      {"EON AFs of 14", 25, good[25].substr(0, 14)},
      {"EON entry of 58", 26, good[26].substr(0, 58)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = good;
    lines[c.line] = c.replacement;
    ScreenDumpSnapshot snapshot;
    const DumpReadStatus status = ParseScreenDump(JoinLines(lines), snapshot);
    EXPECT_EQ(status, DumpReadStatus::kCorrupted) << c.what;
    EXPECT_EQ(DumpReadMessage(status), "    Screen Dump corrupted    ") << c.what;
  }

  // Binary junk, with and without something that looks like a header.
  std::mt19937 random(8);
  for (const std::string& head : {std::string(), good[0] + "\nver 3.00\n 94.10\n\n"}) {
    for (int round = 0; round < 50; ++round) {
      std::string junk = head;
      for (int i = 0; i < 2000; ++i) junk.push_back(static_cast<char>(random() & 0xFF));
      ScreenDumpSnapshot snapshot;
      EXPECT_EQ(ParseScreenDump(junk, snapshot), DumpReadStatus::kCorrupted);
    }
  }
}

TEST(ScreenDumpFile, PsHistoryLinesOfAnotherLengthAreSkipped) {
  std::vector<std::string> lines = DumpLines(RichDumpText());
  lines[8] += "x";  // the first earlier pair
  const RdsStationState s = ReadBack(JoinLines(lines));
  ASSERT_EQ(s.psHistory.size(), 2u);
  EXPECT_EQ(s.psHistory[0].text, "ROCK&&   ");
}

TEST(ScreenDumpFile, ExcessLinesAreIgnoredAndTheRestLoads) {
  const std::vector<std::string> good = DumpLines(RichDumpText());
  std::vector<std::string> lines(good.begin(), good.begin() + 8);  // up to the current PS
  for (int i = 0; i < 250; ++i) lines.push_back(Format("%02d%02d.%02d: PS%06d", i / 60, i % 60, i % 60, i));
  lines.insert(lines.end(), good.begin() + 11, good.begin() + 15);  // empty, flags, country, current RT
  for (int i = 0; i < 230; ++i) lines.push_back(Format("1200.%02d: text %d", i % 60, i));
  lines.insert(lines.end(), good.begin() + 17, good.begin() + 20);  // empty, AF header, main AF
  for (int i = 0; i < 45; ++i) lines.push_back(Format("%d.0 ", 88 + i % 20));
  lines.push_back("");
  lines.insert(lines.end(), good.begin() + 24, good.begin() + 26);  // EON header, EON AFs
  for (int i = 0; i < 30; ++i) lines.push_back(good[26]);
  lines.push_back("");

  ScreenDumpSnapshot s;
  ASSERT_EQ(ParseScreenDump(JoinLines(lines), s), DumpReadStatus::kOk);
  EXPECT_EQ(s.psHistory.size(), 200u);
  EXPECT_EQ(s.psHistory.back().text, "PS000199");
  EXPECT_EQ(s.rtHistory.size(), 200u);
  EXPECT_EQ(s.afListTexts.size(), 39u);
  EXPECT_EQ(s.eonEntries.size(), kEonEntryCount);
  EXPECT_EQ(s.eonEntries[24].piText, "6205");

  RdsStationState state;
  ApplySnapshot(s, state);
  EXPECT_EQ(state.psHistory.size(), kHistoryCapacity);
}

TEST(ScreenDumpFile, OverLongLinesAreCutNotFatal) {
  std::vector<std::string> lines = DumpLines(RichDumpText());
  lines[12] += std::string(100000, 'x');  // flags line
  lines[13] = std::string(100000, ' ') + "Finland";
  lines[14] = "1430.12: " + std::string(100000, 'R');
  ScreenDumpSnapshot s;
  ASSERT_EQ(ParseScreenDump(JoinLines(lines), s), DumpReadStatus::kOk);
  EXPECT_EQ(s.languageText, "Finnish");
  EXPECT_EQ(s.rtText, std::string(kDumpMaxRtText, 'R'));
  EXPECT_EQ(s.eonEntries.size(), 2u);
  // The country line is cut to the reader's limit; what is left is blank.
  EXPECT_EQ(s.countryText, "");

  // A line of exactly the reader's limit is whole, with either line end.
  lines = DumpLines(RichDumpText());
  lines[13] = std::string(kDumpMaxLineLength - 7, ' ') + "Finland";
  for (const char* end : {"\r\n", "\n"}) {
    ASSERT_EQ(ParseScreenDump(JoinLines(lines, end), s), DumpReadStatus::kOk);
    EXPECT_EQ(s.countryText, "Finland");
    EXPECT_EQ(s.eonEntries.size(), 2u);
  }

  lines = DumpLines(RichDumpText());
  lines[4] = " 87  65" + std::string(5000, ' ');  // a quality line must be 7 characters
  EXPECT_EQ(ParseScreenDump(JoinLines(lines), s), DumpReadStatus::kCorrupted);
  // A header line that long is no dump's: the rest is not even read.
  lines = DumpLines(RichDumpText());
  lines[0] = std::string(5000, 'n');
  EXPECT_EQ(ParseScreenDump(JoinLines(lines), s), DumpReadStatus::kCorrupted);
}

TEST(ScreenDumpFile, NamesTakeThePiAndTheUtcTime) {
  EXPECT_EQ(ScreenDumpFileName("62C1", kWhen), "62C1 240315 143207.txt");
  EXPECT_EQ(ScreenDumpFileName(" 1A2", DateTime{2006, 10, 25, 22, 15, 7}), " 1A2 061025 221507.txt");
  EXPECT_EQ(ScreenDumpFileNamePi(ScreenDumpFileName(" 1A2", kWhen)), " 1A2");
  EXPECT_EQ(ScreenDumpFileNamePi("AB"), "AB");
}

// A field left out of the copy in either direction would be lost here.
TEST(ScreenDumpFile, EveryDumpFieldGoesIntoTheStationStateAndBack) {
  const ScreenDumpSnapshot taken = TakeSnapshot(RichState(), RichTuner(), DumpQuality{87, 65});
  RdsStationState state;
  ApplySnapshot(taken, state);
  EXPECT_EQ(FormatScreenDump(TakeSnapshot(state, RichTuner(), DumpQuality{87, 65})), FormatScreenDump(taken));
  // Block B's panel takes only its own fields.
  RdsStationState onlyB;
  EXPECT_EQ(CopyDumpBlock(taken, 2, onlyB), rdsflag::kDi | rdsflag::kMs | rdsflag::kPty | rdsflag::kTa | rdsflag::kTp);
  EXPECT_EQ(onlyB.ptyName, taken.ptyName);
  EXPECT_EQ(onlyB.psText, "");
}

TEST(ScreenDumpFile, DumpBlocksReportThePanelsTheyFill) {
  const ScreenDumpSnapshot snapshot = [] {
    ScreenDumpSnapshot s;
    EXPECT_EQ(ParseScreenDump(RichDumpText(), s), DumpReadStatus::kOk);
    return s;
  }();
  RdsStationState state;
  EXPECT_EQ(CopyDumpBlock(snapshot, 1, state), rdsflag::kNewPi | rdsflag::kCountry);
  EXPECT_EQ(state.piText, "62C1");
  EXPECT_EQ(state.pi, kNoPi);  // no live PI: nothing may time the dump out
  EXPECT_EQ(CopyDumpBlock(snapshot, 3, state), rdsflag::kAf);
  const std::uint32_t d = CopyDumpBlock(snapshot, 4, state);
  for (const std::uint32_t flag :
       {rdsflag::kPs, rdsflag::kRt, rdsflag::kEon, rdsflag::kCt, rdsflag::kEcc, rdsflag::kLic, rdsflag::kPty}) {
    EXPECT_NE(d & flag, 0u) << rdsflag::Name(flag);
  }
  EXPECT_EQ(CopyDumpBlock(snapshot, 5, state), 0u);
}

}  // namespace
}  // namespace farlo
