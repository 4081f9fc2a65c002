/*
 * Exercises the clock helpers: a manual clock holding a UTC instant and a local offset in minutes
 * feeds a helper that formats the date and time strings. It also checks time-of-day shifting with
 * wrap-around, fractional-second advancing, Unix second conversion and strict ISO date-time
 * parsing.
 */
#include <gtest/gtest.h>

#include "common/Clock.h"

namespace farlo {
namespace {

TEST(ClockHelper, GivesEveryTextFormOfOneInstant) {
  // An offset of 120 minutes turns 14:32:07 UTC into 16:32:07 local time on the same date.
  CManualClock clock({2026, 3, 9, 14, 32, 7}, 120);
  CClockHelper now(clock);
  EXPECT_EQ(now.UtcDate(), "20260309");
  EXPECT_EQ(now.UtcTime(), "143207");
  EXPECT_EQ(now.UtcTimeDot(), "1432.07");
  EXPECT_EQ(now.LocalTime(), "163207");
  EXPECT_EQ(now.LocalDate(), "20260309");
}

TEST(ClockHelper, LocalDateFollowsTheOffsetAcrossMidnightAndYearEnd) {
  // 23:30 UTC plus 60 minutes crosses both midnight and the year end, so the local date becomes
  // 20270101.
  CManualClock clock({2026, 12, 31, 23, 30, 0}, 60);
  CClockHelper now(clock);
  EXPECT_EQ(now.UtcDate(), "20261231");
  EXPECT_EQ(now.LocalDate(), "20270101");
  EXPECT_EQ(now.LocalTime(), "003000");
}

TEST(ClockHelper, ShiftedTimeWrapsHoursAndBorrowsMinutes) {
  struct Case {
    int hour, minute;
    double offset;
    const char* expected;
  };
  const Case cases[] = {
      {22, 30, 3.0, "01:30"},  // hours wrap past 24
      {12, 45, 5.5, "18:15"},  // half hour carries into the next hour
      {0, 10, -3.5, "20:40"},  // borrow an hour, wrap below 0
      {10, 0, -2.5, "07:30"}, {23, 59, 0.0, "23:59"}, {1, 0, -10.0, "15:00"}, {12, 40, 12.75, "01:25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShiftTimeText(c.hour, c.minute, c.offset), c.expected) << c.hour << ":" << c.minute << " " << c.offset;
  }
}

TEST(ManualClock, AccumulatesFractionsOfASecondExactly) {
  CManualClock clock({2026, 1, 1, 23, 59, 59});
  // One hour of RDS bits at 1187.5 bits per second.
  for (int i = 0; i < 1187 * 2 + 1; ++i) clock.AdvanceSeconds(1.0 / 1187.5);
  EXPECT_EQ(FormatTime(clock.Now().utc), "000001");
  EXPECT_EQ(FormatDate(clock.Now().utc), "20260102");
}

TEST(Calendar, UnixRoundTripIncludingLeapDays) {
  for (DateTime t : {DateTime{2024, 2, 29, 12, 0, 0}, DateTime{1970, 1, 1, 0, 0, 0}, DateTime{2100, 3, 1, 1, 2, 3}}) {
    const DateTime back = UnixToDateTime(DateTimeToUnix(t));
    EXPECT_EQ(FormatDate(back) + FormatTime(back), FormatDate(t) + FormatTime(t));
  }
  // 946684800 is the Unix time of midnight UTC on 2000-01-01.
  EXPECT_EQ(DateTimeToUnix({2000, 1, 1, 0, 0, 0}), 946684800);
}

TEST(Calendar, TypedTimesMustBeOnTheCalendar) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"2024-02-29T23:59:59", true},  {"1970-01-01T00:00:00", true},  {"9999-12-31T23:59:59", true},
      {"2023-02-29T00:00:00", false}, {"2023-02-30T00:00:00", false}, {"2024-04-31T00:00:00", false},
      {"2100-02-29T00:00:00", false}, {"2024-00-10T00:00:00", false}, {"2024-13-10T00:00:00", false},
      {"2024-01-00T00:00:00", false}, {"2024-01-01T24:00:00", false}, {"2024-01-01T00:60:00", false},
      {"2024-01-01T00:00:60", false}, {"1969-12-31T23:59:59", false}, {"2024-01-01 00:00:00", false},
      {"2024-1-01T00:00:00", false},  {"+024-01-01T00:00:00", false}, {"2024-01-01T00:00:00Z", false},
  };
  for (const Case& c : cases) {
    // The year is preset to 1999 so the test can tell that a failed parse leaves the output
    // untouched.
    DateTime t{1999, 9, 9, 9, 9, 9};
    EXPECT_EQ(ParseIsoDateTime(c.text, t), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(std::string(c.text).substr(0, 4), std::to_string(t.year)) << c.text;
    } else {
      EXPECT_EQ(t.year, 1999) << "left alone: " << c.text;
    }
  }
  DateTime t;
  ASSERT_TRUE(ParseIsoDateTime("2024-03-15T14:32:07", t));
  EXPECT_EQ(FormatDate(t) + FormatTime(t), "20240315143207");
}

TEST(ManualClock, SetsUnixSecondsWithAFraction) {
  CManualClock clock;
  // Taking 0.25 s off midnight gives 23:59:59.75 on the previous day, and advancing 0.25 s lands
  // exactly on 2000-01-01 00:00:00.
  clock.SetUnixSeconds(946684800, -0.25);
  EXPECT_EQ(FormatTime(clock.Now().utc), "235959");
  EXPECT_DOUBLE_EQ(clock.UnixSeconds(), 946684799.75);
  clock.AdvanceSeconds(0.25);
  EXPECT_EQ(FormatDate(clock.Now().utc) + FormatTime(clock.Now().utc), "20000101000000");
}

}  // namespace
}  // namespace farlo
