// Moving about the result list: the row a frequency and a PI select, and the
// row Space steps to.

#include <gtest/gtest.h>

#include "StationFixture.h"
#include "stations/ResultNavigation.h"

namespace farlo {
namespace {

using testing::Line;
using testing::Lines;
using testing::TestDb;

class ResultNavigationTest : public ::testing::Test {
 protected:
  // Rows, as the list shows them: 0 87.90/6201, 1 94.00/6203, 2 94.00/6202,
  // 3 94.00/6402, 4 97.50/6301.
  void SetUp() override {
    t.Load({{"FIN.lst.txt", Lines({Line(" 87.90", "6201", " 60.000", "KP20", "Klassinen,Espoo"),
                                   Line(" 94.00", "6202", " 10.000", "KP34", "Puhe,Kajaani"),
                                   Line("      ", "6402", "  1.000", "KP34", "Puhe,Oulu"),
                                   Line("      ", "6203", "100.000", "KP20", "Pop,Espoo"),
                                   Line(" 97.50", "6301", "  1.000", "KP30", "Satama,Kotka")})}});
    ASSERT_TRUE(t.db.Search(search::kCountry, MakeCountryKey(" 94.00", "FIN")).Found());
    ASSERT_EQ(t.db.GetResultCount(), 5);
  }
  TestDb t;
};

TEST_F(ResultNavigationTest, APiRefinesTheSelectionWithinTheFrequency) {
  struct Case {
    int row;
    RowRefinement mode;
    const char* frequency;
    const char* pi;
    int expected;
  };
  constexpr RowRefinement kPi = RowRefinement::kPi;
  constexpr RowRefinement kFrequencyAndPi = RowRefinement::kFrequencyAndPi;
  const Case cases[] = {
      {1, kPi, " 94.00", "6202", 2},              // exact PI
      {1, kPi, " 94.00", "6402", 3},              // an exact PI beats an earlier near one
      {1, kPi, " 94.00", "6502", 2},              // coverage digit ignored: the first near one
      {3, kPi, " 94.00", "6203", 3},              // only from the row downwards
      {1, kPi, " 94.00", "", 1},                  // no PI: the row stays
      {1, kPi, " 94.00", "E201", 1},              // no match: the row stays
      {0, kFrequencyAndPi, " 94.00", "", 3},      // kFrequencyAndPi moves forward through the frequency's group
      {4, kFrequencyAndPi, " 94.00", "", 1},      // ...or back to its first row
      {4, kFrequencyAndPi, " 94.00", "6202", 2},  // ...then the PI refines it
      {-1, kPi, " 94.00", "6203", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefineSelectedRow(t.db, c.row, c.mode, c.frequency, c.pi), c.expected)
        << c.row << " " << static_cast<int>(c.mode) << " " << c.pi;
  }
}

TEST_F(ResultNavigationTest, SpaceStepsToTheNextOtherFrequencyAndWraps) {
  EXPECT_EQ(NextFrequencyRow(t.db, 0, false), 1);
  EXPECT_EQ(NextFrequencyRow(t.db, 1, false), 4);
  EXPECT_EQ(NextFrequencyRow(t.db, 4, false), 0);  // past the end to the top
  EXPECT_EQ(NextFrequencyRow(t.db, 0, true), 4);   // Shift+Space on the first row
  EXPECT_EQ(NextFrequencyRow(t.db, 3, true), 0);
  EXPECT_EQ(NextFrequencyRow(t.db, -1, false), -1);
  EXPECT_EQ(FirstRowOfFrequency(t.db, " 94.00"), 1);
  EXPECT_EQ(FirstRowOfFrequency(t.db, "101.10"), -1);

  // Every row on one frequency: Space has nowhere to go.
  ASSERT_TRUE(t.db.Search(search::kFrequency, MakeFrequencyKey(" 94.00")).Found());
  EXPECT_EQ(NextFrequencyRow(t.db, 0, false), -1);
  EXPECT_EQ(NextFrequencyRow(t.db, 2, true), -1);
}

}  // namespace
}  // namespace farlo
