/*
 * Drives the geo commands of the command-line tool through RunCliCapture and compares each result
 * with both a fixed text and the library function that computes it, so the command and the
 * function cannot drift apart. A successful run must exit 0 and print exactly the function's text
 * plus one line break. A wrong argument count, or text that is no place, must exit 2 with nothing
 * on standard output and the reason on standard error. Poles, the date line, lower-case locators
 * and empty results are pinned here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "support/CliRun.h"
#include "common/Clock.h"
#include "geo/Coordinates.h"
#include "geo/LocalTime.h"
#include "geo/SquareSet.h"
#include "rds/CountryGuess.h"
#include "geo/CountryTable.h"

namespace farlo::cli {
namespace {

using Result = test::CliResult;

// Captures the exit code, standard output and standard error of one run, so every test here calls
// the CLI the same way.
Result RunGeoCli(const std::vector<std::string>& args) { return test::RunCliCapture(args); }

// The command's output must be the function's text and a line break.
void ExpectPrints(const std::vector<std::string>& args, const std::string& text) {
  const Result r = RunGeoCli(args);
  // args[0] labels the failure. It is usually the command name, but an option written before the
  // command labels it instead.
  EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
  EXPECT_EQ(r.out, text + "\n") << args[0];
}

TEST(GeoCli, Locator) {
  // The same input is checked against CoordinatesToLocator and against a fixed string, so a change
  // in the function that moves the result fails here too.
  ExpectPrints({"locator", "60 45N  24 10E"}, CoordinatesToLocator("60 45N  24 10E"));
  ExpectPrints({"locator", "60 45N  24 10E"}, "KP20CS");
  ExpectPrints({"locator", "38 43N 009 08W"}, "IM58KR");
  // A wrong number of positional arguments, none or two, is a usage error with exit 2.
  EXPECT_EQ(RunGeoCli({"locator"}).code, 2);
  EXPECT_EQ(RunGeoCli({"locator", "a", "b"}).code, 2);
}

TEST(GeoCli, Coords) {
  // A four-character locator gives the centre of its square and a two-character one the centre of
  // its field: KP11 gives 61 30N 23 00E, and KP gives 65 00N 30 00E.
  ExpectPrints({"coords", "KP11"}, LocatorToCoordinates("KP11"));
  ExpectPrints({"coords", "KP11"}, "61 30N  23 00E");
  ExpectPrints({"coords", "KP"}, "65 00N  30 00E");
  // The written form with lower-case subsquare letters is the same locator.
  ExpectPrints({"coords", "KP20le"}, LocatorToCoordinates("KP20LE"));
  // Lower case is accepted only in the subsquare pair; the refusal cases below show that "kp20" is
  // rejected as bad field letters.
  ExpectPrints({"coords", "KP20le"}, "60 11N  24 57E");
  EXPECT_EQ(RunGeoCli({"coords"}).code, 2);
}

TEST(GeoCli, DistanceAndBearingTakeCoordinatesOrLocators) {
  const std::string own = "60 45N  24 10E";
  // The first place is the origin for both distance and bearing. Distance prints as a bare
  // integer, 2238 for this pair.
  ExpectPrints({"distance", own, "41 54N  12 30E"}, GetDistance(own, "41 54N  12 30E"));
  ExpectPrints({"distance", own, "41 54N  12 30E"}, "2238");
  ExpectPrints({"bearing", own, "41 54N  12 30E"}, "206");
  // A locator stands for its centre, as the main view uses a station's locator.
  ExpectPrints({"distance", own, "KP11"}, GetDistance(own, LocatorToCoordinates("KP11")));
  ExpectPrints({"bearing", own, "KP11"}, GetBearing(own, LocatorToCoordinates("KP11")));
  // Both arguments may be locators, each resolved to its centre.
  ExpectPrints({"distance", "KP20CS", "JN58"},
               GetDistance(LocatorToCoordinates("KP20CS"), LocatorToCoordinates("JN58")));
  // Due north keeps its "%3s" form; the same place has no bearing.
  ExpectPrints({"bearing", "60 00N  24 00E", "70 00N  24 00E"}, "  0");
  // Identical places print an empty bearing line but a distance of 0, so bearing has a no-result
  // case that distance lacks.
  ExpectPrints({"bearing", own, own}, "");
  ExpectPrints({"distance", own, own}, "0");
  ExpectPrints({"distance", own, "KP20le"}, GetDistance(own, LocatorToCoordinates("KP20LE")));
  // A missing second place, or no place at all, is a usage error.
  EXPECT_EQ(RunGeoCli({"distance", own}).code, 2);
  EXPECT_EQ(RunGeoCli({"bearing"}).code, 2);
}

// Text that is no place is refused with its reason, never turned into a
// place off the grid or off the globe.
TEST(GeoCli, TextThatIsNoPlaceIsRefusedWithTheReason) {
  const std::string own = "60 45N  24 10E";
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each entry pairs a command line with a fragment that must appear in standard error. Longer
  // fragments pin the whole message; shorter ones pin only the reason. The list covers every
  // command that parses a place, an AreaSize, a PI or a time.
  const Case cases[] = {
      {{"coords", "ZZ99zz"}, "\"ZZ99zz\" is not a locator: its first two characters are field letters A to R"},
      {{"coords", "SS00"}, "field letters A to R"},
      {{"coords", "KP20yy"}, "subsquare letters A to X"},
      {{"coords", "KPA0"}, "are digits"},
      {{"coords", "K"}, "\"K\" is not a locator: it has 1 character, a locator 2, 4 or 6"},
      {{"coords", "KP20LEX"}, "it has 7 characters"},
      {{"coords", "kp20"}, "field letters A to R"},
      {{"locator", "99 99N 999 99E"}, "\"99 99N 999 99E\": minutes must be 0 to 59"},
      {{"locator", "91 00N  24 10E"}, "latitude must be 0 to 90 degrees"},
      {{"locator", "60 45N 181 00E"}, "longitude must be 0 to 180 degrees"},
      {{"locator", "6a 45N  24 10E"}, "is not a coordinate text like"},
      {{"locator", "60 45N  24 10 "}, "is not a coordinate text like"},
      {{"ownlocation", "99 99N 999 99E"}, "minutes must be 0 to 59"},
      {{"distance", own, "kp11"}, "\"kp11\" is not a locator"},
      {{"distance", own, "99 99N 999 99E"}, "minutes must be 0 to 59"},
      {{"bearing", "nowhere", own}, "\"nowhere\" is neither a locator"},
      {{"squares", "ZZ99", "3"}, "\"ZZ99\" is not a locator"},
      {{"squares", "KP19", "x"}, "N: \"x\" is not an AreaSize from 0 to 6"},
      {{"guess", "--pi", "XYZ"}, "--pi: \"XYZ\" is not a PI"},
      {{"localtime", "FIN", "x", "--utc", "24:00"}, "--utc: \"24:00\" is not a time HH:MM"},
  };
  // Every refusal must exit 2, print nothing on standard output, and carry its fragment on
  // standard error.
  for (const Case& c : cases) {
    const Result r = RunGeoCli(c.args);
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_EQ(r.out, "") << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // The edges of the globe are places.
  ExpectPrints({"locator", "90 00N 180 00E"}, "RR99XX");
  ExpectPrints({"locator", "90 00S 180 00W"}, "AA00AA");
  // AreaSize 0 gives only the square itself, and the subsquare letters of the given locator are
  // dropped.
  ExpectPrints({"squares", "KP20le", "0"}, "KP20");
}

// By default the degree signs are written as UTF-8 (U+00B0). With cp1252 each one is the single
// byte 0xB0.
TEST(GeoCli, OwnLocationPrintsUtf8OrTheWindows1252Bytes) {
  ExpectPrints({"ownlocation", "60 45N  24 10E"},
               "KP20CS [60\u00B0"
               "45'N  24\u00B0"
               "10'E]");
  // The cp1252 output equals FormatOwnLocation's text, so the function returns the single-byte
  // form and the CLI converts it for UTF-8. The option is accepted after the arguments or before
  // the command.
  ExpectPrints({"ownlocation", "60 45N  24 10E", "--encoding", "cp1252"}, FormatOwnLocation("60 45N  24 10E"));
  ExpectPrints({"--encoding", "cp1252", "ownlocation", "60 45N  24 10E"},
               "KP20CS [60\xB0"
               "45'N  24\xB0"
               "10'E]");
  // Naming UTF-8 explicitly gives the same bytes as the default.
  ExpectPrints({"ownlocation", "60 45N  24 10E", "--encoding", "UTF-8"},
               "KP20CS [60\u00B0"
               "45'N  24\u00B0"
               "10'E]");
  // An unknown encoding name is refused, and the name is quoted in the message.
  const Result bad = RunGeoCli({"ownlocation", "60 45N  24 10E", "--encoding", "latin9"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("--encoding: unknown encoding 'latin9'"), std::string::npos);
  // --encoding without a value, and a place that does not parse, both exit 2.
  EXPECT_EQ(RunGeoCli({"ownlocation", "60 45N  24 10E", "--encoding"}).code, 2);
  EXPECT_EQ(RunGeoCli({"ownlocation", "bad"}).code, 2);
}

TEST(GeoCli, Squares) {
  // AreaSize 1 around KP19 gives its 3×3 block. Rows run from north (KQx0) to south (KPx8), and
  // within a row from east to west (20, 10, 00).
  ExpectPrints({"squares", "KP19", "1"}, "KQ20 KQ10 KQ00 KP29 KP19 KP09 KP28 KP18 KP08");
  ExpectPrints({"squares", "KP19", "0"}, "KP19");
  {
    const Result r = RunGeoCli({"squares", "JN58", "5"});
    EXPECT_EQ(r.code, 0);
    std::string joined;
    // The expected line joins BuildSquareSet's squares with single blanks, which is how the
    // command prints them.
    for (const std::string& s : BuildSquareSet(5, "JN58")) joined += (joined.empty() ? "" : " ") + s;
    EXPECT_EQ(r.out, joined + "\n");
  }
  // At AreaSize 6 the output is the --map text with its trailing blank gone. Without --map it is
  // an empty line.
  ExpectPrints({"squares", "KP19", "6", "--map", "KP20 KP21 "}, "KP20 KP21");
  ExpectPrints({"squares", "KP19", "6"}, "");
  // AreaSize must be an integer from 0 to 6. A value of 7, a negative, a non-number, a missing N
  // and an unknown option all exit 2.
  EXPECT_EQ(RunGeoCli({"squares", "KP19", "7"}).code, 2);
  EXPECT_EQ(RunGeoCli({"squares", "KP19", "-1"}).code, 2);
  EXPECT_EQ(RunGeoCli({"squares", "KP19", "x"}).code, 2);
  EXPECT_EQ(RunGeoCli({"squares", "KP19"}).code, 2);
  EXPECT_EQ(RunGeoCli({"squares", "KP19", "1", "--bogus"}).code, 2);
}

TEST(GeoCli, Guess) {
  // With the PI alone, mode 1 gives three candidates. Mode 3 narrows them by the ECC, and mode 2
  // narrows them by the UTC offset in --ct. ECC letters are case-insensitive.
  ExpectPrints({"guess", "--pi", "6201", "--mode", "1"}, "Belgium - Finland - Ukraine");
  ExpectPrints({"guess", "--pi", "6201", "--ecc", "E1", "--mode", "3"}, "Finland");
  ExpectPrints({"guess", "--pi", "6201", "--ecc", "e1", "--mode", "3"}, "Finland");
  ExpectPrints({"guess", "--pi", "6201", "--ct", "22:15 LT (UTC+2h)", "--mode", "2"}, "Finland - Ukraine");
  // With --dst the same UTC+2h offset matches Belgium instead of Finland and Ukraine.
  ExpectPrints({"guess", "--pi", "6201", "--ct", "22:15 LT (UTC+2h)", "--dst", "--mode", "2"}, "Belgium");
  // The same texts as the function.
  CountryGuessInput in;
  in.piText = "6201";
  in.eccText = "E4";
  in.countryFlags = kDefaultCountryGuessFlags;
  ExpectPrints({"guess", "--pi", "6201", "--ecc", "E4", "--mode", "3"}, GuessCountry(CountryGuessMode::kEcc, in));
  // Without --mode the best mode the data allows is used...
  ExpectPrints({"guess", "--pi", "6201"}, "Belgium - Finland - Ukraine");
  // An ECC alone makes the automatic choice use the ECC guess, and a --ct alone makes it use the
  // time-offset guess.
  ExpectPrints({"guess", "--pi", "6201", "--ecc", "E1"}, "Finland");
  ExpectPrints({"guess", "--pi", "6201", "--ct", "22:15 LT (UTC+1h)"}, "Belgium");
  // ...and an empty result leaves the previous guess standing.
  ExpectPrints({"guess", "--pi", "6201", "--ecc", "A0"}, "Belgium - Finland - Ukraine");
  // With both --ct and an unmatched ECC, the time-offset result stands.
  ExpectPrints({"guess", "--pi", "6201", "--ct", "22:15 LT (UTC+2h)", "--ecc", "A0"}, "Finland - Ukraine");
  // When --mode 3 is chosen explicitly and nothing matches, an empty line is printed; the fallback
  // applies only to the automatic choice.
  ExpectPrints({"guess", "--pi", "6201", "--ecc", "A0", "--mode", "3"}, "");
  // The PI is written "%4X": one below 0x1000 has a leading blank and no country.
  ExpectPrints({"guess", "--pi", "201", "--mode", "1"}, "");
  ExpectPrints({"guess", "--pi", "6201", "--flags", std::string(243, '1'), "--ecc", "D1"}, "Cape Verde");
  EXPECT_EQ(RunGeoCli({"guess"}).code, 2);
  EXPECT_EQ(RunGeoCli({"guess", "--pi"}).code, 2);
  EXPECT_EQ(RunGeoCli({"guess", "--pi", "XYZ"}).code, 2);
  // A five-digit PI is refused, while three digits pass parsing.
  EXPECT_EQ(RunGeoCli({"guess", "--pi", "12345"}).code, 2);
  EXPECT_EQ(RunGeoCli({"guess", "--pi", "6201", "--mode", "4"}).code, 2);
  // A three-character ECC and an unexpected positional argument are both usage errors.
  EXPECT_EQ(RunGeoCli({"guess", "--pi", "6201", "--ecc", "100"}).code, 2);
  EXPECT_EQ(RunGeoCli({"guess", "--pi", "6201", "extra"}).code, 2);
}

TEST(GeoCli, LocalTime) {
  // With --dst, FIN runs three hours ahead, so 22:30 UTC becomes 01:30 on the next day. IND runs
  // 5:30 ahead, so 12:45 becomes 18:15.
  ExpectPrints({"localtime", "FIN", "YLE,Lahti", "--dst", "--utc", "22:30"}, "01:30");
  ExpectPrints({"localtime", "IND", "AIR,Delhi", "--utc", "12:45"}, "18:15");
  // For USA the "(NY)" in the station text selects the zone, five hours behind here. Without it
  // nothing is printed, and the AUS station prints nothing as well.
  ExpectPrints({"localtime", "USA", "WNYC (NY),New York", "--utc", "12:00"}, "07:00");
  ExpectPrints({"localtime", "USA", "WNYC,New York", "--utc", "12:00"}, "");
  ExpectPrints({"localtime", "AUS", "ABC,Sydney", "--utc", "12:00"}, "");
  // Options may come first.
  ExpectPrints({"localtime", "--utc", "22:30", "--dst", "FIN", "YLE,Lahti"}, "01:30");
  // The same text as the function on the same clock.
  DateTime utc;
  utc.year = 2000;
  utc.hour = 3;
  utc.minute = 7;
  const CManualClock clock(utc);
  ExpectPrints({"localtime", "CAN", "CBN (NF),St.John's", "--utc", "03:07"},
               GetStationLocalTime(clock, "CAN", "CBN (NF),St.John's", false));
  // Without --utc the machine's clock is read: some "HH:MM".
  const Result now = RunGeoCli({"localtime", "FIN", "YLE,Lahti"});
  EXPECT_EQ(now.code, 0);
  // Only the length can be checked against the machine clock: five characters of HH:MM plus the
  // line break.
  EXPECT_EQ(now.out.size(), 6u);
  EXPECT_EQ(RunGeoCli({"localtime", "FIN"}).code, 2);
  // An hour of 24, a time without minutes and --utc without a value are all refused.
  EXPECT_EQ(RunGeoCli({"localtime", "FIN", "x", "--utc", "24:00"}).code, 2);
  EXPECT_EQ(RunGeoCli({"localtime", "FIN", "x", "--utc", "12"}).code, 2);
  EXPECT_EQ(RunGeoCli({"localtime", "FIN", "x", "--utc"}).code, 2);
}

}  // namespace
}  // namespace farlo::cli
