// Create Location List on fixture folders: "Errors.txt", "Coordinates.txt"
// and the list files, each compared whole, byte for byte.

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <string>
#include <tuple>
#include <vector>

#include "MaintFixture.h"
#include "common/FixedColumns.h"
#include "geo/Coordinates.h"
#include "stations/ListRewrite.h"
#include "stations/LocationList.h"

namespace farlo {
namespace {

using testing::FileSizeLimit;
using testing::Line;
using testing::Lines;
using testing::ReadText;
using testing::WriteText;

// A coordinates line: the key padded to 39 columns, then the coordinate text
// and the locator where given.
std::string Coord(const std::string& key, const std::string& coordinates = "", const std::string& locator = "") {
  // With neither coordinates nor a locator the line is the bare key, unpadded, as a line newly
  // added to Coordinates.txt looks: Coord("FIN Espoo") is just "FIN Espoo".
  if (coordinates.empty() && locator.empty()) return key;
  // %-39s pads but never cuts, so a key of 39 characters or fewer puts the coordinates in columns
  // 40-53, and Coord("FIN Helsinki", kHelsinki) is 39 + 14 = 53 characters long; a longer key
  // pushes the rest to the right.
  std::string s = Format("%-39s%-14s", key.c_str(), coordinates.c_str());
  // Two blanks after column 53 place the locator at column 56, the columns that
  // CoordinatesLineProblem names as 56-61.
  if (!locator.empty()) s += "  " + locator;
  return s;
}

// Helsinki's coordinates and the locator they convert to.
constexpr const char* kHelsinki = "60 10N  24 57E";
constexpr const char* kHelsinkiLocator = "KP20LE";

// Each test writes list files and Coordinates.txt into the fixture folder, calls Run one or more
// times, then compares the files whole; progress collects the records of every Run in a test and
// is never cleared between runs.
class LocationList : public testing::MaintFixture {
 protected:
  // The callback copies p.phase and p.file into std::string, so each stored record owns its text
  // after the callback returns.
  LocationListResult Run() {
    return CreateLocationList(test.db, [this](const LocationListProgress& p) {
      progress.emplace_back(std::string(p.phase), std::string(p.file), p.step, p.steps);
    });
  }
  // These reads are compared with expected text including its line ends, so a changed line end
  // fails a test just as a changed character does.
  std::string Coordinates() const { return ReadText(List("Coordinates.txt")); }
  std::string Errors() const { return ReadText(List("Errors.txt")); }

