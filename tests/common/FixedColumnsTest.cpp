/*
 * Pins down the text helpers that fixed-column parsing relies on: cutting columns out of lines,
 * reading leading integers, trimming, upper-casing, formatting, splitting lines, hex digits and
 * the Windows-1252 and UTF-8 conversions. Each test feeds a helper a few inputs, including empty
 * text and positions past the end, and compares the result with a literal.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "common/FixedColumns.h"

namespace farlo {
namespace {

TEST(FixedColumns, ColumnsOfShortLinesAreCutNotOverrun) {
  // Column takes a start and a length; when they reach past the end, as start 4 and length 10 on
  // six characters do, only what is there comes back, and a start at or past the end gives empty
  // text.
  EXPECT_EQ(Column("abcdef", 2, 3), "cde");
  EXPECT_EQ(Column("abcdef", 4, 10), "ef");
  EXPECT_EQ(Column("abc", 3, 2), "");
  EXPECT_EQ(Column("", 0, 5), "");
  EXPECT_EQ(ColumnFrom("abc", 1), "bc");
  EXPECT_EQ(ColumnFrom("abc", 7), "");
}

TEST(FixedColumns, IntegersReadLikeAtoi) {
  // ColumnInt parses its column like atoi: columns 0 to 2 of " 38324" are " 38", the blank is
  // skipped and 38 results; columns 3 to 5 give 324.
  EXPECT_EQ(ColumnInt(" 38324", 0, 3), 38);
  EXPECT_EQ(ColumnInt(" 38324", 3, 3), 324);
  EXPECT_EQ(ParseLeadingInt("  -12x"), -12);
  EXPECT_EQ(ParseLeadingInt("x12"), 0);
  EXPECT_EQ(ParseLeadingInt(""), 0);
  // Values too large for an int saturate at the 32-bit limits instead of wrapping.
  EXPECT_EQ(ParseLeadingInt("99999999999999999999"), 2147483647);
  EXPECT_EQ(ParseLeadingInt("-99999999999999999999"), -2147483647 - 1);
}

TEST(FixedColumns, TrimUpperAndFormat) {
  EXPECT_EQ(Trim(" \t H \r\n"), "H");
  EXPECT_EQ(TrimRight("ab  "), "ab");
  EXPECT_EQ(TrimLeft("  ab "), "ab ");
  EXPECT_EQ(ToUpperAscii("swe\xe4"), "SWE\xe4");
  EXPECT_EQ(Format("%6.2f|%4X", 87.5, 0x6201u), " 87.50|6201");
  EXPECT_EQ(Format("%s", std::string(1000, 'x').c_str()).size(), 1000u);
}

TEST(FixedColumns, SplitLinesAcceptsLfAndCrlf) {
  // The CR of a CRLF is dropped, an empty line between two breaks is kept, and text after the last
  // break is still a line; empty input gives no lines.
  const auto lines = SplitLines("one\r\ntwo\nthree\r\n\nlast");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "one");
  EXPECT_EQ(lines[1], "two");
  EXPECT_EQ(lines[2], "three");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "last");
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(FixedColumns, HexDigitsOfEitherCaseAndNothingBesideThem) {
  struct Case {
    int c;
    int value;
  };
  // The neighbours of each digit range are the ones an off-by-one accepts.
  const Case cases[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15}, {'/', -1}, {':', -1},
                        {'@', -1}, {'G', -1}, {'`', -1}, {'g', -1}, {' ', -1}, {-1, -1},  {0xC1, -1}};
  for (const Case& k : cases) EXPECT_EQ(HexDigitValue(k.c), k.value) << k.c;
}

TEST(FixedColumns, OneLineTurnsLineBreaksIntoBlanks) {
  // Each CR and each LF becomes one blank, so a CRLF turns into two blanks.
  EXPECT_EQ(OneLine("a\r\nb\nc\rd"), "a  b c d");
  EXPECT_EQ(OneLine("plain text"), "plain text");
  EXPECT_EQ(OneLine(""), "");
}

TEST(Cp1252, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Cp1252ToUtf8("\x80\xb0"), "\xe2\x82\xac\xc2\xb0");  // euro sign, degree sign
  EXPECT_EQ(Utf8ToCp1252("\xe4\xb8\xad|\xff|\xc3"), "?|?|?");   // CJK, bad lead byte, truncated
}

// The characters a file would get as '?', each named once; a typed '?' and
// everything Windows-1252 holds (the euro sign, accented letters) are kept.
TEST(Cp1252, NamesTheCharactersItCannotHold) {
  // Each character that cannot be held is listed once, in order of first appearance, so the second
  // one is not repeated and the typed '?' is not listed.
  EXPECT_EQ(CharactersNotInCp1252(U"\u0141\u00f3d\u017a \u03a9 \u0141?"), U"\u0141\u017a\u03a9");  // Łódź Ω Ł?
  EXPECT_EQ(CharactersNotInCp1252(U"H\u00e4m\u00e4l\u00e4 \u20ac 5 ? \u00d6"), U"");
}

}  // namespace
}  // namespace farlo
