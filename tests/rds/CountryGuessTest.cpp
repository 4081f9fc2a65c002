/*
 * Checks the country guess made from a station's PI text, ECC text, clock-time text and
 * summer-time flag, filtered by a string of per-country flags. Input assembles one
 * CountryGuessInput, and WithFlag changes a single country's flag by its table row. The
 * table-driven cases call GuessCountry directly for each mode. Later tests drive a shown
 * CountryGuess through RaiseCountryGuess and RefreshCountryGuess, where the mode runs PI (1), CT
 * (2), ECC (3) and is expected never to drop.
 */
#include "rds/CountryGuess.h"

#include <gtest/gtest.h>

#include <string>

#include "geo/CountryTable.h"

namespace farlo {
namespace {

// ECC and CT stay empty and DST stays off unless given; the flags default to
// kDefaultCountryGuessFlags, so only flagged rows can be named.
CountryGuessInput Input(std::string_view pi, std::string_view ecc = {}, std::string_view ct = {}, bool dst = false,
                        std::string_view flags = kDefaultCountryGuessFlags) {
  CountryGuessInput in;
  in.piText = pi;
  in.eccText = ecc;
  in.ctText = ct;
  in.dst = dst;
  in.countryFlags = flags;
  return in;
}

// Takes the flags by value and writes value at the row FindCountryRow returns for code, returning
// the copy. The code must name a row of the table.
std::string WithFlag(std::string flags, std::string_view code, char value) {
  flags[static_cast<std::size_t>(FindCountryRow(code))] = value;
  return flags;
}

// The key is the signed offset after "UTC" followed by a blank, so "(UTC+5.5h)" gives "+5.5 ".
// Text too short to reach past the sign gives an empty key, as the 13- and 14-character cases
// show.
TEST(CtKey, FromClockTimeText) {
  EXPECT_EQ(MakeCtKey("22:15 LT (UTC+2h)"), "+2 ");
  EXPECT_EQ(MakeCtKey("03:45 LT (UTC+5.5h)"), "+5.5 ");
  EXPECT_EQ(MakeCtKey("10:30 LT (UTC-1.5h)"), "-1.5 ");
  EXPECT_EQ(MakeCtKey("10:30 LT (UTC+10h)"), "+10 ");
  EXPECT_EQ(MakeCtKey(""), "");
  EXPECT_EQ(MakeCtKey("12:00 LT (UTC"), "");   // 13 characters
  EXPECT_EQ(MakeCtKey("12:00 LT (UTC+"), "");  // 14 characters
  EXPECT_TRUE(CtTextHasOffsetSign("22:15 LT (UTC+2h)"));
  EXPECT_TRUE(CtTextHasOffsetSign("22:15 LT (UTC-2h)"));
  EXPECT_FALSE(CtTextHasOffsetSign(""));
}

// The mode is a plain int converted by CountryGuessModeOf, so out-of-range values such as 4 can be
// listed. The expected text is the joined country names, or empty when nobody is named.
struct GuessCase {
  const char* name;
  int mode;
  const char* pi;
  const char* ecc;
  const char* ct;
  bool dst;
  const char* expected;
};

class CountryGuessTable : public ::testing::TestWithParam<GuessCase> {};

TEST_P(CountryGuessTable, DefaultFlags) {
  const GuessCase& c = GetParam();
  EXPECT_EQ(GuessCountry(CountryGuessModeOf(c.mode), Input(c.pi, c.ecc, c.ct, c.dst)), c.expected);
}

// Each case's name field becomes its test name, so names must be unique and usable as test
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountryGuessTable,
    ::testing::Values(
        // The three flagged rows whose PI digits hold 6, in table order.
        GuessCase{"Pi6", 1, "6201", "", "", false, "Belgium - Finland - Ukraine"},
        GuessCase{"Ecc6E1", 3, "6201", "E1", "", false, "Finland"},
        GuessCase{"Ecc6E0", 3, "6201", "E0", "", false, "Belgium"},
        GuessCase{"Ecc6E4", 3, "6201", "E4", "", false, "Ukraine"},
        GuessCase{"Ecc6Unknown", 3, "6201", "A0", "", false, ""},
        // Digit 6 by clock time: Belgium +1, Finland +2, Ukraine +2 (standard);
        // in summer time Belgium +2, Finland and Ukraine +3.
        GuessCase{"Ct6Plus2", 2, "6201", "", "22:15 LT (UTC+2h)", false, "Finland - Ukraine"},
        GuessCase{"Ct6Plus1", 2, "6201", "", "22:15 LT (UTC+1h)", false, "Belgium"},
        GuessCase{"Ct6Plus2Dst", 2, "6201", "", "22:15 LT (UTC+2h)", true, "Belgium"},
        GuessCase{"Ct6Plus3Dst", 2, "6201", "", "22:15 LT (UTC+3h)", true, "Finland - Ukraine"},
        GuessCase{"Ct6Plus3", 2, "6201", "", "22:15 LT (UTC+3h)", false, ""},
        // An empty CT key is found in every offsets text: the same as mode PI.
        GuessCase{"CtEmpty", 2, "6201", "", "", false, "Belgium - Finland - Ukraine"},
        // "+2 " with its blank does not match inside "+2.5" or "+12".
        GuessCase{"CtHalfHour", 2, "8201", "", "12:00 LT (UTC+3.5h)", false, "Iran"},
        GuessCase{"Pi8", 1, "8201", "", "", false, "Bulgaria - Iran - Madeira - Netherlands - Portugal"},
        GuessCase{"PiD", 1, "D201", "", "", false, "Germany - Libya - Montenegro - Serbia"},
        GuessCase{"PiDEccE0", 3, "D201", "E0", "", false, "Germany"},
        // A PI text that is not 4 characters long gives no guess.
        GuessCase{"PiShort", 1, "620", "", "", false, ""}, GuessCase{"PiLong", 1, "62011", "", "", false, ""},
        GuessCase{"PiLeadingBlank", 1, " 201", "", "", false, ""}, GuessCase{"ModeNone", 0, "6201", "", "", false, ""},
        GuessCase{"ModeBad", 4, "6201", "", "", false, ""}),
    [](const ::testing::TestParamInfo<GuessCase>& p) { return std::string(p.param.name); });

// With Finland's flag cleared, it drops out of the PI and CT lists. An ECC that pointed only to
// Finland gives an empty guess rather than falling back to another basis.
TEST(CountryGuess, UnflaggedCountryIsNeverNamed) {
  const std::string flags = WithFlag(kDefaultCountryGuessFlags, "FIN", '0');
  EXPECT_EQ(GuessCountry(CountryGuessMode::kPi, Input("6201", "", "", false, flags)), "Belgium - Ukraine");
  EXPECT_EQ(GuessCountry(CountryGuessMode::kEcc, Input("6201", "E1", "", false, flags)), "");
  EXPECT_EQ(GuessCountry(CountryGuessMode::kCt, Input("6201", "", "22:15 LT (UTC+2h)", false, flags)), "Ukraine");
}

// AllCountriesFlags enables every row, so rows outside the default set, such as Cape Verde,
// appear. An all-zero or empty flags string names nobody.
TEST(CountryGuess, AllFlagsNameEveryRowWithTheDigit) {
  const std::string all = AllCountriesFlags();
  EXPECT_EQ(GuessCountry(CountryGuessMode::kEcc, Input("6201", "D1", "", false, all)), "Cape Verde");
  EXPECT_EQ(GuessCountry(CountryGuessMode::kEcc, Input("1201", "A0", "", false, all)),
            "Alaska - Puerto Rico - United States - Virgin Islands (UK)");
  // Rows without PI digits (Macao) never appear; no flags at all name nobody.
  EXPECT_EQ(GuessCountry(CountryGuessMode::kPi, Input("6201", "", "", false, std::string(243, '0'))), "");
  EXPECT_EQ(GuessCountry(CountryGuessMode::kPi, Input("6201", "", "", false, "")), "");
}

TEST(CountryGuess, Basis) {
  EXPECT_EQ(CountryGuessBasis(0), "");
  EXPECT_EQ(CountryGuessBasis(1), "PI");
  EXPECT_EQ(CountryGuessBasis(2), "CT");
  EXPECT_EQ(CountryGuessBasis(3), "ECC");
}

// When the first argument is false, the mode is 0 whatever the others are. The third argument
// outranks the second, giving 3 over 2.
TEST(CountryGuess, ModeChoice) {
  EXPECT_EQ(ChooseCountryGuessMode(false, false, false), 0);
  EXPECT_EQ(ChooseCountryGuessMode(true, false, false), 1);
  EXPECT_EQ(ChooseCountryGuessMode(true, true, false), 2);
  EXPECT_EQ(ChooseCountryGuessMode(true, false, true), 3);
  EXPECT_EQ(ChooseCountryGuessMode(true, true, true), 3);
}

// Raising returns true only when the shown guess changes. A mode not above the shown one is
// skipped without recomputing. A higher mode whose text comes out empty is dropped, so the earlier
// guess stands until later data names someone.
TEST(CountryGuess, RaiseOnlyUpwardsAndOnlyWithAText) {
  CountryGuess shown;
  EXPECT_FALSE(RaiseCountryGuess(shown, 0, Input("6201")));
  EXPECT_EQ(shown.mode, 0);

  EXPECT_TRUE(RaiseCountryGuess(shown, 1, Input("6201")));
  EXPECT_EQ(shown.mode, 1);
  EXPECT_EQ(shown.text, "Belgium - Finland - Ukraine");

  // The same mode again is not recomputed.
  EXPECT_FALSE(RaiseCountryGuess(shown, 1, Input("6201", "E1")));
  // An ECC that names nobody leaves the PI guess standing.
  EXPECT_FALSE(RaiseCountryGuess(shown, 3, Input("6201", "A0")));
  EXPECT_EQ(shown.mode, 1);
  EXPECT_EQ(shown.text, "Belgium - Finland - Ukraine");
  // Tried again with the next data.
  EXPECT_TRUE(RaiseCountryGuess(shown, 3, Input("6201", "E1")));
  EXPECT_EQ(shown.mode, 3);
  EXPECT_EQ(shown.text, "Finland");
  // A clock time after the ECC is a lower mode: nothing changes.
  EXPECT_FALSE(RaiseCountryGuess(shown, 2, Input("6201", "E1", "22:15 LT (UTC+1h)")));
  EXPECT_EQ(shown.text, "Finland");
}

// Refresh recomputes the text at the shown mode: with DST on, the +2h key moves from Finland and
// Ukraine to Belgium. Clearing all flags empties the text while the mode stays 2.
TEST(CountryGuess, RefreshKeepsTheModeAndTakesTheNewText) {
  CountryGuess shown;
  ASSERT_TRUE(RaiseCountryGuess(shown, 2, Input("6201", "", "22:15 LT (UTC+2h)")));
  EXPECT_EQ(shown.text, "Finland - Ukraine");
  RefreshCountryGuess(shown, Input("6201", "", "22:15 LT (UTC+2h)", true));  // DST switched on
  EXPECT_EQ(shown.mode, 2);
  EXPECT_EQ(shown.text, "Belgium");
  RefreshCountryGuess(shown, Input("6201", "", "22:15 LT (UTC+2h)", true, std::string(243, '0')));
  EXPECT_EQ(shown.mode, 2);
  EXPECT_EQ(shown.text, "");
}

// CountryGuessWithFirst moves a whole-name match to the front and keeps the rest in order; an
// absent, empty or prefix-only name leaves the text unchanged. CountryGuessLines replaces each " -
// " separator with a newline.
TEST(CountryGuess, TheIdentifiedCountryGoesFirstAndTheTooltipListsEveryCandidate) {
  const std::string guess = "Bosnia-Hercegovina - Finland - Norway";
  struct Case {
    const char* first;
    const char* text;
  };
  const Case cases[] = {
      {"Norway", "Norway - Bosnia-Hercegovina - Finland"},
      {"Finland", "Finland - Bosnia-Hercegovina - Norway"},
      {"Bosnia-Hercegovina", "Bosnia-Hercegovina - Finland - Norway"},
      {"Sweden", "Bosnia-Hercegovina - Finland - Norway"},  // not a candidate: unchanged
      {"", "Bosnia-Hercegovina - Finland - Norway"},
      {"Bosnia", "Bosnia-Hercegovina - Finland - Norway"},  // whole names only
  };
  for (const Case& c : cases) EXPECT_EQ(CountryGuessWithFirst(guess, c.first), c.text) << c.first;
  EXPECT_EQ(CountryGuessWithFirst("", "Norway"), "");
  EXPECT_EQ(CountryGuessLines(guess), "Bosnia-Hercegovina\nFinland\nNorway");
  EXPECT_EQ(CountryGuessLines(""), "");
}

}  // namespace
}  // namespace farlo