  // One tuple per callback: phase, file name, step index counted from 0, and the step count of
  // that phase.
  std::vector<std::tuple<std::string, std::string, int, int>> progress;
};

// ColumnCoordinatesLine moves free text typed after the key into the fixed columns;
// CompleteCoordinatesLine then adds what it can, and CoordinatesLineProblem gives the reason when
// no locator could be read, or "" when one could.
TEST(CoordinatesLine, ALocatorOrCoordinatesTypedAfterTheSiteAreTakenIntoTheirColumns) {
  struct Case {
    const char* typed;
    std::string columned;  // the line as the command keeps it
    const char* problem;   // why no locator is read; "" when one is
  };
  // The key ends before the first text that reads as coordinates or a locator: "FIN Kotka, harbour
  // KP30" keeps the comma inside its key, and the three blanks before "KP20" are dropped.
  const Case cases[] = {
      {"FIN Espoo KP20KE", Coord("FIN Espoo", "", "KP20KE"), ""},
      {"FIN Espoo   KP20", Coord("FIN Espoo", "", "KP20"), ""},
      {"FIN Espoo 60 12N  24 40E", Coord("FIN Espoo", "60 12N  24 40E"), ""},
      {"FIN Espoo 60 12N  24 40E KP20KE", Coord("FIN Espoo", "60 12N  24 40E", "KP20KE"), ""},
      {"FIN Kotka, harbour KP30", Coord("FIN Kotka, harbour", "", "KP30"), ""},
      // Already in the columns, or only a key: kept as written.
      {"FIN Helsinki                           60 10N  24 57E  KP20LE",
       "FIN Helsinki                           60 10N  24 57E  KP20LE", ""},
      {"FIN Espoo", "FIN Espoo", ""},
      // Nothing that can be read: the line stays, and says why.
      {"", Format("%-39s%s", "FIN Espoo", "somewhere near"),
       "\"somewhere near\" after the site is neither coordinates (columns 40-53, as 60 45N  24 10E) nor a locator"},
      {"", Coord("FIN Espoo", "", "kp20ke"), "\"kp20ke\" in columns 56-61 is not a locator"},
  };
  for (const Case& c : cases) {
    // An empty typed text: the line as it should be is typed as it is.
    const std::string typed = *c.typed != '\0' ? std::string(c.typed) : c.columned;
    const std::string columned = ColumnCoordinatesLine(typed);
    EXPECT_EQ(columned, c.columned) << typed;
    // The problem is checked on the completed line, so a line that has coordinates but no typed
    // locator still gives "".
    EXPECT_EQ(CoordinatesLineProblem(CompleteCoordinatesLine(columned)), c.problem) << typed;
  }
}

// "FIN Espoo KP20KE" is columned and so counts in r.columned; Espoo then exists already, so no
// second "FIN Espoo" line is added and r.added stays 0.
TEST_F(LocationList, ALocatorAfterOneBlankIsUsedAndAddsNoSecondLine) {
  WriteList("FIN.lst.txt", Lines({Line(" 94.00", "6201", "  1.000", "", "Yle Radio Suomi,Espoo"),
                                  Line(" 95.00", "6202", "  1.000", "", "Radio Nova,Kotka")}));
  // Text in the coordinate columns that is neither coordinates nor a locator: this line must come
  // back unchanged and be reported in r.unread under its line number.
  const std::string kotka = Format("%-39s%s", "FIN Kotka", "near the harbour");
  WriteList("Coordinates.txt", "FIN Espoo KP20KE\n" + kotka + "\n");
  const LocationListResult r = Run();
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(Coordinates(), Coord("FIN Espoo", "", "KP20KE") + "\n" + kotka + "\n");
  EXPECT_EQ(r.added, 0);
  EXPECT_EQ(r.columned, 1);
  EXPECT_EQ(r.located, 1);
  // The locator is read back from the database, so the list was rewritten and then loaded again
  // within the same run.
  EXPECT_EQ(test.db.GetFileEntries(test.db.FindFileByCode("FIN")).At(0).substr(26, 6), "KP20KE");
  ASSERT_EQ(r.unread.size(), 1u);
  EXPECT_EQ(r.unread[0],
            "line 2: \"near the harbour\" after the site is neither coordinates (columns 40-53, as "
            "60 45N  24 10E) nor a locator");
  // The listener is told what happened and where the file is.
  const std::string summary = LocationListSummary(r);
  // Two keyed lines were read; only Espoo's has a locator, since Kotka's text could not be read.
  EXPECT_NE(summary.find("2 sites in Coordinates.txt, 1 with a locator"), std::string::npos) << summary;
  EXPECT_NE(summary.find("0 new sites added, 1 list files given locators"), std::string::npos) << summary;
  EXPECT_NE(summary.find(r.unread[0]), std::string::npos) << summary;
  // The summary names the full path of Coordinates.txt, not only its file name.
  EXPECT_NE(summary.find(List("Coordinates.txt").string()), std::string::npos) << summary;
}

// Locations are trimmed of blanks, so "  Helsinki  " and "Helsinki" give the one key "FIN
// Helsinki"; with Espoo and the SWE key, three distinct keys come from two lists.
TEST_F(LocationList, SameLocationInOneListGivesOneKey) {
  WriteList("FIN.lst.txt", Lines({Line(" 94.00", "6201", "  1.000", "", "Yle Radio Suomi,Helsinki"),
                                  Line(" 95.00", "6202", "  1.000", "", "Radio Nova,  Helsinki  "),
                                  Line(" 96.00", "6203", "  1.000", "", "Radio Helsinki,Espoo")}));
  WriteList("SWE.lst.txt", Lines({Line(" 99.10", "E203", " 60.000", "", "P3,Stockholm")}));
  const LocationListResult r = Run();
  EXPECT_TRUE(r.Ok());
  // An empty message means nothing has to be reported to the listener.
  EXPECT_EQ(LocationListMessage(r), "");
  EXPECT_EQ(r.listFiles, 2);
  EXPECT_EQ(r.locations, 3);
  EXPECT_EQ(r.added, 3);
  EXPECT_EQ(r.faults, 0);
  // A missing "Coordinates.txt" is created, with Farlo's own line ends.
  EXPECT_EQ(Coordinates(), "FIN Espoo\r\nFIN Helsinki\r\nSWE Stockholm\r\n");
  EXPECT_EQ(Errors(), "");
  // No site had a locator to give, so no list file was rewritten.
  EXPECT_TRUE(r.rewritten.empty());
}

TEST_F(LocationList, ErrorsNameEveryFaultWithItsLineNumber) {
  WriteList("FIN.lst.txt",
            Lines({
                "! Finland",
                "short line",
                Line(" 94.00", "6201", "  1.000", "", "Yle Radio Suomi,Helsinki"),
                Line(" 94.10", "6202", "  1.000", "", "No comma in this text"),
                Line(" 94.20", "6203", "  1.000", "", "Radio, Inc,Lahti"),
                Line(" 94.30", "6204", "  1.000", "", "Radio,A place whose name is too long for it"),
                Line(" 94.40", "6205", "  1.000", "", "Radio, Inc, Ltd,Another place whose name is far too long"),
                // The first two commas lie before column 33: no fault.
                Line(" 94.50", "6,06", "  1,000", "", "Radio,Kotka"),
                "! comment, without the location check: " + std::string(40, 'x'),
            }));
  const LocationListResult r = Run();
  EXPECT_EQ(r.faults, 5);
  // Each Errors.txt line holds the country code, the line number right-aligned, two blanks and the
  // fault, ended with CR LF.
  EXPECT_EQ(Errors(),
            "FIN    4  Missing comma\r\n"
            "FIN    5  Two commas detected\r\n"
            "FIN    6  Location too long\r\n"
            "FIN    7  Two commas detected\r\n"
            "FIN    7  Location too long\r\n");
  // A line with two commas has the text after the last one as its location;
  // faulty lines still give their locations.
  EXPECT_EQ(Coordinates(),
            "FIN A place whose name is too long for it\r\n"
            "FIN Another place whose name is far too long\r\n"
            "FIN Helsinki\r\n"
            "FIN Kotka\r\n"
            "FIN Lahti\r\n");
}

// Lines of 53 and 54 characters (the Espoo line has a trailing blank) have coordinates but no
// locator; both are completed, and every station of those sites gets the locator, whether or not
// it had one and even with an empty frequency field.
TEST_F(LocationList, CoordinatesWithoutLocatorAreCompletedAndTheLocatorWrittenIntoTheList) {
  WriteList("FIN.lst.txt", Lines({Line(" 94.00", "6201", "  1.000", "KP20CS", "Yle,Helsinki"),
                                  Line("      ", "6202", "", "", "Nova,Helsinki"),
                                  Line(" 95.00", "6203", "", "KP21", "Other,Espoo")}));
  const std::string base = Coord("FIN Helsinki", kHelsinki);
  // 53 = 39 key columns + 14 coordinate columns; in the expected file Espoo's trailing blank is
  // replaced by the locator columns.
  ASSERT_EQ(base.size(), 53u);
  WriteText(List("Coordinates.txt"), Lines({Coord("FIN Espoo", "60 12N  24 39E") + " ",  // 54 characters
                                            base}));
  const LocationListResult r = Run();
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.completed, 2);
  EXPECT_EQ(Coordinates(), Lines({Coord("FIN Espoo", "60 12N  24 39E", CoordinatesToLocator("60 12N  24 39E")),
                                  Coord("FIN Helsinki", kHelsinki, kHelsinkiLocator)}));
  // KP20CS is overwritten by the six characters of KP20LE, and the empty locator columns of the
  // other stations are filled.
  EXPECT_EQ(ReadText(List("FIN.lst.txt")),
            Lines({Line(" 94.00", "6201", "  1.000", kHelsinkiLocator, "Yle,Helsinki"),
                   Line("      ", "6202", "", kHelsinkiLocator, "Nova,Helsinki"),
                   Line(" 95.00", "6203", "", CoordinatesToLocator("60 12N  24 39E"), "Other,Espoo")}));
  // Only files whose content changed are named in r.rewritten.
  EXPECT_EQ(r.rewritten, std::vector<std::string>{"FIN.lst.txt"});
  // The lists were loaded again and show the new locators.
  EXPECT_EQ(r.reload.entries, 3);
  // The entry is taken from the reloaded database, not from the file.
  EXPECT_EQ(EntryField(Entries("FIN")[0], field::kLocator), kHelsinkiLocator);
}

// Coordinates that name no place give no locator: the line stays as written
// and no station gets a locator off the grid (once "|T00HP").
TEST_F(LocationList, CoordinatesOutOfRangeGiveNoLocator) {
  const std::string list = Lines({Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki")});
  WriteList("FIN.lst.txt", list);
  const std::string line = Coord("FIN Helsinki", "99 99N 999 99E");
  WriteText(List("Coordinates.txt"), Lines({line}));
  const LocationListResult r = Run();
  // No line is completed, so neither file is rewritten.
  EXPECT_EQ(r.completed, 0);
  EXPECT_EQ(Coordinates(), Lines({line}));
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), list);
}

// A lowercase, a five-character, an off-grid and a junk-trailed locator are each refused: no
// station changes, not even KP20CS at Helsinki, and Espoo gets no locator from its valid
// coordinates in place of its invalid one.
TEST_F(LocationList, InvalidLocatorsChangeNoStation) {
  const std::string list = Lines(
      {Line(" 94.00", "6201", "  1.000", "KP20CS", "Yle,Helsinki"), Line(" 95.00", "6202", "  1.000", "", "Nova,Espoo"),
       Line(" 96.00", "6203", "  1.000", "", "Nova,Kotka"), Line(" 97.00", "6204", "  1.000", "", "Nova,Lahti")});
  WriteList("FIN.lst.txt", list);
  const std::string coordinates =
      Lines({Coord("FIN Espoo", kHelsinki, "kp20le"), Coord("FIN Helsinki", kHelsinki, "KP20L"),
             Coord("FIN Kotka", kHelsinki, "ZZ99"), Coord("FIN Lahti", "", "KP20LE junk")});
  WriteText(List("Coordinates.txt"), coordinates);
  const LocationListResult r = Run();
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), list);
  EXPECT_EQ(Coordinates(), coordinates);
  EXPECT_TRUE(r.rewritten.empty());
  // Coordinates.txt is not written when nothing in it would change.
  EXPECT_FALSE(r.coordinatesWritten);
}

