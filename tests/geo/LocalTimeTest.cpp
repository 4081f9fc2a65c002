/*
 * Tests the station local-time functions. GetStationOffset picks a UTC offset in hours for a
 * country code. For RUS, CAN and USA it consults a per-region table, taking the region from the
 * first parenthesised field of the station text. GetStationLocalTime adds that offset to a clock's
 * UTC time and formats the result as HH:MM. When a country has several offsets and no region
 * table, or the region is missing or unknown, the offset is nullopt and the time text is empty.
 * ParseOffsetText and GetRegionTable are also checked on their own, and a parameterised table
 * drives the time through a CManualClock set to each case's UTC hour and minute.
 */
#include "geo/LocalTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace farlo {
namespace {

// Only hour and minute vary. The date is fixed because the result shows only HH:MM, and a wrap
// past midnight is checked through the hour alone.
DateTime Utc(int hour, int minute) {
  DateTime t;
  t.year = 2024;
  t.month = 6;
  t.day = 15;
  t.hour = hour;
  t.minute = minute;
  return t;
}

struct LocalTimeCase {
  const char* name;
  const char* code;
  const char* stationText;
  bool summer;
  int hour;
  int minute;
  const char* expected;
};

// Each LocalTimeCase becomes one named test. The name generator at the end of the instantiation
// uses the case's name field as the test suffix, so each name must be a unique, valid identifier.
class LocalTimeTable : public ::testing::TestWithParam<LocalTimeCase> {};

TEST_P(LocalTimeTable, OnAManualClock) {
  const LocalTimeCase& c = GetParam();
  const CManualClock clock(Utc(c.hour, c.minute));
  EXPECT_EQ(GetStationLocalTime(clock, c.code, c.stationText, c.summer), c.expected);
}

// Worked examples from the cases. IND +5.5 at 12:30 gives 18:00, the 30 minutes carrying into the
// hour. CAN NF -3.5 at 12:10 gives 08:40, borrowing an hour for the minutes. ABW at 02:00 wraps
// back to 22:00, an offset of -4. Hawaii with the summer flag set turns 03:05 into 17:05, still
// -10. "(FM) (NY)" gives nothing because the first parenthesis holds FM, not a state.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalTimeTable,
    ::testing::Values(LocalTimeCase{"FinlandDstWrapsPastMidnight", "FIN", "YLE Radio Suomi,Lahti", true, 22, 30,
                                    "01:30"},
                      LocalTimeCase{"FinlandStandard", "FIN", "YLE Radio Suomi,Lahti", false, 22, 30, "00:30"},
                      LocalTimeCase{"IndiaHalfHour", "IND", "AIR,Delhi", false, 12, 45, "18:15"},
                      LocalTimeCase{"IndiaHalfHourCarry", "IND", "AIR,Delhi", false, 12, 30, "18:00"},
                      LocalTimeCase{"NewfoundlandMinuteBorrow", "CAN", "CBN (NF),St.John's", false, 12, 10, "08:40"},
                      LocalTimeCase{"NewfoundlandSummer", "CAN", "CBN (NF),St.John's", true, 0, 15, "21:45"},
                      LocalTimeCase{"UsaNewYork", "USA", "WNYC (NY),New York", false, 12, 0, "07:00"},
                      LocalTimeCase{"UsaNewYorkSummer", "USA", "WNYC (NY),New York", true, 12, 0, "08:00"},
                      LocalTimeCase{"UsaHawaii", "USA", "KHPR (HI),Honolulu", true, 3, 5, "17:05"},
                      LocalTimeCase{"UsaArizonaNoSummer", "USA", "KJZZ (AZ),Phoenix", true, 12, 0, "05:00"},
                      LocalTimeCase{"UsaWithoutState", "USA", "WNYC,New York", false, 12, 0, ""},
                      LocalTimeCase{"UsaUnknownState", "USA", "WXXX (ZZ),Nowhere", false, 12, 0, ""},
                      LocalTimeCase{"UsaFirstParenthesisCounts", "USA", "WNYC (FM) (NY),New York", false, 12, 0, ""},
                      LocalTimeCase{"UsaLowerCaseState", "USA", "WNYC (ny),New York", false, 12, 0, ""},
                      LocalTimeCase{"RussiaMoscow", "RUS", "Radio Rossii (77),Moskva", false, 12, 0, "15:00"},
                      LocalTimeCase{"RussiaKamchatka", "RUS", "Radio Rossii (41),Petropavlovsk", true, 20, 0, "08:00"},
                      LocalTimeCase{"RussiaRegion39", "RUS", "Radio (39),Somewhere", false, 23, 59, "01:59"},
                      LocalTimeCase{"RussiaRegion90Unknown", "RUS", "Radio (90),Somewhere", false, 12, 0, ""},
                      LocalTimeCase{"AustraliaSeveralZones", "AUS", "ABC (NS),Sydney", false, 12, 0, ""},
                      LocalTimeCase{"BrazilSeveralZones", "BRA", "Radio,Rio", false, 12, 0, ""},
                      LocalTimeCase{"NegativeWrapsBack", "ABW", "Radio,Oranjestad", false, 2, 0, "22:00"},
                      LocalTimeCase{"ZeroOffset", "GBR", "BBC,London", false, 23, 59, "23:59"},
                      LocalTimeCase{"NepalQuarterHour", "NPL", "Radio Nepal,Kathmandu", false, 12, 0, "17:45"},
                      LocalTimeCase{"NorfolkHalfHour", "NFK", "Radio,Kingston", false, 12, 0, "23:30"},
                      LocalTimeCase{"KiribatiSeveralZones", "KIR", "Radio,Tarawa", false, 12, 0, ""},
                      LocalTimeCase{"MacaoHasNoOffsets", "MAC", "Radio,Macao", false, 12, 0, ""},
                      LocalTimeCase{"UnknownCode", "XYZ", "Radio,Nowhere", false, 12, 0, ""}),
    [](const ::testing::TestParamInfo<LocalTimeCase>& p) { return std::string(p.param.name); });

