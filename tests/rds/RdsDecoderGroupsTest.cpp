// The group handlers: block B flags, PS, RT (2A and 2B), AF lists, EON, CT,
// programme item number, ECC and language, and the history caps.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rds/DecoderHarness.h"
#include "rds/RdsTables.h"

namespace farlo {
namespace {

using test::BlockB;
using test::Chars;
using test::DecoderHarness;
using test::kMissing;

// PI that every Station adopts and puts in block A of each group its helpers build.
constexpr int kPi = 0x6201;

// A DecoderHarness whose station is already adopted, plus one helper per group type. BlockB's
// arguments, as used throughout, are group type, version (0 for A, 1 for B), TP, PTY and the five
// low bits of block B. Each helper returns the decoder's flags for what it sent, so a test can
// compare them with the rdsflag bits it expects.
struct Station : DecoderHarness {
  // Adopts the station and sets TP 1 and PTY 10 with a 2A block B, so that
  // later groups report only what they change.
  explicit Station(RdsSettings s = DefaultSettings()) : DecoderHarness(s) {
    // Groups sent before a PI is adopted are ignored, as the PI validation tests show, so adoption
    // must come before the block B below.
    Adopt(kPi);
    // The flags this returns are dropped. A 2A block B sets no TA, MS or PS (see
    // TaAndMsComeOnlyFromGroups0And15B), so only TP and PTY are known afterwards.
    Block(2, static_cast<std::uint32_t>(BlockB(2, 0, 1, 10, 0)));
  }

  // Runs a group and returns only the flags of its block C (or D).
  std::uint32_t FlagsOfC(std::array<int, 4> g) {
    // C and D go as kMissing, so Group's flags come from A and B only. C and D are then fed one by
    // one, and only C's flags are kept.
    Group({g[0], g[1], test::kMissing, test::kMissing});
    const std::uint32_t flags = Block(3, static_cast<std::uint32_t>(g[2]));
    // D is still sent to finish the group, but its flags are dropped, such as a PS change from an
    // 0A group's block D.
    Block(4, static_cast<std::uint32_t>(g[3]));
    return flags;
  }
  std::uint32_t FlagsOfD(std::array<int, 4> g) {
    // Same idea for block D. A, B and C go together, and only the flags of D are returned; the
    // 14A, 4A and 1A helpers below use this.
    Group({g[0], g[1], g[2], test::kMissing});
    return Block(4, static_cast<std::uint32_t>(g[3]));
  }

