/*
 * Checks the character and name tables of the RDS text layer and the functions that turn received
 * bytes into display text. kRdsCharTable is indexed by the received byte minus 30. ConvertRdsText,
 * BuildPsText and BuildRtText translate bytes through it, handle CR, LF, blanks and zero bytes,
 * and write each '&' as "&&". ShownText undoes that doubling for display. PtyName, LanguageName,
 * IsAcceptedLanguageCode and the AF and PI formatters return fixed strings, and their bounds and
 * widths are checked here.
 */
#include <gtest/gtest.h>

#include <string>

#include "rds/RdsTables.h"

namespace farlo {
namespace {

// Builds a raw byte string from ints, so values above 127 survive the cast to char whether or not
// char is signed.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(RdsCharTable, NotableEntries) {
  struct Case {
    int input;
    int output;
  };
  const Case cases[] = {
      {36, 0x20},   // the RDS currency sign becomes a space
      {94, 0x2D},   // '-'
      {96, 0x49},   // 'I'
      {124, 0x49},  // 'I'
      {126, 0x2D},  // '-'
      {127, 0x20}, {30, 0x20},  {33, 0x21},  {65, 0x41},  {90, 0x5A},  {97, 0x61},  {122, 0x7A},
      {128, 0xE1}, {138, 0xD1}, {141, 0xDF}, {170, 0xA3}, {171, 0x24}, {184, 0xB5}, {209, 0xC4},
      {215, 0xD6}, {217, 0xDC}, {239, 0x20}, {240, 0x61}, {241, 0xE5}, {254, 0x74},
  };
  for (const auto& c : cases) {
    // The index is the byte minus 30, so 225 entries cover bytes 30 through 254. Byte 254 lands at
    // index 224.
    EXPECT_EQ(kRdsCharTable[static_cast<std::size_t>(c.input - 30)], c.output) << "byte " << c.input;
  }
  EXPECT_EQ(kRdsCharTable.size(), 225u);
}

TEST(RdsCharTable, PrintableAsciiMapsToItselfExceptTheRdsSubstitutes) {
  for (int b = 37; b <= 125; ++b) {
    // 94, 96 and 124 have substitutes checked in the case list above; 38 is also skipped here.
    if (b == 38 || b == 94 || b == 96 || b == 124) continue;
    EXPECT_EQ(kRdsCharTable[static_cast<std::size_t>(b - 30)], b) << "byte " << b;
  }
}

TEST(RdsConversion, SpecialBytes) {
  struct Case {
    std::string input;
    bool underline, showCr, showLf;
    std::string expected;
  };
  // With the flag set, LF shows as 0xAC and CR as 0xAB; without it, each becomes a space.
  // Underline turns real spaces into '_' but leaves the blank from byte 255 alone. Control bytes
  // such as 0, 1, 9 and 29 produce no output.
  const Case cases[] = {
      {Bytes({10}), false, false, true, Bytes({0xAC})},
      {Bytes({10}), false, false, false, " "},
      {Bytes({13}), false, true, false, Bytes({0xAB})},
      {Bytes({13}), false, false, false, " "},
      {"A B", true, false, false, "A_B"},
      {"A B", false, false, false, "A B"},
      {Bytes({255, 65}), true, false, false, " A"},  // unknown stays a blank even underlined
      {"R&B", false, false, false, "R&&B"},
      {Bytes({1, 9, 29, 0, 65}), false, true, true, "A"},  // controls give nothing
      {Bytes({36, 94, 127}), false, false, false, " - "},
      {Bytes({0x89, 0x8F, 0x91}), false, false, false, Bytes({0xF9, 0x55, 0xE4})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertRdsText(c.input, c.underline, c.showCr, c.showLf), c.expected);
  }
}

TEST(RdsConversion, PsBuilderTurnsZeroIntoSpacesInTheBuffer) {
  std::array<std::uint8_t, 8> ps = {'A', 0, 'B', ' ', 255, 255, '&', 'C'};
  std::string text;
  // The zero at index 1 is rewritten to a space inside ps itself before conversion, so underline
  // makes it '_'. The 255 bytes stay plain blanks, and '&' doubles, giving 9 characters from 8.
  BuildPsText(ps, true, text);
  EXPECT_EQ(text, "A_B_  &&C");
  EXPECT_EQ(ps[1], ' ');
  // The buffer already holds a space at index 1, so this call sees the rewritten byte.
  BuildPsText(ps, false, text);
  EXPECT_EQ(text, "A B   &&C");
}

TEST(RdsConversion, RtBuilderConvertsTheAskedLength) {
  std::array<std::uint8_t, 64> rt;
  rt.fill(255);
  const std::string hello = "Hi\r\n";
  for (std::size_t i = 0; i < hello.size(); ++i) rt[i] = static_cast<std::uint8_t>(hello[i]);
  rt[4] = 0;
  std::string text;
  // Only the asked length is converted. Here that is 64: "Hi", CR shown as 0xAB, LF as 0xAC, the
  // zero at index 4 as a space, and the 255 fill as spaces.
  BuildRtText(rt, 64, true, true, text);
  EXPECT_EQ(text.size(), 64u);
  EXPECT_EQ(text.substr(0, 5), "Hi\xAB\xAC ");
  // With the length at 32 and both flags off, CR, LF and the zero each become a space, giving "Hi"
  // plus 30 spaces.
  BuildRtText(rt, 32, false, false, text);
  EXPECT_EQ(text, "Hi" + std::string(30, ' '));
  EXPECT_EQ(rt[4], ' ');
}

TEST(RdsConversion, ShownTextHalvesDoubledAmpersands) {
  // Each "&&" pair collapses to one '&'. A lone '&' is left as it is, so "R&&&&B" gives "R&&B".
  EXPECT_EQ(ShownText("Weather && Metr"), "Weather & Metr");
  EXPECT_EQ(ShownText("R&&&&B"), "R&&B");
  EXPECT_EQ(ShownText("A&B"), "A&B");
  EXPECT_EQ(ShownText("&"), "&");
}

TEST(PtyNames, AllFourTables) {
  struct Case {
    unsigned pty;
    bool rbds;
    PtyForm form;
    const char* name;
  };
  const Case cases[] = {
      {0, false, PtyForm::Long, "No PTY"},
      {0, true, PtyForm::Long, "None"},
      {16, false, PtyForm::Long, "Weather && Metr"},
      {16, true, PtyForm::Long, "Rhythm and Blues"},
      {16, false, PtyForm::Short, "Weather"},
      {16, true, PtyForm::Short, "R & B"},
      {17, true, PtyForm::Short, "Soft R&B"},
      {22, false, PtyForm::Long, "Travel && Touring"},
      {23, false, PtyForm::Long, "Leisure && Hobby"},
      {18, false, PtyForm::Long, "Children's Progs"},
      {13, false, PtyForm::Long, "Light Classics M"},
      {13, true, PtyForm::Short, "Nostalga"},
      {30, false, PtyForm::Short, "TEST"},
      {30, true, PtyForm::Long, "Emergency Test"},
      {31, false, PtyForm::Long, "Alarm - Alarm !"},
      {31, true, PtyForm::Long, "ALERT! ALERT!"},
      {31, true, PtyForm::Short, "ALERT!"},
      {24, true, PtyForm::Short, "Unassign"},
      {2, false, PtyForm::Short, "Affairs"},
      {26, false, PtyForm::Short, "Nation M"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PtyName(c.pty, c.rbds, c.form), c.name) << c.pty << " rbds " << c.rbds;
  }
  // A PTY code of 32 is out of range and yields an empty name.
  EXPECT_EQ(PtyName(32, false, PtyForm::Long), "");
  for (unsigned p = 0; p < 32; ++p) {
    EXPECT_LE(PtyName(p, false, PtyForm::Short).size(), 8u);
    EXPECT_LE(PtyName(p, true, PtyForm::Short).size(), 8u);
    // Non-RBDS long names store '&' doubled, so their width is measured after ShownText. For
    // example, "Travel && Touring" has 17 characters but shows 16.
    EXPECT_LE(ShownText(PtyName(p, false, PtyForm::Long)).size(), 16u);
    EXPECT_LE(PtyName(p, true, PtyForm::Long).size(), 16u);
  }
}

TEST(LanguageNames, TableAndAcceptedCodes) {
  EXPECT_EQ(LanguageName(0), "Unknown");
  EXPECT_EQ(LanguageName(9), "English");
  EXPECT_EQ(LanguageName(25), "Luxembourgian");
  EXPECT_EQ(LanguageName(39), "Finnish");
  EXPECT_EQ(LanguageName(43), "Walloon");
  EXPECT_EQ(LanguageName(44), "");
  EXPECT_EQ(LanguageName(63), "");
  EXPECT_EQ(LanguageName(64), "Backgr.sound");
  EXPECT_EQ(LanguageName(65), "");
  EXPECT_TRUE(IsAcceptedLanguageCode(43));
  EXPECT_TRUE(IsAcceptedLanguageCode(64));
  EXPECT_FALSE(IsAcceptedLanguageCode(44));
  EXPECT_FALSE(IsAcceptedLanguageCode(50));
  // The languages from 0x45 on, down to 0x7F; 0x41 to 0x44 are unassigned.
  EXPECT_EQ(LanguageName(0x45), "Zulu");
  EXPECT_EQ(LanguageName(0x56), "Russian");
  EXPECT_EQ(LanguageName(0x69), "Japanese");
  EXPECT_EQ(LanguageName(0x75), "Chinese");
  EXPECT_EQ(LanguageName(0x7E), "Arabic");
  EXPECT_EQ(LanguageName(0x7F), "Amharic");
  EXPECT_EQ(LanguageName(0x80), "");
  // Every byte value is checked, including the empty ranges 44 to 63, 65 to 0x44 and 0x80 upward.
  for (unsigned code = 0; code < 0x100; ++code) {
    // Exactly the codes with a name are taken, and every name fits the
    // 16 columns of a screen dump's language field.
    EXPECT_EQ(IsAcceptedLanguageCode(code), !LanguageName(code).empty()) << code;
    EXPECT_LE(LanguageName(code).size(), 16u) << code;
  }
}

TEST(AfTexts, ListAndEonForms) {
  std::string text;
  // Each AF code appends one frequency of 87.5 + code × 0.1 MHz plus a space, so 1 gives 87.6 and
  // 204 gives 107.9.
  AppendAfListText(1, text);
  AppendAfListText(90, text);
  AppendAfListText(124, text);
  AppendAfListText(125, text);
  AppendAfListText(204, text);
  EXPECT_EQ(text, "87.6 96.5 99.9 100.0 107.9 ");
  EXPECT_EQ(EonFrequencyText(90), "  96.5");  // "%6.1f" below 100 MHz
  EXPECT_EQ(EonFrequencyText(124), "  99.9");
  EXPECT_EQ(EonFrequencyText(125), "  100.0");  // "%7.1f" from 100 MHz on
  EXPECT_EQ(EonFrequencyText(204), "  107.9");
  // The PI is written as space-padded upper-case hex four wide, so 0xC3 becomes "  C3".
  EXPECT_EQ(PiText(0x6201), "6201");
  EXPECT_EQ(PiText(0xC3), "  C3");
}

}  // namespace
}  // namespace farlo
