// The search kinds, the order of the result list, the row to select and the
// state a search leaves behind.

#include <gtest/gtest.h>

#include "StationFixture.h"
#include "stations/StationMatch.h"
#include "stations/StationSearch.h"

namespace farlo {
namespace {

using testing::Line;
using testing::Lines;
using testing::TestDb;

// Finland, Sweden and Norway with a few stations each, every country active.
class SearchTest : public ::testing::Test {
 protected:
  // Several lines below set up cases that later tests rely on. The Lahti and Espoo lines have
  // blank frequencies and are later listed under 94.30, the frequency of the line above. Tampere's
  // "x" and Stockholm's "*" are the only statuses set. Radio Rock has no locator. Espoo's station
  // text keeps three trailing blanks.
  void SetUp() override {
    t.Load({{"FIN.lst.txt", Lines({Line(" 94.10", "6201", "  1.000", "KP11AB", "Yle Radio Suomi,Oulu"),
                                   Line(" 94.30", "6201", "  1.000", "KP20CS", "Yle Radio Suomi,Helsinki"),
                                   Line("      ", "6401", " 60.000", "KP10", "Yle Radio 1,Lahti"),
                                   Line("      ", "6202", "  5.000", "KP30", "Radio Nova,Espoo   "),
                                   Line(" 94.40", "6201", "  1.000", "KP21", "Yle Radio Suomi,Turku"),
                                   Line(" 95.30", "6201", "  2.000", "KP41", "Yle Radio Suomi,Tampere", "x"),
                                   Line(" 98.00", "6F01", "  0.500", "", "Radio Rock,Vantaa")})},
            {"SWE.lst.txt", Lines({Line(" 94.10", "E201", " 10.000", "JP90", "P1,Stockholm", "*"),
                                   Line(" 94.30", "E201", " 10.000", "JO65", "P2,Malmo")})},
            {"NOR.lst.txt", Lines({Line(" 94.10", "F201", " 10.000", "JP20", "NRK P1,Oslo")})}});
  }

  // Every search replaces the result list held by t.db, which t.Shown() and t.Result() then read
  // back. refine defaults to false and the area to a default SearchArea.
  SearchResult Find(int kind, const std::string& key, bool refine = false, const SearchArea& area = {}) {
    return t.db.Search(kind, key, refine, area);
  }

