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

Result RunStationsCli(const std::vector<std::string>& args) { return test::RunCliCapture(args); }

class StationsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("farlo-stations-cli-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::create_directories(m_root / "ListFiles");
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
    CMemorySettingsStore store;
    CConfig config(store);
    CStationDatabase db(CProgramFolder(m_root), config);
    db.LoadStationLists();
    const SearchResult r = db.Search(kind, key);
    std::string text;
    for (int i = 0; i < db.GetResultCount(); ++i) text += (i == r.select ? "*" : " ") + db.FormatDisplayLine(i) + "\n";
    return text;
  }

  std::string Folder() const { return m_root.string(); }

  fs::path m_root;
};

TEST_F(StationsCli, FindStnAndFindAfsPrintTheSearchResult) {
  Result r = RunStationsCli({"find-stn", "94.3", "6201", "--folder", Folder()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, Expected(search::kFindStn, MakePiKey(" 94.30", "6201")));
  EXPECT_EQ(r.out,
            "* 94.30 FIN  60.000 H 6401 KP10       Yle Radio 1,Lahti\n"
            "  94.30 FIN   1.000 H 6201 KP20       Yle Radio Suomi,Helsinki\n");

  r = RunStationsCli({"find-afs", "94.30", "6201", "94.1 95.30", "--folder", Folder()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, Expected(search::kFindAfs, MakeFindAfsKey(" 94.30", "6201", "94.1 95.30 ")));
  EXPECT_NE(r.out.find("Tampere"), std::string::npos);

  r = RunStationsCli({"find-stn", "94.30", "6203", "--folder", Folder()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "\n   Match not found      \n\n");
  r = RunStationsCli({"find-afs", "94.30", "6203", "94.1", "--folder", Folder()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "\n   Match not found      \n\n\n");
}

TEST_F(StationsCli, ActiveCountriesAndSearchAllLists) {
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

  r = RunStationsCli({"partial", "RadioSuomi", "--remove-spaces", "--freq", "94.3", "--count", "--folder", Folder()});
  EXPECT_EQ(r.code, 0) << r.err;
  PartialFindOptions options;
  options.removeSpaces = true;
  k = BuildPartialFindKey(" 94.30", "RadioSuomi", options);
  EXPECT_EQ(r.out, Expected(k.kind, k.key) + "\n\n      3 matches found  \n\n\n");

  r = RunStationsCli({"partial", "6*01", "--pi", "--folder", Folder()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, Expected(search::kPi, MakePiKey("", "6*01")));

  const std::pair<std::vector<std::string>, std::string> refusals[] = {
      {{"partial", "ab"}, "\n\n  At least three characters needed  \n\n\n"},
      {{"partial", "6G01", "--pi"}, "\n\n     Not a PI-code        \n\n\n"},
      {{"partial", "****", "--pi"}, "At least one character must be defined\n"},
      {{"partial", "radio", "--match-case"}, "\n\n     Match not found        \n\n\n"},
  };
  for (auto [args, message] : refusals) {
    args.insert(args.end(), {"--folder", Folder()});
    r = RunStationsCli(args);
    EXPECT_EQ(r.code, 1) << args[1];
    EXPECT_EQ(r.out, message) << args[1];
  }
}

TEST_F(StationsCli, StationsListsTheFilesAndTheirCounts) {
  Write("fin.lst.txt", " 94.10 H 6201   1.000 KP11AB     Not,Loaded\n");
  const Result r = RunStationsCli({"stations", "--folder", Folder()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "ListFiles\\FIN.lst.txt          5\n"
            "ListFiles\\SWE.lst.txt          2\n"
            "2 files, 7 stations\n");
}

TEST_F(StationsCli, NoListsAndUsageErrors) {
  fs::remove_all(m_root / "ListFiles");
  Result r = RunStationsCli({"stations", "--folder", Folder()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Cannot find StationList -files\n      (ListFiles\\*.lst.txt)\n");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"find-stn", "94.3"},
                                             {"find-stn", "94.3", "XYZ1"},
                                             {"find-stn", "94.3", "12345"},
                                             {"find-stn", "12", "6201"},
                                             {"find-afs", "94.3", "6201"},
                                             {"partial"},
                                             {"partial", "radio", "--bogus"},
                                             {"stations", "extra"},
                                             {"find-stn", "94.3", "6201", "--folder"}}) {
    EXPECT_EQ(RunStationsCli(args).code, 2) << args[0] << " " << args.size();
  }
}

}  // namespace
}  // namespace farlo::cli
