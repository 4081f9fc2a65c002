// farlo-cli subcommands of the geography and the country table: locator and
// coordinate conversions, distance, bearing, the area-search squares, the
// country guess of a PI and the local time at a station. Each prints exactly
// the text the program shows, one line, an empty line for an empty text.
// Text that is no place (a locator off the grid, a coordinate text out of
// range) is refused with its reason and exit code 2.

#include <charconv>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "common/Clock.h"
#include "common/FixedColumns.h"
#include "geo/Coordinates.h"
#include "geo/LocalTime.h"
#include "geo/SquareSet.h"
#include "rds/CountryGuess.h"
#include "geo/CountryTable.h"

namespace farlo::cli {

namespace {

// Implements the geography and country commands, each a RunX function paired with its usage text
// in a CliRegistration. Every command checks its argument count, turns its texts into places,
// codes or times with the parsers here, and prints one line of the library's result through
// PrintLine. Errors go to err: Usage and BadArgument end with the usage text, NoPlace prints only
// the reason, and all three return 2. Commands with options go through SplitArgs, which fills the
// positional, value and flag parts of ParsedArgs.
int Usage(std::ostream& err, const char* usage) {
  err << "usage: farlo-cli " << usage << '\n';
  return 2;
}

// A place that is not one: its reason and exit code 2.
int NoPlace(std::ostream& err, const char* command, const std::string& reason) {
  err << "farlo-cli " << command << ": " << reason << '\n';
  return 2;
}

// A bad argument: what is wrong, then the usage text.
int BadArgument(std::ostream& err, const char* command, const std::string& what, const char* usage) {
  err << "farlo-cli " << command << ": " << what << '\n';
  return Usage(err, usage);
}

// Returns 0, so a command can end with return PrintLine(...).
int PrintLine(std::ostream& out, std::string_view text) {
  out << text << '\n';
  return 0;
}

// A hexadecimal number of at most maxValue, all of the text.
bool ParseHex(std::string_view text, std::uint32_t maxValue, std::uint32_t& value) {
  // More than eight digits is refused before parsing. For an unsigned value, from_chars takes no
  // sign or "0x" prefix, and a number past uint32_t fails with an error code. E.g. "1F2A" gives
  // 0x1F2A, within 0xFFFF.
  if (text.empty() || text.size() > 8) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return ec == std::errc() && end == text.data() + text.size() && value <= maxValue;
}

bool ParseSmallInt(std::string_view text, int low, int high, int& value) {
  if (text.empty()) return false;
  // from_chars may write value before the range check fails, so callers must not use value after a
  // false return.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// "HH:MM" with hours 0-23 and minutes 0-59.
bool ParseUtc(std::string_view text, int& hour, int& minute) {
  // The text is split at the first colon: "7:05" gives 7 and 5, while "24:00" and a bare "12" are
  // refused.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  return ParseSmallInt(text.substr(0, colon), 0, 23, hour) && ParseSmallInt(text.substr(colon + 1), 0, 59, minute);
}

// ---- locator COORDS ----
constexpr const char* kLocatorUsage = "locator COORDS              6-character locator of a coordinate text";
int RunLocator(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() != 1) return Usage(io.err, "locator COORDS   (e.g. \"60 45N  24 10E\")");
  // The coordinate text is checked first, so CoordinatesToLocator only sees text that
  // CoordinatesProblem accepted.
  if (const std::string problem = CoordinatesProblem(args[0]); !problem.empty()) {
    return NoPlace(io.err, "locator", problem);
  }
  return PrintLine(io.out, CoordinatesToLocator(args[0]));
}
const CliRegistration kLocator({"locator", kLocatorUsage, RunLocator});

// ---- coords LOCATOR ----
constexpr const char* kCoordsUsage = "coords LOCATOR              coordinate text of a locator's centre";
int RunCoords(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() != 1) return Usage(io.err, "coords LOCATOR   (e.g. KP11)");
  const LocatorCheck check = CheckLocator(args[0], 2);
  if (!check.ok) return NoPlace(io.err, "coords", check.reason);
  // Converts the form CheckLocator returns in check.locator, not the raw argument.
  return PrintLine(io.out, LocatorToCoordinates(check.locator));
}
const CliRegistration kCoords({"coords", kCoordsUsage, RunCoords});

// ---- distance FROM TO, bearing FROM TO ----
constexpr const char* kDistanceUsage = "distance FROM TO            distance in km (coordinate texts or locators)";
int RunDistance(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() != 2) return Usage(io.err, "distance FROM TO   (coordinate texts or locators)");
  std::string from;
  std::string to;
  // ReadPlace takes a coordinate text or a locator and writes the form GetDistance takes; the
  // first place that fails is reported, and the second is not checked.
  if (const std::string problem = ReadPlace(args[0], from); !problem.empty())
    return NoPlace(io.err, "distance", problem);
  if (const std::string problem = ReadPlace(args[1], to); !problem.empty()) return NoPlace(io.err, "distance", problem);
  return PrintLine(io.out, GetDistance(from, to));
}
const CliRegistration kDistance({"distance", kDistanceUsage, RunDistance});