  // 0A group: PS segment with TA, MS and DI bits; C carries an AF pair.
  std::uint32_t Ps(int segment, const char* two, int ta = 0, int ms = 1, int di = 0, int af = 0xE0CD) {
    // The low bits of block B hold TA in bit 4, MS in bit 3, DI in bit 2 and the segment address
    // in bits 0 and 1. For example, Ps(2, "EF", 1, 1, 0) sends 0x10 | 0x08 | 0x02 = 0x1A. The
    // default block C splits into codes 224 and 205, the pair that PairsThatAreIgnored, in the
    // other order, expects to leave the AF state alone.
    return Group({kPi, BlockB(0, 0, 1, 10, (ta << 4) | (ms << 3) | (di << 2) | segment), af, Chars(two[0], two[1])});
  }
  void FullPs(const char* eight) {
    // Segment n takes characters 2n and 2n + 1, so `eight` must hold eight characters; no
    // terminating zero is read.
    for (int seg = 0; seg < 4; ++seg) Ps(seg, eight + 2 * seg);
  }
  // 2A group: four characters at the segment address.
  std::uint32_t Rt(int ab, int address, const char* four) {
    // Bit 4 is the text A/B flag and bits 0 to 3 the segment address, so address n fills
    // characters 4n to 4n + 3. Address 15 lands at 60 to 63, the last four of 64.
    return Group({kPi, BlockB(2, 0, 1, 10, (ab << 4) | address), Chars(four[0], four[1]), Chars(four[2], four[3])});
  }
  // 2B group: two characters from block D.
  std::uint32_t Rt2B(int ab, int address, const char* two) {
    // Block C of a version B group carries the PI again, so kPi goes there. With two characters
    // per segment, address 15 fills characters 30 and 31 of 32.
    return Group({kPi, BlockB(2, 1, 1, 10, (ab << 4) | address), kPi, Chars(two[0], two[1])});
  }
  std::uint32_t Af(int first, int second) {
    // Low bits 0x08 mean MS 1, segment 0, and TA and DI 0. Block C is (first << 8) | second, so
    // Af(225, 90) sends 0xE15A. Taking C's flags alone keeps the PS characters in D out of the
    // result.
    return FlagsOfC({kPi, BlockB(0, 0, 1, 10, 0x08), (first << 8) | second, Chars('P', 'S')});
  }
  std::uint32_t Eon(int otherPi, int variant, int c, int tpOther = 0) {
    // In a 14A group, block B's low bits hold the other network's TP in bit 4 and the variant in
    // bits 0 to 3. Block C carries the variant's data and block D the other network's PI, so
    // Eon(0x6205, 4, 0, 1) sends low bits 0x14.
    return FlagsOfD({kPi, BlockB(14, 0, 1, 10, (tpOther << 4) | variant), c, otherPi});
  }
  // 4A group: UTC hour and minute and offset, on the harness clock's date
  // plus `days`.
  std::uint32_t Ct(int hour, int minute, bool negative, int halfHours, int days = 0) {
    // CtBlocks returns blocks B, C and D of the 4A group in that order, filling the three places
    // after kPi.
    const auto ct = test::CtBlocks(hour, minute, negative, halfHours, days);
    return FlagsOfD({kPi, ct[0], ct[1], ct[2]});
  }
  // 1A group: variant code and its byte in block C, the PIN in block D.
  std::uint32_t Slow(int variant, int value, int pin) {
    // Block C holds the variant in bits 12 to 15 and its value below them, so Slow(3, 9, pin)
    // sends 0x3009.
    return FlagsOfD({kPi, BlockB(1, 0, 1, 10, 0), (variant << 12) | value, pin});
  }
};

// Day sits in bits 11 and up, hour in bits 6 to 10, minute in bits 0 to 5. Pin(15, 14, 30) = 30720
// + 896 + 30 = 0x7B9E, shown as "15 14:30". The raw 0x5FB4 used below splits into day 11, hour 30,
// minute 52.
constexpr int Pin(int day, int hour, int minute) { return (day << 11) | (hour << 6) | minute; }

// --- Block B: DI, MS, PTY, TA, TP ------------------------------------------------

TEST(BlockB, DiCollectsOneBitPerSegment) {
  Station st;
  // Ps(0, "AB", 0, 1, 1) sends low bits 0x0C, so segment 0's DI of 1 fills position 0 of diText.
  // Segments not yet received show as blanks.
  EXPECT_TRUE(st.Ps(0, "AB", 0, 1, 1) & rdsflag::kDi);
  EXPECT_EQ(st.state().diText, "1   ");
  st.Ps(1, "CD", 0, 1, 0);
  EXPECT_EQ(st.state().diText, "10  ");
  st.Ps(2, "EF", 0, 1, 1);
  st.Ps(3, "GH", 0, 1, 1);
  EXPECT_EQ(st.state().diText, "1011");
  // The same DI bit for the same segment again is no change, so kDi is not reported.
  EXPECT_EQ(st.Ps(3, "GH", 0, 1, 1) & rdsflag::kDi, 0u);
}

// Each case starts from a fresh Station after one 0A group, so each expected value is the change
// against TP 1, PTY 10, TA 0, MS 1 and segment 0's DI 0. Take 0x1D in an 0B group: it is TA 1, MS
// 1, DI 1, segment 1. TA changes, segment 1's DI is new and MS is unchanged, giving kTa | kDi. A
// 15B block B with 0x00 turns only MS off.
TEST(BlockB, FlagsOnlyOnChange) {
  struct Case {
    const char* name;
    std::array<int, 4> group;
    std::uint32_t flags;
  };
  // The station was adopted; the first 0A group has set TP 1, PTY 10, TA 0, MS 1, DI0 0.
  const Case cases[] = {
      {"same 0A again", {kPi, BlockB(0, 0, 1, 10, 0x08), kMissing, kMissing}, 0},
      {"TA on", {kPi, BlockB(0, 0, 1, 10, 0x18), kMissing, kMissing}, rdsflag::kTa},
      {"MS off (speech)", {kPi, BlockB(0, 0, 1, 10, 0x00), kMissing, kMissing}, rdsflag::kMs},
      {"TP off in a 2A group", {kPi, BlockB(2, 0, 0, 10, 0x1F), kMissing, kMissing}, rdsflag::kTp},
      {"PTY in a 1A group", {kPi, BlockB(1, 0, 1, 3, 0x1F), kMissing, kMissing}, rdsflag::kPty},
      {"0B carries DI, MS, TA", {kPi, BlockB(0, 1, 1, 10, 0x1D), kMissing, kMissing}, rdsflag::kTa | rdsflag::kDi},
      {"15B in block B", {kPi, BlockB(15, 1, 1, 10, 0x00), kMissing, kMissing}, rdsflag::kMs},
  };
  for (const auto& c : cases) {
    // A new Station per case keeps one case's state out of the next.
    Station st;
    st.Ps(0, "AB");
    EXPECT_EQ(st.Group(c.group), c.flags) << c.name;
  }
}

TEST(BlockB, TaAndMsComeOnlyFromGroups0And15B) {
  Station st;
  // The 2A group below sends low bits 0x18, the same bits that mean TA 1 and MS 1 in an 0A group.
  // TA and MS must still read 0 and 1.
  st.Ps(0, "AB", 0, 1);
  // Bit 4 of a 2A group is the text A/B flag, bit 3 a segment address bit.
  st.Rt(1, 8, "abcd");
  EXPECT_EQ(st.state().ta, 0);
  EXPECT_EQ(st.state().ms, 1);
  // 14A: bit 4 is the TP of the other network.
  st.Eon(0x6205, 4, 0, 1);
  EXPECT_EQ(st.state().ta, 0);
}

TEST(BlockB, FastBasicTuningInBlockD) {
  Station st;
  st.Ps(0, "AB", 0, 1, 0);
  // Block B and block D of 15B both carry the basic tuning bits.
  const std::uint32_t flags = st.Group({kPi, BlockB(15, 1, 1, 10, 0x08), kPi, BlockB(15, 1, 0, 5, 0x10 | 0x04 | 0x02)});
  // Block B's 0x08 repeats the first Ps call's values, so all five flags come from block D. D
  // brings TP 0, PTY 5 and low bits 0x16, which mean TA 1, MS 0, and DI 1 for segment 2. diText
  // therefore gets "1" at position 2 beside segment 0's "0".
  EXPECT_EQ(flags, rdsflag::kTa | rdsflag::kMs | rdsflag::kDi | rdsflag::kPty | rdsflag::kTp);
  EXPECT_EQ(st.state().ptyName, "Education");
  EXPECT_EQ(st.state().tpText, "0");
  EXPECT_EQ(st.state().taText, "1");
  EXPECT_EQ(st.state().msText, "0");
  EXPECT_EQ(st.state().diText, "0 1 ");
}

TEST(BlockB, RbdsPtyNames) {
  RdsSettings s = DecoderHarness::DefaultSettings();
  Station rds(s);
  // Blocks C and D are missing, so only block B's PTY 16 is read. By default it takes the RDS
  // name, with '&' doubled in the shown text as in the PS cases; once rbds is 1 it takes the RBDS
  // name.
  rds.Group({kPi, BlockB(0, 0, 0, 16, 0), kMissing, kMissing});
  EXPECT_EQ(rds.state().ptyName, "Weather && Metr");
  s.rbds = 1;
  Station rbds(s);
  rbds.Group({kPi, BlockB(0, 0, 0, 16, 0), kMissing, kMissing});
  EXPECT_EQ(rbds.state().ptyName, "Rhythm and Blues");
  // This group's TP 0 replaces the constructor's TP 1.
  EXPECT_EQ(rbds.state().tpText, "0");
}

// --- PS ---------------------------------------------------------------------------

TEST(Ps, SegmentsFillTheNameAndTheFirstSetsTheStartTime) {
  Station st;
  EXPECT_EQ(st.Ps(0, "AB") & rdsflag::kPs, rdsflag::kPs);
  EXPECT_EQ(st.state().psText, "AB      ");
  // psTime is the harness clock as hours and minutes, a dot, then seconds. It is set by the first
  // segment only, so one second later segment 1 leaves it at 1432.07.
  EXPECT_EQ(st.state().psTime, "1432.07");
  st.clock.AdvanceSeconds(1);
  st.Ps(1, "CD");
  EXPECT_EQ(st.state().psText, "ABCD    ");  // only segments 0 and 1: four blanks follow
  EXPECT_EQ(st.state().psTime, "1432.07");
  st.Ps(2, "EF");
  st.Ps(3, "GH");
  EXPECT_EQ(st.state().psText, "ABCDEFGH");
  // Resending segment 3 unchanged gives no kPs, and with no character differing nothing is pushed
  // to psHistory.
  EXPECT_EQ(st.Ps(3, "GH") & rdsflag::kPs, 0u);
  EXPECT_TRUE(st.state().psHistory.empty());
}

TEST(Ps, ChangeOnAirPushesTheOldNameAndEmptiesTheBuffer) {
  Station st;
  st.FullPs("ABCDEFGH");
  st.clock.AdvanceSeconds(5);
  // Five seconds after the full name, "XY" differs from "AB". The old name is pushed with its own
  // start time 1432.07, the buffer is emptied, and the new name starts at 1432.12.
  EXPECT_TRUE(st.Ps(0, "XY") & rdsflag::kPs);
  ASSERT_EQ(st.state().psHistory.size(), 1u);
  EXPECT_EQ(st.state().psHistory[0].time, "1432.07");
  EXPECT_EQ(st.state().psHistory[0].text, "ABCDEFGH");
  EXPECT_EQ(st.state().psText, "XY      ");
  EXPECT_EQ(st.state().psTime, "1432.12");
  // Bytes 2 to 7 hold 255, the mark of a character not yet received, which psText shows as a
  // blank.
  for (std::size_t i = 2; i < 8; ++i) EXPECT_EQ(st.state().ps[i], 255);
}

TEST(Ps, ChangeInTheSecondCharacterOfASegment) {
  Station st;
  st.FullPs("ABCDEFGH");
  // Only the second character differs from "AB", yet the 'A' at position 0 also goes back to 255.
  // Only 'Z' stays, and the old name is pushed.
  st.Ps(0, "AZ");
  EXPECT_EQ(st.state().psHistory.size(), 1u);
  EXPECT_EQ(st.state().psText, " Z      ");
  EXPECT_EQ(st.state().ps[0], 255);
}

TEST(Ps, FullPsWaitsForAllFourSegments) {
  RdsSettings s = DecoderHarness::DefaultSettings();
  s.fullPs = 1;
  Station st(s);
  // With fullPs set there is no kPs and no text until all four segments have come.
  EXPECT_EQ(st.Ps(0, "AB") & rdsflag::kPs, 0u);
  EXPECT_EQ(st.Ps(1, "CD") & rdsflag::kPs, 0u);
  EXPECT_EQ(st.Ps(2, "EF") & rdsflag::kPs, 0u);
  EXPECT_EQ(st.state().psText, "");
  EXPECT_EQ(st.Ps(3, "GH") & rdsflag::kPs, rdsflag::kPs);
  EXPECT_EQ(st.state().psText, "ABCDEFGH");
  // A new name: nothing new shown until it is complete.
  st.Ps(0, "12");
  st.Ps(1, "34");
  st.Ps(2, "56");
  // While three new segments wait, the old name stays on show. The fourth replaces it and pushes
  // the old one, giving exactly one history entry.
  EXPECT_EQ(st.state().psText, "ABCDEFGH");
  EXPECT_TRUE(st.Ps(3, "78") & rdsflag::kPs);
  EXPECT_EQ(st.state().psText, "12345678");
  EXPECT_EQ(st.state().psHistory.size(), 1u);
}

TEST(Ps, CharactersUnderliningAndZeros) {
  struct Case {
    const char* name;
    int underline;
    std::string segments;  // 8 characters
    std::string text;
  };
  // "R&B FM  " shows one byte longer because '&' is doubled, and underlinePs turns blanks into
  // '_'. The zero-byte case is built with the length-taking std::string constructor so the string
  // is not cut at the zero.
  const Case cases[] = {
      {"ampersand doubled", 0, "R&B FM  ", "R&&B FM  "},
      {"underlined blanks", 1, "RADIO 1 ", "RADIO_1_"},
      {"zero shows as a blank", 0, std::string("AB\0DEFGH", 8), "AB DEFGH"},
  };
  for (const auto& c : cases) {
    RdsSettings s = DecoderHarness::DefaultSettings();
    s.underlinePs = c.underline;
    Station st(s);
    for (int seg = 0; seg < 4; ++seg) {
      // 0A groups carry the PS in block D, so block C can be kMissing here.
      st.Group({kPi, BlockB(0, 0, 1, 10, seg), kMissing, Chars(c.segments[2 * seg], c.segments[2 * seg + 1])});
    }
    EXPECT_EQ(st.state().psText, c.text) << c.name;
  }
}

TEST(Ps, RepeatedZeroCharacterIsNoChange) {
  Station st;
  // This puts 'C' and a zero byte in segment 1. Sending it again after segment 0 must give no kPs
  // and no history entry: a zero matched with a zero is no change.
  st.Group({kPi, BlockB(0, 0, 1, 10, 1), kMissing, Chars('C', '\0')});
  st.Ps(0, "AB");
  EXPECT_EQ(st.Group({kPi, BlockB(0, 0, 1, 10, 1), kMissing, Chars('C', '\0')}) & rdsflag::kPs, 0u);
  EXPECT_TRUE(st.state().psHistory.empty());
}

TEST(Ps, Group0BCarriesThePsToo) {
  Station st;
  // In 0B, block C holds the PI, and segment 2 fills characters 4 and 5, so the text is four
  // blanks, "EF" and two blanks.
  EXPECT_TRUE(st.Group({kPi, BlockB(0, 1, 1, 10, 2), kPi, Chars('E', 'F')}) & rdsflag::kPs);
  EXPECT_EQ(st.state().psText, "    EF  ");
}

// --- RT -------------------------------------------------------------------------

std::string Padded(const std::string& text, std::size_t length) {
  // Right-pads with blanks to rtText's fixed width: 64 after 2A groups, 32 after 2B. `text` must
  // not be longer than `length`.
  return text + std::string(length - text.size(), ' ');
}

TEST(Rt, SegmentsOfGroup2A) {
  Station st;
  // rtTime is set by the first segment, like psTime.
  EXPECT_EQ(st.Rt(0, 0, "Hell") & rdsflag::kRt, rdsflag::kRt);
  EXPECT_EQ(st.state().rtTime, "1432.07");
  st.Rt(0, 1, "o wo");
  st.Rt(0, 2, "rld!");
  EXPECT_EQ(st.state().rtText, Padded("Hello world!", 64));
  // Resending an unchanged segment gives no kRt.
  EXPECT_EQ(st.Rt(0, 2, "rld!") & rdsflag::kRt, 0u);
  st.Rt(0, 15, "end.");
  EXPECT_EQ(st.state().rtText.substr(60), "end.");
}

TEST(Rt, CarriageReturnAndLineFeedMarks) {
  struct Case {
    int showCr, showLf;
    std::string shown;
  };
  const Case cases[] = {
      {0, 0, "Hi  "},
      {1, 0, "Hi\xAB "},
      {0, 1, "Hi \xAC"},
      {1, 1, "Hi\xAB\xAC"},
  };
  for (const auto& c : cases) {
    RdsSettings s = DecoderHarness::DefaultSettings();
    s.showCr = c.showCr;
    s.showLf = c.showLf;
    Station st(s);
    // '\r' and '\n' land at characters 2 and 3. Each shows as a blank unless its setting is 1, in
    // which case it becomes the byte listed in the cases.
    st.Rt(0, 0, "Hi\r\n");
    EXPECT_EQ(st.state().rtText.substr(0, 4), c.shown) << c.showCr << c.showLf;
  }
}

TEST(Rt, ToggledAbFlagPushesTheTextAndEmptiesTheBuffer) {
  Station st;
  st.Rt(0, 0, "Firs");
  st.Rt(0, 1, "t   ");
  st.clock.AdvanceSeconds(30);
  // Thirty seconds on, the A/B flag goes from 0 to 1. The first text is pushed with start time
  // 1432.07, the new one starts at 1432.37, and bytes 4 to 63 return to 255.
  EXPECT_TRUE(st.Rt(1, 0, "Next") & rdsflag::kRt);
  ASSERT_EQ(st.state().rtHistory.size(), 1u);
  EXPECT_EQ(st.state().rtHistory[0].time, "1432.07");
  EXPECT_EQ(st.state().rtHistory[0].text, Padded("First", 64));
  EXPECT_EQ(st.state().rtText, Padded("Next", 64));
  EXPECT_EQ(st.state().rtTime, "1432.37");
  EXPECT_EQ(st.state().rtAbFlag, 1u);
  for (std::size_t i = 4; i < 64; ++i) EXPECT_EQ(st.state().rt[i], 255);
}

TEST(Rt, BlankSegmentsReportButKeepTheShownText) {
  Station st;
  st.Rt(0, 0, "Old!");
  // After a toggle, blanks alone do not replace the shown text.
  EXPECT_EQ(st.Rt(1, 0, "    "), rdsflag::kRt);
  EXPECT_EQ(st.state().rtText, Padded("Old!", 64));
  st.Rt(1, 1, "New!");
  EXPECT_EQ(st.state().rtText, Padded("    New!", 64));
}

TEST(Rt, Group2BTakesTwoCharactersPerSegmentAnd32InAll) {
  Station st;
  EXPECT_TRUE(st.Rt2B(0, 0, "Hi") & rdsflag::kRt);
  st.Rt2B(0, 1, " !");
  EXPECT_EQ(st.state().rtText, Padded("Hi !", 32));
  // Address 15 of a 2B group fills characters 30 and 31, the last of 32.
  st.Rt2B(0, 15, "<>");
  EXPECT_EQ(st.state().rtText.substr(30), "<>");
  // Same A/B rules: a toggle pushes the text.
  st.Rt2B(1, 0, "Yo");
  ASSERT_EQ(st.state().rtHistory.size(), 1u);
  // The pushed text keeps the full 32-character width: "Hi !" padded to 30, then "<>".
  EXPECT_EQ(st.state().rtHistory[0].text, Padded("Hi !", 30) + "<>");
  EXPECT_EQ(st.state().rtText, Padded("Yo", 32));
}

TEST(Rt, ChangingBetween2AAnd2BStartsANewText) {
  Station st;
  // Moving from 2A to 2B with the same A/B flag still pushes the 2A text. The new text is 32 wide
  // and rtVersion becomes 1.
  st.Rt(0, 0, "Long");
  st.Rt2B(0, 0, "Sh");
  ASSERT_EQ(st.state().rtHistory.size(), 1u);
  EXPECT_EQ(st.state().rtText, Padded("Sh", 32));
  EXPECT_EQ(st.state().rtVersion, 1);
}

// --- History caps -------------------------------------------------------------------

TEST(History, PsAndRtKeep200PairsNewestFirst) {
  Station st;
  // Each step sends a new PS segment 0 and a 2A segment 0 whose A/B flag alternates. From step 1
  // on, every step pushes one name and one text.
  for (int i = 0; i < 205; ++i) {
    // Step i uses lower-case letter i mod 26 and capital i / 26. Step 203 gives 'v' (203 - 182 =
    // 21) and 'H' (203 / 26 = 7); step 4 gives 'e' and 'A'.
    const char two[2] = {static_cast<char>('a' + i % 26), static_cast<char>('A' + i / 26)};
    st.Ps(0, two);
    const char four[4] = {two[0], two[1], '.', '.'};
    st.Rt(i % 2, 0, four);
    st.clock.AdvanceSeconds(1);
  }
  // 204 changes pushed; the 200 newest stay.
  ASSERT_EQ(st.state().psHistory.size(), 200u);
  // Steps 1 to 204 push the entries of steps 0 to 203. Keeping the 200 newest leaves steps 4 to
  // 203, with the newest at the front.
  ASSERT_EQ(st.state().rtHistory.size(), 200u);
  // Newest: step 203 ('v' + 'H'); oldest kept: step 4 ('e', 'A').
  EXPECT_EQ(st.state().psHistory.front().text, "vH      ");
  EXPECT_EQ(st.state().psHistory.back().text, "eA      ");
  EXPECT_EQ(st.state().rtHistory.front().text, Padded("vH..", 64));
  EXPECT_EQ(st.state().rtHistory.back().text, Padded("eA..", 64));
  EXPECT_EQ(st.state().psHistory.front().time, "1435.30");  // 14:32:07 + 203 s
  // Storage is sized to the 200-entry cap exactly.
  EXPECT_EQ(st.state().psHistory.capacity(), 200u);
}

// --- AF -------------------------------------------------------------------------------

TEST(Af, MethodAOneListAndTheMainList) {
  Station st;
  // The first cycle: a frequency that came in one group is not shown yet.
  EXPECT_EQ(st.Af(225, 90), 0u);
  EXPECT_EQ(st.state().afMethod, kNoAfMethod);
  EXPECT_EQ(st.Af(90, 110), rdsflag::kAf);  // 90 has come in two groups
  EXPECT_EQ(st.state().afText, "96.5 ");
  // The second cycle completes the list.
  EXPECT_EQ(st.Af(225, 90), rdsflag::kAf);
  EXPECT_EQ(st.state().afMethod, 'A');
  EXPECT_EQ(st.state().tuningFrequency, 90u);
  EXPECT_EQ(st.state().afLists[0].text, "");  // one entry: no text yet
  EXPECT_EQ(st.Af(90, 110), rdsflag::kAf);
  EXPECT_EQ(st.state().afText, "96.5 98.5 ");
  EXPECT_EQ(st.state().afLists[0].text, "96.5 98.5 ");
  // Bit 0 of afChangeBits marks the main list, and (list index + 1) << 1 marks a list, so list 0
  // gives 1 | 2 = 3.
  EXPECT_EQ(st.state().afChangeBits, 1u | (1u << 1));
  // Frequencies not paired with the tuning frequency go to the main list only.
  st.Af(130, 120);
  st.Af(130, 120);
  // 130 and 120 are not paired with 90, so only the main list grows. afText is in ascending order
  // even though 130 was sent first.
  EXPECT_EQ(st.state().afText, "96.5 98.5 99.5 100.5 ");
  EXPECT_EQ(st.state().afLists[0].text, "96.5 98.5 ");
  EXPECT_EQ(st.state().afChangeBits, 1u);
  // Nothing new.
  EXPECT_EQ(st.Af(90, 110), 0u);
  EXPECT_EQ(st.Af(225, 90), 0u);
}

TEST(Af, MethodBOneListPerTuningFrequency) {
  Station st;
  for (int cycle = 0; cycle < 2; ++cycle) {
    st.Af(227, 10);
    st.Af(10, 20);
    // Header 227 announces three frequencies with tuning code 10 (88.5). The pairs (10, 20) and
    // (30, 10) add 89.5 and 90.5 to list 0.
    st.Af(30, 10);  // order in the pair does not matter
  }
  EXPECT_EQ(st.state().afMethod, 'A');
  // A second header, 226 with tuning code 40, counts on its second arrival. It turns the method to
  // B and marks list 1: 1 | (2 << 1) = 5.
  EXPECT_EQ(st.Af(226, 40), 0u);
  EXPECT_EQ(st.Af(226, 40), rdsflag::kAf);
  EXPECT_EQ(st.state().afMethod, 'B');
  EXPECT_EQ(st.state().afChangeBits, 1u | (2u << 1));
  st.Af(40, 50);
  st.Af(40, 50);
  EXPECT_EQ(st.state().tuningFrequency, 10u);  // the first one recorded
  EXPECT_EQ(st.state().afLists[0].tuningFrequency, 10u);
  EXPECT_EQ(st.state().afLists[0].text, "88.5 89.5 90.5 ");
  EXPECT_EQ(st.state().afLists[1].tuningFrequency, 40u);
  EXPECT_EQ(st.state().afLists[1].text, "91.5 92.5 ");
  EXPECT_EQ(st.state().afText, "88.5 89.5 90.5 91.5 92.5 ");
  // A pair of two tuning frequencies adds each to the other's list, once
  // the pair has come twice.
  EXPECT_EQ(st.Af(10, 40), 0u);
  EXPECT_EQ(st.Af(10, 40), rdsflag::kAf);
  EXPECT_EQ(st.state().afLists[0].text, "88.5 89.5 90.5 91.5 ");
  EXPECT_EQ(st.state().afLists[1].text, "88.5 91.5 92.5 ");
}

TEST(Af, AFrequencyCountsOnlyOnceItCameInTwoGroups) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pairs;  // in the order sent
    const char* afText;
    const char* listText;  // of list 0
  };
  // A list cycle of 15 announced frequencies, each sent once per cycle
  // (method B: every pair holds the tuning frequency 95.0).
  std::vector<std::pair<int, int>> cycle15 = {{224 + 15, 75}};
  // Header 239 = 224 + 15 and 14 pairs of tuning code 75 (95.0) with codes 80 to 93 make one
  // cycle; cycle13 stops at 91.
  for (int code = 80; code < 94; ++code) cycle15.push_back({75, code});
  // The same list of which only 13 arrive (two pairs always lost).
  std::vector<std::pair<int, int>> cycle13 = {{224 + 15, 75}};
  for (int code = 80; code < 92; ++code) cycle13.push_back({75, code});
  const auto twice = [](const std::vector<std::pair<int, int>>& cycle) {
    std::vector<std::pair<int, int>> both = cycle;
    both.insert(both.end(), cycle.begin(), cycle.end());
    return both;
  };
  std::string all15, all13;
  // Steps 75, then 80 to 93, appending each code's text; all13 keeps the codes below 92.
  for (int code = 75; code < 94; code += code == 75 ? 5 : 1) {
    std::string f;
    AppendAfListText(static_cast<unsigned>(code), f);
    all15 += f;
    if (code < 92) all13 += f;
  }
  // 214 filler pairs, with one (0x8C, 0x00) pair at position 100. Sent once, that pair never
  // counts.
  std::vector<std::pair<int, int>> noAfs(214, {0xE0, 0xCD});
  std::vector<std::pair<int, int>> damaged = noAfs;
  damaged.insert(damaged.begin() + 100, {0x8C, 0x00});
  std::vector<std::pair<int, int>> oneOffs = twice(cycle13);
  // Codes 3, 47 and 199 are each inserted once, at positions 3, 7 and 19 (code % 20), into two
  // cycles of 13. Arriving once, they must not appear.
  for (int code : {3, 47, 199}) oneOffs.insert(oneOffs.begin() + code % 20, {75, code});

