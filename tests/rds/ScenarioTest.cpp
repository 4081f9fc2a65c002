// Real-world-like receptions, each built from readable group lists and
// replayed twice: as an ASCII bit stream through the synchroniser and as hex
// group lines. Both must end in the expected station state, shown as the
// "Label: value" lines of farlo-cli decode.
//
// The replays start at 14:32:00 UTC. A group lasts 104 bits, 104/1187.5 s; a
// time stamp taken at block D of group k (counted from 0) is at (k + 1) x 104
// bits. With ValidityOn 3 the station is adopted at the third group.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sources/Replay.h"
#include "sources/ReplayReport.h"
#include "support/RdsScenario.h"

namespace farlo {
namespace {

using test::AfMethodA;
using test::AfMethodB;
using test::CScenarioStream;
using test::Group;
using test::PsGroups;
using test::Station;

constexpr Station kYle{0x6201, 10, true, false, true, 0b0001};
constexpr Station kDlf{0xD201, 3, false, false, false, 0};

// Joins group lists in order: a station's cycle of groups.
std::vector<Group> Cycle(std::initializer_list<std::vector<Group>> parts) {
  std::vector<Group> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A radiotext as shown: the characters, then spaces up to the text length.
std::string Shown(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

struct Scenario {
  const char* name;
  std::function<void(CScenarioStream&)> build;
  // Every line of the report with one of these labels, in order: "PS: ...",
  // "PS history: ...". A label listed only in `absent` must have no line.
  std::vector<std::string> lines;
  std::vector<std::string> absent = {};
  std::function<void(const CRdsReplay&)> check = nullptr;
  std::function<void(RdsSettings&)> settings = nullptr;
};

std::string LabelOf(const std::string& line) { return line.substr(0, line.find(": ")); }

std::vector<std::string> LinesWithLabel(const std::string& report, const std::string& label) {
  std::vector<std::string> found;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    if (LabelOf(line) == label) found.push_back(line);
  }
  return found;
}

void ExpectReport(const Scenario& s, const CRdsReplay& replay) {
  const std::string report = StationText(replay.State());
  std::set<std::string> labels;
  for (const std::string& line : s.lines) labels.insert(LabelOf(line));
  for (const std::string& label : labels) {
    std::vector<std::string> expected;
    for (const std::string& line : s.lines) {
      if (LabelOf(line) == label) expected.push_back(line);
    }
    EXPECT_EQ(LinesWithLabel(report, label), expected) << "label " << label << "\nreport:\n" << report;
  }
  for (const std::string& label : s.absent) {
    EXPECT_TRUE(LinesWithLabel(report, label).empty()) << "label " << label << "\nreport:\n" << report;
  }
  if (s.check) s.check(replay);
}

ReplayOptions Options(const Scenario& s) {
  ReplayOptions o;
  o.start = DateTime{2026, 3, 9, 14, 32, 0};
  if (s.settings) s.settings(o.settings);
  return o;
}

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"static PS",
       [](CScenarioStream& st) { st.Repeat(PsGroups(kYle, "YLE X3M "), 10); },
       {"PI: 6201", "PTY: Pop Music", "TP: 1", "TA: 0", "MS: 1", "DI: 1000", "PS: YLE X3M ",
        "Country: Belgium - Finland - Ukraine", "based on: PI", "CT: ", "RT: "},
       {"PS history", "RT history", "EON", "AF list"},
       [](const CRdsReplay& r) {
         // Stamped when the first segment arrived, in the third group.
         EXPECT_EQ(r.State().psTime, "1432.00");
         EXPECT_EQ(r.Stats().stationsLost, 0u);
       }},

      {"dynamic PS",
       [](CScenarioStream& st) {
         // About ten seconds each: 29 x 4 groups.
         st.Repeat(PsGroups(kYle, "RADIO"), 29)
             .Repeat(PsGroups(kYle, "NOVA"), 29)
             .Repeat(PsGroups(kYle, "HITS 24"), 29);
       },
       {"PS: HITS 24 ",
        // NOVA began at group 116 (117 x 104 bits = 10.2 s), RADIO at group 2.
        "PS history: 1432.10 NOVA    ", "PS history: 1432.00 RADIO   "},
       {},
       [](const CRdsReplay& r) { EXPECT_EQ(r.State().psTime, "1432.20"); }},

      {"RT with A/B toggles, then 2B",
       [](CScenarioStream& st) {
         const auto ps = PsGroups(kYle, "YLE X3M ");
         st.Repeat(Cycle({ps, test::RtGroups(kYle, false, "Now playing: Song One")}), 12)  // groups 0-119
             .Repeat(Cycle({ps, test::RtGroups(kYle, true, "Next: news at three")}), 12)   // 120-227
             .Repeat(Cycle({ps, test::Rt2BGroups(kYle, false, "2B text")}), 12);           // 228-323
       },
       {"RT: " + Shown("2B text\xAB", 32),
        // Text 2 began at group 124 (10.9 s), text 1 at group 4.
        "RT history: 1432.10 " + Shown("Next: news at three\xAB", 64),
        "RT history: 1432.00 " + Shown("Now playing: Song One\xAB", 64)},
       {},
       [](const CRdsReplay& r) { EXPECT_EQ(r.State().rtTime, "1432.20"); }},