constexpr const char* kBearingUsage = "bearing FROM TO             bearing in degrees (coordinate texts or locators)";
int RunBearing(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() != 2) return Usage(io.err, "bearing FROM TO   (coordinate texts or locators)");
  std::string from;
  std::string to;
  // Same place handling as distance; only the final call differs.
  if (const std::string problem = ReadPlace(args[0], from); !problem.empty())
    return NoPlace(io.err, "bearing", problem);
  if (const std::string problem = ReadPlace(args[1], to); !problem.empty()) return NoPlace(io.err, "bearing", problem);
  return PrintLine(io.out, GetBearing(from, to));
}
const CliRegistration kBearing({"bearing", kBearingUsage, RunBearing});

// ---- ownlocation COORDS ----
constexpr const char* kOwnLocationUsage = "ownlocation COORDS          own location label of the logs (Windows-1252)";
int RunOwnLocation(const std::vector<std::string>& args, CliStreams& io) {
  if (args.size() != 1) return Usage(io.err, "ownlocation COORDS");
  if (const std::string problem = CoordinatesProblem(args[0]); !problem.empty()) {
    return NoPlace(io.err, "ownlocation", problem);
  }
  // FormatOwnLocation gets the raw argument once CoordinatesProblem has accepted it.
  return PrintLine(io.out, FormatOwnLocation(args[0]));
}
const CliRegistration kOwnLocation({"ownlocation", kOwnLocationUsage, RunOwnLocation});

// ---- squares SQUARE N [--map AREA] ----
constexpr const char* kSquaresUsage = "squares SQUARE N [--map AREA]  area-search squares, N = AreaSize 0-6";
int RunSquares(const std::vector<std::string>& args, CliStreams& io) {
  constexpr const char* usage =
      "squares SQUARE N [--map AREA]   (N 0-5, or 6 for the squares of AREA, e.g. \"KP20 KP21 \")";
  ParsedArgs p;
  if (!SplitArgs(args, {"--map"}, {}, "squares", p, io.err)) return Usage(io.err, usage);
  int n = 0;
  if (p.positional.size() != 2) {
    io.err << "farlo-cli squares: SQUARE and N needed, " << p.positional.size() << " given\n";
    return Usage(io.err, usage);
  }
  // kAreaSizeMap is the top of the accepted range; any smaller N is a size around the centre.
  if (!ParseSmallInt(p.positional[1], 0, kAreaSizeMap, n)) {
    io.err << "farlo-cli squares: N: \"" << p.positional[1] << "\" is not an AreaSize from 0 to 6\n";
    return Usage(io.err, usage);
  }
  // The centre is a square; a subsquare locator stands for its square.
  const LocatorCheck centre = CheckLocator(p.positional[0]);
  // With N equal to kAreaSizeMap, the squares come from --map, so an invalid centre is not refused
  // and centre.locator is passed even then; for any smaller N the centre must be a valid locator.
  if (n != kAreaSizeMap && !centre.ok) return NoPlace(io.err, "squares", centre.reason);
  const std::vector<std::string> squares = BuildSquareSet(n, centre.locator, p.values["--map"]);
  std::string line;
  // Joined with single spaces and no trailing one; an empty set prints an empty line.
  for (const std::string& s : squares) {
    if (!line.empty()) line += ' ';
    line += s;
  }
  return PrintLine(io.out, line);
}
const CliRegistration kSquares({"squares", kSquaresUsage, RunSquares});

// ---- guess --pi HEX [--ecc HEX] [--ct CTTEXT] [--dst] [--mode 1|2|3] [--flags FLAGS] ----
constexpr const char* kGuessUsage =
    "guess --pi HEX [--ecc HEX] [--ct CTTEXT] [--dst] [--mode 1|2|3] [--flags FLAGS]  country guess";
