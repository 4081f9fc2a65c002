// "Print to file": the suggested name, the chosen name and the file written.

#include <gtest/gtest.h>

#include <filesystem>

#include "StationFixture.h"
#include "common/AtomicFile.h"
#include "stations/PrintToFile.h"

namespace farlo {
namespace {

using testing::Line;
using testing::Lines;
using testing::TempProgramFolder;
using testing::TestDb;

class PrintToFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first entry carries an extra field "x" and a station text with leading and trailing
    // blanks. The next two have blank frequencies, and 6203 also has no power and no area.
    t.Load({{"FIN.lst.txt", Lines({Line(" 94.00", "6201", "100.000", "KP20CS", "  Yle Radio Suomi ,Helsinki", "x"),
                                   Line("      ", "6202", "  1.000", "KP20", "Radio Nova,Espoo"),
                                   Line("      ", "6203", "", "", "Radio Rock,Vantaa"),
                                   Line(" 95.00", "6204", "  1.000", "", "Classic,Turku")})}});
  }
  TestDb t;
};

TEST_F(PrintToFileTest, SuggestedNameFollowsTheLastSearch) {
  SearchArea area;
  area.areaSize = 2;
  struct Case {
    int kind;
    std::string key;
    int selection;
    const char* name;
  };
  // The suggested name follows the last search's kind and key: the frequency without its leading
  // blank, the PI, the country, or the trimmed station name. For an area, selection 2 gives 5x5
  // and 5 gives 11x11 squares, while 0 and 6 give the plain square. A kFindStn search suggests
  // nothing.
  const Case cases[] = {
      {search::kFrequency, MakeFrequencyKey(" 94.00"), 1, "94.00.prn.txt"},
      {search::kPi, MakePiKey(" 94.00", "6203"), 1, "6203.prn.txt"},
      {search::kCountry, MakeCountryKey(" 94.00", "FIN"), 1, "FIN.prn.txt"},
      {search::kStationName, MakeStationNameKey(" 94.00", "  Yle Radio Suomi "), 1, "Yle Radio Suomi.prn.txt"},
      {search::kArea, MakeAreaKey(" 94.00", "KP20"), 2, "KP20 (5x5 squares).prn.txt"},
      {search::kArea, MakeAreaKey(" 94.00", "KP20"), 5, "KP20 (11x11 squares).prn.txt"},
      {search::kArea, MakeAreaKey(" 94.00", "KP20"), 0, "KP20.prn.txt"},
      {search::kArea, MakeAreaKey(" 94.00", "KP20"), 6, "KP20.prn.txt"},
      {search::kStatus, MakeStatusKey(" 94.00", ""), 1, "Status.prn.txt"},
      {search::kFindStn, MakePiKey(" 94.00", "6201"), 1, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(t.db.Search(c.kind, c.key, false, area).Found()) << c.kind;
    EXPECT_EQ(DefaultPrintFileName(t.db, c.selection), c.name) << c.kind << " " << c.selection;
  }
  area.areaSize = 6;
  // An area size of 6 with a map area set makes the suggestion "Map" instead of the square.
  area.mapArea = "KP20 ";
  ASSERT_TRUE(t.db.Search(search::kArea, MakeAreaKey(" 94.00", "KP20"), false, area).Found());
  EXPECT_EQ(DefaultPrintFileName(t.db, 6), "Map.prn.txt");

  TestDb fresh;  // nothing searched yet
  // Without any search there is no suggestion.
  EXPECT_EQ(DefaultPrintFileName(fresh.db, 1), "");
}

TEST(PrintToFile, ChosenNameBecomesAPrnTxtFile) {
  namespace fs = std::filesystem;
  // ".prn.txt" is appended unless the name already ends in it. A trailing ".prn" or ".prnx" is
  // replaced, ".txt" alone is kept and added to, and the folder part is never touched.
  const std::pair<const char*, const char*> cases[] = {
      {"/p/PrintFiles/list", "/p/PrintFiles/list.prn.txt"},
      {"/p/PrintFiles/list.prn", "/p/PrintFiles/list.prn.txt"},
      {"/p/PrintFiles/list.prn.txt", "/p/PrintFiles/list.prn.txt"},
      {"/p/PrintFiles/list.txt", "/p/PrintFiles/list.txt.prn.txt"},
      {"/p/PrintFiles/list.prnx", "/p/PrintFiles/list.prn.txt"},
      {"/p/old.prn/list", "/p/old.prn/list.prn.txt"},  // a folder name is left alone
  };
  for (const auto& [chosen, written] : cases) EXPECT_EQ(PrintFilePath(chosen), fs::path(written)) << chosen;
}

TEST_F(PrintToFileTest, WritesTheListWithRepeatedFrequenciesBlanked) {
  TempProgramFolder folder;
  const auto printFiles = PrintFilesFolder(CProgramFolder(folder.Root()));
  // PrintFilesFolder leaves the folder on disk before any file is written.
  EXPECT_TRUE(std::filesystem::is_directory(printFiles));
  ASSERT_TRUE(t.db.Search(search::kCountry, MakeCountryKey(" 94.00", "FIN")).Found());

  // ".prn" is completed to ".prn.txt", and the message names the full path written.
  const PrintResult r = WritePrintFile(t.db, printFiles / "report.prn");
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.path, printFiles / "report.prn.txt");
  EXPECT_EQ(r.message, "    " + (printFiles / "report.prn.txt").string() + " written      \n\n");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(r.path, text));
  // Each result row becomes one CRLF-terminated line in the fixed columns shown, and rows with a
  // blank frequency are printed with a blank frequency.
  EXPECT_EQ(text,
            " 94.00 FIN 100.000 H 6201 KP20CS x     Yle Radio Suomi ,Helsinki\r\n"
            "       FIN   1.000 H 6202 KP20       Radio Nova,Espoo\r\n"
            "       FIN         H 6203            Radio Rock,Vantaa\r\n"
            " 95.00 FIN   1.000 H 6204            Classic,Turku\r\n");

  // An older file of the name is replaced without asking.
  ASSERT_TRUE(t.db.Search(search::kFrequency, MakeFrequencyKey(" 95.00")).Found());
  // Writing to the name already used replaces the earlier file whole; only the 95.00 row remains.
  ASSERT_TRUE(WritePrintFile(t.db, printFiles / "report.prn.txt").written);
  ASSERT_TRUE(ReadWholeFile(r.path, text));
  EXPECT_EQ(text, " 95.00 FIN   1.000 H 6204            Classic,Turku\r\n");
}

TEST(PrintToFile, EmptyListWritesAnEmptyFileAndAFileThatCannotBeWrittenIsSilent) {
  TempProgramFolder folder;
  TestDb t;
  // Nothing searched: an empty result list still writes a zero-byte file and gives a message.
  const PrintResult r = WritePrintFile(t.db, folder.Root() / "empty");
  EXPECT_TRUE(r.written);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(std::filesystem::file_size(folder.Root() / "empty.prn.txt"), 0u);

  // A missing folder is not created: written is false and the message stays empty.
  const PrintResult bad = WritePrintFile(t.db, folder.Root() / "no-such-folder" / "list");
  EXPECT_FALSE(bad.written);
  EXPECT_EQ(bad.message, "");
}

}  // namespace
}  // namespace farlo
