// What lies beyond the basic fields: open data applications, RT+, eRT, TMC,
// PTYN, the long PS, the clock's date, slow labelling's other variants, the
// other networks' AFs, mapped frequencies and linkage, and the block error
// rate. Each feature is a table of group sequences, worked out by hand from
// the bit layouts of the standard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rds/DecoderHarness.h"
#include "rds/RdsTables.h"

namespace farlo {
namespace {

using test::BlockB;
using test::Chars;
using test::DecoderHarness;
using test::kMissing;

constexpr int kPi = 0x6201;
constexpr int kRtPlusGroup = 22;  // 11A
constexpr int kErtGroup = 24;     // 12A

struct Station : DecoderHarness {
  Station() { Adopt(kPi); }

  std::uint32_t G(int b, int c, int d) { return Group({kPi, b, c, d}); }
  // 3A: the group code of the carrying group, the message, the AID.
  std::uint32_t Announce(int groupCode, int message, int aid) {
    return G(BlockB(3, 0, 1, 10, groupCode), message, aid);
  }
  // 2A segments of a text, 4 characters each, with the A/B flag.
  void Rt(int ab, const std::string& text) {
    std::string t = text;
    while (t.size() % 4 != 0) t += ' ';
    for (std::size_t i = 0; i < t.size(); i += 4) {
      G(BlockB(2, 0, 1, 10, (ab << 4) | static_cast<int>(i / 4)), Chars(t[i], t[i + 1]), Chars(t[i + 2], t[i + 3]));
    }
  }
  // An RT+ group in 11A: item toggle and running bits, two tags (content
  // type, start, length in characters).
  std::uint32_t RtPlus(int toggle, int running, int t1, int s1, int l1, int t2, int s2, int l2) {
    const int b = BlockB(11, 0, 1, 10, (toggle << 4) | (running << 3) | (t1 >> 3));
    const int c = ((t1 & 7) << 13) | (s1 << 7) | ((l1 - 1) << 1) | (t2 >> 5);
    const int d = ((t2 & 31) << 11) | (s2 << 5) | (l2 - 1);
    return G(b, c, d);
  }
  const RdsSentExtras& x() const { return state().extras; }
};

// --- Open data applications --------------------------------------------------------

TEST(Oda, AnnouncementsListTheApplicationsHeard) {
  Station st;
  EXPECT_EQ(st.Announce(kRtPlusGroup, 0x0000, 0x4BD7), rdsflag::kExtras);
  EXPECT_EQ(st.Announce(kRtPlusGroup, 0x0000, 0x4BD7), 0u);  // a repeat changes nothing
  st.Announce(0, 0x1234, 0x5A5A);                            // messages only, an unknown AID
  st.Announce(31, 0x0000, 0xC3B0);                           // 31: a temporary fault, no group
  // Groups with a use of their own never carry an application.
  for (int code : {0, 1, 2, 3, 4, 6, 8, 20, 28, 29, 30}) {
    if (code == 0) continue;
    EXPECT_EQ(st.Announce(code, 0, 0x6552), 0u) << code;
  }
  EXPECT_EQ(st.Announce(0, 0, 0), 0u);  // AID 0 is none
  const auto& apps = st.x().apps;
  ASSERT_EQ(apps.size(), 3u);
  EXPECT_EQ(apps[0].aid, 0x4BD7);
  EXPECT_EQ(GroupCodeName(apps[0].groupCode), "11A");
  EXPECT_EQ(OdaAppName(apps[0].aid), "RT+");
  EXPECT_EQ(apps[1].aid, 0x5A5A);
  EXPECT_EQ(apps[1].groupCode, 0);
  EXPECT_EQ(apps[1].message, 0x1234);
  EXPECT_EQ(OdaAppName(0x5A5A), "");
  EXPECT_EQ(apps[2].groupCode, 0);
  EXPECT_EQ(OdaAppName(apps[2].aid), "iTunes tagging");
}

TEST(Oda, GroupsThatMayCarryAnApplication) {
  const std::vector<std::string> oda = {"3B", "4B", "5A",  "5B",  "6A",  "6B",  "7A",  "7B",  "8A", "8B",
                                        "9A", "9B", "10B", "11A", "11B", "12A", "12B", "13A", "13B"};
  std::vector<std::string> got;
  for (unsigned code = 0; code < 32; ++code) {
    if (IsOdaGroup(code)) got.push_back(GroupCodeName(code));
  }
  EXPECT_EQ(got, oda);
}

// --- RT+ ---------------------------------------------------------------------------

TEST(RtPlus, TagsBeforeTheirTextWaitAndArtistTitleIsShown) {
  Station st;
  st.Announce(kRtPlusGroup, 0, 0x4BD7);
  // "Queen - Bohemian Rhapsody\r": ITEM.ARTIST 0+5, ITEM.TITLE 8+17.
  EXPECT_EQ(st.RtPlus(0, 1, 4, 0, 5, 1, 8, 17), rdsflag::kExtras);  // the running bit is news
  EXPECT_TRUE(st.x().rtPlusItems.empty());
  st.Rt(0, "Queen - Bohemian Rhapsody\r");
  ASSERT_EQ(st.x().rtPlusItems.size(), 2u);
  EXPECT_EQ(st.x().rtPlusItems[0].text, "Bohemian Rhapsody");
  EXPECT_EQ(st.x().rtPlusItems[1].text, "Queen");
  EXPECT_EQ(st.x().rtPlusText, "Queen \x96 Bohemian Rhapsody");
  EXPECT_EQ(st.x().rtPlusRunning, 1);
  EXPECT_EQ(st.RtPlus(0, 1, 4, 0, 5, 1, 8, 17), 0u);  // repeats change nothing

  // Without an announcement 11A is not RT+.
  Station plain;
  plain.RtPlus(0, 1, 4, 0, 5, 1, 8, 17);
  plain.Rt(0, "Queen - Bohemian Rhapsody\r");
  EXPECT_TRUE(plain.x().rtPlusItems.empty());
}

TEST(RtPlus, ItemsAndTheirEdges) {
  struct Case {
    const char* what;
    std::string text;
    int type, start, length;
    std::string expected;  // the line; "" for none
  };
  const std::vector<Case> cases = {
      {"a programme", "Morning show with Anna\r", 33, 0, 12, "PROGRAMME.NOW: Morning show"},
      {"to the last character", "News at six", 12, 8, 3, "INFO.NEWS: six"},
      {"beyond the carriage return", "Hi\r", 1, 0, 5, ""},
      {"beyond 64 characters", "Hi", 1, 60, 10, ""},
      {"only blanks", "A          B\r", 1, 2, 5, ""},
      {"a dummy", "Hello\r", 0, 0, 5, ""},
  };
  for (const Case& c : cases) {
    Station st;
    st.Announce(kRtPlusGroup, 0, 0x4BD7);
    st.Rt(0, c.text);
    st.RtPlus(0, 1, c.type, c.start, c.length, 0, 0, 1);
    EXPECT_EQ(st.x().rtPlusText, c.expected) << c.what;
  }
}

TEST(RtPlus, ItemToggleAndANewRadioText) {
  Station st;
  st.Announce(kRtPlusGroup, 0, 0x4BD7);
  st.Rt(0, "Queen - Bohemian Rhapsody\r");
  st.RtPlus(0, 1, 4, 0, 5, 1, 8, 17);
  ASSERT_EQ(st.x().rtPlusItems.size(), 2u);
  // The toggle starts a new item: the artist of the last one is gone.
  EXPECT_EQ(st.RtPlus(1, 1, 1, 8, 17, 0, 0, 1), rdsflag::kExtras);
  EXPECT_EQ(st.x().rtPlusText, "ITEM.TITLE: Bohemian Rhapsody");

  // A new text: tags sent before its predecessor's last segment describe
  // the old text and go; those sent since then describe the new one.
  st.Rt(0, "Queen - Bohemian Rhapsody\r");
  st.RtPlus(1, 1, 4, 0, 4, 1, 7, 8);  // "ABBA - Waterloo" comes next
  st.Rt(1, "ABBA - Waterloo\r");
  EXPECT_EQ(st.x().rtPlusText, "ABBA \x96 Waterloo");

  st.Rt(0, "Station jingle\r");  // no RT+ group since the last text
  EXPECT_TRUE(st.x().rtPlusItems.empty());
  EXPECT_EQ(st.x().rtPlusText, "");
  // The history keeps each text's RT+ line.
  ASSERT_FALSE(st.state().rtHistory.empty());
  EXPECT_EQ(st.state().rtHistory.front().text.substr(0, 15), "ABBA - Waterloo");
  EXPECT_EQ(st.state().rtHistory.front().rtPlus, "ABBA \x96 Waterloo");
}

// --- eRT, long PS, PTYN ------------------------------------------------------------

TEST(Ert, Ucs2AndUtf8PerTheAnnouncement) {
  Station st;
  st.Announce(kErtGroup, 0x0000, 0x6552);  // UCS-2
  const int b0 = BlockB(12, 0, 1, 10, 0), b1 = BlockB(12, 0, 1, 10, 1);
  EXPECT_EQ(st.G(b0, 0x03A9, 0x0041), 0u);  // no end yet: incomplete
  // The RadioText's A/B change has nothing to do with eRT.
  st.Rt(0, "Plain\r");
  st.Rt(1, "Other\r");
  EXPECT_EQ(st.G(b1, 0x000D, 0x0000), rdsflag::kExtras);
  EXPECT_EQ(st.x().ertUtf8,
            "\xCE\xA9"
            "A");

  Station u;
  u.Announce(kErtGroup, 0x0001, 0x6552);  // UTF-8
  u.G(b1, 0xA40D, 0x0000);                // the second half of "ä" and the end
  EXPECT_EQ(u.x().ertUtf8, "");           // segment 0 is still missing
  u.G(b0, 0x4B6F, 0x6CC3);                // "Kol" and the first byte of "ä"
  EXPECT_EQ(u.x().ertUtf8, "Kol\xC3\xA4");
  // Other bytes at a segment start a new text; the old one stays shown
  // until the new one is whole.
  u.G(b0, 0x4E65, 0x7720);
  EXPECT_EQ(u.x().ertUtf8, "Kol\xC3\xA4");
  u.G(b1, 0x0D00, 0x0000);
  EXPECT_EQ(u.x().ertUtf8, "New");
}

TEST(LongPs, SegmentsUtf8AndASplitCharacter) {
  struct Case {
    const char* what;
    std::vector<std::array<int, 3>> segments;  // address, C, D
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"ä split across two segments", {{0, Chars('a', 'b'), 0x63C3}, {1, 0xA40D, 0x2020}}, "abc\xC3\xA4"},
      {"only the first half yet", {{0, Chars('a', 'b'), 0x63C3}}, ""},
      {"a missing middle segment", {{0, Chars('a', 'b'), Chars('c', 'd')}, {2, 0x0D20, 0x2020}}, ""},
      {"all eight, blanks trimmed",
       {{0, Chars('R', 'a'), Chars('d', 'i')},
        {1, Chars('o', ' '), Chars('L', 'o')},
        {2, Chars('n', 'g'), 0x2020},
        {3, 0x2020, 0x2020},
        {4, 0x2020, 0x2020},
        {5, 0x2020, 0x2020},
        {6, 0x2020, 0x2020},
        {7, 0x2020, 0x2020}},
       "Radio Long"},
      {"broken UTF-8", {{0, 0x61FF, 0x0D20}}, ""},
      {"control bytes", {{0, 0x6101, 0x0D20}}, ""},
  };
  for (const Case& c : cases) {
    Station st;
    for (const auto& s : c.segments) st.G(BlockB(15, 0, 1, 10, s[0]), s[1], s[2]);
    EXPECT_EQ(st.x().longPsUtf8, c.expected) << c.what;
  }
}

TEST(Ptyn, TwoSegmentsAbFlagAndNoControlBytes) {
  Station st;
  auto ptyn = [&](int ab, int seg, const char* four) {
    return st.G(BlockB(10, 0, 1, 10, (ab << 4) | seg), Chars(four[0], four[1]), Chars(four[2], four[3]));
  };
  EXPECT_EQ(ptyn(0, 0, "Foot"), 0u);
  EXPECT_EQ(ptyn(0, 1, "ball"), rdsflag::kExtras);
  EXPECT_EQ(st.x().ptynText, "Football");
  EXPECT_EQ(ptyn(0, 1, "ball"), 0u);
  EXPECT_EQ(ptyn(1, 0, "\x01\x02\x03\x04"), 0u);  // control bytes: ignored, the name stays
  EXPECT_EQ(st.x().ptynText, "Football");
  EXPECT_EQ(ptyn(1, 0, "    "), rdsflag::kExtras);  // a new name: the old one goes
  EXPECT_EQ(st.x().ptynText, "");
  EXPECT_EQ(ptyn(1, 1, "    "), 0u);  // blank is no name
  EXPECT_EQ(st.x().ptynText, "");
  ptyn(1, 0, "R&B ");
  EXPECT_EQ(st.x().ptynText, "R&&B     ");
  // A carriage return ends a shorter name; what follows it is not shown.
  ptyn(1, 0, "CRI.");
  ptyn(1, 1, "CN\r\x01");
  EXPECT_EQ(st.x().ptynText, "CRI.    ");  // the control byte: the segment is ignored
  ptyn(1, 1, "CN\rX");
  EXPECT_EQ(st.x().ptynText, "CRI.CN  ");
}

// --- Clock date, slow labelling ---------------------------------------------------

TEST(ClockDate, LocalDateAndWeekday) {
  struct Case {
    int hour, minute;
    bool negative;
    int halfHours;
    const char* expected;
  };
  // The harness date, MJD 61108, is Monday 2026-03-09.
  const std::vector<Case> cases = {
      {12, 0, false, 2, "2026-03-09 Monday"},
      {23, 30, false, 2, "2026-03-10 Tuesday"},  // past midnight local
      {0, 15, true, 2, "2026-03-08 Sunday"},     // before midnight local
  };
  for (const Case& c : cases) {
    Station st;
    const auto ct = test::CtBlocks(c.hour, c.minute, c.negative, c.halfHours);
    st.G(ct[0], ct[1], ct[2]);
    EXPECT_EQ(st.x().ctDateText, c.expected) << c.hour << ":" << c.minute;
    EXPECT_EQ(st.x().ctMjd, test::kHarnessMjd);
  }
  Station st;
  const auto far = test::CtBlocks(12, 0, false, 2, 400);  // no clock: no date either
  st.G(far[0], far[1], far[2]);
  EXPECT_EQ(st.x().ctDateText, "");
}

TEST(SlowLabelling, TheOtherVariants) {
  Station st;
  auto slow = [&](int c) { return st.G(BlockB(1, 0, 1, 10, 0), c, 0); };
  EXPECT_EQ(slow(0x15E2), rdsflag::kExtras);  // TMC id 0x5E2, LA 0
  EXPECT_EQ(st.x().tmcId, 0x5E2);
  EXPECT_EQ(st.x().linkageActuator, 0);
  EXPECT_EQ(slow(0x15E2), 0u);
  slow(0xA123);  // LA 1, paging id
  EXPECT_EQ(st.x().pagingId, 0x123);
  EXPECT_EQ(st.x().linkageActuator, 1);
  slow(0x6ABC);
  EXPECT_EQ(st.x().broadcasterBits, 0xABC);
  slow(0x7045);
  EXPECT_EQ(st.x().ewsChannel, 0x045);
  EXPECT_EQ(slow(0x05E2) & (rdsflag::kEcc | rdsflag::kExtras), rdsflag::kEcc | rdsflag::kExtras);
  EXPECT_EQ(st.x().paging, 5);
  EXPECT_EQ(st.state().eccText, "E2");
}

// --- TMC -----------------------------------------------------------------------------

TEST(Tmc, SystemInformationProviderAndMessages) {
  Station st;
  st.Announce(16, (0 << 14) | (12 << 6), 0xCD46);  // LTN 12
  st.Announce(16, (1 << 14) | (40 << 6), 0xCD46);  // SID 40
  EXPECT_EQ(st.x().tmcLtn, 12);
  EXPECT_EQ(st.x().tmcSid, 40);
  auto tmc = [&](int low5, int c, int d) { return st.G(BlockB(8, 0, 1, 10, low5), c, d); };
  tmc(0x08, 0x0000, 0x0000);  // a single-group message
  tmc(0x01, 0x8000, 0x0000);  // the first group of a message of several
  tmc(0x01, 0x4000, 0x0000);  // its second group
  EXPECT_EQ(st.x().tmcMessages, 2u);
  EXPECT_EQ(tmc(0x14, Chars('V', 'e'), Chars('r', 'k')), 0u);
  EXPECT_EQ(tmc(0x15, Chars('e', 'h'), Chars('r', ' ')), rdsflag::kExtras);
  EXPECT_EQ(st.x().tmcProviderText, "Verkehr ");
}

// --- Other networks ---------------------------------------------------------------

TEST(Eon, MappedFrequenciesAfsAndLinkageOfSeveralNetworks) {
  Station st;
  auto eon = [&](int pi, int variant, int c) { return st.G(BlockB(14, 0, 1, 10, variant), c, pi); };
  // 94.3 is code 68 (0x44), 97.1 code 96 (0x60).
  eon(0x6202, 5, 0x4460);
  eon(0x6202, 6, 0x4461);  // a second frequency of the same network
  eon(0x6202, 5, 0x4460);  // a repeat
  eon(0x6203, 5, 0x4470);  // another network on the same tuning frequency
  eon(0x6203, 9, 0x4410);  // and on MF: code 16 is 531 kHz
  eon(0x6203, 12, 0x8123);
  EXPECT_EQ(eon(0x6203, 4, 0xE344) & rdsflag::kEon, rdsflag::kEon);  // a count and 94.3
  EXPECT_EQ(st.state().eonChangeBits, eonfield::kAf);
  eon(0x6203, 4, 0x4460);

  const auto& a = st.x().eon[0];
  ASSERT_EQ(a.mappings.size(), 2u);
  EXPECT_EQ(EonMappingText(a.mappings[0], "->"), "94.3 -> 97.1");
  EXPECT_EQ(EonMappingText(a.mappings[1], "->"), "94.3 -> 97.2");
  EXPECT_FALSE(a.hasLinkage);
  const auto& b = st.x().eon[1];
  ASSERT_EQ(b.mappings.size(), 2u);
  EXPECT_EQ(EonMappingText(b.mappings[0], "\xE2\x86\x92"), "94.3 \xE2\x86\x92 98.7");
  EXPECT_EQ(EonMappingText(b.mappings[1], "->"), "94.3 -> 531 kHz");
  EXPECT_TRUE(b.hasLinkage);
  EXPECT_EQ(EonLinkageText(b.linkage), "LSN 291 (LA 1, EG 0, ILS 0)");
  EXPECT_EQ(b.afCodes, (std::vector<std::uint8_t>{0x44, 0x60}));
}

// --- Block error rate --------------------------------------------------------------

TEST(BlockErrorRate, LostBlocksOfTheLast12Groups) {
  DecoderHarness h;
  EXPECT_EQ(h.state().extras.BlerPercent(), -1);
  const std::array<int, 4> full = {kPi, BlockB(0, 0, 1, 10, 0), 0xE0CD, Chars('P', 'S')};
  for (int i = 0; i < 12; ++i) h.Group(full);
  EXPECT_EQ(h.state().extras.BlerPercent(), 0);
  h.Group({kPi, full[1], kMissing, full[3]});  // one lost
  h.Group(full);
  EXPECT_EQ(h.state().extras.BlerPercent(), 2);   // 1 of 48 blocks
  h.decoder.CountLostGroup();                     // four more
  EXPECT_EQ(h.state().extras.BlerPercent(), 10);  // 5 of 48
}

}  // namespace
}  // namespace farlo