int RunGuess(const std::vector<std::string>& args, CliStreams& io) {
  constexpr const char* usage =
      "guess --pi HEX [--ecc HEX] [--ct CTTEXT] [--dst] [--mode 1|2|3] [--flags FLAGS]\n"
      "  CTTEXT is the clock-time text, e.g. \"22:15 LT (UTC+2h)\"; FLAGS the 243-character\n"
      "  CountryString. Without --mode the mode follows the data as it arrives: PI, then CT, then ECC.";
  ParsedArgs p;
  if (!SplitArgs(args, {"--pi", "--ecc", "--ct", "--mode", "--flags"}, {"--dst"}, "guess", p, io.err)) {
    return Usage(io.err, usage);
  }
  if (!p.positional.empty())
    return BadArgument(io.err, "guess", "unexpected argument '" + p.positional[0] + "'", usage);
  // --pi is the only required option; every other input may be absent.
  if (!p.values.count("--pi")) return BadArgument(io.err, "guess", "--pi is needed", usage);
  std::uint32_t pi = 0;
  if (!ParseHex(p.values["--pi"], 0xFFFF, pi)) {
    return BadArgument(io.err, "guess", "--pi: \"" + p.values["--pi"] + "\" is not a PI (1 to 4 hexadecimal digits)",
                       usage);
  }
  // The %4X format pads to four columns with spaces, so PI 0x2F gives "  2F"; the ECC below gets
  // two columns, 0xE giving " E".
  const std::string piText = Format("%4X", static_cast<unsigned>(pi));
  std::string eccText;
  if (p.values.count("--ecc")) {
    std::uint32_t ecc = 0;
    if (!ParseHex(p.values["--ecc"], 0xFF, ecc)) {
      return BadArgument(io.err, "guess",
                         "--ecc: \"" + p.values["--ecc"] + "\" is not an ECC (1 or 2 hexadecimal digits)", usage);
    }
    eccText = Format("%2X", static_cast<unsigned>(ecc));
  }
  const std::string ctText = p.values.count("--ct") ? p.values["--ct"] : std::string();
  // Without --flags, the default CountryString is used.
  const std::string flags = p.values.count("--flags") ? p.values["--flags"] : std::string(kDefaultCountryGuessFlags);

  CountryGuessInput input;
  input.piText = piText;
  input.eccText = eccText;
  input.ctText = ctText;
  input.countryFlags = flags;
  input.dst = p.flags.count("--dst") != 0;

  // An explicit --mode computes one guess in that mode and skips the arrival sequence below.
  if (p.values.count("--mode")) {
    int mode = 0;
    if (!ParseSmallInt(p.values["--mode"], 1, 3, mode)) {
      return BadArgument(io.err, "guess", "--mode: \"" + p.values["--mode"] + "\" is not 1, 2 or 3", usage);
    }
    return PrintLine(io.out, GuessCountry(CountryGuessModeOf(mode), input));
  }
  // The data arrives in this order: the PI is adopted first, then a clock time
  // or an ECC raise the mode; an empty result leaves the previous guess.
  CountryGuess shown;
  // A CT counts only when its text carries an offset sign, as in "22:15 LT (UTC+2h)"; otherwise it
  // is treated as absent.
  const bool haveCt = CtTextHasOffsetSign(ctText);
  const bool haveEcc = !eccText.empty();
  // Up to three steps: PI alone, then with CT, then with ECC. E.g. only --pi and --ecc gives two
  // steps, the second with haveCt false.
  RaiseCountryGuess(shown, ChooseCountryGuessMode(true, false, false), input);
  if (haveCt) RaiseCountryGuess(shown, ChooseCountryGuessMode(true, true, false), input);
  if (haveEcc) RaiseCountryGuess(shown, ChooseCountryGuessMode(true, haveCt, true), input);
  // Whatever guess the last non-empty step left is printed.
  return PrintLine(io.out, shown.text);
}
const CliRegistration kGuess({"guess", kGuessUsage, RunGuess});

// ---- localtime CODE STATIONTEXT [--dst] [--utc HH:MM] ----
constexpr const char* kLocalTimeUsage = "localtime CODE STATIONTEXT [--dst] [--utc HH:MM]  local time at a station";
int RunLocalTime(const std::vector<std::string>& args, CliStreams& io) {
  constexpr const char* usage = "localtime CODE STATIONTEXT [--dst] [--utc HH:MM]   (e.g. USA \"WNYC (NY),New York\")";
  ParsedArgs p;
  if (!SplitArgs(args, {"--utc"}, {"--dst"}, "localtime", p, io.err)) return Usage(io.err, usage);
  if (p.positional.size() != 2) {
    return BadArgument(io.err, "localtime",
                       "CODE and STATIONTEXT needed, " + std::to_string(p.positional.size()) + " given", usage);
  }
  const bool summer = p.flags.count("--dst") != 0;
  if (p.values.count("--utc")) {
    int hour = 0;
    int minute = 0;
    if (!ParseUtc(p.values["--utc"], hour, minute)) {
      return BadArgument(io.err, "localtime", "--utc: \"" + p.values["--utc"] + "\" is not a time HH:MM", usage);
    }
    // Only the year, hour and minute are set; the rest of the date keeps DateTime's defaults.
    DateTime utc;
    utc.year = 2000;
    utc.hour = hour;
    utc.minute = minute;
    const CManualClock clock(utc);
    return PrintLine(io.out, GetStationLocalTime(clock, p.positional[0], p.positional[1], summer));
  }
  // Without --utc, the current system time is used, so the output changes from run to run.
  const CSystemClock clock;
  return PrintLine(io.out, GetStationLocalTime(clock, p.positional[0], p.positional[1], summer));
}
const CliRegistration kLocalTime({"localtime", kLocalTimeUsage, RunLocalTime});

}  // namespace

}  // namespace farlo::cli