TEST_F(LocationList, AFourCharacterLocatorReplacesFourColumns) {
  WriteList("FIN.lst.txt", Lines({Line(" 94.00", "6201", "  1.000", "KP20CS", "Yle,Helsinki"),
                                  Line(" 95.00", "6202", "  1.000", "", "Nova,Helsinki")}));
  // A four-character locator at column 56.
  WriteText(List("Coordinates.txt"), Lines({Coord("FIN Helsinki", "", "KP21")}));
  // The result is ignored; only the file content is checked.
  Run();
  // Only the square is written; a subsquare already there stays behind it.
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), Lines({Line(" 94.00", "6201", "  1.000", "KP21CS", "Yle,Helsinki"),
                                                  Line(" 95.00", "6202", "  1.000", "KP21", "Nova,Helsinki")}));
}

TEST_F(LocationList, ListenerLinesAreKeptAndNewLocationsInsertedInOrder) {
  WriteList("FIN.lst.txt", Lines({Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki"),
                                  Line(" 95.00", "6202", "  1.000", "", "Nova,Lahti"),
                                  Line(" 96.00", "6203", "  1.000", "", "Nova,Espoo")}));
  WriteList("SWE.lst.txt", Lines({Line(" 99.10", "E203", " 60.000", "", "P3,Malmo")}));
  // A line for a country without a list, one for a place without stations,
  // and one the listener appended out of order: all stay where they are.
  WriteText(List("Coordinates.txt"),
            Lines({"AUT Wien", Coord("FIN Helsinki", kHelsinki, kHelsinkiLocator), "FIN Turku", "FIN Espoo"}, "\r\n"));
  const LocationListResult r = Run();
  EXPECT_TRUE(r.Ok());
  // Lahti and Malmo are new; Helsinki and Espoo exist already, wherever they stand.
  EXPECT_EQ(r.added, 2);
  // FIN Lahti lands between FIN Helsinki and FIN Turku, and SWE Malmo sorts after every existing
  // line, so it goes last; FIN Espoo stays where the listener put it.
  EXPECT_EQ(Coordinates(), Lines({"AUT Wien", Coord("FIN Helsinki", kHelsinki, kHelsinkiLocator), "FIN Lahti",
                                  "FIN Turku", "FIN Espoo", "SWE Malmo"},
                                 "\r\n"));
}