  // Holds the database and the configuration that ActivateOnly and the setting writes change, so a
  // setting written in a test stays in force for that test's later searches.
  TestDb t;
};

TEST_F(SearchTest, FindStnMatchesFrequencyAndPiApartFromTheCoverageDigit) {
  // Key PI 6201 also matches Lahti's 6401 but not Espoo's 6202 at the same frequency. The two rows
  // come by power: Lahti's 60 kW is ahead of Helsinki's 1 kW, though Helsinki stands first in the
  // file.
  const SearchResult r = Find(search::kFindStn, MakePiKey(" 94.30", "6201"));
  EXPECT_EQ(t.Shown(),
            (std::vector<std::string>{" 94.30 FIN Yle Radio 1,Lahti", " 94.30 FIN Yle Radio Suomi,Helsinki"}));
  EXPECT_EQ(r.select, 0);
  EXPECT_EQ(t.db.GetLastSearchKind(), search::kFindStn);
  // A new, non-refining search also reports kPowerLabelClear; RefiningKeepsThePowerFilterLabel
  // covers the refining case.
  EXPECT_EQ(r.changes, change::kResultList | change::kPowerLabelClear);
  // A frequency with no station, a PI differing in its last digit and a blank PI each find
  // nothing.
  EXPECT_FALSE(Find(search::kFindStn, MakePiKey(" 94.20", "6201")).Found());
  EXPECT_FALSE(Find(search::kFindStn, MakePiKey(" 94.30", "6203")).Found());
  EXPECT_FALSE(Find(search::kFindStn, MakePiKey(" 94.30", "    ")).Found());
}

TEST(SearchOrder, AStationAppendedOutOfOrderIsFoundByEverySearch) {
  // The last line was added at the end of the file, after higher frequencies.
  TestDb t;
  // The 94.30 line comes after 98.00, so a search that stopped at the first frequency above its
  // key would miss it.
  t.Load({{"FIN.lst.txt", Lines({Line(" 94.10", "6201", "  1.000", "KP11AB", "Yle Radio Suomi,Oulu"),
                                 Line(" 98.00", "6F01", "  0.500", "", "Radio Rock,Vantaa"),
                                 Line(" 94.30", "6203", "  1.000", "KP20", "Radio Appended,Espoo")})}});
  const std::string appended = " 94.30 FIN Radio Appended,Espoo";
  EXPECT_EQ(t.db.Search(search::kFindStn, MakePiKey(" 94.30", "6203")).select, 0);
  EXPECT_EQ(t.Shown(), std::vector<std::string>{appended});
  // The country list puts the appended station back in frequency order, and select 1 is its row,
  // the first one at the key's 94.30.
  const SearchResult country = t.db.Search(search::kCountry, MakeCountryKey(" 94.30", "FIN"));
  EXPECT_EQ(t.Shown(),
            (std::vector<std::string>{" 94.10 FIN Yle Radio Suomi,Oulu", appended, " 98.00 FIN Radio Rock,Vantaa"}));
  EXPECT_EQ(country.select, 1);
  EXPECT_TRUE(t.db.Search(search::kFrequency, MakeFrequencyKey(" 94.30")).Found());
  EXPECT_EQ(t.Shown(), std::vector<std::string>{appended});
}

TEST_F(SearchTest, FindStnInAnInactiveCountrySwitchesToAllFiles) {
  // Only SWE is active, so the FIN station is reached only through the "Search all lists" setting.
  // Its default here lets the search switch the active list to all files and report kActiveList.
  t.ActivateOnly({"SWE"});
  const SearchResult r = Find(search::kFindStn, MakePiKey(" 94.30", "6201"));
  EXPECT_TRUE(r.Found());
  EXPECT_TRUE(r.changes & change::kActiveList);
  EXPECT_EQ(t.config.ReadIntSetting(setting::ActiveList), kAllFilesList);

  // Without "Search all lists" inactive countries are not searched.
  t.ActivateOnly({"SWE"});
  // With the setting off, the search misses and the active list setting stays at 0.
  t.config.WriteIntSetting(setting::FindStnAllLists, 0);
  EXPECT_FALSE(Find(search::kFindStn, MakePiKey(" 94.30", "6201")).Found());
  EXPECT_EQ(t.config.ReadIntSetting(setting::ActiveList), 0);
  // An active country's match changes nothing of the lists.
  EXPECT_EQ(Find(search::kFindStn, MakePiKey(" 94.30", "E201")).changes & change::kActiveList, 0u);
}

TEST_F(SearchTest, FindStnFindsAStationListedAfterAHigherFrequencyOfItsFile) {
  // Reloading replaces the three lists with one file whose second 94.30 line follows 94.50. Both
  // 94.30 stations must be found, and with equal power they stay in file order.
  t.Load({{"FIN.lst.txt",
           Lines({Line(" 94.30", "6201", "  1.000", "", "A,X"), Line(" 94.50", "6201", "  1.000", "", "B,X"),
                  Line(" 94.30", "6201", "  1.000", "", "C,X")})}});
  Find(search::kFindStn, MakePiKey(" 94.30", "6201"));
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 94.30 FIN A,X", " 94.30 FIN C,X"}));
}

TEST_F(SearchTest, FindAfsTakesTheBlankEndedFrequencies) {
  // The AF list "94.1 95.30 " gives 94.10 and 95.30, each ended by a blank, and "94.1" matches the
  // 94.10 station. Select 0 comes from the received 94.30: it lies between row 0 (94.10) and row 1
  // (95.30), so the last group at or below it is row 0.
  SearchResult r = Find(search::kFindAfs, MakeFindAfsKey(" 94.30", "6201", "94.1 95.30 "));
  EXPECT_EQ(t.Shown(),
            (std::vector<std::string>{" 94.10 FIN Yle Radio Suomi,Oulu", " 95.30 FIN Yle Radio Suomi,Tampere"}));
  // Selected with the received frequency: the last group at or below it.
  EXPECT_EQ(r.select, 0);
  // A last frequency without its blank is not taken.
  r = Find(search::kFindAfs, MakeFindAfsKey(" 94.30", "6401", "94.1 95.30"));
  // Key PI 6401 still matches the 6201 station at 94.10, while "95.30" without its ending blank is
  // dropped.
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 94.10 FIN Yle Radio Suomi,Oulu"}));
  // A lone unended frequency, an empty AF list and a frequency with no station all find nothing.
  EXPECT_FALSE(Find(search::kFindAfs, MakeFindAfsKey(" 94.30", "6201", "95.30")).Found());
  EXPECT_FALSE(Find(search::kFindAfs, MakeFindAfsKey(" 94.30", "6201", "")).Found());
  EXPECT_FALSE(Find(search::kFindAfs, MakeFindAfsKey(" 94.30", "6201", "99.9 ")).Found());
}

TEST_F(SearchTest, FindAfsInAnInactiveCountryFollowsItsOwnSetting) {
  // Only SWE is active, and FindAFsAllLists decides alone: 0 misses the FIN station and 1 finds it
  // by switching to all files.
  t.ActivateOnly({"SWE"});
  t.config.WriteIntSetting(setting::FindAFsAllLists, 0);
  EXPECT_FALSE(Find(search::kFindAfs, MakeFindAfsKey(" 94.30", "6201", "95.3 ")).Found());
  t.config.WriteIntSetting(setting::FindAFsAllLists, 1);
  const SearchResult r = Find(search::kFindAfs, MakeFindAfsKey(" 94.30", "6201", "95.3 "));
  EXPECT_TRUE(r.Found());
  EXPECT_TRUE(r.changes & change::kActiveList);
}

TEST_F(SearchTest, PiSearchWithWildcards) {
  struct Case {
    const char* pi;
    bool refine;
    std::vector<std::string> shown;
  };
  // Each "*" matches any character in its place. "6*01" takes Lahti's 6401 and Rock's 6F01 but not
  // Espoo's 6202, and "*201" reaches NOR and SWE. The "*201" order is not globally sorted;
  // ResultOrderOnlyMovesForward pins down that insertion rule.
  const Case cases[] = {
      {"6F01", false, {" 98.00 FIN Radio Rock,Vantaa"}},
      {"6*01",
       false,
       {" 94.10 FIN Yle Radio Suomi,Oulu", " 94.30 FIN Yle Radio 1,Lahti", " 94.30 FIN Yle Radio Suomi,Helsinki",
        " 94.40 FIN Yle Radio Suomi,Turku", " 95.30 FIN Yle Radio Suomi,Tampere", " 98.00 FIN Radio Rock,Vantaa"}},
      {"**02", false, {" 94.30 FIN Radio Nova,Espoo   "}},
      {"*201",
       false,
       {" 94.10 FIN Yle Radio Suomi,Oulu", " 94.30 FIN Yle Radio Suomi,Helsinki", " 94.40 FIN Yle Radio Suomi,Turku",
        " 94.10 NOR NRK P1,Oslo", " 94.10 SWE P1,Stockholm", " 94.30 SWE P2,Malmo",
        " 95.30 FIN Yle Radio Suomi,Tampere"}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Find(search::kPi, MakePiKey(" 94.30", c.pi), c.refine).Found()) << c.pi;
    EXPECT_EQ(t.Shown(), c.shown) << c.pi;
  }
  // Refining compares exactly: "*" is just a character then.
  EXPECT_FALSE(Find(search::kPi, MakePiKey(" 94.30", "6*01"), true).Found());
  // The exact "6201" refinement matches, because rows with that PI remain in the list the "*201"
  // case left.
  EXPECT_TRUE(Find(search::kPi, MakePiKey(" 94.30", "6201"), true).Found());
  // A blank PI finds nothing.
  EXPECT_FALSE(Find(search::kPi, MakePiKey(" 94.30", "    ")).Found());
}

TEST_F(SearchTest, ResultOrderOnlyMovesForward) {
  // Three files each holding 90.00 and 100.00: matches arrive file by file,
  // and each goes in after what sorts at or before it from the last
  // insertion on, so the list is not globally sorted.
  t.Load(
      {{"FIN.lst.txt", Lines({Line(" 90.00", "6201", "", "", "A", "x"), Line("100.00", "6202", "", "", "A", "x")})},
       {"NOR.lst.txt", Lines({Line(" 90.00", "F201", "", "", "B", "x"), Line("100.00", "F202", "", "", "B", "x")})},
       {"SWE.lst.txt", Lines({Line(" 90.00", "E201", "", "", "C", "x"), Line("100.00", "E202", "", "", "C", "x")})}});
  // Every line has status "x", so one status search collects all six. The expected list, with
  // 90.00 SWE after 100.00 FIN, is the order to keep, not a sort.
  ASSERT_TRUE(Find(search::kStatus, MakeStatusKey(" 90.00", "x")).Found());
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 90.00 FIN A", " 90.00 NOR B", "100.00 FIN A", " 90.00 SWE C",
                                                 "100.00 NOR B", "100.00 SWE C"}));
}

