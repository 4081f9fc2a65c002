// Log Station in both modes, automatic logging when a station is lost, and
// the day files they append to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogFixture.h"
#include "config/DocumentSettings.h"
#include "logbook/AutoLogging.h"
#include "logbook/StationLogFile.h"

namespace farlo {
namespace {

using testing::LogFixture;

class LogStationTest : public LogFixture {};

TEST_F(LogStationTest, DateAndTimeAreTakenOnceInUtcSoMidnightSplitsTheFiles) {
  clock.SetLocalOffsetMinutes(180);  // local time is already the next day at 23:59:59 UTC
  SetUtc(2006, 10, 25, 23, 59, 59);
  EXPECT_EQ(LogStation("6201", -1, LogMode::kAutomatic, context).status, LogStationStatus::kWritten);
  // 23:59:59 plus one second is 00:00:00 on the 26th. Had the local date been used, both lines
  // would have gone to 20061026.txt.
  clock.AdvanceSeconds(1);
  EXPECT_EQ(LogStation("6201", -1, LogMode::kAutomatic, context).status, LogStationStatus::kWritten);

  const auto before = ReadLines(Loggings() / "20061025.txt");
  const auto after = ReadLines(Loggings() / "20061026.txt");
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  // Frequency (6), PI (4) and PS (8), each followed by a space, put the UTC field at column 21.
  EXPECT_EQ(before[0].substr(21, 7), "2359.59");
  EXPECT_EQ(after[0].substr(21, 7), "0000.00");
}

TEST_F(LogStationTest, UnidentifiedAutomaticEntryHasFrequencyPiAndBlanks) {
  host.frequency = "101.10";
  // Row -1 means no selected row, so only the receiver frequency and the received PI fill the
  // entry.
  const LogStationResult r = LogStation("62C1", -1, LogMode::kAutomatic, context);
  ASSERT_EQ(r.status, LogStationStatus::kWritten);
  EXPECT_EQ(r.file, Loggings() / "20061025.txt");
  // The PS is 8 blanks and the country 3, station and notes are empty around the bar, and the line
  // ends in CRLF.
  EXPECT_EQ(ReadText(r.file), "101.10 62C1          2215.07     |\r\n");
  EXPECT_TRUE(host.shownLines.empty());  // no dialog
}

TEST_F(LogStationTest, AutomaticEntryTakesTheSelectedStationAndTheReceivedPi) {
  ShowFrequency(" 94.00");
  // The coverage-area digit differs: the same programme, the received PI logged.
  const LogStationResult r = LogStation("6702", 1, LogMode::kAutomatic, context);
  ASSERT_EQ(r.status, LogStationStatus::kWritten);
  EXPECT_EQ(ReadLines(r.file), std::vector<std::string>{" 94.00 6702          2215.07 FIN Radio Nova,Helsinki|"});
}

TEST_F(LogStationTest, ARowThatIsAnotherStationIsNeverLoggedUnderTheReception) {
  ShowFrequency(" 94.00");  // rows 0 and 1: 6201 Lahti and 6202 Helsinki on 94.00
  const std::string received = "2202";
  struct Case {
    const char* name;
    LogMode mode;
    std::string pi;
    std::string current;
    int flags;
    std::string line;
  };
  const Case cases[] = {
      // A station of a list not in use, received while a 94.00 row is selected.
      {"other PI, automatic", LogMode::kAutomatic, received, " 94.00", 0, " 94.00 2202          2215.07     |"},
      {"other PI, interactive", LogMode::kInteractive, received, " 94.00", mismatch::kPi,
       " 94.00 2202    LAINE 2215.07     |"},
      // Retuned; the lookup has not replaced the old frequency's rows yet.
      {"retuned, automatic", LogMode::kAutomatic, received, "100.20", 0, "100.20 2202          2215.07     |"},
      {"retuned, interactive", LogMode::kInteractive, received, "100.20", mismatch::kPi | mismatch::kFrequency,
       "100.20 2202    LAINE 2215.07     |"},
      {"retuned, no PI yet", LogMode::kInteractive, "", "100.20", mismatch::kFrequency,
       "100.20               2215.07     |"},
  };
  for (const Case& c : cases) {
    // The day file is removed per case, so each case reads back exactly its own line.
    std::filesystem::remove(Loggings() / "20061025.txt");
    host.frequency = c.current;
    host.ps = c.pi.empty() ? "" : "LAINE   ";
    // Row 0 is 6201 Lahti. Automatic mode reports no flags even when the row disagrees, while
    // interactive mode flags it and still writes the received values with country and station
    // blank.
    const LogStationResult r = LogStation(c.pi, 0, c.mode, context);
    ASSERT_EQ(r.status, LogStationStatus::kWritten) << c.name;
    EXPECT_EQ(r.mismatchFlags, c.flags) << c.name;
    EXPECT_EQ(ReadLines(r.file), std::vector<std::string>{c.line}) << c.name;
  }
  // The warning names both sides of each check.
  EXPECT_EQ(host.shownTexts.at(1),
            "Frequency mismatch: the receiver is on 100.20 MHz, the selected station on 94.00 MHz\n"
            "PI mismatch: PI 2202 received, the selected station has PI 6201\n\n"
            "The entry holds what was received, not the selected station's list data.");
  EXPECT_EQ(host.shownTexts.at(0),
            "PI mismatch: PI 2202 received, the selected station has PI 6201\n\n"
            "The entry holds what was received, not the selected station's list data.");
}

TEST_F(LogStationTest, NothingIsLoggedWithoutPiAndRowOrWhileADumpIsShown) {
  // Neither an empty PI nor an out-of-range row gives anything to log, so both calls are refused
  // before any file is touched.
  EXPECT_EQ(LogStation("", -1, LogMode::kAutomatic, context).status, LogStationStatus::kRefused);
  // A row index the result list does not have counts as no row.
  EXPECT_EQ(LogStation("", 7, LogMode::kAutomatic, context).status, LogStationStatus::kRefused);
  // With a dump on screen, both modes refuse: no dialog is shown and no day file is created.
  host.dumpShown = true;
  EXPECT_EQ(LogStation("6201", -1, LogMode::kAutomatic, context).status, LogStationStatus::kRefused);
  EXPECT_EQ(LogStation("6201", -1, LogMode::kInteractive, context).status, LogStationStatus::kRefused);
  EXPECT_TRUE(host.shownLines.empty());
  EXPECT_FALSE(std::filesystem::exists(Loggings() / "20061025.txt"));
}

// Each case's flags must match both the result and what the dialog was given. With no row, a
// received PI counts as a PI mismatch. With no PI there is nothing to check, and each switch turns
// its own check off.
TEST_F(LogStationTest, InteractiveCrossChecksSetTheMismatchFlags) {
  ShowFrequency(" 94.00");
  struct Case {
    const char* name;
    std::string received;
    int row;
    std::string current;
    bool piCheck;
    bool freqCheck;
    int flags;
  };
  const Case cases[] = {
      {"listed PI received", "6201", 0, " 94.00", true, true, 0},
      {"other PI received", "6209", 0, " 94.00", true, true, mismatch::kPi},
      {"no row, PI received", "6201", -1, " 94.00", true, true, mismatch::kPi},
      {"PI check off", "6209", 0, " 94.00", false, true, 0},
      {"no PI received", "", 0, " 94.00", true, true, 0},
      {"tuned elsewhere", "6201", 0, " 99.10", true, true, mismatch::kFrequency},
      {"both", "6209", 0, " 99.10", true, true, mismatch::kPi | mismatch::kFrequency},
      {"frequency check off", "6201", 0, " 99.10", true, false, 0},
  };
  for (const Case& c : cases) {
    host.frequency = c.current;
    // The check switches are reset in every case, so no case inherits the previous one's settings.
    context.piCheck = c.piCheck;
    context.freqCheck = c.freqCheck;
    const LogStationResult r = LogStation(c.received, c.row, LogMode::kInteractive, context);
    EXPECT_EQ(r.mismatchFlags, c.flags) << c.name;
    EXPECT_EQ(host.shownFlags.back(), c.flags) << c.name;
  }
}

TEST_F(LogStationTest, InteractiveShowsTheEntryAndWritesTheEditedLine) {
  ShowFrequency(" 94.00");
  host.ps = "R&&B    ";  // the state keeps a doubled ampersand for the label
  host.answer = [](const std::string& full) {
    LogEntry e = ParseFullEntryLine(full);
    e.notes = "deep fade";
    // The date the dialog sends back is dropped because the date stays the one taken from the
    // clock.
    e.date = "1999 01 01";  // ignored: the date is the time stamp's
    return FormatEditLine(e);
  };
  const LogStationResult r = LogStation("6201", 0, LogMode::kInteractive, context);
  ASSERT_EQ(r.status, LogStationStatus::kWritten);
  // The dialog line has the date split into "2006 10 25", and its distance and area columns are 14
  // blanks. The result entry still carries 104 and KP11, from KP11 and the fixture's own
  // coordinates.
  EXPECT_EQ(host.shownLines.at(0),
            " 94.00 6201  R&B     2006 10 25 2215.07 FIN" + std::string(14, ' ') + "Yle Radio Suomi,Lahti|");
  EXPECT_EQ(r.entry.distance, "104");
  EXPECT_EQ(r.entry.area, "KP11");
  // The day file line has no date column and takes the notes typed in the dialog.
  EXPECT_EQ(ReadLines(Loggings() / "20061025.txt"),
            std::vector<std::string>{" 94.00 6201      R&B 2215.07 FIN Yle Radio Suomi,Lahti|deep fade"});
}

TEST_F(LogStationTest, CancelWritesNothingAndATunerlessLogRetunes) {
  // A null answer makes the fake dialog return nothing, which counts as Cancel.
  host.answer = nullptr;
  EXPECT_EQ(LogStation("6201", -1, LogMode::kInteractive, context).status, LogStationStatus::kCancelled);
  EXPECT_FALSE(std::filesystem::exists(Loggings() / "20061025.txt"));

  // The listener types another frequency: without a tuner it becomes current.
  host.answer = [](const std::string& full) {
    LogEntry e = ParseFullEntryLine(full);
    e.frequency = " 99.10";
    return FormatEditLine(e);
  };
  // With tunerNone true, the frequency typed in the dialog is passed to SetTunerFrequency.
  EXPECT_EQ(LogStation("6201", -1, LogMode::kInteractive, context).status, LogStationStatus::kWritten);
  EXPECT_EQ(host.tuned, std::vector<std::string>{" 99.10"});
  // With a tuner present, the same edit no longer retunes, so the list of tuned frequencies stays
  // at one.
  host.tunerNone = false;
  EXPECT_EQ(LogStation("6201", -1, LogMode::kInteractive, context).status, LogStationStatus::kWritten);
  EXPECT_EQ(host.tuned.size(), 1u);
}

TEST_F(LogStationTest, AppendKeepsAHandEditedLastLineWhole) {
  // The hand-written file has no final line break, so the append must begin a new line first, or
  // the two entries would merge.
  WriteFile(Loggings() / "20061025.txt", " 94.00 6201 YLE1     2200.00 FIN Yle Radio Suomi,Lahti|typed by hand");
  LogStation("62C1", -1, LogMode::kAutomatic, context);
  const auto lines = ReadLines(Loggings() / "20061025.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 13), "typed by hand");
  // Column 7 is where the PI starts, after the 6-character frequency and a space.
  EXPECT_EQ(lines[1].substr(7, 4), "62C1");
}

TEST_F(LogStationTest, AFailedAppendIsReported) {
  // A directory in place of the day file makes the append fail.
  std::filesystem::create_directories(Loggings() / "20061025.txt");  // a folder where the file should be
  EXPECT_EQ(LogStation("62C1", -1, LogMode::kAutomatic, context).status, LogStationStatus::kFailed);
}

// Records each dump request and whether the day file already existed at that moment, which shows
// the order of logging and dumping.
class RecordingDump : public IAutoDumpWriter {
 public:
  explicit RecordingDump(std::vector<std::string>& events, const std::filesystem::path& dayFile)
      : m_events(events), m_dayFile(dayFile) {}
  void WriteAutomaticDump(const std::string& pi) override {
    // The log line must already be on disk when the dump is asked for.
    m_events.push_back("dump " + pi + (std::filesystem::exists(m_dayFile) ? " after log" : " before log"));
  }

 private:
  std::vector<std::string>& m_events;
  std::filesystem::path m_dayFile;
};

TEST_F(LogStationTest, StationLostLogsThenDumpsUnlessBarred) {
  std::vector<std::string> events;
  RecordingDump dump(events, Loggings() / "20061025.txt");
  LoggingSettings logging;
  logging.autoLog = 1;
  logging.autoDump = 1;

  // Both switches are 1 and no barring list is set, so the first loss logs and then dumps.
  EXPECT_EQ(OnStationLost("62C1", -1, logging, context, &dump), autoaction::kLogged | autoaction::kDumpRequested);
  EXPECT_EQ(events, std::vector<std::string>{"dump 62C1 after log"});

  logging.autoLogPiBarring = SplitPiBarringList("62C1 ");
  // 62C1 is barred from logging only, so it is still dumped, giving two events so far.
  EXPECT_EQ(OnStationLost("62C1", -1, logging, context, &dump), autoaction::kDumpRequested);
  logging.autoDumpPiBarring = SplitPiBarringList("1234 62C1 ");
  // Barred from both, 62C1 gives no action and no new event.
  EXPECT_EQ(OnStationLost("62C1", -1, logging, context, &dump), 0u);
  // 6201 is on neither list: a second log line and a third event.
  EXPECT_EQ(OnStationLost("6201", -1, logging, context, &dump), autoaction::kLogged | autoaction::kDumpRequested);
  // An empty PI gives no dump, and without a row no log line either.
  EXPECT_EQ(OnStationLost("", -1, logging, context, &dump), 0u);

  host.dumpShown = true;
  // A shown dump stops both actions, even with both switches on.
  EXPECT_EQ(OnStationLost("6202", -1, logging, context, &dump), 0u);
  logging.autoLog = 0;
  logging.autoDump = 0;
  host.dumpShown = false;
  EXPECT_EQ(OnStationLost("6202", -1, logging, context, &dump), 0u);
  // The two lines come from the first 62C1 loss and the 6201 loss. The three dump events are from
  // 62C1 (twice) and 6201.
  EXPECT_EQ(ReadLines(Loggings() / "20061025.txt").size(), 2u);
  EXPECT_EQ(events.size(), 3u);
}

// A night of unattended logging: 10,000 stations lost across a UTC midnight,
// every one of them in the file of its own day.
TEST_F(LogStationTest, TenThousandAutomaticEntriesAcrossMidnightAllReadBack) {
  // 10,000 steps of 1.37 s span 13,700 s from 21:00:00, ending near 00:48 on the 26th. About
  // 10,800 / 1.37, roughly 7,884 entries, fall before midnight.
  SetUtc(2006, 10, 25, 21, 0, 0);
  LoggingSettings logging;
  logging.autoLog = 1;
  ShowFrequency(" 94.00");
  int expectedBefore = 0;
  for (int i = 0; i < 10000; ++i) {
    // The date is read before each call, at the same clock instant the entry takes its time from,
    // so the count matches the file split.
    const bool beforeMidnight = CClockHelper(clock).UtcDate() == "20061025";
    expectedBefore += beforeMidnight ? 1 : 0;
    // PIs run from 6000 to 6FFF as four uppercase hex digits and repeat every 4096 entries.
    const std::string pi = Format("%4X", 0x6000 + i % 4096);
    // The row cycles through -1, 0 and 1: no row, Lahti and Helsinki. Each one is still logged in
    // automatic mode.
    ASSERT_EQ(OnStationLost(pi, i % 3 - 1, logging, context, nullptr), autoaction::kLogged) << i;
    clock.AdvanceSeconds(1.37);
  }
  ASSERT_GT(expectedBefore, 0);
  ASSERT_LT(expectedBefore, 10000);

  const DayFileRead first = ReadDayFile(Loggings() / "20061025.txt", "2006 10 25", {});
  const DayFileRead second = ReadDayFile(Loggings() / "20061026.txt", "2006 10 26", {});
  ASSERT_TRUE(first.opened);
  ASSERT_TRUE(second.opened);
  EXPECT_EQ(static_cast<int>(first.entries.size()), expectedBefore);
  EXPECT_EQ(first.entries.size() + second.entries.size(), 10000u);
  // In order, each with the PI it was logged with.
  for (int i = 0; i < 10000; ++i) {
    const LogEntry& e = i < expectedBefore ? first.entries[static_cast<std::size_t>(i)].entry
                                           : second.entries[static_cast<std::size_t>(i - expectedBefore)].entry;
    ASSERT_EQ(e.pi, Format("%4X", 0x6000 + i % 4096)) << i;
  }
  // A 1.37 s step is far below a minute, so the last entry before midnight is in minute 2359 and
  // the first after it in 0000.
  EXPECT_EQ(first.entries.back().entry.utc.substr(0, 4), "2359");
  EXPECT_EQ(second.entries.front().entry.utc.substr(0, 4), "0000");
}

}  // namespace
}  // namespace farlo
