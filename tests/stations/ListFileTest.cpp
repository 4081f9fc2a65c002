// Loading list files: the entry layout, the tolerant reader, file naming,
// power order, the blank-frequency rule and the active lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "StationFixture.h"
#include "geo/HeardSquares.h"
#include "stations/StationEntry.h"

namespace farlo {
namespace {

using testing::Line;
using testing::Lines;
using testing::TempProgramFolder;
using testing::TestDb;

// Copies each entry out, so cases compare plain strings.
std::vector<std::string> Entries(const CEntryList& list) {
  std::vector<std::string> r;
  for (int i = 0; i < list.Size(); ++i) r.emplace_back(list.At(i));
  return r;
}

// Each call starts with an empty carried frequency, which ParseListFile updates as it reads. A
// blank frequency at the very start therefore has nothing to take.
std::vector<std::string> Parse(const std::string& text, std::string code = "FIN") {
  std::string last;
  CEntryList list;
  ParseListFile(text, code, last, list);
  return Entries(list);
}

// An entry holds, in order: frequency, country, power, polarisation H, PI, a six-column locator,
// status, the file's column 30, two spaces and the text. For example, " 94.00 FIN  10.000 H 6201
// KP20CS x   Radio,Town" has its text from position 37.
TEST(ListFile, EachLineBecomesOneEntryInTheEntryColumns) {
  struct Case {
    const char* what;
    std::string line;
    const char* entry;  // nullptr: the line is skipped
  };
  const std::string base = Line(" 94.00", "6201", " 10.000", "KP20CS", "Radio,Town", "x");
  std::string col30 = base;
  // File column 30 lands in the entry just after the status mark, as "xZ" shows below.
  col30[30] = 'Z';
  // A power of 0.000 counts as unknown and is blanked like an empty one. A locator is kept only as
  // 4 or 6 upper-case characters whose first letter is not beyond X. A line needs 34 characters,
  // one of them text; at 33 it is treated as a comment. The band starts at 87.50, inclusive.
  const Case cases[] = {
      {"full line", base, " 94.00 FIN  10.000 H 6201 KP20CS x   Radio,Town"},
      {"unknown power blanked", Line("100.10", "6201", "  0.000"), "100.10 FIN         H 6201 KP20CS     Radio,Town"},
      {"blank power stays blank", Line("100.10", "6201", ""), "100.10 FIN         H 6201 KP20CS     Radio,Town"},
      {"4-character locator kept", Line(" 94.00", "6201", "  1.000", "KP20"),
       " 94.00 FIN   1.000 H 6201 KP20       Radio,Town"},
      {"lower-case locator blanked", Line(" 94.00", "6201", "  1.000", "kp20cs"),
       " 94.00 FIN   1.000 H 6201            Radio,Town"},
      {"3-character locator blanked", Line(" 94.00", "6201", "  1.000", "KP2"),
       " 94.00 FIN   1.000 H 6201            Radio,Town"},
      {"field letter beyond X blanked", Line(" 94.00", "6201", "  1.000", "YP20"),
       " 94.00 FIN   1.000 H 6201            Radio,Town"},
      {"unknown PI kept blank", Line(" 94.00", ""), " 94.00 FIN   1.000 H      KP20CS     Radio,Town"},
      {"file column 30 carried", col30, " 94.00 FIN  10.000 H 6201 KP20CS xZ  Radio,Town"},
      {"34 characters: one-letter text", Line(" 94.00", "6201", "  1.000", "KP20CS", "R"),
       " 94.00 FIN   1.000 H 6201 KP20CS     R"},
      {"33 characters: comment", Line(" 94.00", "6201", "  1.000", "KP20CS", ""), nullptr},
      {"exclamation mark: comment", "!" + base.substr(1), nullptr},
      {"below 87.50 skipped", Line(" 87.45", "6201"), nullptr},
      {"87.50 kept", Line(" 87.50", "6201"), " 87.50 FIN   1.000 H 6201 KP20CS     Radio,Town"},
  };
  for (const Case& c : cases) {
    const auto entries = Parse(c.line + "\n");
    // A null entry means the line must produce nothing at all.
    if (c.entry == nullptr) {
      EXPECT_TRUE(entries.empty()) << c.what;
    } else {
      ASSERT_EQ(entries.size(), 1u) << c.what;
      EXPECT_EQ(entries[0], c.entry) << c.what;
    }
  }
}

TEST(ListFile, FieldsAreTheEntryColumns) {
  const std::string entry =
      Parse(Line(" 94.00", "6201", " 10.000", "KP20CS", "Radio Nova, Jazz,Helsinki", "x") + "\n")[0];
  // kSquare is the first four characters of the locator. kStationName runs up to the last comma,
  // so "Radio Nova, Jazz,Helsinki" gives "Radio Nova, Jazz".
  const std::pair<int, const char*> fields[] = {
      {field::kFrequency, " 94.00"},
      {field::kPolarisation, "H"},
      {field::kPi, "6201"},
      {field::kCountry, "FIN"},
      {field::kPower, " 10.000"},
      {field::kSquare, "KP20"},
      {field::kStatus, "x"},
      {field::kColumn30, " "},
      {field::kLocator, "KP20CS"},
      {field::kStationText, "Radio Nova, Jazz,Helsinki"},
      {field::kStationName, "Radio Nova, Jazz"},  // up to the last comma
  };
  for (const auto& [id, text] : fields) EXPECT_EQ(EntryField(entry, id), text) << "field " << id;
  // Ids 7 and 99 are not named fields and return the whole entry.
  EXPECT_EQ(EntryField(entry, 7), entry);  // any other id: the whole entry
  EXPECT_EQ(EntryField(entry, 99), entry);

  // Without a comma the whole text is the name, cut at 120 characters.
  const std::string longText(130, 'A');
  const std::string noComma = Parse(Line(" 94.00", "6201", "  1.000", "KP20", longText) + "\n")[0];
  EXPECT_EQ(EntryField(noComma, field::kStationName), std::string(120, 'A'));
  EXPECT_EQ(EntryField(noComma, field::kStationText), longText);

  // A short text gives what is there.
  EXPECT_EQ(EntryField(" 94.00 FIN", field::kPi), "");
  EXPECT_EQ(EntryField(" 94.00 FIN", field::kCountry), "FIN");
  EXPECT_EQ(EntryField(" 94.00 FIN", field::kStationName), "");
}

TEST(ListFile, DisplayAndFileFormsOfAnEntry) {
  const std::string line = Line(" 94.00", "6201", " 10.000", "KP20CS", "Radio,Town", "x");
  const std::string entry = Parse(line + "\n")[0];
  // The display form shows only the four-character square, padded to the locator's width. The file
  // form reproduces the input line. The locator-list form keeps all six characters.
  EXPECT_EQ(FormatDisplayLine(entry), " 94.00 FIN  10.000 H 6201 KP20   x   Radio,Town");
  EXPECT_EQ(FormatListFileLine(entry), line);  // written back as it was read
  EXPECT_EQ(FormatLocatorListLine(entry), " 94.00 FIN  10.000 H 6201 KP20CS x   Radio,Town");
  const std::string four = Parse(Line(" 94.00", "6201", " 10.000", "KP20") + "\n")[0];
  // A four-character locator round-trips without gaining characters.
  EXPECT_EQ(FormatListFileLine(four), Line(" 94.00", "6201", " 10.000", "KP20"));
  EXPECT_EQ(FormatLocatorListLine(four), " 94.00 FIN  10.000 H 6201 KP20       Radio,Town");
}

// Each blank-frequency line takes the frequency of the station line before it. A comment in
// between does not break the carry, and the second blank takes 95.00, not the first 94.00.
TEST(ListFile, BlankFrequencyTakesThePreviousStationLine) {
  const auto entries =
      Parse(Lines({Line(" 94.00", "6201", "  1.000", "KP20", "A,X"), "! a comment in between",
                   Line("      ", "6202", "  1.000", "KP20", "B,X"), Line(" 95.00", "6203", "  1.000", "KP20", "C,X"),
                   Line("      ", "6204", "  1.000", "KP20", "D,X")}));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(EntryField(entries[1], field::kFrequency), " 94.00");
  EXPECT_EQ(EntryField(entries[3], field::kFrequency), " 95.00");
}

TEST(ListFile, BlankFrequencyBeforeAnyFrequencyIsSkipped) {
  // There is no frequency to give it; kept, it would be an entry without one.
  const auto entries = Parse(
      Lines({Line("      ", "6201", "  1.000", "KP20", "A,X"), Line(" 94.00", "6202", "  1.000", "KP20", "B,X")}));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(EntryField(entries[0], field::kStationText), "B,X");
}

// Within one frequency, stations go highest power first, with blank power last. Equal powers keep
// file order: powers 10, 10, 50, 10 on A, B, C, D give C, A, B, D.
TEST(ListFile, StationsOfOneFrequencyAreOrderedByPower) {
  auto text = [](const std::vector<std::string>& entries) {
    std::vector<std::string> r;
    for (const auto& e : entries) r.emplace_back(EntryField(e, field::kStationText));
    return r;
  };
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"highest first, unknown last",
       {Line(" 94.00", "6201", "  1.000", "", "one"), Line("      ", "6202", "100.000", "", "hundred"),
        Line("      ", "6203", "", "", "blank")},
       {"hundred", "one", "blank"}},
      {"equal powers keep file order",
       {Line(" 94.00", "6201", " 10.000", "", "A"), Line(" 94.00", "6202", " 10.000", "", "B"),
        Line(" 94.00", "6203", " 50.000", "", "C"), Line(" 94.00", "6204", " 10.000", "", "D")},
       {"C", "A", "B", "D"}},
      {"frequencies are not mixed",
       {Line(" 94.00", "6201", "  1.000", "", "A"), Line(" 95.00", "6202", "100.000", "", "B")},
       {"A", "B"}},
      // Appended by hand after a higher frequency: held with its frequency,
      // in power order, as if the listener had put it there.
      {"a station appended out of order joins its frequency",
       {Line(" 94.00", "6201", "  1.000", "", "A"), Line(" 95.00", "6202", "  1.000", "", "B"),
        Line(" 94.00", "6203", "100.000", "", "C")},
       {"C", "A", "B"}},
      {"an appended lower frequency goes first, blank frequencies follow it",
       {Line(" 94.00", "6201", "  1.000", "", "A"), Line(" 99.00", "6202", "  1.000", "", "B"),
        Line(" 88.00", "6203", "  1.000", "", "C"), Line("      ", "6204", "  5.000", "", "D")},
       {"D", "C", "A", "B"}},
  };
  // In these cases the entries end up in ascending frequency order. A 94.00 appended after 95.00
  // rejoins 94.00. An 88.00 appended after 99.00 goes first together with the blank line after it,
  // where D at 5.000 sorts above C at 1.000.
  for (const Case& c : cases) EXPECT_EQ(text(Parse(Lines(c.lines))), c.order) << c.what;
}

