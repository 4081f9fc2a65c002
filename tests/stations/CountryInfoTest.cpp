// The lines of the "Country Info" window: the active countries with their
// station counts, the totals, and the order of a header click.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StationFixture.h"
#include "stations/CountryInfo.h"

namespace farlo {
namespace {

using testing::Line;
using testing::Lines;

std::vector<std::string> Codes(const std::vector<CountryInfoLine>& lines) {
  std::vector<std::string> codes;
  for (const CountryInfoLine& l : lines) codes.push_back(l.code);
  return codes;
}

class CountryInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        test.Load({{"FIN.lst.txt", Lines({Line(" 94.00", "6201"), Line(" 95.00", "6202"), Line(" 96.00", "6203")})},
                   {"SWE.lst.txt", Lines({Line(" 94.00", "E201"), Line(" 95.00", "E202")})},
                   {"NOR.lst.txt", Lines({Line(" 94.00", "F201")})}})
            .Ok());
    // CKH has neither PI digits nor an ECC; ALB, DNK and CKH have no list.
    test.ActivateOnly({"ALB", "CKH", "DNK", "FIN", "SWE"});
  }
  testing::TestDb test;
};

TEST_F(CountryInfoTest, ListsTheActiveCountriesWithTheirStationCounts) {
  const CountryInfo info = BuildCountryInfo(test.db);
  EXPECT_EQ(Codes(info.lines), (std::vector<std::string>{"ALB", "CKH", "DNK", "FIN", "SWE"}));
  const CountryInfoLine& fin = info.lines[3];
  EXPECT_EQ(fin.Text(countryinfo::kName), "Finland");
  EXPECT_EQ(fin.Text(countryinfo::kPi), "6");
  EXPECT_EQ(fin.Text(countryinfo::kEcc), "E1");
  EXPECT_EQ(fin.Text(countryinfo::kLines), "3");
  EXPECT_EQ(info.lines[0].Text(countryinfo::kLines), "0");
  EXPECT_EQ(info.totalLines, 5) << "NOR is loaded but not active";
  EXPECT_EQ(info.lists, 5);
  EXPECT_EQ(CountryInfoCountText(info.totalLines), "5 ");

  test.config.WriteIntSetting(setting::ActiveList, kAllFilesList);
  const CountryInfo all = BuildCountryInfo(test.db);
  EXPECT_EQ(all.lists, kCountryCount);
  EXPECT_EQ(all.totalLines, 6);
}

TEST_F(CountryInfoTest, AHeaderSortsAscendingWithEmptyTextsLastAndEqualTextsInReverseTableOrder) {
  struct Case {
    int column;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {countryinfo::kCode, {"ALB", "CKH", "DNK", "FIN", "SWE"}},
      {countryinfo::kName, {"ALB", "CKH", "DNK", "FIN", "SWE"}},
      // ALB and DNK share "9".
      {countryinfo::kPi, {"FIN", "DNK", "ALB", "SWE", "CKH"}},
      // DNK and FIN share "E1".
      {countryinfo::kEcc, {"ALB", "FIN", "DNK", "SWE", "CKH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    std::vector<CountryInfoLine> lines = BuildCountryInfo(test.db).lines;
    SortCountryInfo(lines, countryinfo::kEcc);  // the order before does not matter
    SortCountryInfo(lines, c.column);
    EXPECT_EQ(Codes(lines), c.order);
  }
  std::vector<CountryInfoLine> lines = BuildCountryInfo(test.db).lines;
  SortCountryInfo(lines, countryinfo::kPi);
  SortCountryInfo(lines, countryinfo::kLines);
  EXPECT_EQ(Codes(lines), (std::vector<std::string>{"FIN", "DNK", "ALB", "SWE", "CKH"})) << "Lines does not sort";
}

}  // namespace
}  // namespace farlo
