/*
 * Checks the two steps that put sample data into the program folder: PlanSampleCopy looks in a
 * data folder and splits the sample lists and the map into copies to make and files already
 * present, and CopySampleData carries out a plan, reporting what it copied, what it found already
 * there and what failed. The fixture builds a fresh temporary tree per test, with share holding
 * the samples and an empty home standing for the program folder. Tests read contents back and list
 * every file at home to confirm that files already there are untouched and nothing extra is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/ProgramFolder.h"
#include "common/SampleData.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;

// Installed sample data (two lists, a note that is no list, the map) and an
// empty program folder beside it.
class SampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs and separate tests apart; a tree left by an
    // earlier run is removed first, ignoring errors.
    m_root = fs::temp_directory_path() / ("farlo-samples-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::error_code ec;
    fs::remove_all(m_root, ec);
    fs::create_directories(Data() / "sample" / "ListFiles");
    fs::create_directories(Data() / "Maps");
    fs::create_directories(Home());
    Write(Data() / "sample" / "ListFiles" / "SWE.lst.txt", "sample SWE\n");
    Write(Data() / "sample" / "ListFiles" / "FIN.lst.txt", "sample FIN\n");
    // README.txt is not named like a list, and the expected plans below leave it out.
    Write(Data() / "sample" / "ListFiles" / "README.txt", "not a list\n");
    Write(Data() / "Maps" / "World.bmp", "sample map");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  fs::path Data() const { return m_root / "share"; }
  fs::path Home() const { return m_root / "home"; }
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::vector<fs::path> Targets(const std::vector<SampleFile>& files) {
    std::vector<fs::path> paths;
    for (const SampleFile& f : files) paths.push_back(f.to);
    return paths;
  }
  // Every file below the program folder, to see that no temporary is left.
  std::vector<fs::path> FilesAtHome() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Home())) {
      if (!entry.is_directory()) files.push_back(entry.path());
    }
    // Sorting makes the comparison with an expected vector independent of directory iteration
    // order.
    std::sort(files.begin(), files.end());
    return files;
  }
  fs::path m_root;
};

TEST_F(SampleDataTest, AnEmptyProgramFolderGetsTheListsAndTheMapOnce) {
  const CProgramFolder folder(Home());
  const SampleCopyPlan plan = PlanSampleCopy(Data(), folder);
  // The expected order is alphabetical within ListFiles, then the map.
  const std::vector<fs::path> expected = {Home() / "ListFiles" / "FIN.lst.txt", Home() / "ListFiles" / "SWE.lst.txt",
                                          Home() / "Maps" / "World.bmp"};
  EXPECT_EQ(Targets(plan.copies), expected);
  EXPECT_TRUE(plan.kept.empty());

  const SampleCopyResult result = CopySampleData(plan);
  EXPECT_EQ(result.copied, expected);
  EXPECT_TRUE(result.kept.empty());
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(Read(Home() / "ListFiles" / "FIN.lst.txt"), "sample FIN\n");
  EXPECT_EQ(Read(Home() / "Maps" / "World.bmp"), "sample map");
  // Only the three targets exist afterwards, so no temporary from the copy remains.
  EXPECT_EQ(FilesAtHome(), expected);

  // Offered again, everything is there already.
  const SampleCopyPlan again = PlanSampleCopy(Data(), folder);
  EXPECT_TRUE(again.copies.empty());
  EXPECT_EQ(Targets(again.kept), expected);
}

TEST_F(SampleDataTest, TheListenersOwnFilesAreNeverReplaced) {
  fs::create_directories(Home() / "ListFiles");
  fs::create_directories(Home() / "Maps");
  Write(Home() / "ListFiles" / "FIN.lst.txt", "my FIN\n");
  Write(Home() / "Maps" / "World.bmp", "my map");
  const SampleCopyPlan plan = PlanSampleCopy(Data(), CProgramFolder(Home()));
  EXPECT_EQ(Targets(plan.copies), std::vector<fs::path>{Home() / "ListFiles" / "SWE.lst.txt"});
  EXPECT_EQ(Targets(plan.kept),
            (std::vector<fs::path>{Home() / "ListFiles" / "FIN.lst.txt", Home() / "Maps" / "World.bmp"}));

  // SWE arrives between the question and the answer: it stays too.
  Write(Home() / "ListFiles" / "SWE.lst.txt", "my SWE\n");
  const SampleCopyResult result = CopySampleData(plan);
  EXPECT_TRUE(result.copied.empty());
  EXPECT_EQ(result.kept, std::vector<fs::path>{Home() / "ListFiles" / "SWE.lst.txt"});
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(Read(Home() / "ListFiles" / "FIN.lst.txt"), "my FIN\n");
  EXPECT_EQ(Read(Home() / "ListFiles" / "SWE.lst.txt"), "my SWE\n");
  EXPECT_EQ(Read(Home() / "Maps" / "World.bmp"), "my map");
  EXPECT_EQ(FilesAtHome().size(), 3u) << "no temporary file is left";
}

TEST_F(SampleDataTest, NoSampleListMeansNothingToOffer) {
  // An empty path, a folder that does not exist and a folder without sample lists each give an
  // empty plan.
  for (const fs::path& data : {fs::path(), m_root / "nowhere", Home()}) {
    const SampleCopyPlan plan = PlanSampleCopy(data, CProgramFolder(Home()));
    EXPECT_TRUE(plan.copies.empty()) << data;
    EXPECT_TRUE(plan.kept.empty()) << data;
  }
  // The map alone is no reason to offer anything.
  fs::remove(Data() / "sample" / "ListFiles" / "FIN.lst.txt");
  fs::remove(Data() / "sample" / "ListFiles" / "SWE.lst.txt");
  EXPECT_TRUE(PlanSampleCopy(Data(), CProgramFolder(Home())).copies.empty());
}

TEST_F(SampleDataTest, AFileThatCannotBeWrittenIsNamedAndTheOthersAreStillCopied) {
  // "ListFiles" is a file here, so no list can go into it.
  Write(Home() / "ListFiles", "in the way");
  const SampleCopyResult result = CopySampleData(PlanSampleCopy(Data(), CProgramFolder(Home())));
  EXPECT_EQ(result.copied, std::vector<fs::path>{Home() / "Maps" / "World.bmp"});
  // Both lists fail, one problem each, while the map in its own folder is still copied; the first
  // problem names the path that is in the way.
  ASSERT_EQ(result.problems.size(), 2u);
  EXPECT_NE(result.problems[0].find((Home() / "ListFiles").string()), std::string::npos) << result.problems[0];
  EXPECT_EQ(Read(Home() / "ListFiles"), "in the way");
}

}  // namespace
}  // namespace farlo
