// The Station Log window's rows: loading day files, sorting, editing,
// deleting, writing the changes back without losing a line, the "Print to
// file" summary and the areas for the map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogFixture.h"
#include "geo/Coordinates.h"
#include "logbook/StationLog.h"

namespace farlo {
namespace {

using testing::kOwn;
using testing::LogFixture;

const std::string kNova = " 94.00 6202 NOVA     0130.00 FIN Radio Nova,Helsinki|";
const std::string kYle = " 94.00 6201 YLE1     2215.07 FIN Yle Radio Suomi,Lahti|fading";
const std::string kUnid = "101.10 62C1          0905.30     |";
const std::string kP3 = " 99.10 E203 P3       1200.00 SWE P3,Stockholm|Es";

class StationLogTest : public LogFixture {
 protected:
  StationLogTest() { lookup = StationLookup{&db.db, kOwn}; }

  std::filesystem::path Day(const std::string& digits) const { return Loggings() / (digits + ".txt"); }

  void WriteDay(const std::string& digits, const std::vector<std::string>& lines) const {
    WriteFile(Day(digits), testing::Lines(lines, "\r\n"));
  }

  void Open(const std::vector<std::filesystem::path>& files) {
    log.SetFiles(files, CStationLog::Opening::kChosenFiles);
    log.Load(lookup);
  }

  std::vector<std::string> Column(int column) const {
    std::vector<std::string> values;
    for (int i = 0; i < log.RowCount(); ++i) values.push_back(LogRowField(log.Row(i), column));
    return values;
  }