  // In the last case, header 228 and its tuning code 40 arrive once, so list 0 gets no text. Codes
  // 90 and 91, each sent twice, still reach the main list as 96.5 and 96.6.
  const Case cases[] = {
      // The tuning frequency is in every pair, the others in one pair each.
      {"one cycle of 15: the tuning frequency only", cycle15, "95.0 ", ""},
      {"two cycles of 15 show all 15", twice(cycle15), all15.c_str(), all15.c_str()},
      {"15 announced, 13 arrive: the 13 show", twice(cycle13), all13.c_str(), all13.c_str()},
      {"\"no AFs\" and one damaged group", damaged, "", ""},
      {"one-off frequencies beside a real list", oneOffs, all13.c_str(), all13.c_str()},
      {"one damaged list head", {{225 + 3, 40}, {90, 91}, {90, 91}}, "96.5 96.6 ", ""},
  };
  for (const auto& c : cases) {
    Station st;
    for (const auto& [first, second] : c.pairs) st.Af(first, second);
    EXPECT_EQ(st.state().afText, c.afText) << c.name;
    EXPECT_EQ(st.state().afLists[0].text, c.listText) << c.name;
  }
}

TEST(Af, PairsThatAreIgnored) {
  struct Case {
    const char* name;
    int first, second;
  };
  const Case cases[] = {
      {"equal codes", 90, 90},          {"LF/MF follows", 250, 12}, {"reserved code second", 12, 251},
      {"reserved code first", 255, 90}, {"filler pair", 205, 224},  {"count without a frequency", 225, 0},
  };
  for (const auto& c : cases) {
    Station st;
    // Each pair goes twice, so a rejection cannot come from the two-group rule. afCodes.count and
    // afMethod must both stay untouched.
    EXPECT_EQ(st.Af(c.first, c.second), 0u) << c.name;
    EXPECT_EQ(st.Af(c.first, c.second), 0u) << c.name;
    EXPECT_EQ(st.state().afCodes.count, 0u) << c.name;
    EXPECT_EQ(st.state().afMethod, kNoAfMethod) << c.name;
  }
}