// Four lines give three stations: the comment is skipped, the blank line takes 94.00, and the
// fourth has a CR inside its text.
TEST(ListFile, CrlfAndLfGiveTheSameEntries) {
  const std::vector<std::string> lines = {"! comment", Line(" 94.00", "6201"), Line("      ", "6202"),
                                          Line(" 99.90", "", "", "", "No,comma\rinside")};
  const auto lf = Parse(Lines(lines, "\n"));
  EXPECT_EQ(Parse(Lines(lines, "\r\n")), lf);
  ASSERT_EQ(lf.size(), 3u);
  EXPECT_EQ(EntryField(lf[2], field::kStationText), "No,comma\rinside");  // a lone CR is text
  // The last line needs no line end.
  std::string noEnd = Lines(lines, "\r\n");
  // Drops the final CR LF, so the last line ends the text.
  noEnd.resize(noEnd.size() - 2);
  EXPECT_EQ(Parse(noEnd), lf);
}

TEST(ListFile, BadInputIsLoadedOrSkippedWithinBounds) {
  // Binary junk, including NUL bytes and no line breaks at all.
  std::mt19937 random(7);
  std::string junk(200000, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  for (const std::string& text : {junk, std::string(100000, 'x'), std::string(5000, '\n'), std::string()}) {
    const auto entries = Parse(text);
    // An entry is four characters longer than its file line, with text at 37 instead of 33. A line
    // cut at kMaxListLineLength therefore gives at most kMaxListLineLength + 4.
    for (const auto& e : entries) EXPECT_LE(e.size(), kMaxListLineLength + 4);
  }
  // An over-long line is cut, the stations around it are kept.
  const std::string longLine = Line(" 94.00", "6201", "  1.000", "KP20", std::string(5000, 'L'));
  const auto entries = Parse(Lines({Line(" 93.00", "6201"), longLine, Line(" 95.00", "6201")}));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].size(), kMaxListLineLength + 4);
  // The line after the cut one is still read as its own station, not swallowed into it.
  EXPECT_EQ(EntryField(entries[2], field::kFrequency), " 95.00");
}