TEST_F(SearchTest, CountryListShowsOneFileWhateverTheActiveList) {
  // With only FIN active, the SWE country list still shows, and select 1 is its 94.30 row, the
  // key's frequency.
  t.ActivateOnly({"FIN"});
  const SearchResult r = Find(search::kCountry, MakeCountryKey(" 94.30", "SWE"));
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 94.10 SWE P1,Stockholm", " 94.30 SWE P2,Malmo"}));
  EXPECT_EQ(r.select, 1);
  // A code without a loaded list finds nothing.
  EXPECT_FALSE(Find(search::kCountry, MakeCountryKey(" 94.30", "DNK")).Found());
  EXPECT_FALSE(Find(search::kCountry, MakeCountryKey(" 94.30", "XYZ")).Found());

  // Refining keeps the shown stations of the country.
  t.config.WriteIntSetting(setting::ActiveList, kAllFilesList);
  // The all-files frequency search shows three 94.10 rows, and refining by NOR keeps only Oslo's.
  Find(search::kFrequency, MakeFrequencyKey(" 94.10"));
  EXPECT_TRUE(Find(search::kCountry, MakeCountryKey(" 94.10", "NOR"), true).Found());
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 94.10 NOR NRK P1,Oslo"}));
}

TEST_F(SearchTest, FrequencyNameStatusAndActiveCountries) {
  // All three countries are active in the fixture, so 94.10 comes from each of them.
  Find(search::kFrequency, MakeFrequencyKey(" 94.10"));
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 94.10 FIN Yle Radio Suomi,Oulu", " 94.10 NOR NRK P1,Oslo",
                                                 " 94.10 SWE P1,Stockholm"}));
  // Refining still applies the active list.
  t.ActivateOnly({"FIN", "SWE"});
  // NOR is now inactive, and even a refinement of the three shown rows drops it.
  Find(search::kFrequency, MakeFrequencyKey(" 94.10"), true);
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 94.10 FIN Yle Radio Suomi,Oulu", " 94.10 SWE P1,Stockholm"}));

  // With FIN and SWE active, Oulu, Helsinki, Turku and Tampere hold "Yle Radio Suomi"; Lahti's
  // "Yle Radio 1" does not.
  Find(search::kStationName, MakeStationNameKey(" 94.30", "Yle Radio Suomi"));
  EXPECT_EQ(t.Result().size(), 4u);
  // A blank status key lists the stations of the active countries whose status is set, here
  // Stockholm's "*" and Tampere's "x".
  Find(search::kStatus, MakeStatusKey(" 94.30", " "));
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 94.10 SWE P1,Stockholm", " 95.30 FIN Yle Radio Suomi,Tampere"}));
  EXPECT_EQ(t.db.GetLastSearchKind(), search::kStatus);
}