TEST(Af, FillerBesideAFrequencyAddsTheFrequency) {
  Station st;
  // Beside filler 205, code 12 (87.5 + 1.2 = 88.7) counts after two groups. With no header, no
  // method is set.
  EXPECT_EQ(st.Af(205, 12), 0u);
  EXPECT_EQ(st.Af(205, 12), rdsflag::kAf);
  EXPECT_EQ(st.state().afText, "88.7 ");
  EXPECT_EQ(st.state().afMethod, kNoAfMethod);
}

TEST(Af, MainListHoldsAtMost60Codes) {
  Station st;
  // Pairs (1, 2) to (79, 80), each sent twice, offer 80 codes in order. The main list keeps the
  // first 60, so its last slot holds 60.
  for (int code = 1; code < 80; code += 2) {
    st.Af(code, code + 1);
    st.Af(code, code + 1);
  }
  EXPECT_EQ(st.state().afCodes.count, 60u);
  EXPECT_EQ(st.state().afCodes.codes[59], 60u);
  st.Af(100, 101);
  EXPECT_EQ(st.Af(100, 101), 0u);
}

TEST(Af, FortyListsAtMost) {
  Station st;
  // Each header 225 with tuning code 1 to 40, sent twice, opens one list. The 40th is index 39,
  // marked as 1 | (40 << 1).
  for (int tf = 1; tf <= 40; ++tf) {
    st.Af(225, tf);
    st.Af(225, tf);
  }
  EXPECT_EQ(st.state().afLists[39].tuningFrequency, 40u);
  EXPECT_EQ(st.state().afChangeBits, 1u | (40u << 1));  // list number 39, plus one
  // Headers for codes 41 to 45 find no free list. Their frequency enters the main list only, so
  // afChangeBits is 1.
  for (int tf = 41; tf <= 45; ++tf) {
    st.Af(225, tf);
    st.Af(225, tf);
  }
  int used = 0;
  for (const auto& l : st.state().afLists) used += l.tuningFrequency != kNoAfCode;
  EXPECT_EQ(used, 40);
  EXPECT_EQ(st.state().afChangeBits, 1u);  // the main list took the frequency
}