// Only names made of a known upper-case country code and ".lst.txt" load, which here is FIN and
// SWE of the nine files. A folder named like a list is ignored.
TEST(StationDatabase, AcceptsOnlyFilesNamedByACountryCode) {
  TempProgramFolder folder;
  const std::string one = Line(" 94.00", "6201") + "\n";
  for (const char* name : {"SWE.lst.txt", "FIN.lst.txt", "fin.lst.txt", "FINX.lst.txt", "XYZ.lst.txt", "NOR.txt",
                           "NOR.lst.txt.bak", "NOR.lst", "DNK.LST.TXT"}) {
    folder.WriteList(name, one);
  }
  std::filesystem::create_directories(folder.ListFiles() / "EST.lst.txt");  // a folder, not a list
  TestDb t(folder.Root());
  const LoadResult r = t.db.LoadStationLists();
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.files, 2);
  EXPECT_EQ(r.entries, 2);
  ASSERT_EQ(t.db.GetFileCount(), 2);
  // Files are indexed in code order. GetFilePath gives a backslash-separated relative path and
  // GetFileLocation the real one. An out-of-range index gives an empty path or zero entries.
  EXPECT_EQ(t.db.GetFilePath(0), "ListFiles\\FIN.lst.txt");
  EXPECT_EQ(t.db.GetFilePath(1), "ListFiles\\SWE.lst.txt");
  EXPECT_EQ(t.db.GetFileCountryCode(1), "SWE");
  EXPECT_EQ(t.db.GetFileLocation(0), folder.ListFiles() / "FIN.lst.txt");
  EXPECT_EQ(t.db.FindFileByCode("SWE"), 1);
  EXPECT_EQ(t.db.FindFileByCode("NOR"), -1);
  EXPECT_EQ(t.db.GetFilePath(2), "");
  EXPECT_EQ(t.db.GetFileEntryCount(5), 0);
}