TEST_F(LocationList, ASecondRunChangesNothing) {
  WriteList("FIN.lst.txt",
            Lines({Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki"),
                   Line(" 95.00", "6202", "  1.000", "", "Nova,A place whose name is too long for its column"),
                   Line(" 96.00", "6203", "  1.000", "", "Nova,A place whose name is too long for its column too")}));
  // Helsinki has coordinates but no locator, so the first run also completes this line and
  // rewrites the list.
  WriteText(List("Coordinates.txt"), Lines({Coord("FIN Helsinki", kHelsinki)}));
  ASSERT_TRUE(Run().Ok());
  const std::string coordinates = Coordinates();
  const std::string list = ReadText(List("FIN.lst.txt"));
  // The two long names share their first 39 characters, so only one bare key is written for both,
  // at full length and not cut.
  EXPECT_EQ(coordinates, Lines({Coord("FIN A place whose name is too long for its column"),
                                Coord("FIN Helsinki", kHelsinki, kHelsinkiLocator)}));

  // A location too long for its line is found again by its first 39
  // characters, so it is not added once more at every run.
  const LocationListResult again = Run();
  EXPECT_TRUE(again.Ok());
  // Nothing is added, completed or written on the second run, and both files keep the bytes of the
  // first.
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.completed, 0);
  EXPECT_FALSE(again.coordinatesWritten);
  EXPECT_TRUE(again.rewritten.empty());
  EXPECT_EQ(Coordinates(), coordinates);
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), list);
}