TEST_F(SearchTest, AreaSearchAroundASquareOrOverTheMapAreas) {
  SearchArea area;
  area.areaSize = 0;
  // Area size 0 searches the key square alone, and Helsinki's KP20CS matches on its first four
  // characters.
  Find(search::kArea, MakeAreaKey(" 94.30", "KP20"), false, area);
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 94.30 FIN Yle Radio Suomi,Helsinki"}));
  EXPECT_EQ(t.db.GetSearchedSquare(), "KP20");

  area.areaSize = 1;  // KP31 KP21 KP11 KP30 KP20 KP10 KO39 KO29 KO19
  // Size 1 takes the nine squares around KP20 listed above: Oulu KP11, Lahti KP10, Espoo KP30,
  // Helsinki KP20 and Turku KP21. Tampere's KP41 lies outside, and Radio Rock has no locator.
  Find(search::kArea, MakeAreaKey(" 94.30", "KP20"), false, area);
  EXPECT_EQ(t.Shown(),
            (std::vector<std::string>{" 94.10 FIN Yle Radio Suomi,Oulu", " 94.30 FIN Yle Radio 1,Lahti",
                                      " 94.30 FIN Radio Nova,Espoo   ", " 94.30 FIN Yle Radio Suomi,Helsinki",
                                      " 94.40 FIN Yle Radio Suomi,Turku"}));

  area.areaSize = 6;
  area.mapArea = "KP41 JP90 ";
  // Size 6 uses the blank-ended squares of mapArea instead of the key square: KP41 gives Tampere
  // and JP90 gives Stockholm, and the searched square then reads "Map".
  Find(search::kArea, MakeAreaKey(" 94.30", "KP20"), false, area);
  EXPECT_EQ(t.Shown(), (std::vector<std::string>{" 94.10 SWE P1,Stockholm", " 95.30 FIN Yle Radio Suomi,Tampere"}));
  EXPECT_EQ(t.db.GetSearchedSquare(), "Map");

  // A blank key square finds nothing, even with map areas set.
  EXPECT_FALSE(Find(search::kArea, MakeAreaKey(" 94.30", "    "), false, area).Found());
  area.mapArea = "";
  // An empty map area list finds nothing.
  EXPECT_FALSE(Find(search::kArea, MakeAreaKey(" 94.30", "KP20"), false, area).Found());
  area.areaSize = 1000;  // no huge square set: taken as the map areas
  EXPECT_FALSE(Find(search::kArea, MakeAreaKey(" 94.30", "KP20"), false, area).Found());
  EXPECT_EQ(t.db.GetSearchedSquare(), "Map");  // only a search that found something sets it
}