TEST(StationDatabase, NoListFileIsAnErrorAndTheFolderIsCreated) {
  TempProgramFolder folder;
  TestDb t(folder.Root());
  const LoadResult r = t.db.LoadStationLists();
  // An empty folder yields kNoListFiles, and ListFiles is created for the next load.
  EXPECT_EQ(r.status, LoadStatus::kNoListFiles);
  EXPECT_TRUE(std::filesystem::is_directory(folder.ListFiles()));
  EXPECT_EQ(kNoStationListsMessage, "Cannot find StationList -files\n      (ListFiles\\*.lst.txt)");
}

TEST(StationDatabase, UnreadableAndEmptyFilesKeepNoEntries) {
  TempProgramFolder folder;
  folder.WriteList("FIN.lst.txt", Line(" 94.00", "6201") + "\n");
  folder.WriteList("NOR.lst.txt", "");
  folder.WriteList("SWE.lst.txt", "");
  // Far larger than any list: treated like a file that cannot be read.
  std::filesystem::resize_file(folder.ListFiles() / "SWE.lst.txt", kMaxListFileBytes + 1);
  TestDb t(folder.Root());
  const LoadResult r = t.db.LoadStationLists();
  // The empty NOR file and the oversized SWE file both count among the three files but give no
  // entries, and the load is still Ok.
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.files, 3);
  EXPECT_EQ(t.db.GetFileEntryCount(t.db.FindFileByCode("FIN")), 1);
  EXPECT_EQ(t.db.GetFileEntryCount(t.db.FindFileByCode("NOR")), 0);
  EXPECT_EQ(t.db.GetFileEntryCount(t.db.FindFileByCode("SWE")), 0);
}