  StationLookup lookup;
  CStationLog log;
};

TEST_F(StationLogTest, OlderDayFirstEachFileInItsLineOrder) {
  WriteDay("20061026", {kP3, kNova});
  WriteDay("20061025", {kYle, kUnid});
  WriteFile(Loggings() / "notes.txt", kYle + "\n");     // not named as a day file
  WriteFile(Loggings() / "2006102x.txt", kYle + "\n");  // nor is this
  Open({Day("20061026"), Loggings() / "notes.txt", Day("20061025"), Loggings() / "2006102x.txt", Day("20061027")});

  EXPECT_EQ(log.CountText(), "4");
  EXPECT_EQ(Column(logcol::kDate), (std::vector<std::string>{"2006 10 25", "2006 10 25", "2006 10 26", "2006 10 26"}));
  EXPECT_EQ(Column(logcol::kPi), (std::vector<std::string>{"6201", "62C1", "E203", "6202"}));
  // Distance and area come from the station lists again.
  EXPECT_EQ(Column(logcol::kDistance), (std::vector<std::string>{"104", "", GetDistance(kOwn, "59 30N  17 00E"), "3"}));
  EXPECT_EQ(Column(logcol::kArea), (std::vector<std::string>{"KP11", "", "JO89", "KP20CS"}));
  EXPECT_EQ(log.SortColumn(), logcol::kDate);
  EXPECT_TRUE(log.HasRows());
}

TEST_F(StationLogTest, FilesNamedByDaysTheCalendarLacksAreNotDayFiles) {
  WriteDay("20061025", {kYle});
  WriteDay("20230230", {kNova});
  WriteDay("99999999", {kP3});
  Open({Day("20061025"), Day("20230230"), Day("99999999")});
  EXPECT_EQ(Column(logcol::kPi), std::vector<std::string>{"6201"});
  EXPECT_EQ(DayFileDateOfPath(Day("20230230")), "");
  EXPECT_EQ(DayFileDateOfPath(Day("99999999")), "");
  EXPECT_EQ(DayFileDateOfPath(Day("20240229")), "20240229");

  // Deleting every row rewrites nothing but the real day file.
  log.DeleteRows({0});
  const RewriteResult r = log.RewriteDayFiles();
  EXPECT_TRUE(r.Ok());
  EXPECT_FALSE(std::filesystem::exists(Day("20061025")));
  EXPECT_EQ(ReadLines(Day("20230230")), std::vector<std::string>{kNova});
  EXPECT_EQ(ReadLines(Day("99999999")), std::vector<std::string>{kP3});
}

// Rows are kept packed; every field comes back as it was read, long ones too.
TEST_F(StationLogTest, RowsComeBackFieldForField) {
  const std::string longNotes(300, 'n');
  const std::string longStation = "Station " + std::string(200, 's');
  WriteDay("20061025", {kYle, " 94.00 6201 YLE1     2215.08 FIN " + longStation + "|" + longNotes + "|more"});
  Open({Day("20061025")});
  ASSERT_EQ(log.RowCount(), 2);
  const LogEntry e = log.Row(1);
  EXPECT_EQ(e.date, "2006 10 25");
  EXPECT_EQ(e.utc, "2215.08");
  EXPECT_EQ(e.frequency, " 94.00");
  EXPECT_EQ(e.pi, "6201");
  EXPECT_EQ(e.ps, "YLE1    ");
  EXPECT_EQ(e.country, "FIN");
  EXPECT_EQ(e.station, longStation);
  EXPECT_EQ(e.notes, longNotes + "|more");
  EXPECT_EQ(log.Row(0).area, "KP11");
  EXPECT_EQ(log.Row(0).distance, "104");
  EXPECT_EQ(log.RowFile(1), 0);
  EXPECT_EQ(log.Row(2).frequency, "");  // outside the rows
  EXPECT_EQ(log.RowFile(-1), -1);
}

TEST_F(StationLogTest, AFileGivenTwiceIsShownOnce) {
  WriteDay("20061025", {kYle});
  Open({Day("20061025"), Day("20061025")});
  EXPECT_EQ(log.RowCount(), 1);
}

TEST_F(StationLogTest, JunkAndThousandsOfRowsLoadWithoutTrouble) {
  std::string text = "\x01\x02\xff junk without a bar and long enough to count\r\n";
  text += "short\n\n";
  text += std::string(5000, '\0') + "\n";
  for (int i = 0; i < 6000; ++i)
    text += Format("%6s %4X %8s %02d%02d.%02d FIN Station %d|\r\n", " 94.00", 0x6000 + i, "PS", i / 360 % 24,
                   i / 6 % 60, i % 60, i);
  WriteFile(Day("20061025"), text);
  Open({Day("20061025")});
  // The junk line and the line of NULs hold control characters, which no
  // entry has: they are not rows, and the load says so.
  EXPECT_EQ(log.RowCount(), 6000);
  ASSERT_EQ(log.Problems().size(), 1u);
  EXPECT_NE(log.Problems()[0].find("2 lines not taken, the first line 1"), std::string::npos) << log.Problems()[0];
  EXPECT_TRUE(log.Sort(logcol::kPi));
  EXPECT_EQ(log.Row(0).pi, "6000");
  EXPECT_EQ(log.Row(5999).pi, Format("%4X", 0x6000 + 5999));
}

TEST_F(StationLogTest, SortKeysAndColumnsThatDoNotSort) {
  const std::string noDistanceLate = "104.00 6301 X        2300.00     |";
  const std::string noDistanceEarly = "104.00 6302 Y        0100.00     |";
  WriteDay("20061025", {kYle, noDistanceLate, kP3});
  WriteDay("20061026", {kNova, noDistanceEarly});
  Open({Day("20061025"), Day("20061026")});

  EXPECT_FALSE(log.Sort(logcol::kDate));  // already sorted by it
  EXPECT_FALSE(log.Sort(logcol::kNotes));
  EXPECT_FALSE(log.Sort(logcol::kArea));

  ASSERT_TRUE(log.Sort(logcol::kDistance));
  // No distance counts as 0; equal distances go by date and time.
  EXPECT_EQ(Column(logcol::kPi), (std::vector<std::string>{"6301", "6302", "6202", "6201", "E203"}));

  ASSERT_TRUE(log.Sort(logcol::kUtc));
  EXPECT_EQ(Column(logcol::kUtc), (std::vector<std::string>{"0100.00", "0130.00", "1200.00", "2215.07", "2300.00"}));
  ASSERT_TRUE(log.Sort(logcol::kFreq));
  EXPECT_EQ(Column(logcol::kPi), (std::vector<std::string>{"6201", "6202", "E203", "6301", "6302"}));
  ASSERT_TRUE(log.Sort(logcol::kId));
  EXPECT_EQ(Column(logcol::kId), (std::vector<std::string>{"   ", "   ", "FIN", "FIN", "SWE"}));
}

TEST_F(StationLogTest, DeletingEveryRowOfADayRemovesItsFile) {
  WriteDay("20061025", {kYle, kUnid});
  WriteDay("20061026", {kP3, kNova});
  Open({Day("20061025"), Day("20061026")});
  EXPECT_EQ(log.DeleteRows({1, 0, 0, 3}), 3);
  EXPECT_TRUE(log.Changed());

  const RewriteResult r = log.RewriteDayFiles();
  EXPECT_TRUE(r.Ok());
  EXPECT_FALSE(std::filesystem::exists(Day("20061025")));
  EXPECT_EQ(ReadText(Day("20061026")), kP3 + "\r\n");
  EXPECT_EQ(r.removed, std::vector<std::filesystem::path>{Day("20061025")});
}

// An edited row is written anew where its line stood; the other lines stay
// where they are, even when the file is not in time order.
TEST_F(StationLogTest, AnEditedRowIsWrittenBackInItsPlace) {
  WriteDay("20061025", {kYle, kUnid});
  Open({Day("20061025")});
  LogEntry e = ParseFullEntryLine(log.FullEntryLine(1));
  e.country = "SWE";
  e.station = "P3,Stockholm";
  e.frequency = " 99.10";
  ASSERT_TRUE(log.EditRow(1, FormatEditLine(e), lookup));
  EXPECT_EQ(log.Row(1).area, "JO89");

  ASSERT_TRUE(log.RewriteDayFiles().Ok());
  EXPECT_EQ(ReadLines(Day("20061025")),
            (std::vector<std::string>{kYle, " 99.10 62C1          0905.30 SWE P3,Stockholm|"}));
}

// Everything in a day file that the user did not change comes back byte for
// byte: lines too short to be entries, junk and binary lines, a comment
// written by hand, LF and CRLF line ends, an unfinished last line; and a
// row opened and confirmed without a change keeps its own spacing.
TEST_F(StationLogTest, ARewriteChangesOnlyTheRowsTheUserChanged) {
  const std::string comment = "% a comment line the user wrote by hand";
  const std::string spaced = " 99.10 E203 P3       1200.00 SWE   P3,Stockholm  |  Es  ";
  const std::string before = kYle + "\r\n" + "short\r\n" + std::string(2, '\0') +
                             " NULs in a line long enough to count\r\n" +
                             "\x01\x02\xff\xfe binary bytes long enough to be an entry\n" + comment + "\n" + spaced +
                             "\r\n" + "\r\n" + kNova + "\n" + kUnid;
  WriteFile(Day("20061025"), before);
  Open({Day("20061025")});
  ASSERT_EQ(Column(logcol::kPi), (std::vector<std::string>{"6201", "ment", "E203", "6202", "62C1"}));

  // OK without changes on the hand-spaced row and on the comment.
  for (int row : {1, 2}) {
    ASSERT_TRUE(log.EditRow(row, FormatEditLine(log.Row(row)), lookup));
  }
  EXPECT_FALSE(log.Changed());

  LogEntry nova = log.Row(3);
  nova.notes = "Es opening";
  ASSERT_TRUE(log.EditRow(3, FormatEditLine(nova), lookup));
  log.DeleteRows({0});  // kYle
  const RewriteResult r = log.RewriteDayFiles();
  ASSERT_TRUE(r.Ok());
  std::string after = before;
  after.erase(0, kYle.size() + 2);
  after.replace(after.find(kNova), kNova.size(), kNova + "Es opening");
  EXPECT_EQ(ReadText(Day("20061025")), after);

  // A file whose rows all went keeps what was not a row.
  Open({Day("20061025")});
  log.DeleteRows({0, 1, 2, 3});
  ASSERT_TRUE(log.RewriteDayFiles().Ok());
  std::string rest = "short\r\n" + std::string(2, '\0') + " NULs in a line long enough to count\r\n" +
                     "\x01\x02\xff\xfe binary bytes long enough to be an entry\n" + "\r\n";
  EXPECT_EQ(ReadText(Day("20061025")), rest);
}

// Lines another program appended while the window was open (an automatic
// log) survive the rewrite; a file changed in any other way is not written,
// and says why.
TEST_F(StationLogTest, AFileChangedSinceTheLoadIsNotOverwritten) {
  WriteDay("20061025", {kYle, kUnid});
  WriteDay("20061026", {kP3, kNova});
  Open({Day("20061025"), Day("20061026")});
  log.DeleteRows({0, 2});
  WriteFile(Day("20061025"), testing::Lines({kYle, kUnid, kNova}, "\r\n"));  // appended
  WriteFile(Day("20061026"), testing::Lines({kNova}, "\r\n"));               // edited by hand

  const RewriteResult r = log.RewriteDayFiles();
  EXPECT_EQ(ReadLines(Day("20061025")), (std::vector<std::string>{kUnid, kNova}));
  ASSERT_EQ(r.failed, std::vector<std::filesystem::path>{Day("20061026")});
  EXPECT_EQ(r.reasons, std::vector<std::string>{"changed by another program since it was loaded"});
  EXPECT_EQ(ReadLines(Day("20061026")), std::vector<std::string>{kNova});
}

// One line of megabytes is shown cut, is named, and keeps its bytes: it
// cannot be edited (which would write the cut text back), but deleted.
TEST_F(StationLogTest, AnOverlongLineIsShownCutAndKeptWhole) {
  const std::string start = " 94.00 6201 YLE1     2215.08 FIN Yle Radio Suomi,Lahti|";
  const std::string huge = start + std::string(5'000'000, 'x');
  WriteFile(Day("20061025"), kYle + "\r\n" + huge + "\r\n" + kUnid + "\r\n");
  Open({Day("20061025")});
  ASSERT_EQ(log.RowCount(), 3);
  EXPECT_EQ(log.Row(1).notes, std::string(kMaxLogLineBytes - start.size(), 'x'));
  EXPECT_TRUE(log.RowCut(1));
  EXPECT_FALSE(log.RowCut(0));
  ASSERT_EQ(log.Problems().size(), 1u);
  EXPECT_NE(log.Problems()[0].find("line 2 is " + std::to_string(huge.size()) +
                                   " characters long; its row shows the first 4096"),
            std::string::npos)
      << log.Problems()[0];
  EXPECT_FALSE(log.EditRow(1, FormatEditLine(log.Row(1)), lookup));

  log.DeleteRows({2});
  ASSERT_TRUE(log.RewriteDayFiles().Ok());
  EXPECT_EQ(ReadText(Day("20061025")), kYle + "\r\n" + huge + "\r\n");
  Open({Day("20061025")});
  log.DeleteRows({1});
  ASSERT_TRUE(log.RewriteDayFiles().Ok());
  EXPECT_EQ(ReadText(Day("20061025")), kYle + "\r\n");
}

#ifndef _WIN32
// A day file kept elsewhere through a link and made private stays so.
TEST_F(StationLogTest, ALinkedPrivateDayFileStaysALinkedPrivateFile) {
  namespace fs = std::filesystem;
  const fs::path real = folder.Root() / "archive" / "20061025.txt";
  WriteFile(real, testing::Lines({kYle, kUnid}, "\r\n"));
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  fs::create_directories(Loggings());
  fs::create_symlink(real, Day("20061025"));
  Open({Day("20061025")});
  log.DeleteRows({0});
  ASSERT_TRUE(log.RewriteDayFiles().Ok());
  EXPECT_TRUE(fs::is_symlink(Day("20061025")));
  EXPECT_EQ(ReadLines(real), std::vector<std::string>{kUnid});
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
}
#endif

TEST_F(StationLogTest, AFileThatCannotBeWrittenKeepsItsLinesAndNothingIsDeleted) {
  WriteDay("20061025", {kYle, kUnid});
  WriteDay("20061026", {kP3});
  Open({Day("20061025"), Day("20061026")});
  log.DeleteRows({1, 2});  // the 25th loses a row, the 26th all of its rows
  // Something in the way of the temporary file makes the write fail.
  std::filesystem::create_directories(Loggings() / "20061025.txt.tmp");

  const RewriteResult r = log.RewriteDayFiles();
  EXPECT_EQ(r.failed, std::vector<std::filesystem::path>{Day("20061025")});
  EXPECT_EQ(ReadLines(Day("20061025")), (std::vector<std::string>{kYle, kUnid}));
  EXPECT_TRUE(std::filesystem::exists(Day("20061026")));  // kept until the rewrite can finish
}

TEST_F(StationLogTest, AFileThatCouldNotBeReadIsNeverDeleted) {
  WriteDay("20061025", {kYle});
  std::filesystem::create_directories(Day("20061026"));  // cannot be read as a file
  Open({Day("20061025"), Day("20061026")});
  log.DeleteRows({0});
  EXPECT_TRUE(log.RewriteDayFiles().Ok());
  EXPECT_FALSE(std::filesystem::exists(Day("20061025")));
  EXPECT_TRUE(std::filesystem::is_directory(Day("20061026")));
}

TEST_F(StationLogTest, PrintLines) {
  LogEntry unid;
  unid.date = "2006 10 25";
  unid.frequency = "101.10";
  unid.pi = "    ";
  unid.ps = "        ";
  unid.utc = "0905.30";
  unid.country = "   ";
  EXPECT_EQ(FormatLogSummaryLine(unid), "101.10 25.10. 0905-  ???: Unid. ");

  LogEntry full = unid;
  full.date = "2006 03 05";
  full.frequency = " 94.00";
  full.pi = "6201";
  full.ps = "YLE1    ";
  full.country = "FIN";
  full.station = "Yle Radio Suomi,Lahti";
  full.notes = "fading";
  full.distance = "104";
  // A one-digit day and month leave 13 characters: one more blank.
  EXPECT_EQ(FormatLogSummaryLine(full),
            " 94.00  5.3.  0905-  FIN: Yle Radio Suomi,Lahti. fading. PI 6201, PS \"YLE1    \". (104 km).");
  full.ps = "        ";
  EXPECT_EQ(FormatLogSummaryLine(full), " 94.00  5.3.  0905-  FIN: Yle Radio Suomi,Lahti. fading. PI 6201. (104 km).");
}

TEST_F(StationLogTest, SummaryFileHeaderAndName) {
  WriteDay("20061025", {kYle});
  WriteDay("20061027", {kUnid});
  const LogSummaryOwner owner{"Kestila", kOwn};

  Open({Day("20061025")});
  EXPECT_EQ(log.SummaryFileName(), "20061025.log.txt");
  EXPECT_EQ(log.FormatSummary(owner, "\n"), "FM loggings 2006 10 25    Kestila " + FormatOwnLocation(kOwn) + "\n\n" +
                                                FormatLogSummaryLine(log.Row(0)) + "\n");

  Open({Day("20061027"), Day("20061025")});
  EXPECT_EQ(log.SummaryFileName(), "20061025 - 20061027.log.txt");
  const LogSummaryWrite w = log.WriteSummary(program, owner);
  ASSERT_TRUE(w.written);
  EXPECT_EQ(w.path, folder.Root() / "PrintFiles" / "20061025 - 20061027.log.txt");
  EXPECT_EQ(w.message, "\n\n   " + w.path.string() + " printed to file   \n\n");
  const std::string text = ReadText(w.path);
  EXPECT_EQ(text.substr(0, text.find('\r')),
            "FM loggings 2006 10 25 - 2006 10 27    Kestila " + FormatOwnLocation(kOwn));
  EXPECT_EQ(ReadLines(w.path).size(), 4u);
}

TEST_F(StationLogTest, RecentLoggingsOnADayWithoutEntriesIsEmpty) {
  SetUtc(2006, 10, 28, 0, 0, 1);
  const std::filesystem::path today = TodayDayFilePath(program, clock);
  EXPECT_EQ(today, Day("20061028"));
  log.SetFiles({today}, CStationLog::Opening::kToday);
  log.Load(lookup);
  EXPECT_FALSE(log.HasRows());
  EXPECT_EQ(log.CountText(), "0");
  EXPECT_FALSE(log.WriteSummary(program, LogSummaryOwner{"Kestila", kOwn}).written);
  EXPECT_TRUE(log.RewriteDayFiles().Ok());
  EXPECT_FALSE(std::filesystem::exists(today));
}

TEST_F(StationLogTest, AreaTableCountsTheSelectedRows) {
  WriteDay("20061025", {kYle, kUnid, kYle, kP3});
  Open({Day("20061025")});
  using Areas = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(log.AreaTable({0, 1, 2, 3}), (Areas{{"KP11", 2}, {"JO89", 1}}));
  EXPECT_EQ(log.AreaTable({1}), Areas{});
}

TEST(StationLogColumns, StoredWidthsOnlyWhenThirtyCharacters) {
  EXPECT_EQ(StationLogColumnWidths(""), (std::vector<int>{40, 38, 256, 70, 54, 42, 82, 50, 218, 0}));
  EXPECT_EQ(StationLogColumnWidths("  1  2  3  4  5  6  7  8  9 10"),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(StationLogColumnWidths("  1  2").at(2), 256);
  EXPECT_STREQ(LogColumn(logcol::kDistance).header, "Dist/km");
}

}  // namespace
}  // namespace farlo