// --- EON ----------------------------------------------------------------------------------

TEST(Eon, NameTpPtyTaAndPin) {
  Station st;
  // Variants 0 to 3 carry two PS characters in block C. The first group for 0x6205 also records
  // its PI and TP, hence three change bits.
  EXPECT_EQ(st.Eon(0x6205, 0, Chars('Y', 'L'), 1), rdsflag::kEon);
  EXPECT_EQ(st.state().eonChangeBits, eonfield::kPi | eonfield::kTp | eonfield::kPs);
  st.Eon(0x6205, 1, Chars('E', ' '), 1);
  st.Eon(0x6205, 2, Chars('R', 'A'), 1);
  EXPECT_EQ(st.Eon(0x6205, 3, Chars('D', '&'), 1), rdsflag::kEon);
  // eonChangeBits reflects only the latest group: just the PS.
  EXPECT_EQ(st.state().eonChangeBits, eonfield::kPs);
  const RdsEonEntry& e = st.state().eon[0];
  EXPECT_EQ(e.piText, "6205");
  // "D&" from variant 3 shows with the ampersand doubled, nine characters in all.
  EXPECT_EQ(e.psText, "YLE RAD&&");
  EXPECT_EQ(e.tpText, "1");

  // Variant 13 holds PTY in bits 11 to 15 and TA in bit 0 of block C: here PTY 16, TA 1.
  EXPECT_EQ(st.Eon(0x6205, 13, (16 << 11) | 1, 1), rdsflag::kEon);
  EXPECT_EQ(st.state().eonChangeBits, eonfield::kPtyTa);
  EXPECT_EQ(e.ptyName, "Weather");
  EXPECT_EQ(e.taText, "1");
  EXPECT_EQ(st.Eon(0x6205, 14, Pin(15, 14, 30), 1), rdsflag::kEon);
  EXPECT_EQ(st.state().eonChangeBits, eonfield::kPin);
  EXPECT_EQ(e.pinText, "15 14:30");
  EXPECT_EQ(st.Eon(0x6205, 14, Pin(0, 1, 2), 1), 0u);  // day 0 ignored
  // 0x5FB4 reads as hour 30. Both rejected PINs leave "15 14:30" standing.
  EXPECT_EQ(st.Eon(0x6205, 14, 0x5FB4, 1), 0u);        // 30:52 is no time
  EXPECT_EQ(e.pinText, "15 14:30");
  EXPECT_EQ(st.Eon(0x6205, 13, (16 << 11) | 1, 1), 0u);

  // Variants without a use still note the network.
  EXPECT_EQ(st.Eon(0x6206, 10, 0x1234), rdsflag::kEon);
  EXPECT_EQ(st.state().eonLastIndex, 1u);
  EXPECT_EQ(st.state().eonChangeBits, eonfield::kPi | eonfield::kTp);
  EXPECT_EQ(st.state().eonCount, 2);
}

