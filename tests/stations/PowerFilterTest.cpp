// The power filter: the test of one station, the kind-5 search over the list
// shown and the texts that show the range in force.

#include <gtest/gtest.h>

#include "StationFixture.h"
#include "stations/PowerFilter.h"

namespace farlo {
namespace {

using testing::Line;
using testing::Lines;
using testing::TestDb;

TEST(PowerFilter, TestOfOneStationAgainstRangeNine) {
  // Range 9 includes both ends: 1.000 and 10.000 pass, while 0.500 and 10.500 are out. A blank
  // power is out unless passNoPower is set, and passNoPower does not let a low power in. When the
  // country is not filtered, nothing is out.
  const PowerRange& r = GetPowerRange(9);  // 1 to 10 kW
  struct Case {
    const char* power;
    bool countryFiltered;
    bool passNoPower;
    bool out;
  };
  const Case cases[] = {
      {"  1.000", true, false, false},  {" 10.000", true, false, false}, {"  5.000", true, false, false},
      {"  0.500", true, false, true},   {" 10.500", true, false, true},  {"100.000", true, false, true},
      {"       ", true, false, true},   {"       ", true, true, false},  {"  0.500", true, true, true},
      {"  0.500", false, false, false},  // the filter does not apply to the country
      {"       ", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPowerFilteredOut(c.power, c.countryFiltered, r.low, r.high, c.passNoPower), c.out)
        << "'" << c.power << "' filtered=" << c.countryFiltered << " noPower=" << c.passNoPower;
  }
}

class PowerFilterSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Finland's powers sit just below, at and above both ends of range 9, plus one with no power.
    // Sweden's 0.100 is below the range and shows whether a country outside the filter list is
    // left alone.
    t.Load(
        {{"FIN.lst.txt",
          Lines({Line(" 94.00", "6201", "  0.500", "", "Half,X"), Line(" 94.00", "6202", "  1.000", "", "One,X"),
                 Line(" 95.00", "6203", " 10.000", "", "Ten,X"), Line(" 96.00", "6204", " 10.500", "", "TenAndAHalf,X"),
                 Line(" 97.00", "6205", "", "", "Unknown,X")})},
         {"SWE.lst.txt", Lines({Line(" 94.00", "E201", "  0.100", "", "Small,S")})}});
    t.config.WriteIntSetting(setting::PwrFilterNbr, 9);
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> r;
    for (int i = 0; i < t.db.GetResultCount(); ++i)
      r.emplace_back(EntryField(t.db.GetResultEntry(i), field::kStationText));
    return r;
  }

  TestDb t;
};

TEST_F(PowerFilterSearch, FiltersTheListShownAndShowsTheLabel) {
  t.db.Search(search::kFrequency, MakeFrequencyKey(" 94.00"));
  // The status search fails, so the filter below runs over the 94.00 frequency list: Half, One and
  // Small.
  t.db.Search(search::kStatus, MakeStatusKey(" 94.00", ""));  // finds nothing, the list stays
  t.config.WriteStringSetting(setting::PwrFilterCountryList, testing::FlagsFor({"FIN"}));
  // Half (0.500) is dropped; Small stays because only FIN is in the filter's country list. The
  // changes ask both for a new list and for the label to show.
  const SearchResult r = t.db.Search(search::kPowerFilter, MakeFrequencyKey(" 94.00"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"One,X", "Small,S"}));  // Sweden is not filtered
  EXPECT_EQ(r.changes, change::kResultList | change::kPowerLabelShow);
  EXPECT_EQ(t.db.GetLastSearchKind(), search::kPowerFilter);
  // The label and the pane text show the same range in two formats.
  EXPECT_EQ(PowerFilterLabelText(t.db.GetPowerFilterLow(), t.db.GetPowerFilterHigh()), "1.000 - 10.000 kW");
  EXPECT_EQ(PowerFilterPaneText(t.db.GetPowerFilterLow(), t.db.GetPowerFilterHigh()), "PwrFilter: 1.000 - 10.000 kW");
}

TEST_F(PowerFilterSearch, NoPowerSwitchAndActiveCountries) {
  t.db.Search(search::kCountry, MakeCountryKey(" 94.00", "FIN"));
  t.config.WriteIntSetting(setting::PwrFilterNoPwr, 1);
  // Over the Finnish list with no-power stations allowed, Half and TenAndAHalf fall outside 1–10
  // kW and Unknown passes.
  t.db.Search(search::kPowerFilter, MakeFrequencyKey(" 94.00"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"One,X", "Ten,X", "Unknown,X"}));
  EXPECT_TRUE(t.db.GetPowerFilterNoPower());

  // Stations of countries that are not active are dropped.
  t.ActivateOnly({"FIN"});
  t.db.Search(search::kCountry, MakeCountryKey(" 94.00", "SWE"));
  // Small's country is no longer active, so nothing passes; the search fails and the Swedish list
  // is left as it was.
  EXPECT_FALSE(t.db.Search(search::kPowerFilter, MakeFrequencyKey(" 94.00")).Found());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Small,S"}));
}

TEST_F(PowerFilterSearch, NothingPassingLeavesTheListAndNoLabel) {
  t.db.Search(search::kCountry, MakeCountryKey(" 94.00", "FIN"));
  const auto before = Texts();
  // No Finnish station reaches the 50 kW of range 21. The search fails, reports no changes and
  // keeps both the list and the last search kind.
  t.config.WriteIntSetting(setting::PwrFilterNbr, 21);  // 50 kW and more
  const SearchResult r = t.db.Search(search::kPowerFilter, MakeFrequencyKey(" 94.00"));
  EXPECT_FALSE(r.Found());
  EXPECT_EQ(r.changes, 0u);
  EXPECT_EQ(Texts(), before);
  EXPECT_EQ(t.db.GetLastSearchKind(), search::kCountry);
}

TEST(PowerFilter, LabelsOfOpenRanges) {
  // Range 0 has no lower end and range 21 no upper end. The label keeps a blank where the missing
  // number goes, and the pane text drops it next to the dash.
  EXPECT_EQ(PowerFilterLabelText(GetPowerRange(0).low, GetPowerRange(0).high), " - 100.000 kW");
  EXPECT_EQ(PowerFilterPaneText(GetPowerRange(0).low, GetPowerRange(0).high), "PwrFilter: -100.000 kW");
  EXPECT_EQ(PowerFilterLabelText(GetPowerRange(21).low, GetPowerRange(21).high), "50.000 -  kW");
  EXPECT_EQ(PowerFilterPaneText(GetPowerRange(21).low, GetPowerRange(21).high), "PwrFilter: 50.000- kW");
  // Range number 99 has the same upper bound as range 0.
  EXPECT_EQ(GetPowerRange(99).high, GetPowerRange(0).high);
}

}  // namespace
}  // namespace farlo
