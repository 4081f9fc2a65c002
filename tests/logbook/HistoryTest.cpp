/*
 * Checks how the current PS and radiotext and their earlier entries in an RdsStationState become
 * display lists. The current value comes first, then earlier entries newest first. A doubled
 * ampersand is shown as one, and earlier entries end at the first empty text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FixedColumns.h"
#include "logbook/History.h"

namespace farlo {
namespace {

TEST(HistoryLists, AStaticPsShowsOneItem) {
  RdsStationState s;
  s.psTime = "1432.07";
  s.psText = "R&&B FM  ";
  EXPECT_EQ(PsHistoryItems(s), std::vector<std::string>{"1432.07: R&B FM  "});
  EXPECT_FALSE(HasEarlierPs(s));
  EXPECT_TRUE(RtHistoryRows(s).empty());
}

TEST(HistoryLists, AFullHistoryShowsTheCurrentAnd199Earlier) {
  RdsStationState s;
  s.psTime = "2359.59";
  s.psText = "CURRENT ";
  s.rtTime = "2359.58";
  s.rtText = "Now: Rock && Roll";
  for (int i = 0; i < 200; ++i) {
    // The minutes are i / 60 and the seconds i % 60, so i = 199 gives "0319.19" and i = 1 gives
    // "0001.01".
    const std::string time = Format("%02d%02d.%02d", i / 60, i % 60, i % 60);
    RdsStationState::PushHistory(s.psHistory, time, Format("PS%06d", i));
    RdsStationState::PushHistory(s.rtHistory, time, Format("radiotext %d", i));
  }
  const std::vector<std::string> ps = PsHistoryItems(s);
  ASSERT_EQ(ps.size(), 200u);
  EXPECT_EQ(ps[1], "0319.19: PS000199");  // newest earlier one
  // Of 200 pushes only 199 appear after the current item: PS000000, the oldest, is not shown.
  EXPECT_EQ(ps[199], "0001.01: PS000001");
  EXPECT_TRUE(HasEarlierPs(s));

  const std::vector<RdsHistoryEntry> rt = RtHistoryRows(s);
  ASSERT_EQ(rt.size(), 200u);
  EXPECT_EQ(rt[0].text, "Now: Rock & Roll");
  EXPECT_EQ(rt[199].text, "radiotext 1");
}

TEST(HistoryLists, EarlierEntriesEndAtTheFirstEmptyText) {
  RdsStationState s;
  s.psHistory = {{"1200.00", "FIRST   "}, {"1159.00", ""}, {"1158.00", "HIDDEN  "}};
  EXPECT_EQ(PsHistoryItems(s), std::vector<std::string>{"1200.00: FIRST   "});
}

}  // namespace
}  // namespace farlo