TEST(Eon, MappedFrequenciesShareTheTuningTable) {
  Station st;
  // Variant 5 packs a tuning code in block C's high byte and a mapped code in its low byte: 90
  // (96.5) and 130 (100.5).
  EXPECT_EQ(st.Eon(0x6205, 5, (90 << 8) | 130), rdsflag::kEon);
  EXPECT_EQ(st.state().eonChangeBits,
            eonfield::kPi | eonfield::kTp | eonfield::kTuningFrequency | eonfield::kMappedFrequency);
  EXPECT_EQ(st.state().eonTuningCodes[0], 90u);
  EXPECT_EQ(st.state().eonTuningTexts[0], "  96.5");
  EXPECT_EQ(st.state().eon[0].mappedCodes[0], 130u);
  EXPECT_EQ(st.state().eon[0].mappedTexts[0], "  100.5");

  // Another network mapped from the same tuning frequency: same slot.
  EXPECT_EQ(st.Eon(0x6206, 6, (90 << 8) | 20), rdsflag::kEon);
  EXPECT_EQ(st.state().eonChangeBits, eonfield::kPi | eonfield::kTp | eonfield::kMappedFrequency);
  EXPECT_EQ(st.state().eon[1].mappedCodes[0], 20u);
  EXPECT_EQ(st.state().eon[1].mappedTexts[0], "  89.5");

  // A second tuning frequency takes the next slot.
  st.Eon(0x6205, 8, (140 << 8) | 141);
  EXPECT_EQ(st.state().eonTuningCodes[1], 140u);
  EXPECT_EQ(st.state().eon[0].mappedCodes[1], 141u);
  EXPECT_EQ(st.state().eon[1].mappedCodes[1], kNoAfCode);

  // Slots are never overwritten.
  EXPECT_EQ(st.Eon(0x6205, 5, (90 << 8) | 150), 0u);
  EXPECT_EQ(st.state().eon[0].mappedCodes[0], 130u);
}

