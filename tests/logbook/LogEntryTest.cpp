// The day-file line, the full entry line and the edit line: columns, the
// reader's rules for short lines and "|", and fields that came in too long.

#include <gtest/gtest.h>

#include <string>

#include "logbook/LogEntry.h"

namespace farlo {
namespace {

LogEntry Identified() {
  LogEntry e;
  e.date = "20061025";
  e.utc = "2215.07";
  e.frequency = " 94.00";
  e.pi = "6201";
  e.ps = "YLE1    ";
  e.country = "FIN";
  e.station = "Yle Radio Suomi,Lahti";
  e.notes = "fading";
  e.distance = "104";
  e.area = "KP11";
  return e;
}

TEST(LogEntry, DayFileLineHasItsColumnsAndReadsBack) {
  const LogEntry e = Identified();
  const std::string line = FormatDayFileLine(e);
  EXPECT_EQ(line, " 94.00 6201 YLE1     2215.07 FIN Yle Radio Suomi,Lahti|fading");

  LogEntry back;
  ASSERT_TRUE(ParseDayFileLine(line, back));
  EXPECT_EQ(back.frequency, e.frequency);
  EXPECT_EQ(back.pi, e.pi);
  EXPECT_EQ(back.ps, e.ps);
  EXPECT_EQ(back.utc, e.utc);
  EXPECT_EQ(back.country, e.country);
  EXPECT_EQ(back.station, e.station);
  EXPECT_EQ(back.notes, e.notes);
}

TEST(LogEntry, ReaderTakesFieldsByColumnAndSplitsAtTheFirstBar) {
  struct Case {
    std::string line;
    bool entry;
    std::string station;
    std::string notes;
  };
  const std::string head = " 94.00 6201 YLE1     2215.07 FIN ";  // 33 characters
  const Case cases[] = {
      {head, false, "", ""},                                   // 33: not an entry
      {head + "X", true, "X", ""},                             // 34: station from column 33, no bar
      {head + "|", true, "", ""},                              // bar last: empty notes
      {head + "  A|B  ", true, "A", "B"},                      // both trimmed
      {head + "Radio|Rock|late", true, "Radio", "Rock|late"},  // the first bar splits
      {head + "Radio|x\r", true, "Radio", "x"},                // a CR left by a line reader
      {"junk", false, "", ""},
  };
  for (const Case& c : cases) {
    LogEntry e;
    EXPECT_EQ(ParseDayFileLine(c.line, e), c.entry) << c.line;
    if (!c.entry) continue;
    EXPECT_EQ(e.station, c.station) << c.line;
    EXPECT_EQ(e.notes, c.notes) << c.line;
  }
}

TEST(LogEntry, FixedFieldsNeverShiftTheColumns) {
  LogEntry e = Identified();
  e.ps = "TOO LONG PS";
  e.frequency = "1100.005";
  e.notes = "two\r\nlines";
  e.station = "a\nb";
  const std::string line = FormatDayFileLine(e);
  LogEntry back;
  ASSERT_TRUE(ParseDayFileLine(line, back));
  EXPECT_EQ(back.utc, "2215.07");
  EXPECT_EQ(back.country, "FIN");
  EXPECT_EQ(back.ps, "TOO LONG");
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(back.station, "a b");
  EXPECT_EQ(back.notes, "two  lines");
}

TEST(LogEntry, FullEntryLineSplitsTheDateAndCarriesDistanceAndArea) {
  LogEntry e = Identified();
  const std::string full = FormatFullEntryLine(e);
  EXPECT_EQ(full, " 94.00 6201 YLE1     2006 10 25 2215.07 FIN   104   KP11 Yle Radio Suomi,Lahti|fading");
  e.date = "2006 10 25";  // the window form gives the same line
  EXPECT_EQ(FormatFullEntryLine(e), full);

  const LogEntry shown = ParseFullEntryLine(full);
  EXPECT_EQ(shown.frequency, "94.00");
  EXPECT_EQ(shown.ps, "YLE1");
  EXPECT_EQ(shown.date, "2006 10 25");
  EXPECT_EQ(shown.distance, "104");
  EXPECT_EQ(shown.area, "KP11");
  EXPECT_EQ(shown.station, "Yle Radio Suomi,Lahti");
  EXPECT_EQ(shown.notes, "fading");
}

TEST(LogEntry, EditLineTakesTheDateOnlyWhenAsked) {
  LogEntry e = Identified();
  e.date = "2006 10 25";
  LogEntry edited = e;
  edited.date = "2007 01 02";
  edited.notes = "strong";
  const std::string line = FormatEditLine(edited);
  EXPECT_EQ(line, " 94.00 6201 YLE1     2007 01 02 2215.07 FIN Yle Radio Suomi,Lahti|strong");

  LogEntry keep = e;
  EXPECT_TRUE(ApplyEditLine(keep, line, EditDate::kKeep));
  EXPECT_EQ(keep.date, "2006 10 25");
  EXPECT_EQ(keep.notes, "strong");
  LogEntry take = e;
  EXPECT_TRUE(ApplyEditLine(take, line, EditDate::kTake));
  EXPECT_EQ(take.date, "2007 01 02");

  // A line that ends before column 45 changes the fixed fields it reaches
  // and leaves station and notes alone.
  LogEntry shortLine = e;
  EXPECT_FALSE(ApplyEditLine(shortLine, " 99.10 E203", EditDate::kKeep));
  EXPECT_EQ(shortLine.frequency, " 99.10");
  EXPECT_EQ(shortLine.pi, "E203");
  EXPECT_EQ(shortLine.ps, e.ps);
  EXPECT_EQ(shortLine.station, e.station);
}

TEST(LogEntry, DatesAndMessages) {
  EXPECT_EQ(WindowDate("20061025"), "2006 10 25");
  EXPECT_EQ(DayFileDigits("2006 10 25"), "20061025");
  EXPECT_EQ(DayFileDigits("20061025"), "20061025");
  EXPECT_EQ(DayFileDigits("../../etc"), "");
  EXPECT_EQ(DayFileDigits("2006 10 2"), "");
  // Only days of the calendar name day files.
  for (const char* date : {"2023 02 30", "99999999", "20231301", "20230001", "20230100", "19691231", "20230229"}) {
    EXPECT_EQ(DayFileDigits(date), "") << date;
  }
  EXPECT_EQ(DayFileDigits("2024 02 29"), "20240229");
  EXPECT_EQ(MismatchMessage(1), "PI mismatch     ");
  EXPECT_EQ(MismatchMessage(2), "Frequency mismatch");
  EXPECT_EQ(MismatchMessage(3), "Frequency and PI mismatch");
  EXPECT_EQ(MismatchMessage(0), "");

  // The dialog's OK: a mismatch is shown once when a tuner is selected.
  int flags = 3;
  EXPECT_EQ(EditDialogOkMessage(flags, false), "Frequency and PI mismatch");
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(EditDialogOkMessage(flags, false), "");
  flags = 1;
  EXPECT_EQ(EditDialogOkMessage(flags, true), "");
}

// What the edit dialog refuses, and why: only a frequency of the band, a PI
// of four hexadecimal digits (or none), a calendar day and a time of day
// make an entry.
TEST(LogEntryCheck, TheEditedFieldsMustMakeAnEntry) {
  struct Case {
    const char* frequency;
    const char* pi;
    const char* date;
    const char* utc;
    const char* reason;  // a part of it; empty: accepted
  };
  const Case cases[] = {
      {" 94.00", "6201", "2006 10 25", "2215.07", ""},
      {"101.10", "", "2006 10 25", "0000.00", ""},
      {" 87.50", "62c1", "2024 02 29", "2359.59", ""},
      {"abc", "6201", "2006 10 25", "2215.07", "\"abc\" is not a frequency"},
      {"", "6201", "2006 10 25", "2215.07", "No frequency"},
      {"120.00", "6201", "2006 10 25", "2215.07", "outside 87.50 to 108.00 MHz"},
      {" 94.00", "62G1", "2006 10 25", "2215.07", "PI \"62G1\" is not four hexadecimal digits"},
      {" 94.00", "621", "2006 10 25", "2215.07", "PI \"621\""},
      {" 94.00", "6201", "2026 13 45", "2215.07", "Date \"2026 13 45\" is not a day of the calendar"},
      {" 94.00", "6201", "2023 02 29", "2215.07", "Date \"2023 02 29\""},
      {" 94.00", "6201", "2006 10 25", "9999.99", "UTC \"9999.99\" is not a time of day (HHMM.SS)"},
      {" 94.00", "6201", "2006 10 25", "2400.00", "UTC \"2400.00\""},
      {" 94.00", "6201", "2006 10 25", "2260.00", "UTC \"2260.00\""},
      {" 94.00", "6201", "2006 10 25", "221507", "UTC \"221507\""},
  };
  for (const Case& c : cases) {
    LogEntry e;
    e.frequency = c.frequency;
    e.pi = c.pi;
    e.date = c.date;
    e.utc = c.utc;
    const std::string reason = CheckEditedEntry(e);
    if (*c.reason == '\0') {
      EXPECT_EQ(reason, "") << c.frequency << "|" << c.pi << "|" << c.date << "|" << c.utc;
    } else {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason << " / expected " << c.reason;
    }
  }
}

}  // namespace
}  // namespace farlo