      {"AF method A",
       [](CScenarioStream& st) {
         st.Repeat(PsGroups(kYle, "YLE X3M ", AfMethodA({94.0, 96.5, 98.5, 101.1, 103.3})), 4);
       },
       {"AF: 94.0 96.5 98.5 101.1 103.3 "},
       // The list headed by the first frequency gets only codes paired with it.
       {"AF list"},
       [](const CRdsReplay& r) {
         EXPECT_EQ(r.State().afMethod, 'A');
         EXPECT_EQ(r.State().tuningFrequency, test::AfCode(94.0));
       }},

      {"AF method B from two transmitters",
       [](CScenarioStream& st) {
         st.Repeat(PsGroups(kYle, "YLE X3M ", AfMethodB(94.0, {96.5, 98.5})), 4)
             .Repeat(PsGroups(kYle, "YLE X3M ", AfMethodB(101.1, {94.0, 103.3})), 4);
       },
       // The pair (101.1, 94.0) of the second list also feeds the first: a
       // pair is matched whichever way round it comes.
       {"AF: 94.0 96.5 98.5 101.1 103.3 ", "AF list: 94.0 96.5 98.5 101.1 ", "AF list: 94.0 101.1 103.3 "},
       {},
       [](const CRdsReplay& r) {
         EXPECT_EQ(r.State().afMethod, 'B');
         EXPECT_EQ(r.State().tuningFrequency, test::AfCode(94.0));
       }},

      {"EON with mapped frequencies",
       [](CScenarioStream& st) {
         const std::vector<Group> puhe = {test::EonMappedGroup(kYle, 0x6205, 94.0, 87.9, true),
                                          test::EonMappedGroup(kYle, 0x6205, 98.5, 100.1, true),
                                          test::EonPtyTaGroup(kYle, 0x6205, 3, false, true),
                                          test::EonPinGroup(kYle, 0x6205, {9, 14, 30}, true)};
         const std::vector<Group> rs = {test::EonMappedGroup(kYle, 0x6204, 98.5, 91.9, false),
                                        test::EonPtyTaGroup(kYle, 0x6204, 10, true, false)};
         const auto eon = Cycle({test::EonPsGroups(kYle, 0x6205, "YLEPUHE", true), puhe,
                                 test::EonPsGroups(kYle, 0x6204, "YLE R S", false), rs});
         st.Repeat(Cycle({PsGroups(kYle, "YLE X3M "), eon}), 3);
       },
       {"EON: 6205 YLEPUHE  Info 09 14:30 1 0", "EON: 6204 YLE R S  Pop M  0 1"},
       {},
       [](const CRdsReplay& r) {
         const RdsStationState& s = r.State();
         EXPECT_EQ(s.eonCount, 2);
         EXPECT_EQ(s.eonTuningTexts[0], "  94.0");
         EXPECT_EQ(s.eonTuningTexts[1], "  98.5");
         EXPECT_EQ(s.eonTuningTexts[2], "");
         EXPECT_EQ(s.eon[0].mappedTexts[0], "  87.9");
         EXPECT_EQ(s.eon[0].mappedTexts[1], "  100.1");
         EXPECT_EQ(s.eon[1].mappedTexts[0], "");  // 6204 maps nothing to 94.0
         EXPECT_EQ(s.eon[1].mappedTexts[1], "  91.9");
       }},

      {"CT with a half-hour offset across midnight",
       [](CScenarioStream& st) {
         const auto ps = PsGroups(kYle, "YLE X3M ");
         st.Repeat(ps, 3).Add(test::CtGroup(kYle, 23, 45, +11)).Repeat(ps, 3).Add(test::CtGroup(kYle, 23, 46, +11));
       },
       // No flagged country is at UTC+5.5: the guess stays on the PI.
       {"CT: 05:16 LT (UTC+5.5h)", "Country: Belgium - Finland - Ukraine", "based on: PI"}},

      {"CT with a negative half-hour offset",
       [](CScenarioStream& st) {
         const auto ps = PsGroups(kYle, "YLE X3M ");
         st.Repeat(ps, 3).Add(test::CtGroup(kYle, 1, 10, -7));
       },
       {"CT: 21:40 LT (UTC-3.5h)", "based on: PI"}},

      {"CT with a whole-hour offset narrows the country",
       [](CScenarioStream& st) {
         const auto ps = PsGroups(kYle, "YLE X3M ");
         st.Repeat(ps, 3).Add(test::CtGroup(kYle, 12, 32, +4)).Repeat(ps, 2);
       },
       {"CT: 14:32 LT (UTC+2h)", "Country: Finland - Ukraine", "based on: CT"}},