TEST(Eon, ZeroPiIsIgnoredAndTheTableHolds25Networks) {
  Station st;
  EXPECT_EQ(st.Eon(0, 0, Chars('A', 'B')), 0u);
  EXPECT_EQ(st.state().eonCount, 0);
  // Networks 0x7000 to 0x7018 fill all 25 entries. 0x7100 finds no room and is dropped, leaving
  // eonLastIndex at 24.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(st.Eon(0x7000 + i, 4, 0), rdsflag::kEon);
  EXPECT_EQ(st.state().eonCount, 25);
  EXPECT_EQ(st.Eon(0x7100, 0, Chars('A', 'B')), 0u);
  EXPECT_EQ(st.state().eonCount, 25);
  EXPECT_EQ(st.state().eonLastIndex, 24u);
  // Known networks are still updated.
  EXPECT_EQ(st.Eon(0x7003, 0, Chars('A', 'B')), rdsflag::kEon);
  EXPECT_EQ(st.state().eonLastIndex, 3u);
}

TEST(Eon, Group14BOnlyConfirmsThePi) {
  Station st;
  // Low bits 0x10 and D 0x6205 in a version B group give no flag and add no entry.
  EXPECT_EQ(st.Group({kPi, BlockB(14, 1, 1, 10, 0x10), kPi, 0x6205}), 0u);
  EXPECT_EQ(st.state().eonCount, 0);
}

// --- CT -------------------------------------------------------------------------------

TEST(Ct, LocalTimeAndZoneText) {
  struct Case {
    int hour, minute;
    bool negative;
    int halfHours;
    const char* text;
  };
  // Local time is UTC plus the offset in half hours. 23:45 plus 4 gives 01:45 the next day; 12:00
  // plus 11 gives 17:30; 01:00 minus 7 gives 21:30 the day before.
  const Case cases[] = {
      {23, 45, false, 4, "01:45 LT (UTC+2h)"},
      {0, 15, true, 2, "23:15 LT (UTC-1h)"},
      {12, 0, false, 11, "17:30 LT (UTC+5.5h)"},
      {10, 0, true, 3, "08:30 LT (UTC-1.5h)"},  // D low 0x23
      {8, 0, false, 0, "08:00 LT (UTC+0h)"},
      {16, 30, false, 2, "17:30 LT (UTC+1h)"},  // the hour's top bit is in block C
      {23, 59, false, 24, "11:59 LT (UTC+12h)"},
      {1, 0, true, 7, "21:30 LT (UTC-3.5h)"},
  };
  for (const auto& c : cases) {
    Station st;
    EXPECT_EQ(st.Ct(c.hour, c.minute, c.negative, c.halfHours), rdsflag::kCt);
    EXPECT_EQ(st.state().ctText, c.text);
    EXPECT_EQ(st.state().ctSign, c.negative ? '-' : '+');
    EXPECT_EQ(st.state().ctOffset, c.halfHours);
  }
}

TEST(Ct, DLow0x23IsMinusOneAndAHalfHours) {
  Station st;
  const auto ct = test::CtBlocks(10, 0, false, 0);
  // Block D is rebuilt with hour 10 in bits 12 to 15 and low bits 0x23. Bit 5 (0x20) is the
  // offset's sign and bits 0 to 4 hold 3, so the offset is -1.5 h whatever CtBlocks had put in D.
  st.Group({kPi, ct[0], ct[1], (10 << 12) | 0x23});
  EXPECT_EQ(st.state().ctSign, '-');
  EXPECT_EQ(st.state().ctOffset, 3);
  EXPECT_EQ(st.state().ctText, "08:30 LT (UTC-1.5h)");
}

TEST(Ct, TheDateIsNotShownAndEveryGroupReports) {
  Station st;
  EXPECT_EQ(st.Ct(9, 30, false, 2), rdsflag::kCt);
  const std::string text = st.state().ctText;
  // The next day (the modified Julian day spans blocks B and C), same time.
  EXPECT_EQ(st.Ct(9, 30, false, 2, 1), rdsflag::kCt);
  EXPECT_EQ(st.state().ctText, text);
  // Every CT group reports kCt, even an identical one. ctHour and ctMinute are local: 9:30 + 1 h.
  EXPECT_EQ(st.Ct(9, 30, false, 2, 1), rdsflag::kCt);
  EXPECT_EQ(st.state().ctHour, 10);
  EXPECT_EQ(st.state().ctMinute, 30);
}

TEST(Ct, ImpossibleTimesAreIgnoredAndTheLastGoodOneStays) {
  struct Case {
    const char* name;
    std::array<int, 3> bcd;  // blocks B, C, D
  };
  // Blocks of a valid time. Below, block C gets bit 0 set and D gets hour bits 12.
  const auto hour28 = test::CtBlocks(0, 0, false, 2);
  const Case cases[] = {
      // Block C's lowest bit is the hour's top bit: 16 + 12 = 28.
      {"hour 28", {hour28[0], hour28[1] | 1, (12 << 12) | (5 << 6) | 2}},
      {"minute 60", test::CtBlocks(12, 60, false, 2)},
      {"minute 61", test::CtBlocks(4, 61, false, 2)},
      {"offset +14.5 h", test::CtBlocks(12, 0, false, 29)},
      {"offset -15.5 h", test::CtBlocks(12, 0, true, 31)},
      {"four days ahead", test::CtBlocks(12, 0, false, 2, 4)},
      {"four days back", test::CtBlocks(12, 0, false, 2, -4)},
      // Blocks C and D that are really text: a date in 1886.
      {"text bytes", {0x42F8 & 0xFFFF, 0x4E52, 0x4A20}},
  };
  for (const auto& c : cases) {
    Station st;
    // Each case starts from a good 09:30 UTC + 1 h, shown as 10:30, so a rejected group visibly
    // leaves it.
    ASSERT_EQ(st.Ct(9, 30, false, 2), rdsflag::kCt);
    EXPECT_EQ(st.FlagsOfD({kPi, c.bcd[0], c.bcd[1], c.bcd[2]}), 0u) << c.name;
    EXPECT_EQ(st.state().ctText, "10:30 LT (UTC+1h)") << c.name;
  }
  // The limits themselves are times.
  Station st;
  // 28 half hours is 14 h, and dates two days off the clock either way still count, while four
  // days are refused above. 23:59 + 14 h shows 13:59, and 00:00 - 14 h shows 10:00.
  EXPECT_EQ(st.Ct(23, 59, false, 28, 2), rdsflag::kCt);
  EXPECT_EQ(st.state().ctText, "13:59 LT (UTC+14h)");
  EXPECT_EQ(st.Ct(0, 0, true, 28, -2), rdsflag::kCt);
  EXPECT_EQ(st.state().ctText, "10:00 LT (UTC-14h)");
}

