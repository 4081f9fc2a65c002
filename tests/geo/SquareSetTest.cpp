/*
 * Tests BuildSquareSet, which lists the (2n+1)×(2n+1) locator squares around a centre square, row
 * by row from north to south and east to west within each row. It also tests ReadMapAreaSquares,
 * which splits a blank-separated list of four-character squares. A digit stepped past 9 or below 0
 * carries into or borrows from its field letter. At the grid edges the letters simply move past
 * 'A' or 'R' without wrapping. Invalid centres and negative sizes give an empty list.
 */
#include "geo/SquareSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace farlo {
namespace {

using Squares = std::vector<std::string>;

TEST(SquareSet, SizeZeroIsTheSquareItself) {
  EXPECT_EQ(BuildSquareSet(0, "KP20"), (Squares{"KP20"}));
  EXPECT_EQ(BuildSquareSet(0, "KP20CS"), (Squares{"KP20"}));  // the first 4 characters
}

TEST(SquareSet, NineAroundKP19CarryIntoTheNextLatitudeField) {
  // KP19's latitude digit 9 plus one carries into the field letter, so the square north of KP19 is
  // KQ10.
  EXPECT_EQ(BuildSquareSet(1, "KP19"),
            (Squares{"KQ20", "KQ10", "KQ00", "KP29", "KP19", "KP09", "KP28", "KP18", "KP08"}));
}

TEST(SquareSet, LongitudeDigitsBorrowFromTheFieldLetter) {
  EXPECT_EQ(BuildSquareSet(1, "KP00"),
            (Squares{"KP11", "KP01", "JP91", "KP10", "KP00", "JP90", "KO19", "KO09", "JO99"}));
  EXPECT_EQ(BuildSquareSet(1, "KP90"),
            (Squares{"LP01", "KP91", "KP81", "LP00", "KP90", "KP80", "LO09", "KO99", "KO89"}));
}

TEST(SquareSet, SizesGiveOddSquaresNorthToSouthEastToWest) {
  for (int n = 0; n <= 5; ++n) {
    const Squares s = BuildSquareSet(n, "JN58");
    ASSERT_EQ(s.size(), static_cast<std::size_t>((2 * n + 1) * (2 * n + 1))) << n;
    EXPECT_EQ(s[static_cast<std::size_t>(s.size() / 2)], "JN58") << n;  // the centre
  }
  const Squares s = BuildSquareSet(5, "JN58");
  EXPECT_EQ(s.front(), "KO03");  // north-east corner
  // With n=5 each row holds 11 squares, so index 10 is the west end of the first row. KO03 is JN58
  // moved five squares east (5+5=10, so digit 0 and J becomes K) and five north (8+5=13, so digit
  // 3 and N becomes O).
  EXPECT_EQ(s[10], "JO03");      // west end of the first row
  EXPECT_EQ(s.back(), "JN03");   // south-west corner
}

TEST(SquareSet, NoWrapAroundAtTheGridEdges) {
  // West of field A the letter steps to '@', the character before 'A'. Nothing clamps or wraps.
  EXPECT_EQ(BuildSquareSet(1, "AA00"),
            (Squares{"AA11", "AA01", "@A91", "AA10", "AA00", "@A90", "A@19", "A@09", "@@99"}));
  EXPECT_EQ(BuildSquareSet(1, "RR99"),
            (Squares{"SS00", "RS90", "RS80", "SR09", "RR99", "RR89", "SR08", "RR98", "RR88"}));
}

TEST(SquareSet, MapAreas) {
  // kAreaSizeMap ignores the centre and takes its squares from the map-area text.
  EXPECT_EQ(BuildSquareSet(kAreaSizeMap, "KP20", "KP20 KP21 "), (Squares{"KP20", "KP21"}));
  EXPECT_EQ(BuildSquareSet(kAreaSizeMap, "KP20", ""), Squares{});
  EXPECT_EQ(ReadMapAreaSquares("KP20 KP21 JN58 "), (Squares{"KP20", "KP21", "JN58"}));
  EXPECT_EQ(ReadMapAreaSquares("KP20 KP21"), (Squares{"KP20", "KP21"}));  // no final blank
  EXPECT_EQ(ReadMapAreaSquares("KP20 KP2"), (Squares{"KP20"}));           // incomplete square left out
}

TEST(SquareSet, NothingForAShortSquareOrANegativeSize) {
  EXPECT_EQ(BuildSquareSet(1, "KP1"), Squares{});
  EXPECT_EQ(BuildSquareSet(1, ""), Squares{});
  EXPECT_EQ(BuildSquareSet(-1, "KP11"), Squares{});
  // A centre off the grid has no squares (never "[[22").
  EXPECT_EQ(BuildSquareSet(3, "ZZ99"), Squares{});
  EXPECT_EQ(BuildSquareSet(1, "kp19"), Squares{});
}

}  // namespace
}  // namespace farlo
