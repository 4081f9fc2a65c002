/*
 * Tests the map view's arithmetic and the selection it keeps: choosing a section of the world
 * around the own place and the target, turning degrees into client pixels and clicks back into
 * squares, moving the section, the order of checks when a map is opened, the stored text of marked
 * squares, and the legend's colour bands. Client pixels in these cases put the section's
 * north-west corner at x 14, y 12, with 12 pixels per degree.
 */
#include <gtest/gtest.h>

#include "map/MapView.h"
#include "map/WorldMap.h"

namespace farlo {
namespace {

// PrepareMapOpening reads this as 61N 21E, which the logging-count case below expects for the own
// place.
constexpr const char* kOwn = "61 00N  21 00E";

TEST(MapView, ViewWindowCentresBetweenNearPlacesAndOnFarTargets) {
  struct Case {
    GeoPoint own, target;
    ViewWindow expected;
  };
  // Windows are listed as west, east, north, south, the order the failure message prints them in;
  // every expected section is 60 degrees wide and 40 tall.
  const Case cases[] = {
      // Both within reach: centred between them, capped at the top edge.
      {{61, 21}, {59, 18}, {-10, 50, 80, 40}},
      // 129 degrees of longitude and 96 of latitude apart: around the target.
      {{61, 21}, {-35, 150}, {110, 170, -14, -54}},
      // Near the west and south ends of the world: the section stays inside.
      {{-70, -175}, {-75, -178}, {-180, -120, -40, -80}},
      // Near the 180th meridian: the section ends there instead of beyond it.
      {{10, 175}, {12, 179}, {120, 180, 30, -10}},
  };
  for (const Case& c : cases) {
    const ViewWindow v = ComputeViewWindow(c.own, c.target);
    EXPECT_EQ(v, c.expected) << c.target.latitude << " " << c.target.longitude << ": " << v.west << " " << v.east << " "
                             << v.north << " " << v.south;
  }
}

TEST(MapView, TargetPixelInsideAndOutsideTheSection) {
  // TargetPixel counts from the section's corner, while ToClient adds the 14, 12 offset: 18E is 28
  // degrees east of 10W, giving 336, and 59N is 21 degrees below 80N, giving 252.
  const ViewWindow v{-10, 50, 80, 40};
  EXPECT_EQ(TargetPixel(v, {59, 18}), (ClientPoint{336, 252}));
  EXPECT_EQ(TargetPixel(v, {80, -10}), (ClientPoint{0, 0}));
  // A point just south of 40N or just east of 50E falls outside the section and yields a default
  // ClientPoint.
  EXPECT_EQ(TargetPixel(v, {39.9, 18}), ClientPoint{});
  EXPECT_EQ(TargetPixel(v, {59, 50.1}), ClientPoint{});
  EXPECT_EQ(ToClient(v, {59, 18}), (ClientPoint{350, 264}));
}

TEST(MapView, AStationAt85NorthIsOutsideTheMap) {
  // KR05 lies past 80N, the map's northern limit, so the map cannot be opened even though the
  // locator itself is valid.
  const MapOpening o = PrepareMapOpening(0, MapMode::kAreaSelection, {{1, "KR05"}}, kOwn);
  EXPECT_EQ(o.result, mapresult::kMapNotExists);
  EXPECT_EQ(MapOpenMessage(o.result), "\n\n         Map not exists        \n\n");
}

TEST(MapView, OpeningChecksInOrder) {
  struct Case {
    int load;
    MapMode mode;
    std::vector<MapEntry> entries;
    const char* own;
    int expected;
  };
  // The load result is checked before the own place, and the own place before the locator;
  // lowercase or blank locators are rejected, but a six-character one is accepted.
  const Case cases[] = {
      {mapresult::kCorrupted, MapMode::kAreaSelection, {{1, "KP20"}}, kOwn, mapresult::kCorrupted},
      {0, MapMode::kAreaSelection, {{1, "KP20"}}, "", mapresult::kOwnLocationUnknown},
      {0, MapMode::kAreaSelection, {{1, "    "}}, kOwn, mapresult::kUnknownLocation},
      {0, MapMode::kAreaSelection, {{1, "kp20"}}, kOwn, mapresult::kUnknownLocation},
      {0, MapMode::kAreaSelection, {{1, "KP20LE"}}, kOwn, 0},
      // Station and logging counts: entries end at a count of 0; locators come before the own place.
      {0, MapMode::kStationCount, {{0, "KP20"}, {1, "KP21"}}, kOwn, mapresult::kUnknownLocation},
      {0, MapMode::kStationCount, {{3, "KP20"}}, "", mapresult::kOwnLocationUnknown},
      {0, MapMode::kLoggingCount, {{1, ""}, {2, "JO99"}}, kOwn, 0},
  };
  for (const Case& c : cases) {
    const MapOpening o = PrepareMapOpening(c.load, c.mode, c.entries, c.own);
    EXPECT_EQ(o.result, c.expected) << static_cast<int>(c.mode) << " " << c.entries.back().locator << " own '" << c.own
                                    << "'";
  }
  // The {0, "KP20"} entry ends the list, so only two entries are kept, and the target is the
  // centre of JO99 (59..60N, 18..20E).
  const MapOpening o =
      PrepareMapOpening(0, MapMode::kLoggingCount, {{1, ""}, {2, "JO99"}, {0, "KP20"}, {4, "KP30"}}, kOwn);
  ASSERT_EQ(o.entries.size(), 2u);
  EXPECT_EQ(o.target, (GeoPoint{59.5, 19.0}));
  EXPECT_EQ(o.own, (GeoPoint{61.0, 21.0}));
}

TEST(MapView, MovesStopAtTheEdgesOfTheWorld) {
  // A step north would pass 80N, so it is cut to 2 degrees and the window keeps its 40-degree
  // height; MoveView returns false once it cannot move at all.
  ViewWindow v{-10, 50, 78, 38};
  EXPECT_TRUE(MoveView(v, 'N'));
  EXPECT_EQ(v.north, 80);
  EXPECT_EQ(v.south, 40);
  EXPECT_FALSE(MoveView(v, 'N'));
  v = {-178, -118, -38, -78};
  EXPECT_TRUE(MoveView(v, 'W'));
  EXPECT_EQ(v.west, -180);
  EXPECT_FALSE(MoveView(v, 'W'));
  EXPECT_TRUE(MoveView(v, 'S'));
  EXPECT_EQ(v.south, -80);
  EXPECT_FALSE(MoveView(v, 'S'));
  v = {118, 178, 0, -40};
  EXPECT_TRUE(MoveView(v, 'E'));
  EXPECT_EQ(v.east, 180);
  EXPECT_FALSE(MoveView(v, 'E'));
}

TEST(MapView, ClicksHitTheSquareUnderThem) {
  const ViewWindow v{-10, 50, 80, 40};
  // KP20 is 60..61N, 24..26E: client x 14 + 34*12 = 422, y 12 + 19*12 = 240 at its north-west.
  EXPECT_EQ(ClickToSquare(v, 430, 245), (GeoPoint{60, 24}));
  EXPECT_EQ(SquareOfCorner(*ClickToSquare(v, 430, 245)), "KP20");
  // A click at y 13 is 1/12 degree below 80N, which rounds down to the square at 79N.
  EXPECT_EQ(ClickToSquare(v, 14, 13), (GeoPoint{79, -10}));
  // The last column and row still belong to squares inside the section.
  EXPECT_EQ(ClickToSquare(v, 733, 492), (GeoPoint{40, 48}));
  // Columns 14..733 and rows 13..492 are inside; one pixel beyond either end hits no square.
  for (const auto& [x, y] : {std::pair{13, 100}, {734, 100}, {100, 12}, {100, 493}})
    EXPECT_FALSE(ClickToSquare(v, x, y)) << x << "," << y;
  // West of Greenwich the longitude rounds down to the even degree below.
  EXPECT_EQ(ClickToSquare(v, 14 + 6 * 12 + 1, 245), (GeoPoint{60, -4}));
}

TEST(MapView, TheKeyboardSquareStepsStayInsideTheSection) {
  const ViewWindow v{-10, 50, 80, 40};
  // Latitude rounds down to the whole degree and longitude down to the even degree, so 0.5W gives
  // 2W.
  EXPECT_EQ(SquareAt({60.7, 24.9}), (GeoPoint{60, 24}));
  EXPECT_EQ(SquareAt({-33.9, -0.5}), (GeoPoint{-34, -2}));
  // North and south steps move 1 degree and west and east steps move 2; a step that would leave
  // the section (79N, 40N, 10W, 48E here) leaves the square unchanged.
  EXPECT_EQ(StepSquare(v, {60, 24}, 'N'), (GeoPoint{61, 24}));
  EXPECT_EQ(StepSquare(v, {60, 24}, 'W'), (GeoPoint{60, 22}));
  EXPECT_EQ(StepSquare(v, {79, 24}, 'N'), (GeoPoint{79, 24}));
  EXPECT_EQ(StepSquare(v, {40, 24}, 'S'), (GeoPoint{40, 24}));
  EXPECT_EQ(StepSquare(v, {60, -10}, 'W'), (GeoPoint{60, -10}));
  EXPECT_EQ(StepSquare(v, {60, 48}, 'E'), (GeoPoint{60, 48}));
}

TEST(MapView, ClickingASquareTwiceLeavesTheSelectionAsItWas) {
  CMapSelection s;
  ASSERT_TRUE(s.Read("KP20 KP21 "));
  EXPECT_EQ(s.Toggle(*SquareCorner("JO99")), CMapSelection::Change::kMarked);
  EXPECT_EQ(s.Toggle(*SquareCorner("JO99")), CMapSelection::Change::kUnmarked);
  EXPECT_EQ(s.Write(), "KP20 KP21 ");
  // Unmarking moves the squares behind it forward.
  EXPECT_EQ(s.Toggle(*SquareCorner("KP20")), CMapSelection::Change::kUnmarked);
  EXPECT_EQ(s.Write(), "KP21 ");
}

TEST(MapView, The122ndSquareChangesNothing) {
  CMapSelection s;
  std::string full;
  for (int i = 0; i < kMaxMarkedSquares; ++i) {
    // Eleven latitudes by eleven even longitudes give 121 distinct squares, the limit.
    const GeoPoint corner{static_cast<double>(i % 11), 2.0 * (i / 11)};
    ASSERT_EQ(s.Toggle(corner), CMapSelection::Change::kMarked);
    full += SquareOfCorner(corner) + ' ';
  }
  EXPECT_EQ(s.Toggle({50, 50}), CMapSelection::Change::kFull);
  EXPECT_EQ(s.Write(), full);
  // A stored text of more entries keeps the first 121.
  CMapSelection r;
  // A longer text still reads successfully, but everything past the limit is dropped.
  ASSERT_TRUE(r.Read(full + "KP20 "));
  EXPECT_EQ(r.Write(), full);
}

TEST(MapView, SquaresSouthAndWestRoundTripThroughTheStoredText) {
  // The square of 34S..33S, 18E..20E, and one west of Greenwich.
  const std::vector<GeoPoint> corners = {{-34, 18}, {-1, -2}, {-80, -180}, {79, 178}, {0, 0}};
  CMapSelection s;
  for (const GeoPoint& c : corners) s.Toggle(c);
  // Each square is written as four characters and a space, in the order it was marked.
  EXPECT_EQ(s.Write(), "JF96 II99 AB00 RQ99 JJ00 ");
  CMapSelection loaded;
  ASSERT_TRUE(loaded.Read(s.Write()));
  EXPECT_EQ(loaded.Squares(), corners);
  const ViewWindow v{0, 60, -20, -60};
  // 34S is 14 degrees below the window's 20S top, and 18E is 18 degrees east of its west edge.
  EXPECT_EQ(ToClient(v, loaded.Squares()[0]), (ClientPoint{14 + 18 * 12, 12 + 14 * 12}));
  EXPECT_EQ(LocatorSquareCorner("JF96"), (GeoPoint{-34, 18}));
  // Spaces around the locator and a sub-square pair after it are ignored.
  EXPECT_EQ(LocatorSquareCorner(" JF96MM "), (GeoPoint{-34, 18}));
}

TEST(MapView, UnreadableStoredTextsMarkNothing) {
  CMapSelection s;
  // A text that is not a run of whole five-character entries, or that has a lowercase entry, is
  // rejected and marks nothing.
  EXPECT_FALSE(s.Read("KP20 KP21 KP"));  // 12 characters
  EXPECT_TRUE(s.Empty());
  EXPECT_FALSE(s.Read("KP20 kp21 "));
  EXPECT_TRUE(s.Empty());
  EXPECT_TRUE(s.Read(""));
}

TEST(MapView, CountColoursFollowTheLegend) {
  // The bands are 1, 2, 3..5, 6..10, 11..15, 16..20, 21..30, 31..50 and 51 or more.
  const std::pair<int, int> cases[] = {{1, 0},  {2, 1},  {3, 2},  {5, 2},  {6, 3},  {10, 3}, {11, 4}, {15, 4},
                                       {16, 5}, {20, 5}, {21, 6}, {30, 6}, {31, 7}, {50, 7}, {51, 8}, {999, 8}};
  for (const auto& [count, index] : cases) EXPECT_EQ(CountColourIndex(count), index) << count;
  EXPECT_EQ(kCountColours[CountColourIndex(17)], 0x007F00u);
  EXPECT_EQ(LegendRowY(8), 335);
}

TEST(MapView, MarksOutsideTheSectionAreNotDrawn) {
  // Marks are drawn only for points with x from 14 to 711 and y from 13 to 492.
  EXPECT_TRUE(IsSquareMarkVisible({14, 24}));
  EXPECT_TRUE(IsSquareMarkVisible({711, 492}));
  EXPECT_FALSE(IsSquareMarkVisible({13, 100}));
  EXPECT_FALSE(IsSquareMarkVisible({712, 100}));
  EXPECT_FALSE(IsSquareMarkVisible({100, 12}));
  EXPECT_FALSE(IsSquareMarkVisible({100, 493}));
}

}  // namespace
}  // namespace farlo
