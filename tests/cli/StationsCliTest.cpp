// farlo-cli's station database commands answer exactly as the searches do.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "support/CliRun.h"
#include "config/Config.h"
#include "config/SettingsStore.h"
#include "stations/PartialFind.h"
#include "stations/StationDatabase.h"
#include "stations/StationSearch.h"

namespace farlo::cli {
namespace {

namespace fs = std::filesystem;

using Result = test::CliResult;

// Forwards the arguments to the shared capture helper, which returns the exit code, standard
// output and standard error together.
Result RunStationsCli(const std::vector<std::string>& args) { return test::RunCliCapture(args); }

class StationsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before every test, so the test name in the path gives each test its own folder in
    // addition to the process id.
    m_root = fs::temp_directory_path() / ("farlo-stations-cli-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::create_directories(m_root / "ListFiles");
    // Two FIN lines have a blank frequency field and one is marked with x; the SWE list uses CRLF
    // line ends and a * mark, so the loader is exercised on each of these forms.
    Write("FIN.lst.txt",
          "! Finland\n"
          " 94.10 H 6201   1.000 KP11AB     Yle Radio Suomi,Oulu\n"
          " 94.30 H 6201   1.000 KP20CS     Yle Radio Suomi,Helsinki\n"
          "       H 6401  60.000 KP10       Yle Radio 1,Lahti\n"
          "       H 6202   5.000 KP30       Radio Nova,Espoo\n"
          " 95.30 H 6201   2.000 KP41   x   Yle Radio Suomi,Tampere\n");
    Write("SWE.lst.txt",
          " 94.10 H E201  10.000 JP90   *   P1,Stockholm\r\n"
          " 94.30 H E201  10.000 JO65       P2,Malmo\r\n");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  void Write(const char* name, const std::string& text) {
    std::ofstream(m_root / "ListFiles" / name, std::ios::binary) << text;
  }

  // What the command should print: the search's result with its selection.
  std::string Expected(int kind, const std::string& key) {
    // An in-memory settings store and a database built on the same folder give the library's own
    // answer, so each CLI result is checked against the search rather than against hand-written
    // text alone.
    CMemorySettingsStore store;
    CConfig config(store);
    CStationDatabase db(CProgramFolder(m_root), config);
    db.LoadStationLists();
    const SearchResult r = db.Search(kind, key);
    std::string text;
    // The row at r.select is prefixed with "*" and every other row with a space, which is exactly
    // the form the command prints.
    for (int i = 0; i < db.GetResultCount(); ++i) text += (i == r.select ? "*" : " ") + db.FormatDisplayLine(i) + "\n";
    return text;
  }

  std::string Folder() const { return m_root.string(); }

  fs::path m_root;
};

TEST_F(StationsCli, FindStnAndFindAfsPrintTheSearchResult) {
  Result r = RunStationsCli({"find-stn", "94.3", "6201", "--folder", Folder()});
  EXPECT_EQ(r.code, 0) << r.err;
  // The user types "94.3" while the key is built from " 94.30", so the command must normalise the
  // frequency to this padded two-decimal form before searching.
  EXPECT_EQ(r.out, Expected(search::kFindStn, MakePiKey(" 94.30", "6201")));
  // The Lahti entry with PI 6401 comes first and is the selected one, and the locator KP20CS is
  // shown cut to KP20.
  EXPECT_EQ(r.out,
            "* 94.30 FIN  60.000 H 6401 KP10       Yle Radio 1,Lahti\n"
            "  94.30 FIN   1.000 H 6201 KP20       Yle Radio Suomi,Helsinki\n");

  r = RunStationsCli({"find-afs", "94.30", "6201", "94.1 95.30", "--folder", Folder()});
  EXPECT_EQ(r.code, 0) << r.err;
  // The AF text "94.1 95.30" reaches the key with a trailing space, and the Tampere line at 95.30
  // is among the rows found.
  EXPECT_EQ(r.out, Expected(search::kFindAfs, MakeFindAfsKey(" 94.30", "6201", "94.1 95.30 ")));
  EXPECT_NE(r.out.find("Tampere"), std::string::npos);

  r = RunStationsCli({"find-stn", "94.30", "6203", "--folder", Folder()});
  EXPECT_EQ(r.code, 1);
  // When nothing matches the exit code is 1 and the message still goes to standard output;
  // find-afs prints one more trailing newline than find-stn.
  EXPECT_EQ(r.out, "\n   Match not found      \n\n");
  r = RunStationsCli({"find-afs", "94.30", "6203", "94.1", "--folder", Folder()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "\n   Match not found      \n\n\n");
}

TEST_F(StationsCli, ActiveCountriesAndSearchAllLists) {
  // E201 exists only in the SWE list: it is found with FIN active until --own-lists confines the
  // search to the active countries' lists, and an unknown code such as XYZ is a usage error with
  // exit 2.
  EXPECT_EQ(RunStationsCli({"find-stn", "94.30", "E201", "--folder", Folder(), "--countries", "FIN"}).code, 0);
  EXPECT_EQ(
      RunStationsCli({"find-stn", "94.30", "E201", "--folder", Folder(), "--countries", "FIN", "--own-lists"}).code, 1);
  EXPECT_EQ(
      RunStationsCli({"find-stn", "94.30", "E201", "--folder", Folder(), "--countries", "FIN,SWE", "--own-lists"}).code,
      0);
  EXPECT_EQ(RunStationsCli({"find-stn", "94.30", "E201", "--folder", Folder(), "--countries", "XYZ"}).code, 2);
}

TEST_F(StationsCli, PartialFindPrintsMatchesOrTheMessage) {
  Result r = RunStationsCli({"partial", "radio", "--folder", Folder()});
  EXPECT_EQ(r.code, 0) << r.err;
  PartialFindKey k = BuildPartialFindKey("", "radio", {});
  EXPECT_EQ(r.out, Expected(k.kind, k.key));

  // With --count a line giving the number of matches follows the list, and --remove-spaces lets
  // "RadioSuomi" match the names that contain "Radio Suomi".
  r = RunStationsCli({"partial", "RadioSuomi", "--remove-spaces", "--freq", "94.3", "--count", "--folder", Folder()});
  EXPECT_EQ(r.code, 0) << r.err;
  PartialFindOptions options;
  options.removeSpaces = true;
  k = BuildPartialFindKey(" 94.30", "RadioSuomi", options);
  EXPECT_EQ(r.out, Expected(k.kind, k.key) + "\n\n      3 matches found  \n\n\n");

  // With --pi the text is taken as a PI pattern, and * stands for any single digit.
  r = RunStationsCli({"partial", "6*01", "--pi", "--folder", Folder()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, Expected(search::kPi, MakePiKey("", "6*01")));

  const std::pair<std::vector<std::string>, std::string> refusals[] = {
      {{"partial", "ab"}, "\n\n  At least three characters needed  \n\n\n"},
      {{"partial", "6G01", "--pi"}, "\n\n     Not a PI-code        \n\n\n"},
      {{"partial", "****", "--pi"}, "At least one character must be defined\n"},
      {{"partial", "radio", "--match-case"}, "\n\n     Match not found        \n\n\n"},
  };
  // The pair is copied into the loop variables, so appending the folder leaves the table unchanged
  // for the failure messages.
  for (auto [args, message] : refusals) {
    args.insert(args.end(), {"--folder", Folder()});
    r = RunStationsCli(args);
    EXPECT_EQ(r.code, 1) << args[1];
    EXPECT_EQ(r.out, message) << args[1];
  }
}

TEST_F(StationsCli, StationsListsTheFilesAndTheirCounts) {
#ifndef _WIN32  // a name that differs in case only is the same file there
  // A second list whose name differs from FIN.lst.txt only in case is left out: the counts stay 5
  // and 2, and the "!" comment line is not counted as a station.
  Write("fin.lst.txt", " 94.10 H 6201   1.000 KP11AB     Not,Loaded\n");
#endif
  const Result r = RunStationsCli({"stations", "--folder", Folder()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "ListFiles\\FIN.lst.txt          5\n"
            "ListFiles\\SWE.lst.txt          2\n"
            "2 files, 7 stations\n");
}

TEST_F(StationsCli, NoListsAndUsageErrors) {
  // With ListFiles removed, stations exits with 1, prints nothing on standard output, and puts the
  // message plus the absolute, normalised folder on standard error.
  fs::remove_all(m_root / "ListFiles");
  Result r = RunStationsCli({"stations", "--folder", Folder()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  // The message goes to standard error with the folder that was searched.
  EXPECT_EQ(r.err.find("Cannot find StationList -files\n      (ListFiles\\*.lst.txt)\n"), 0u) << r.err;
  EXPECT_NE(r.err.find((fs::absolute(m_root) / "ListFiles").lexically_normal().string()), std::string::npos) << r.err;

  // Every usage error names what is wrong before the usage text.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Covers wrong argument counts, a bad PI, a frequency that is out of range or not a number,
  // unknown options, an unknown country code and an option whose value is missing.
  const Case cases[] = {
      {{"find-stn", "94.3"}, "find-stn: FREQ and PI needed, 1 given"},
      {{"find-stn", "94.3", "XYZ1"}, "find-stn: PI: \"XYZ1\" is not a PI"},
      {{"find-stn", "94.3", "12345"}, "find-stn: PI: \"12345\" is not a PI"},
      {{"find-stn", "12", "6201"}, "find-stn: FREQ: \"12\" is outside 87.50 to 108.00 MHz"},
      {{"find-stn", "94..3", "6201"}, "find-stn: FREQ: \"94..3\" is not a frequency: more than one decimal point"},
      {{"find-stn", "94.00abc", "6201"}, "find-stn: FREQ: \"94.00abc\" is not a frequency"},
      {{"find-stn", "94.3", "6201", "x"}, "find-stn: unexpected argument 'x'"},
      {{"find-afs", "94.3", "6201"}, "find-afs: FREQ, PI and AFTEXT needed, 2 given"},
      {{"partial"}, "partial: TEXT needed, 0 given"},
      {{"partial", ""}, "partial: TEXT is empty (or only blanks): nothing to search for"},
      {{"partial", "   "}, "partial: TEXT is empty"},
      {{"partial", "radio", "--freq", "94.3x"}, "partial: --freq: \"94.3x\" is not a frequency"},
      {{"partial", "radio", "--bogus"}, "partial: unknown option '--bogus'"},
      {{"stations", "extra"}, "stations: unexpected argument 'extra'"},
      {{"stations", "--countries", "FIN,XYZ"}, "--countries: unknown country code 'XYZ'"},
      {{"find-stn", "94.3", "6201", "--folder"}, "find-stn: --folder needs a value"},
  };
  for (const Case& c : cases) {
    const Result u = RunStationsCli(c.args);
    EXPECT_EQ(u.code, 2) << c.says;
    EXPECT_NE(u.err.find(c.says), std::string::npos) << u.err;
    EXPECT_NE(u.err.find("usage: farlo-cli"), std::string::npos) << c.says;
    // A usage error prints nothing on standard output, so scripts reading the results never see
    // partial output.
    EXPECT_EQ(u.out, "") << c.says;
  }
}

}  // namespace
}  // namespace farlo::cli