TEST(LocalTime, Offsets) {
  // Countries with a single offset need no station text, so "" is enough here.
  EXPECT_EQ(GetStationOffset("FIN", "", false), std::optional<double>(2.0));
  EXPECT_EQ(GetStationOffset("FIN", "", true), std::optional<double>(3.0));
  EXPECT_EQ(GetStationOffset("IND", "", false), std::optional<double>(5.5));
  EXPECT_EQ(GetStationOffset("AFG", "", true), std::optional<double>(4.5));
  // The region is read from the parenthesis wherever it appears in the text: "x (NF)" reads NF.
  EXPECT_EQ(GetStationOffset("CAN", "x (NF)", false), std::optional<double>(-3.5));
  EXPECT_EQ(GetStationOffset("CAN", "x (NF)", true), std::optional<double>(-2.5));
  EXPECT_EQ(GetStationOffset("USA", "(AK)", false), std::optional<double>(-9.0));
  EXPECT_EQ(GetStationOffset("RUS", "(82)", true), std::optional<double>(13.0));
  EXPECT_EQ(GetStationOffset("AUS", "", false), std::nullopt);
  EXPECT_EQ(GetStationOffset("USA", "(NY", false), std::nullopt);  // no closing parenthesis
  EXPECT_EQ(GetStationOffset("USA", "(", false), std::nullopt);
}

TEST(LocalTime, RegionTables) {
  EXPECT_EQ(GetRegionTable("RUS").size(), 89u);
  EXPECT_EQ(GetRegionTable("CAN").size(), 11u);
  EXPECT_EQ(GetRegionTable("USA").size(), 50u);
  EXPECT_TRUE(GetRegionTable("AUS").empty());
  EXPECT_TRUE(GetRegionTable("rus").empty());

  const auto rus = GetRegionTable("RUS");
  // Region 01 comes first and 89 last. The lookups below assume region NN sits at index NN-1.
  EXPECT_EQ(rus.front().region, "01");
  EXPECT_EQ(rus.back().region, "89");
  int exceptions = 0;
  for (const RegionOffset& r : rus) {
    // A Russian region counts as an exception when its standard offset is not +3 or its summer
    // offset is not +4.
    if (r.standard != "+3" || r.summer != "+4") ++exceptions;
  }
  EXPECT_EQ(exceptions, 35);
  EXPECT_EQ(rus[2].standard, "+8");   // region 03
  EXPECT_EQ(rus[38].standard, "+2");  // region 39
  EXPECT_EQ(rus[38].summer, "+3");

  const auto usa = GetRegionTable("USA");
  EXPECT_EQ(usa.front().region, "AL");
  EXPECT_EQ(usa.back().region, "WY");
  int eastern = 0;
  for (const RegionOffset& r : usa) {
    if (r.standard == "-5" && r.summer == "-4") ++eastern;
  }
  EXPECT_EQ(eastern, 22);  // the 50 states less the 28 listed otherwise

  const auto can = GetRegionTable("CAN");
  EXPECT_EQ(can[4].region, "NF");
  // Offsets are stored as text, with half hours written as decimals. ParseOffsetText turns "-3.5"
  // into -3.5.
  EXPECT_EQ(can[4].standard, "-3.5");
  EXPECT_EQ(can[9].region, "SK");
  EXPECT_EQ(can[9].summer, "-7");
}

TEST(LocalTime, ParseOffsetText) {
  EXPECT_EQ(ParseOffsetText("+2"), std::optional<double>(2.0));
  EXPECT_EQ(ParseOffsetText("-3.5"), std::optional<double>(-3.5));
  EXPECT_EQ(ParseOffsetText("+10"), std::optional<double>(10.0));
  EXPECT_EQ(ParseOffsetText("+0"), std::optional<double>(0.0));
  // Surrounding blanks are ignored, but text holding two offsets is rejected. This is how a
  // multi-zone column such as USA's "-5 -6 -7 -8" yields no single offset.
  EXPECT_EQ(ParseOffsetText(" +2 "), std::optional<double>(2.0));
  // Quarter hours parse too. Nepal's +5.75 turns 12:00 into 17:45.
  EXPECT_NEAR(*ParseOffsetText("+5.75"), 5.75, 1e-12);
  EXPECT_EQ(ParseOffsetText(""), std::nullopt);
  EXPECT_EQ(ParseOffsetText("+"), std::nullopt);
  EXPECT_EQ(ParseOffsetText("+2 +3"), std::nullopt);
  EXPECT_EQ(ParseOffsetText("x"), std::nullopt);
}

TEST(LocalTime, ClockReadingOverload) {
  // This overload takes a reading already made instead of a clock. It gives the same result as the
  // FinlandDstWrapsPastMidnight case.
  ClockReading now;
  now.utc = Utc(22, 30);
  EXPECT_EQ(GetStationLocalTime(now, "FIN", "", true), "01:30");
}

}  // namespace
}  // namespace farlo