// Each file that gives nothing is named once, in code order: DNK for a station below the band, NOR
// for binary data (a NUL is planted at byte 100), and SWE for CR-only line ends. EST, which holds
// only comments, is not among them.
TEST(StationDatabase, FilesThatGiveNoStationsAreReportedOnceAndTheOthersLoad) {
  TempProgramFolder folder;
  folder.WriteList("FIN.lst.txt", Line(" 94.00", "6201") + "\n");
  // Lines ended by CR alone, as an old editor writes them.
  folder.WriteList("SWE.lst.txt", Lines({Line(" 94.00", "E201"), Line(" 95.00", "E202")}, "\r"));
  // Random bytes saved under a list's name.
  std::string junk;
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) junk += static_cast<char>(random() & 0xFF);
  junk[100] = '\0';
  folder.WriteList("NOR.lst.txt", junk);
  // Comments and a station below the band.
  folder.WriteList("DNK.lst.txt", "! a list being started\n" + Line(" 80.00", "9201") + "\n");
  folder.WriteList("EST.lst.txt", "! comments only\n\n");
  TestDb t(folder.Root());
  const LoadResult r = t.db.LoadStationLists();
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.entries, 1);
  EXPECT_EQ(t.db.GetFileEntryCount(t.db.FindFileByCode("FIN")), 1);
  EXPECT_EQ(t.db.GetFileEntryCount(t.db.FindFileByCode("NOR")), 0);
  // These messages use the platform's separator, unlike GetFilePath's fixed backslash.
  const std::string sep(1, std::filesystem::path::preferred_separator);
  ASSERT_EQ(r.problems.size(), 3u);
  EXPECT_EQ(r.problems[0],
            "ListFiles" + sep + "DNK.lst.txt: no stations read; no line has a frequency from 87.50 MHz in columns 1-6");
  EXPECT_EQ(
      r.problems[1].rfind("ListFiles" + sep + "NOR.lst.txt: not a station list (binary data, a NUL byte in line ", 0),
      0u);
  EXPECT_EQ(r.problems[2],
            "ListFiles" + sep +
                "SWE.lst.txt: no stations read, its lines end in CR alone; save it with LF or CR LF line ends");
  // LoadProblemsMessage contains every problem, and is empty for a result with none.
  const std::string message = LoadProblemsMessage(r);
  for (const std::string& p : r.problems) EXPECT_NE(message.find(p), std::string::npos);
  EXPECT_TRUE(LoadProblemsMessage(LoadResult{}).empty());
}

TEST(StationDatabase, BlankFrequencyCarriesIntoTheNextFileButNotIntoAReload) {
  TempProgramFolder folder;
  folder.WriteList("FIN.lst.txt", Line(" 99.00", "6201") + "\n");
  // SWE has only blank frequencies, so both lines take 99.00 from FIN, which loads before it.
  folder.WriteList("SWE.lst.txt", Line("      ", "E201") + "\n" + Line("      ", "E202") + "\n");
  TestDb t(folder.Root());
  t.db.LoadStationLists();
  const int swe = t.db.FindFileByCode("SWE");
  ASSERT_EQ(t.db.GetFileEntryCount(swe), 2);
  EXPECT_EQ(t.db.GetFileEntries(swe).At(0).substr(0, 10), " 99.00 SWE");
  const auto first = Entries(t.db.GetFileEntries(swe));
  // Loading again gives the same entries as the first load.
  t.db.LoadStationLists();
  EXPECT_EQ(Entries(t.db.GetFileEntries(swe)), first);
}

