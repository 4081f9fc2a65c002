// farlo-cli locations runs Create Location List on a program folder and
// prints its phases, as the progress window shows them, and what was done.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "support/CliRun.h"

namespace farlo::cli {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh program folder with an empty ListFiles, named by process id and test
// name.
class LocationsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("farlo-locations-cli-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::create_directories(m_root / "ListFiles");
  }
  void TearDown() override {
    std::error_code ec;
    // Restores the owner write bit that a test removes from FIN.lst.txt before the folder is
    // deleted; error codes keep TearDown from throwing.
    fs::permissions(m_root / "ListFiles" / "FIN.lst.txt", fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(m_root, ec);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(m_root / "ListFiles" / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(m_root / "ListFiles" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Keeps standard output and error in members so a test can check them after each call.
  int Run(const std::vector<std::string>& args) {
    const test::CliResult r = test::RunCliCapture(args);
    m_out = r.out;
    m_err = r.err;
    return r.code;
  }

  fs::path m_root;
  std::string m_out;
  std::string m_err;
};

TEST_F(LocationsCli, PrintsThePhasesAndWritesTheFiles) {
  Write("FIN.lst.txt",
        " 94.00 H 6201   1.000            Yle Radio Suomi,Helsinki\r\n"
        "       H 6202   1.000            Radio Nova,Espoo\r\n"
        " 95.00 H 6203   1.000            No comma here at all\r\n");
  Write("SWE.lst.txt", " 99.10 H E203  60.000            P3,Stockholm\n");
  Write("Coordinates.txt", "FIN Helsinki                           60 10N  24 57E\n");
  ASSERT_EQ(Run({"locations", "--folder", m_root.string()}), 0) << m_err;
  // Worked counts: 3 locations (Helsinki, Espoo, Stockholm). Coordinates gets 2 places added
  // (Espoo, Stockholm), and 1 locator is completed (Helsinki). After the reload there are 2 files
  // with 3 FIN and 1 SWE station.
  EXPECT_EQ(m_out,
            "Location List\n"
            "Reading Locations      FIN.lst.txt\n"
            "Reading Locations      SWE.lst.txt\n"
            "Reading Coordinates    Coordinates.txt\n"
            "Writing Coordinates    Coordinates.txt\n"
            "Writing Database Files FIN.lst.txt\n"
            "Writing Database Files SWE.lst.txt\n"
            "list files: 2\n"
            "faults: 1 (Errors.txt)\n"
            "locations: 3\n"
            "coordinates lines: 3, added: 2, locators completed: 1\n"
            "sites with a locator: 1\n"
            "list files rewritten: FIN.lst.txt\n"
            "reloaded: 2 files, 4 stations\n");
  EXPECT_EQ(m_err, "");
  EXPECT_EQ(Read("Errors.txt"), "FIN    3  Missing comma\r\n");
  // The rewritten file lists country then place in order. New places are added without
  // coordinates, and Helsinki's coordinates 60 10N 24 57E gain the locator KP20LE.
  EXPECT_EQ(Read("Coordinates.txt"),
            "FIN Espoo\n"
            "FIN Helsinki                           60 10N  24 57E  KP20LE\n"
            "SWE Stockholm\n");
  // Only the station whose site now has a locator gets it written into its list line, and the CR
  // LF endings are kept.
  EXPECT_EQ(Read("FIN.lst.txt"),
            " 94.00 H 6201   1.000 KP20LE     Yle Radio Suomi,Helsinki\r\n"
            "       H 6202   1.000            Radio Nova,Espoo\r\n"
            " 95.00 H 6203   1.000            No comma here at all\r\n");
}

TEST_F(LocationsCli, AFileThatCannotBeWrittenIsReportedAndKept) {
  const std::string fin = " 94.00 H 6201   1.000            Yle Radio Suomi,Helsinki\n";
  Write("FIN.lst.txt", fin);
  Write("Coordinates.txt", "FIN Helsinki" + std::string(43, ' ') + "KP20\n");
  // With the list file read-only the rewrite fails: exit 1, the reason on standard error, and the
  // file content unchanged.
  fs::permissions(m_root / "ListFiles" / "FIN.lst.txt", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(Run({"locations", "--folder", m_root.string()}), 1);
  EXPECT_EQ(m_err, "farlo-cli locations: FIN.lst.txt not written (left unchanged): the file is read-only\n");
  EXPECT_EQ(Read("FIN.lst.txt"), fin);
}

// A Coordinates.txt that could not be written has nothing added to it.
TEST_F(LocationsCli, NothingIsReportedAddedToACoordinatesFileNotWritten) {
  Write("FIN.lst.txt", " 94.00 H 6201   1.000            Yle Radio Suomi,Helsinki\n");
  // A folder in the way of the temporary file makes the write fail.
  fs::create_directories(m_root / "ListFiles" / "Coordinates.tmp" / "x");
  EXPECT_EQ(Run({"locations", "--folder", m_root.string()}), 1);
  EXPECT_NE(m_err.find("Coordinates.txt not written (left unchanged)"), std::string::npos) << m_err;
  // No "added:" count is printed, because nothing was written; no Coordinates.txt appears either.
  EXPECT_EQ(m_out.find("added:"), std::string::npos) << m_out;
  EXPECT_NE(m_out.find("coordinates lines: none written (Coordinates.txt left unchanged)"), std::string::npos) << m_out;
  EXPECT_FALSE(fs::exists(m_root / "ListFiles" / "Coordinates.txt"));
}

TEST_F(LocationsCli, NoListsAndUsageErrors) {
  // Without list files the command prints only the heading and exits 1. Standard error gets the
  // dialog's text and then the resolved ListFiles path.
  EXPECT_EQ(Run({"locations", "--folder", m_root.string()}), 1);
  EXPECT_EQ(m_out, "Location List\n");
  EXPECT_EQ(
      m_err,
      "Cannot find StationList -files\n      (ListFiles\\*.lst.txt)\nfarlo-cli: no station list (XXX.lst.txt) in " +
          (fs::absolute(m_root) / "ListFiles").lexically_normal().string() + "\n");
  // An extra positional argument, --folder without a value, an unknown option and --folder given
  // twice are all usage errors.
  EXPECT_EQ(Run({"locations", "extra"}), 2);
  EXPECT_EQ(Run({"locations", "--folder"}), 2);
  EXPECT_EQ(Run({"locations", "--bogus", "x"}), 2);
  EXPECT_EQ(Run({"locations", "--folder", "a", "--folder", "b"}), 2);
}

}  // namespace
}  // namespace farlo::cli