TEST_F(LocationList, CoordinatesLinesOfEveryLengthAreReadSafely) {
  WriteList("FIN.lst.txt", Lines({Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki")}));
  // full is the 61-character complete line followed by extra text; every prefix of it, from the
  // empty string to the whole, becomes one line.
  const std::string full = Coord("FIN Helsinki", kHelsinki, kHelsinkiLocator) + "and some text after it";
  std::vector<std::string> lines;
  std::vector<std::string> expected;
  for (std::size_t n = 0; n <= full.size(); ++n) {
    lines.push_back(full.substr(0, n));
    // Lines of 53 to 55 characters get the locator of their coordinates.
    expected.push_back(n >= 53 && n <= 55 ? full.substr(0, 53) + "  " + kHelsinkiLocator : full.substr(0, n));
  }
  // A line of blanks and tabs, and a line with a CR inside its text, must neither split nor end a
  // line and are kept as they are.
  lines.push_back("\t \t");
  expected.push_back("\t \t");
  lines.push_back("FIN\rHelsinki");
  expected.push_back("FIN\rHelsinki");
  WriteText(List("Coordinates.txt"), Lines(lines));
  const LocationListResult r = Run();
  EXPECT_TRUE(r.Ok());
  // Only the lengths 53, 54 and 55 are completed: coordinates with at most the two separating
  // blanks after them and no locator text yet.
  EXPECT_EQ(r.completed, 3);
  // The key FIN Helsinki is present already, so the list's only location adds no line.
  EXPECT_EQ(r.added, 0);
  EXPECT_EQ(Coordinates(), Lines(expected));
  // The last valid locator of the site counts (the 61-character line).
  EXPECT_EQ(ReadText(List("FIN.lst.txt")),
            Lines({Line(" 94.00", "6201", "  1.000", kHelsinkiLocator, "Yle,Helsinki")}));
}

TEST_F(LocationList, ListFilesKeepTheirOwnLineEnds) {
  // CR LF lines, one LF line, and a last line without a line end.
  WriteList("FIN.lst.txt", Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki") + "\r\n" + "! comment\r\n" +
                               Line(" 95.00", "6202", "  1.000", "", "Nova,Espoo") + "\n" +
                               Line(" 96.00", "6203", "  1.000", "", "Nova,Helsinki"));
  // KP20 for Helsinki, so the first and last stations change and Espoo's line does not.
  WriteText(List("Coordinates.txt"), Lines({Coord("FIN Helsinki", "", "KP20")}, "\r\n"));
  ASSERT_TRUE(Run().Ok());
  // Each rewritten line keeps its own end, and the last line, which had none, gets CR LF, the end
  // of the file's first line.
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), Line(" 94.00", "6201", "  1.000", "KP20", "Yle,Helsinki") + "\r\n" +
                                               "! comment\r\n" + Line(" 95.00", "6202", "  1.000", "", "Nova,Espoo") +
                                               "\n" + Line(" 96.00", "6203", "  1.000", "KP20", "Nova,Helsinki") +
                                               "\r\n");
  // FIN Espoo is added before Helsinki with CR LF, the line end the existing file uses.
  EXPECT_EQ(Coordinates(), "FIN Espoo\r\n" + Coord("FIN Helsinki", "", "KP20") + "\r\n");
}

TEST_F(LocationList, CommentsAndOtherCountriesAreNotTouched) {
  // A comment line containing ",Helsinki" is neither checked for faults nor given a locator.
  const std::string comment = "! Stations of Helsinki, all of them: ,Helsinki";
  WriteList("FIN.lst.txt", Lines({comment, Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki")}));
  const std::string swe = Lines({Line(" 99.10", "E203", " 60.000", "", "P3,Helsinki")});
  WriteList("SWE.lst.txt", swe);
  // Keys are per country: the SWE list's Helsinki matches no SWE line, and the NOR and XYZ lines
  // have no list.
  WriteText(List("Coordinates.txt"), Lines({Coord("FIN Helsinki", "", "KP20"), Coord("NOR Oslo", "", "JO59"),
                                            Coord("XYZ Nowhere", "", "JO59")}));
  const LocationListResult r = Run();
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), Lines({comment, Line(" 94.00", "6201", "  1.000", "KP20", "Yle,Helsinki")}));
  EXPECT_EQ(ReadText(List("SWE.lst.txt")), swe);
  // No list is created for a country that has none.
  EXPECT_FALSE(std::filesystem::exists(List("NOR.lst.txt")));
}

TEST_F(LocationList, ProgressNamesEveryPhaseAndFile) {
  WriteList("FIN.lst.txt", Lines({Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki")}));
  WriteList("SWE.lst.txt", Lines({Line(" 99.10", "E203", " 60.000", "", "P3,Malmo")}));
  // A lowercase file name is not read as a list; progress names only FIN.lst.txt and SWE.lst.txt.
  WriteList("fin.lst.txt", Lines({Line(" 94.00", "6201", "  1.000", "", "Not,Read")}));
  Run();
  using P = std::tuple<std::string, std::string, int, int>;
  // Each phase counts its own steps from 0: two lists read, one Coordinates.txt read and written,
  // then both lists in the writing phase.
  EXPECT_EQ(progress, (std::vector<P>{{"Reading Locations", "FIN.lst.txt", 0, 2},
                                      {"Reading Locations", "SWE.lst.txt", 1, 2},
                                      {"Reading Coordinates", "Coordinates.txt", 0, 1},
                                      {"Writing Coordinates", "Coordinates.txt", 0, 1},
                                      {"Writing Database Files", "FIN.lst.txt", 0, 2},
                                      {"Writing Database Files", "SWE.lst.txt", 1, 2}}));
}

TEST_F(LocationList, NoListFilesDoesNothing) {
  // The list folder exists but is empty.
  std::filesystem::create_directories(ListFiles());
  const LocationListResult r = Run();
  EXPECT_EQ(r.status, LocationListStatus::kNoListFiles);
  EXPECT_EQ(LocationListMessage(r), kLocationNoListsMessage);
  // No phase starts and no file is created, not even Errors.txt or Coordinates.txt.
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(testing::FileNames(ListFiles()).empty());
}

TEST_F(LocationList, AnUnreadableCoordinatesFileIsNeverRebuiltFromNothing) {
  const std::string list = Lines({Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki")});
  WriteList("FIN.lst.txt", list);
  // A folder where the file should be cannot be read as a file.
  std::filesystem::create_directories(List("Coordinates.txt") / "inside");
  const LocationListResult r = Run();
  // A folder at the path of Coordinates.txt is reported as unreadable rather than missing, so the
  // run stops before writing anything.
  EXPECT_EQ(r.status, LocationListStatus::kCoordinatesUnreadable);
  // The message is framed by two blank lines and two blanks on each side, the form the other
  // messages below use too.
  EXPECT_EQ(LocationListMessage(r), "\n\n  Coordinates.txt cannot be read; no file was changed  \n\n");
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(std::filesystem::is_directory(List("Coordinates.txt") / "inside"));
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), list);
  // No faults were written, since the run stopped before Errors.txt.
  EXPECT_EQ(Errors(), "");
}

// Random text: blanks, commas, "!", CR, letters, digits and bytes above 127.
std::string RandomText(std::mt19937& random, std::size_t length) {
  // The comma appears twice, so it is drawn twice as often as any other character; CR and the high
  // bytes test line splitting and byte handling.
  static const std::string alphabet = std::string(" ,,!\r\tKPJO0123456789.abcHelsinki") + "\xE4\xF6\xFF\x80";
  std::string s;
  for (std::size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
  return s;
}

TEST_F(LocationList, RandomFilesOnlyEverChangeTheLocatorColumns) {
  // A fixed seed draws the same files at every run, so a failing round can be repeated.
  std::mt19937 random(20261212);
  // The empty place gives a line with nothing after its comma.
  const char* places[] = {"Helsinki", "Espoo", "Lahti", ""};
  std::size_t rewrites = 0;
  for (int round = 0; round < 20; ++round) {
    std::string list;
    std::string coordinates;
    for (int i = 0; i < 60; ++i) {
      std::string line;
      // Three kinds of list line: random noise, a well-formed station line, or 33 random
      // characters followed by a comma and a place.
      switch (random() % 3) {
        case 0:
          line = RandomText(random, random() % 90);
          break;
        case 1:
          // The station line's six locator columns hold random text, so some hold valid locators
          // and some do not.
          line = Line(" 94.00", "6201", "  1.000", RandomText(random, 6), "Radio," + std::string(places[random() % 4]));
          break;
        default:
          line = RandomText(random, 33) + RandomText(random, random() % 20) + "," + places[random() % 4];
          break;
      }
      // Line ends are mixed per line, so keeping each line's own end is checked too.
      list += line + (random() % 2 ? "\r\n" : "\n");
      std::string coordinate = Coord("FIN " + std::string(places[random() % 4]), kHelsinki, RandomText(random, 6));
      // Each coordinates line is cut to a random length from 0 to its full size, so keys,
      // coordinates and locators come partial or whole.
      coordinates += coordinate.substr(0, random() % (coordinate.size() + 1)) + "\n";
    }
    WriteList("FIN.lst.txt", list);
    WriteText(List("Coordinates.txt"), coordinates);
    const LocationListResult r = Run();
    // ASSERT stops at the first round that fails, with its number in the message.
    ASSERT_TRUE(r.Ok()) << round;
    rewrites += r.rewritten.size();

    const std::string after = ReadText(List("FIN.lst.txt"));
    const std::vector<FileLine> before = SplitFileLines(list);
    const std::vector<FileLine> now = SplitFileLines(after);
    ASSERT_EQ(before.size(), now.size()) << round;
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(before[i].end, now[i].end) << round << " " << i;
      ASSERT_EQ(before[i].text.size(), now[i].text.size()) << round << " " << i;
      for (std::size_t c = 0; c < before[i].text.size(); ++c) {
        // Only indexes 22 to 27, the six locator columns of a station line, may change; line
        // count, line ends and line lengths must all match.
        if (c < 22 || c > 27) {
          EXPECT_EQ(before[i].text[c], now[i].text[c]) << round << " " << i << " " << c;
        }
      }
    }
    // Every line of "Coordinates.txt" is still there, in its order.
    const std::string merged = ReadText(List("Coordinates.txt"));
    std::size_t at = 0;
    for (const FileLine& l : SplitFileLines(coordinates)) {
      // Each input line is looked for in completed form, after the previous match, since new keys
      // may be inserted between the kept lines.
      const std::string kept = CompleteCoordinatesLine(l.text) + std::string(l.end);
      const std::size_t found = merged.find(kept, at);
      ASSERT_NE(found, std::string::npos) << round << " " << l.text;
      at = found + kept.size();
    }
  }
  // The rounds did write locators, so the comparison above had work to check.
  EXPECT_GT(rewrites, 5u);
}

// A list file large enough that its rewrite fails half-way under the limit.
std::string LargeList() {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) {
    // 200 lines with distinct frequencies and codes, all in Helsinki, so every line takes the
    // locator and the whole file is rewritten.
    lines.push_back(Line(Format("%6.2f", 88.0 + i * 0.1), Format("%04X", 0x6200 + i), "  1.000", "", "Yle,Helsinki"));
  }
  return Lines(lines, "\r\n");
}

TEST_F(LocationList, ARewriteThatFailsHalfWayLeavesTheListByteIdentical) {
  if (!FileSizeLimit::kAvailable) GTEST_SKIP() << "no file size limit on this system";
  const std::string list = LargeList();
  // More than twice the 4096-byte limit, so the rewrite is cut off partway through.
  ASSERT_GT(list.size(), 8192u);
  WriteList("FIN.lst.txt", list);
  // The line is already complete, so Coordinates.txt needs no change and only the list write can
  // fail.
  const std::string coordinates = Lines({Coord("FIN Helsinki", kHelsinki, kHelsinkiLocator)});
  WriteText(List("Coordinates.txt"), coordinates);
  LocationListResult r;
  {
    // The limit is lifted when limit leaves the block, before the second run.
    const FileSizeLimit limit(4096);
    r = Run();
  }
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.failed, std::vector<std::string>{"FIN.lst.txt"});
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), list);
  EXPECT_EQ(Coordinates(), coordinates);
  // No temporary file is left behind: the folder holds only these three files.
  EXPECT_EQ(testing::FileNames(ListFiles()),
            (std::vector<std::string>{"Coordinates.txt", "Errors.txt", "FIN.lst.txt"}));
  // Once the disk has room again, the same run succeeds.
  r = Run();
  EXPECT_TRUE(r.Ok());
  // The list now differs from the original, since every line took the locator.
  EXPECT_NE(ReadText(List("FIN.lst.txt")), list);
}

TEST_F(LocationList, ReadOnlyFilesAndBlockedTemporaryNamesLeaveEverythingAsItWas) {
  const std::string fin = Lines({Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki")});
  const std::string swe = Lines({Line(" 99.10", "E203", " 60.000", "", "P3,Helsinki")});
  WriteList("FIN.lst.txt", fin);
  WriteList("SWE.lst.txt", swe);
  const std::string coordinates = Lines({Coord("FIN Helsinki", "", "KP20"), Coord("SWE Helsinki", "", "JO99")});
  WriteText(List("Coordinates.txt"), coordinates);
  // Write permission is removed from FIN.lst.txt only; SWE.lst.txt stays writable.
  std::filesystem::permissions(List("FIN.lst.txt"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
  LocationListResult r = Run();
  EXPECT_EQ(r.failed, std::vector<std::string>{"FIN.lst.txt"});
  EXPECT_EQ(LocationListMessage(r),
            "\n\n  Not written, each left as it was:  FIN.lst.txt (the file is read-only)  \n\n");
  // A failure in one list does not stop another from being rewritten.
  EXPECT_EQ(r.rewritten, std::vector<std::string>{"SWE.lst.txt"});
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), fin);

  std::filesystem::permissions(List("FIN.lst.txt"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  // A folder under the temporary name blocks the rewrite; it is reported as the reason and left in
  // place.
  std::filesystem::create_directory(List("CountryFile.tmp"));
  r = Run();
  EXPECT_EQ(r.failed, std::vector<std::string>{"FIN.lst.txt"});
  EXPECT_EQ(r.failureReasons, std::vector<std::string>{"CountryFile.tmp is a folder in the way"});
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), fin);
  EXPECT_TRUE(std::filesystem::is_directory(List("CountryFile.tmp")));
}

TEST_F(LocationList, AFolderThatCannotBeWrittenLosesNothing) {
  if (!testing::FolderWriteProtectionHolds()) GTEST_SKIP() << "a write-protected folder takes new files here";
  const std::string list = Lines({Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki")});
  WriteList("FIN.lst.txt", list);
  const std::string coordinates = Lines({Coord("FIN Helsinki", "", "KP20"), "FIN Lahti"});
  WriteText(List("Coordinates.txt"), coordinates);
  // Without write permission on the folder, no file in it can be created or replaced.
  std::filesystem::permissions(ListFiles(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const LocationListResult r = Run();
  // Restored right after Run, before any assertion can end the test, so a failure below cannot
  // leave the folder unwritable.
  std::filesystem::permissions(ListFiles(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(r.Ok());
  // The system's own reason goes with every file named.
  ASSERT_EQ(r.failureReasons.size(), r.failed.size());
  // The expected reason is the system's text for EACCES.
  const std::string reason = std::generic_category().message(EACCES);
  for (const std::string& why : r.failureReasons) EXPECT_EQ(why, reason);
  // Errors.txt is among the files that could not be written, named with the same reason.
  EXPECT_NE(LocationListMessage(r).find("Errors.txt (" + reason + ")"), std::string::npos) << LocationListMessage(r);
  EXPECT_EQ(ReadText(List("FIN.lst.txt")), list);
  EXPECT_EQ(Coordinates(), coordinates);
}

}  // namespace
}  // namespace farlo