      {"ECC and language",
       [](CScenarioStream& st) {
         st.Repeat(Cycle({PsGroups(kYle, "YLE X3M "),
                          {test::EccGroup(kYle, 0xE1, {9, 14, 30}), test::LanguageGroup(kYle, 39, {9, 14, 30})}}),
                   3);
       },
       {"ECC: E1", "Lang: Finnish", "PIN: 09 14:30", "Country: Finland", "based on: ECC"}},

      {"PI change",
       [](CScenarioStream& st) {
         st.Repeat(Cycle({PsGroups(kYle, "YLE X3M "), test::RtGroups(kYle, false, "Radio text")}), 4)
             .Repeat(Cycle({PsGroups(kDlf, "DLF"), {test::EccGroup(kDlf, 0xE0, {9, 8, 0})}}), 4);
       },
       {"PI: D201", "PTY: Information", "TP: 0", "MS: 0", "PS: DLF     ", "ECC: E0", "Country: Germany",
        "based on: ECC", "RT: "},
       // Nothing of the first station survives the clear.
       {"PS history", "RT history"},
       [](const CRdsReplay& r) { EXPECT_EQ(r.Stats().stationsLost, 1u); }},

      {"a gap shorter than ValidityOff keeps the station",
       [](CScenarioStream& st) {
         st.Repeat(PsGroups(kYle, "YLE X3M "), 5).Silence(4).Repeat(PsGroups(kYle, "YLE X3M "), 1);
       },
       {"PI: 6201", "PS: YLE X3M "},
       {},
       [](const CRdsReplay& r) { EXPECT_EQ(r.Stats().stationsLost, 0u); },
       [](RdsSettings& s) { s.validityOff = 5; }},

      {"validity-off timeout clears the station",
       [](CScenarioStream& st) { st.Repeat(PsGroups(kYle, "YLE X3M "), 5).Silence(6); },
       {"PI: ", "PS: ", "PTY: ", "Country: ", "based on: "},
       {"PS history"},
       [](const CRdsReplay& r) {
         EXPECT_EQ(r.Stats().stationsLost, 1u);
         EXPECT_EQ(r.Decoder().SharedCurrentPi().load(), kNoPi);
       },
       [](RdsSettings& s) { s.validityOff = 5; }},

      {"noise bursts",
       [](CScenarioStream& st) {
         const auto cycle = Cycle({PsGroups(kYle, "YLE X3M "), test::RtGroups(kYle, false, "Music all day")});
         st.Repeat(cycle, 2);
         for (std::uint32_t burst = 1; burst <= 4; ++burst) {
           st.Noise(25, burst);  // about two seconds
           st.Damaged(cycle[0], test::kMissD).Damaged(cycle[1], test::kMissB).Damaged(cycle[2], test::kMissA);
           st.Repeat(cycle, 2);
         }
       },
       {"PI: 6201", "PS: YLE X3M ", "RT: " + Shown("Music all day\xAB", 64), "PTY: Pop Music"},
       {"PS history", "RT history"},
       [](const CRdsReplay& r) { EXPECT_EQ(r.Stats().stationsLost, 0u); }},
  };
  return scenarios;
}

TEST(Scenario, DecodesToTheExpectedStateThroughBothInputs) {
  for (const Scenario& s : Scenarios()) {
    CScenarioStream stream;
    s.build(stream);
    {
      SCOPED_TRACE(std::string(s.name) + " (bits)");
      CRdsReplay replay(Options(s));
      replay.Replay(stream.BitText(), ReplayInput::kBits);
      EXPECT_EQ(replay.Ticks(), stream.GroupCount() * kTicksPerGroup);
      ExpectReport(s, replay);
    }
    {
      SCOPED_TRACE(std::string(s.name) + " (hex)");
      CRdsReplay replay(Options(s));
      replay.Replay(stream.HexText(), ReplayInput::kHex);
      EXPECT_EQ(replay.Ticks(), stream.GroupCount() * kTicksPerGroup);
      ExpectReport(s, replay);
    }
  }
}

// Without noise the two inputs carry the same blocks at the same moments, so
// everything shown must agree, time stamps included.
TEST(Scenario, BitsAndHexGiveTheSameReport) {
  for (const Scenario& s : Scenarios()) {
    if (std::string(s.name) == "noise bursts") continue;  // noise is rendered differently in each
    CScenarioStream stream;
    s.build(stream);
    CRdsReplay bits(Options(s));
    bits.Replay(stream.BitText(), ReplayInput::kBits);
    CRdsReplay hex(Options(s));
    hex.Replay(stream.HexText(), ReplayInput::kHex);
    EXPECT_EQ(StationText(bits.State()), StationText(hex.State())) << s.name;
    EXPECT_EQ(bits.Stats().blocks, hex.Stats().blocks) << s.name;
  }
}

}  // namespace
}  // namespace farlo
