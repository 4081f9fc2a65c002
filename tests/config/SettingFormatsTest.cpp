/*
 * Checks the fixed-width text forms that settings are stored in: window placements, list column
 * widths and PI barring lists. Each test passes literal text to the parse, split or format
 * functions and compares the results. The round-trip test also checks that numbers too large for
 * their field are clipped, so the text keeps its fixed length.
 */
#include <gtest/gtest.h>

#include "config/SettingFormats.h"

namespace farlo {
namespace {

TEST(WindowPlacement, ShowStateFromTheFirstCharacter) {
  struct Case {
    const char* text;
    WindowShow show;
  };
  // Only the first character decides. An unlisted letter such as 'x' and empty text both give
  // Minimised, and '7' gives Normal just as '2' does.
  const Case cases[] = {{"0   0   01024 736", WindowShow::Minimised}, {"1  10  20 800 600", WindowShow::Maximised},
                        {"2   0   01024 736", WindowShow::Normal},    {"7   0   01024 736", WindowShow::Normal},
                        {"x   0   01024 736", WindowShow::Minimised}, {"", WindowShow::Minimised}};
  for (const auto& c : cases) EXPECT_EQ(ShowStateOf(c.text), c.show) << c.text;
}

TEST(WindowPlacement, RoundTripAndFieldsThatWouldNotFit) {
  const WindowPlacement p{'1', 10, -20, 800, 600};
  const std::string text = FormatPlacement(p);
  EXPECT_EQ(text, "1  10 -20 800 600");
  const WindowPlacement back = ParsePlacement(text);
  EXPECT_EQ(back.state, '1');
  EXPECT_EQ(back.left, 10);
  EXPECT_EQ(back.top, -20);
  EXPECT_EQ(back.width, 800);
  EXPECT_EQ(back.height, 600);

  // A window dragged far onto a left-hand monitor must not produce an
  // 18-character text that the next start would throw away.
  const std::string wide = FormatPlacement({'2', -1000, 0, 12000, 736});
  // After the state character, each of the four numbers takes four characters, as "1  10 -20 800
  // 600" shows. So -1000 is clipped to -999 and 12000 to 9999, which keeps the text at
  // kPlacementLength.
  EXPECT_EQ(wide, "2-999   09999 736");
  EXPECT_EQ(wide.size(), kPlacementLength);
}

TEST(ColumnWidths, FieldsMayRunTogether) {
  // Each width takes three characters with no separator, so " 38324" reads as 38 and 324. Fields
  // missing from the text read as 0 up to the requested count. Formatting clips 1500 to 999 and -3
  // to 0.
  EXPECT_EQ(ParseColumnWidths(" 38324", 2), (std::vector<int>{38, 324}));
  EXPECT_EQ(ParseColumnWidths(" 40 40 78 70 62 26 26", 7), (std::vector<int>{40, 40, 78, 70, 62, 26, 26}));
  EXPECT_EQ(ParseColumnWidths(" 40", 3), (std::vector<int>{40, 0, 0}));
  EXPECT_EQ(FormatColumnWidths({42, 27, 324, 0}), " 42 27324  0");
  EXPECT_EQ(FormatColumnWidths({1500, -3}), "999  0");
}

TEST(PiBarring, EntriesOfFiveCharacters) {
  // Entries are taken five characters at a time with the separator dropped, so a short last entry
  // such as "AB" is kept as it is and the slots after it read as empty strings.
  const auto twelve = SplitPiBarringList("6201 62C1 AB");
  EXPECT_EQ(twelve[0], "6201");
  EXPECT_EQ(twelve[1], "62C1");
  EXPECT_EQ(twelve[2], "AB");
  EXPECT_EQ(twelve[3], "");

  std::string full;
  for (int i = 0; i < 120; ++i) full += "1234 ";
  const auto capped = SplitPiBarringList(full);
  EXPECT_EQ(capped[99], "1234");
  EXPECT_EQ(SplitPiBarringList("")[0], "");
}

}  // namespace
}  // namespace farlo