// ActiveList picks a numbered country list whose flags name the codes that take part.
// kAllFilesList admits every country, and -1, 11 and 42 read back as kAllFilesList.
TEST(StationDatabase, ActiveListDecidesWhichCountriesTakePart) {
  TestDb t;
  t.ActivateOnly({"FIN"});
  EXPECT_TRUE(t.db.IsCountryActive("FIN"));
  EXPECT_FALSE(t.db.IsCountryActive("SWE"));
  EXPECT_FALSE(t.db.IsCountryActive("XYZ"));
  t.config.WriteStringSetting(setting::CountryList(3), testing::FlagsFor({"SWE"}));
  t.config.WriteIntSetting(setting::ActiveList, 3);
  EXPECT_TRUE(t.db.IsCountryActive("SWE"));
  EXPECT_FALSE(t.db.IsCountryActive("FIN"));
  t.config.WriteIntSetting(setting::ActiveList, kAllFilesList);
  EXPECT_TRUE(t.db.IsCountryActive("FIN"));
  // A value no list has hides nothing.
  for (int bad : {-1, 11, 42}) {
    t.config.WriteIntSetting(setting::ActiveList, bad);
    EXPECT_EQ(t.db.GetActiveList(), kAllFilesList);
    EXPECT_TRUE(t.db.IsCountryActive("SWE"));
  }
}

// Codes must match the table exactly, so lower-case, unknown, empty, two-letter, four-letter and
// spaced codes all fail. For every row, CountryRowOfCode and FindCountryRow agree on that row's
// code.
TEST(StationDatabase, CountryCodesAreTheTablesCodes) {
  EXPECT_TRUE(CStationDatabase::IsKnownCountryCode("FIN"));
  EXPECT_TRUE(CStationDatabase::IsKnownCountryCode("ZWE"));
  for (const char* code : {"fin", "XYZ", "", "FI", "FINX", "F N"}) {
    EXPECT_FALSE(CStationDatabase::IsKnownCountryCode(code)) << code;
  }
  for (int row = 0; row < kCountryCount; ++row) {
    EXPECT_EQ(CountryRowOfCode(GetCountryCode(GetCountryRow(row))), FindCountryRow(GetCountryCode(GetCountryRow(row))));
  }
}

// Squares come only from active countries, so SWE's JP90 is absent. Lines marked "x" or "*" count,
// while the blank-marked KP30 and the line without a locator do not. KP20AA and KP20 both add to
// KP20, and the results are sorted by square.
TEST(StationDatabase, HeardSquaresOfActiveCountries) {
  TestDb t;
  t.Load({{"FIN.lst.txt", Lines({Line(" 94.00", "6201", "  1.000", "KP20AA", "A,X", "x"),
                                 Line(" 95.00", "6202", "  1.000", "KP20", "B,X", "*"),
                                 Line(" 96.00", "6203", "  1.000", "KP11", "C,X", "x"),
                                 Line(" 97.00", "6204", "  1.000", "KP30", "D,X", " "),
                                 Line(" 98.00", "6205", "  1.000", "", "E,X", "x")})},
          {"SWE.lst.txt", Lines({Line(" 94.00", "E201", "  1.000", "JP90", "F,X", "x")})}});
  t.ActivateOnly({"FIN"});
  const auto squares = CollectHeardSquares(t.db);
  ASSERT_EQ(squares.size(), 2u);
  EXPECT_EQ(squares[0].square, "KP11");
  EXPECT_EQ(squares[0].count, 1);
  EXPECT_EQ(squares[1].square, "KP20");
  EXPECT_EQ(squares[1].count, 2);
}

}  // namespace
}  // namespace farlo