TEST(Ct, WithoutAReceiveDateOnlyDatesOfTheRdsEraCount) {
  // A replay of a log without time stamps runs its clock from 1970.
  Station st;
  // With the clock set back this far, no received date lies within days of it. A CtBlocks time
  // still counts, while the text-byte date is refused.
  st.clock.Set({1970, 1, 1, 0, 10, 0});
  EXPECT_EQ(st.Ct(9, 30, false, 2), rdsflag::kCt);            // 2026
  EXPECT_EQ(st.FlagsOfD({kPi, 0x42F8, 0x4E52, 0x4A20}), 0u);  // 1886
  EXPECT_EQ(st.state().ctText, "10:30 LT (UTC+1h)");
}

TEST(Ct, Group4BIsNotClockTime) {
  Station st;
  // D's 0x9000 in a version B group is not read as a time, so ctText stays empty.
  EXPECT_EQ(st.Group({kPi, BlockB(4, 1, 1, 10, 0), kPi, 0x9000}), 0u);
  EXPECT_EQ(st.state().ctText, "");
}

// --- Programme item number, ECC, language ---------------------------------------------

TEST(SlowLabelling, EccLanguageAndPin) {
  struct Case {
    const char* name;
    int variant, value, pin;
    std::uint32_t flags;
    const char* eccText;
    const char* language;
    const char* pinText;
  };
  // ECC is block C's low byte as two hex digits, a blank standing for a leading zero ("0x0A" gives
  // " A"); 0 is ignored. Language codes 0, 9, 0x2B, 64, 0x45, 0x56, 0x75 and 0x7F are named, while
  // 44, 50, 0x44 and 0x80 are ignored. Variants 0 and 2 both read a PIN from block D.
  const Case cases[] = {
      {"ECC E2", 0, 0xE2, 0, rdsflag::kEcc, "E2", "", ""},
      {"ECC 0 ignored", 0, 0x00, 0, 0, "", "", ""},
      {"ECC one digit", 0, 0x0A, 0, rdsflag::kEcc, " A", "", ""},
      {"LIC English", 3, 9, 0, rdsflag::kLic, "", "English", ""},
      {"LIC Unknown", 3, 0, 0, rdsflag::kLic, "", "Unknown", ""},
      {"LIC 64", 3, 64, 0, rdsflag::kLic, "", "Backgr.sound", ""},
      {"LIC 50 ignored", 3, 50, 0, 0, "", "", ""},
      {"LIC 44 ignored", 3, 44, 0, 0, "", "", ""},
      {"other variant", 1, 0xE2, 0, 0, "", "", ""},
      {"PIN", 2, 0, Pin(15, 14, 30), rdsflag::kPin, "", "", "15 14:30"},
      {"PIN day 0 ignored", 2, 0, Pin(0, 14, 30), 0, "", "", ""},
      {"PIN hour 30 ignored (block D 5FB4)", 2, 0, 0x5FB4, 0, "", "", ""},
      {"PIN hour 24 ignored", 2, 0, Pin(3, 24, 0), 0, "", "", ""},
      {"PIN minute 60 ignored", 2, 0, Pin(3, 12, 60), 0, "", "", ""},
      {"PIN last day and minute", 2, 0, Pin(31, 23, 59), rdsflag::kPin, "", "", "31 23:59"},
      {"LIC Walloon (0x2B)", 3, 0x2B, 0, rdsflag::kLic, "", "Walloon", ""},
      {"LIC Zulu (0x45)", 3, 0x45, 0, rdsflag::kLic, "", "Zulu", ""},
      {"LIC Russian (0x56)", 3, 0x56, 0, rdsflag::kLic, "", "Russian", ""},
      {"LIC Chinese (0x75)", 3, 0x75, 0, rdsflag::kLic, "", "Chinese", ""},
      {"LIC Amharic (0x7F)", 3, 0x7F, 0, rdsflag::kLic, "", "Amharic", ""},
      {"LIC 0x44 ignored", 3, 0x44, 0, 0, "", "", ""},
      {"LIC 0x80 ignored", 3, 0x80, 0, 0, "", "", ""},
      {"PIN with ECC", 0, 0xE1, Pin(1, 0, 5), rdsflag::kPin | rdsflag::kEcc, "E1", "", "01 00:05"},
  };
  for (const auto& c : cases) {
    Station st;
    // The basic fields' flags; the other variants' kExtras is RdsDecoderExtrasTest's.
    EXPECT_EQ(st.Slow(c.variant, c.value, c.pin) & rdsflag::kAll, c.flags) << c.name;
    EXPECT_EQ(st.state().eccText, c.eccText) << c.name;
    EXPECT_EQ(st.state().languageText, c.language) << c.name;
    EXPECT_EQ(st.state().pinText, c.pinText) << c.name;
  }
}

TEST(SlowLabelling, OnlyChangesReport) {
  Station st;
  st.Slow(3, 9, Pin(15, 14, 30));
  // The same group again reports nothing.
  EXPECT_EQ(st.Slow(3, 9, Pin(15, 14, 30)), 0u);
  // Code 50 is ignored, so English stays.
  EXPECT_EQ(st.Slow(3, 50, Pin(15, 14, 30)), 0u);  // the previous language stays
  EXPECT_EQ(st.state().languageText, "English");
  // Language 8 and minute 31 both change, so both flags are reported.
  EXPECT_EQ(st.Slow(3, 8, Pin(15, 14, 31)), rdsflag::kLic | rdsflag::kPin);
  EXPECT_EQ(st.state().languageText, "German");
}

TEST(SlowLabelling, Group1BGivesOnlyThePin) {
  Station st;
  // In 1B, block C 0x00E2 is the PI slot, not an ECC, so eccText stays empty; block D's PIN still
  // counts.
  EXPECT_EQ(st.Group({kPi, BlockB(1, 1, 1, 10, 0), 0x00E2, Pin(3, 7, 45)}), rdsflag::kPin);
  EXPECT_EQ(st.state().pinText, "03 07:45");
  EXPECT_EQ(st.state().eccText, "");
}

}  // namespace
}  // namespace farlo