TEST_F(SearchTest, NothingFoundLeavesEverythingAsItWas) {
  // The FIN country list is the state that every miss below must leave as it was.
  Find(search::kCountry, MakeCountryKey(" 94.30", "FIN"));
  const auto before = t.Result();
  const struct {
    int kind;
    std::string key;
    bool refine;
  } misses[] = {
      {search::kFrequency, MakeFrequencyKey(" 99.99"), true},  // a refinement that matches nothing
      {search::kFrequency, MakeFrequencyKey(" 99.99"), false},
      {search::kFrequency, "", false},
      {7, MakeFrequencyKey(" 94.30"), false},                                                   // no such kind
      {search::kPartialText, MakeFrequencyKey(" 94.30") + std::string(31, ' ') + "00", false},  // empty pattern
  };
  for (const auto& m : misses) {
    // Each miss returns select -1 and no changes, and it keeps both the shown list and the last
    // search kind, kCountry.
    const SearchResult r = Find(m.kind, m.key, m.refine);
    EXPECT_EQ(r.select, -1) << m.kind;
    EXPECT_EQ(r.changes, 0u) << m.kind;
    EXPECT_EQ(t.Result(), before) << m.kind;
    EXPECT_EQ(t.db.GetLastSearchKind(), search::kCountry);
  }
}

