// farlo-cli log-summary: the Station Log summary of day files on standard
// output.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "support/CliRun.h"
#include "geo/Coordinates.h"

namespace farlo::cli {
namespace {

using Result = test::CliResult;

Result RunLogCli(const std::vector<std::string>& args) { return test::RunCliCapture(args); }

class LogSummaryCli : public ::testing::Test {
 protected:
  LogSummaryCli() {
    root = std::filesystem::temp_directory_path() / ("farlo-logsummary-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "ListFiles");
    std::filesystem::create_directories(root / "Loggings");
    std::ofstream(root / "ListFiles" / "FIN.lst.txt", std::ios::binary)
        << " 94.00 H 6201 100.000 KP11       Yle Radio Suomi,Lahti\n";
    std::ofstream(Day("20061026"), std::ios::binary) << "101.10 62C1          0905.30     |\r\n";
    std::ofstream(Day("20061025"), std::ios::binary)
        << " 94.00 6201 YLE1     2215.07 FIN Yle Radio Suomi,Lahti|fading\r\n";
  }
  ~LogSummaryCli() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string Day(const std::string& digits) const { return (root / "Loggings" / (digits + ".txt")).string(); }

  std::filesystem::path root;
};

TEST_F(LogSummaryCli, PrintsTheSummaryWithDistancesFromTheFolder) {
  const Result r = RunLogCli({"log-summary", "--folder", root.string(), Day("20061026"), Day("20061025")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "FM loggings 2006 10 25 - 2006 10 26    Kestila " + FormatOwnLocation("60 45N  24 10E") +
                       "\n\n"
                       " 94.00 25.10. 2215-  FIN: Yle Radio Suomi,Lahti. fading. PI 6201, PS \"YLE1    \". (104 km).\n"
                       "101.10 26.10. 0905-  ???: Unid. PI 62C1. \n");
}

TEST_F(LogSummaryCli, SortsByAColumnGivenByNameOrNumber) {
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
  EXPECT_EQ(byDistance.out.find("km)"), std::string::npos);
  EXPECT_LT(byDistance.out.find(" 94.00 25.10."), byDistance.out.find("101.10 26.10."));
}

TEST_F(LogSummaryCli, UsageAndFilesThatAreNotDayFiles) {
  EXPECT_EQ(RunLogCli({"log-summary"}).code, 2);
  EXPECT_EQ(RunLogCli({"log-summary", "--sort", "Notes", Day("20061025")}).code, 2);
  EXPECT_EQ(RunLogCli({"log-summary", "--bogus", Day("20061025")}).code, 2);
  const Result none = RunLogCli({"log-summary", (root / "ListFiles" / "FIN.lst.txt").string(), Day("20991231")});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("no day file"), std::string::npos);
}

}  // namespace
}  // namespace farlo::cli
