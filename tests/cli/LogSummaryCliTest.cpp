// farlo-cli log-summary: the Station Log summary of day files on standard
// output.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "support/CliRun.h"
#include "common/Cp1252.h"
#include "geo/Coordinates.h"

namespace farlo::cli {
namespace {

using Result = test::CliResult;

// Forwards the arguments to the shared capture helper, which returns the exit code, standard
// output and standard error together.
Result RunLogCli(const std::vector<std::string>& args) { return test::RunCliCapture(args); }

class LogSummaryCli : public ::testing::Test {
 protected:
  // Every fixture starts from a fresh tree with one Finnish station list and two day files: one
  // row with PI 6201 at 94.00 that the list can place, and one unknown PI 62C1 at 101.10 that it
  // cannot.
  LogSummaryCli() {
    // The process id in the name keeps concurrent runs of the test binary apart, and remove_all
    // clears whatever an interrupted earlier run left behind.
    root = std::filesystem::temp_directory_path() / ("farlo-logsummary-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "ListFiles");
    std::filesystem::create_directories(root / "Loggings");
    std::ofstream(root / "ListFiles" / "FIN.lst.txt", std::ios::binary)
        << " 94.00 H 6201 100.000 KP11       Yle Radio Suomi,Lahti\n";
    // Day files are written in binary with CRLF line ends, so the reader sees exactly these bytes
    // on every platform.
    std::ofstream(Day("20061026"), std::ios::binary) << "101.10 62C1          0905.30     |\r\n";
    std::ofstream(Day("20061025"), std::ios::binary)
        << " 94.00 6201 YLE1     2215.07 FIN Yle Radio Suomi,Lahti|fading\r\n";
  }
  ~LogSummaryCli() override {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // The file name is what marks a day file: a .lst.txt passed in its place is refused as "not
  // named as a day file".
  std::string Day(const std::string& digits) const { return (root / "Loggings" / (digits + ".txt")).string(); }

  std::filesystem::path root;
};

TEST_F(LogSummaryCli, PrintsTheSummaryWithDistancesFromTheFolder) {
  // The days are given newest first, yet the header spans both dates and the rows come out oldest
  // first.
  const Result r = RunLogCli({"log-summary", "--folder", root.string(), Day("20061026"), Day("20061025")});
  ASSERT_EQ(r.code, 0) << r.err;
  // The degree signs as UTF-8; "--encoding cp1252" keeps the file's bytes.
  EXPECT_EQ(r.out, "FM loggings 2006 10 25 - 2006 10 26    Kestila " +
                       Cp1252ToUtf8(FormatOwnLocation("60 45N  24 10E")) +
                       "\n\n"
                       " 94.00 25.10. 2215-  FIN: Yle Radio Suomi,Lahti. fading. PI 6201, PS \"YLE1    \". (104 km).\n"
                       "101.10 26.10. 0905-  ???: Unid. PI 62C1. \n");
}

TEST_F(LogSummaryCli, KeepsTheWindows1252BytesWhenAskedTo) {
  const Result r = RunLogCli({"log-summary", "--encoding", "cp1252", "--folder", root.string(), Day("20061025")});
  ASSERT_EQ(r.code, 0) << r.err;
  // Comparing at position 0 checks that the header opens the output; without the conversion the
  // own location is compared as the raw Windows-1252 bytes.
  EXPECT_EQ(r.out.find("FM loggings 2006 10 25    Kestila " + FormatOwnLocation("60 45N  24 10E") + "\n"), 0u);
}

TEST_F(LogSummaryCli, SortsByAColumnGivenByNameOrNumber) {
  // The column may be named in either case or given by its index; each form puts the 94.00 row
  // before the 101.10 row.
  for (const char* column : {"Freq", "freq", "0"}) {
    const Result r =
        RunLogCli({"log-summary", "--folder", root.string(), "--sort", column, Day("20061026"), Day("20061025")});
    ASSERT_EQ(r.code, 0) << column;
    EXPECT_LT(r.out.find(" 94.00 25.10."), r.out.find("101.10 26.10.")) << column;
  }
  // A folder without station lists: no distances, so both rows count as 0
  // km and keep their date order.
  const Result byDistance = RunLogCli(
      {"log-summary", "--folder", (root / "nolists").string(), "--sort", "Dist/km", Day("20061026"), Day("20061025")});
  EXPECT_EQ(byDistance.code, 0);
  // No row carries a distance, so "km)" must not appear anywhere in the output.
  EXPECT_EQ(byDistance.out.find("km)"), std::string::npos);
  EXPECT_LT(byDistance.out.find(" 94.00 25.10."), byDistance.out.find("101.10 26.10."));
}

TEST_F(LogSummaryCli, UsageAndFilesThatAreNotDayFiles) {
  // Usage errors exit with 2, while runs that yield no day file exit with 1.
  const Result noFiles = RunLogCli({"log-summary"});
  EXPECT_EQ(noFiles.code, 2);
  EXPECT_NE(noFiles.err.find("log-summary: DAYFILE needed"), std::string::npos) << noFiles.err;
  EXPECT_EQ(RunLogCli({"log-summary", "--sort", "Notes", Day("20061025")}).code, 2);
  EXPECT_EQ(RunLogCli({"log-summary", "--bogus", Day("20061025")}).code, 2);
  // Neither a station list nor a day file that does not exist contributes any rows, so the run
  // reports "no day file".
  const Result none = RunLogCli({"log-summary", (root / "ListFiles" / "FIN.lst.txt").string(), Day("20991231")});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("no day file"), std::string::npos);
}

// Every named file that gives no rows is named on standard error with the
// reason; the summary of the others is still printed, and the exit code says
// that it is incomplete.
TEST_F(LogSummaryCli, FilesThatGiveNoRowsAreNamedWithTheReason) {
  std::filesystem::create_directories(Day("20061027"));  // a folder named as a day file
  { std::ofstream big(Day("20061028"), std::ios::binary); }
  // 33 * 1024 * 1024 = 34603008 bytes, the size the expected message quotes; a sparse file reaches
  // that size without writing the data.
  std::filesystem::resize_file(Day("20061028"), 33u * 1024u * 1024u);  // too large (sparse)
  std::string binary;
  for (int i = 0; i < 4000; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  // The file holds 4000 bytes that are not text, so its first line is not accepted.
  std::ofstream(Day("20061029"), std::ios::binary) << binary;
  struct Case {
    std::string day;
    const char* says;
  };
  const Case cases[] = {
      {Day("20061030"), ": missing"},
      {Day("20061027"), ": a folder, not a file"},
      {Day("20061028"), ": too large (34603008 bytes"},
      {Day("20061029"), "not taken, the first line"},
      {(root / "ListFiles" / "FIN.lst.txt").string(), ": not named as a day file"},
  };
  for (const Case& c : cases) {
    // Each bad file is paired with the good day, so every run shows both the error report and the
    // partial summary.
    const Result r = RunLogCli({"log-summary", "--folder", root.string(), Day("20061025"), c.day});
    EXPECT_EQ(r.code, 1) << c.says;
    EXPECT_NE(r.err.find("farlo-cli log-summary: " + c.day), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // The good day is still summed up, and the bad file gives no rows.
    EXPECT_NE(r.out.find(" 94.00 25.10. 2215-  FIN"), std::string::npos) << c.says;
    // Three newlines: the header, the blank line after it and the single row from the good day.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
  }
}

TEST_F(LogSummaryCli, WithoutStationListsItSaysWhyThereAreNoDistances) {
  // Without station lists the run still succeeds with exit 0, and the reason for the missing
  // distances goes to standard error.
  const Result r = RunLogCli({"log-summary", "--folder", (root / "nolists").string(), Day("20061025")});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("no station list (XXX.lst.txt) in "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": no distances"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace farlo::cli