TEST_F(SearchTest, RefiningKeepsThePowerFilterLabel) {
  Find(search::kCountry, MakeCountryKey(" 94.30", "FIN"));
  // A refinement reports only kResultList and leaves the power filter label; a new search adds
  // kPowerLabelClear.
  EXPECT_EQ(Find(search::kFrequency, MakeFrequencyKey(" 94.30"), true).changes, change::kResultList);
  EXPECT_EQ(Find(search::kFrequency, MakeFrequencyKey(" 94.30"), false).changes,
            change::kResultList | change::kPowerLabelClear);
}

TEST_F(SearchTest, SelectsTheKeysStationOrTheLastGroupAtOrBelowItsFrequency) {
  Find(search::kCountry, MakeCountryKey(" 94.30", "FIN"));
  // 0 94.10 Oulu, 1 94.30 Lahti 60 kW, 2 94.30 Espoo 5 kW, 3 94.30 Helsinki 1 kW, 4 94.40, 5 95.30, 6 98.00
  const std::pair<const char*, int> cases[] = {
      {" 94.30", 1}, {" 95.00", 4}, {" 94.10", 0}, {" 80.00", 0}, {"108.00", 6}, {" 98.00", 6},
  };
  // " 95.00" selects row 4, because 94.40 is the last group at or below it, and " 94.30" selects
  // row 1, the first row of its group. " 80.00" lies below every row and still selects row 0, and
  // "108.00" selects the last row.
  for (const auto& [f, row] : cases) EXPECT_EQ(t.db.SelectForKey(MakeFrequencyKey(f), f), row) << f;

  // A station's display line (as the list headers key their searches)
  // finds that station again, locator subsquare and all.
  for (int row = 0; row < t.db.GetResultCount(); ++row) {
    // A full display line matches one station exactly, so each row's own line selects that row
    // rather than the first row of its frequency group.
    const std::string key = t.db.FormatDisplayLine(row);
    EXPECT_EQ(t.db.SelectForKey(key, key.substr(0, 6)), row) << key;
  }
  // A country search keyed by row 3's display line selects Helsinki's row 3, not row 1.
  const SearchResult r = Find(search::kCountry, t.db.FormatDisplayLine(3));
  EXPECT_EQ(r.select, 3);

  // List-file columns 30 to 32 are not shown, so they must not hide the station.
  std::string line = Line(" 94.30", "6201", "  1.000", "KP20CS", "With,Marks");
  // These marks sit at list-file columns 30 and 32 of the second line. Other,X at 9 kW sorts to
  // row 0 and With,Marks to row 1.
  line[30] = '#';
  line[32] = '#';
  t.Load({{"FIN.lst.txt", Lines({Line(" 94.30", "6201", "  9.000", "KP20CS", "Other,X"), line})}});
  Find(search::kCountry, MakeCountryKey(" 94.30", "FIN"));
  EXPECT_EQ(t.db.SelectForKey(t.db.FormatDisplayLine(1), " 94.30"), 1);

  TestDb empty;
  // With no result list nothing can be selected, so the answer is -1.
  EXPECT_EQ(empty.db.SelectForKey(" 94.30", " 94.30"), -1);
}

TEST_F(SearchTest, FindStationByFrequencyCountryAndText) {
  Find(search::kCountry, MakeCountryKey(" 94.30", "SWE"));
  const auto before = t.Result();
  // Espoo's list line ends in blanks, yet the text without them finds it.
  const std::string entry = t.db.FindStation(" 94.30", "FIN", "Radio Nova,Espoo");
  EXPECT_EQ(EntryField(entry, field::kPi), "6202");  // the list's trailing blanks do not count
  // A frequency without its leading blank finds the same entry.
  EXPECT_EQ(t.db.FindStation("94.30", "FIN", "Radio Nova,Espoo"), entry);
  // The text must match whole: "Espo" is not enough.
  EXPECT_EQ(t.db.FindStation(" 94.30", "FIN", "Radio Nova,Espo"), "");
  EXPECT_EQ(t.db.FindStation(" 94.40", "FIN", "Radio Nova,Espoo"), "");
  EXPECT_EQ(t.db.FindStation(" 94.30", "DNK", "Radio Nova,Espoo"), "");
  // FindStation leaves the SWE result list alone.
  EXPECT_EQ(t.Result(), before);
}

// The index used when many log entries are matched gives exactly what
// FindStation gives, for every station and for near misses.
TEST_F(SearchTest, TheMatchIndexFindsWhatFindStationFinds) {
  // Built once from t.db. Each entry is looked up with its own trimmed text and again with an "x"
  // appended, a near miss that both lookups must answer alike.
  const CStationMatchIndex index(t.db);
  int checked = 0;
  for (int f = 0; f < t.db.GetFileCount(); ++f) {
    const CEntryList& entries = t.db.GetFileEntries(f);
    for (int i = 0; i < entries.Size(); ++i) {
      const std::string_view e = entries.At(i);
      const std::string frequency(EntryField(e, field::kFrequency));
      const std::string code(EntryField(e, field::kCountry));
      const std::string text(Trim(EntryField(e, field::kStationText)));
      EXPECT_EQ(index.Find(frequency, code, text), t.db.FindStation(frequency, code, text)) << e;
      EXPECT_EQ(index.Find(frequency, code, text + "x"), t.db.FindStation(frequency, code, text + "x")) << e;
      ++checked;
    }
  }
  // More than three entries were checked, so the loop ran over the loaded lists and not over an
  // empty database.
  EXPECT_GT(checked, 3);
  EXPECT_EQ(index.Find("94.30", "FIN", "Radio Nova,Espoo"), t.db.FindStation("94.30", "FIN", "Radio Nova,Espoo"));
  EXPECT_EQ(index.Find(" 94.30", "DNK", "Radio Nova,Espoo"), "");
  // An empty station text must give the same answer from both lookups.
  EXPECT_EQ(index.Find(" 94.30", "FIN", ""), t.db.FindStation(" 94.30", "FIN", ""));
}

TEST_F(SearchTest, ResultFieldsGoThroughTheScratchEntry) {
  Find(search::kCountry, MakeCountryKey(" 94.30", "SWE"));
  // GetResultField fills the scratch entry that GetField then reads, so after row 1 was asked,
  // kSquare gives Malmo's JO65.
  EXPECT_EQ(t.db.GetResultField(1, field::kStationName), "P2");
  EXPECT_EQ(t.db.GetField(field::kSquare), "JO65");
  // Rows -1 and 2 lie outside the two SWE rows and give empty strings.
  EXPECT_EQ(t.db.GetResultField(-1, field::kPi), "");
  EXPECT_EQ(t.db.GetResultField(2, field::kPi), "");
  EXPECT_EQ(t.db.FormatDisplayLine(2), "");
}

TEST_F(SearchTest, OpenStationListShowsTheCountryAndActivatesIt) {
  t.ActivateOnly({"FIN"});
  // Opening SWE while only FIN is active switches to all files and reports kActiveList; select 1
  // is the 94.30 row.
  OpenListResult r = t.db.OpenStationList("SWE.lst.txt", " 94.30");
  EXPECT_TRUE(r.message.empty());
  EXPECT_EQ(r.search.select, 1);
  EXPECT_TRUE(r.search.changes & change::kActiveList);
  EXPECT_EQ(t.config.ReadIntSetting(setting::ActiveList), kAllFilesList);
  // A country code with no list gives the message and no result.
  r = t.db.OpenStationList("QQQ.lst.txt", " 94.30");
  EXPECT_EQ(r.message, "\n\nCountry not supported      \n\n");
  EXPECT_FALSE(r.search.Found());
}

}  // namespace
}  // namespace farlo
