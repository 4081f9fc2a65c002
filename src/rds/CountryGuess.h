#pragma once
// The country guess for the received station: which flagged countries of the
// country table may have sent a PI, narrowed down by the clock-time offset or
// by the extended country code.
//
// The mode is also the decoder's identification level:
//   0 none, 1 PI (country digit), 2 CT (digit and clock-time offset),
//   3 ECC (digit and extended country code).

#include <string>
#include <string_view>

namespace farlo {

inline constexpr int kGuessNone = 0;
inline constexpr int kGuessByPi = 1;
inline constexpr int kGuessByCt = 2;
inline constexpr int kGuessByEcc = 3;

// What a guess compares besides the PI's country digit.
enum class CountryGuessMode { kNone = kGuessNone, kPi = kGuessByPi, kCt = kGuessByCt, kEcc = kGuessByEcc };

// The mode of an identification level; a level outside 1-3 guesses nothing.
CountryGuessMode CountryGuessModeOf(int level);

struct CountryGuessInput {
  std::string_view piText;        // "%4X" of the PI; anything but 4 characters gives no guess
  std::string_view eccText;       // "%2X" of the ECC, empty when none
  std::string_view ctText;        // clock-time text "%02d:%02d LT (UTC+2h)", empty when none
  std::string_view countryFlags;  // "CountryString": 243 '0'/'1', one per country row
  bool dst = false;               // "DST On": compare with the summer offsets
};

// The key that the CT mode looks for in a row's offsets: empty for a text
// shorter than 15 characters; otherwise the text from position 13 on plus one
// blank, without the two characters from the first "h" on. "12:00 LT (UTC+2h)"
// gives "+2 ", "(UTC+5.5h)" gives "+5.5 ".
std::string MakeCtKey(std::string_view ctText);

// True when a clock-time text carries its offset sign ('+' or '-' at
// position 13, just after "UTC").
bool CtTextHasOffsetSign(std::string_view ctText);

// The names of every flagged row, in table order, that passes the mode's test,
// joined by " - ". Empty for no mode or a PI text that is not 4 characters
// long.
std::string GuessCountry(CountryGuessMode mode, const CountryGuessInput& input);

// The guess with the country named `first` moved to its front, when the
// guess names it: the country of the station the lists identified is the
// likeliest one. The text is unchanged otherwise.
std::string CountryGuessWithFirst(std::string_view guess, std::string_view first);
// The candidates of a guess one per line, for a tooltip that shows them all.
std::string CountryGuessLines(std::string_view guess);

// The "based on" word beside the guess: "PI", "CT", "ECC", or empty.
std::string_view CountryGuessBasis(int mode);

// The best mode the received data allows: 3 with an ECC, otherwise 2 with a
// clock-time offset sign, otherwise 1 with a PI, otherwise 0.
int ChooseCountryGuessMode(bool havePi, bool haveCtSign, bool haveEcc);

// The guess now shown and its mode. A cleared station state shows mode 0 and
// no text.
struct CountryGuess {
  int mode = kGuessNone;
  std::string text;
};

// New data was decoded and `bestMode` is what it allows. Only a mode above the
// shown one is tried; its text and mode replace the shown ones only when the
// text is not empty (an empty result leaves the previous guess standing and
// is tried again with the next data). Returns true when the guess was replaced.
bool RaiseCountryGuess(CountryGuess& shown, int bestMode, const CountryGuessInput& input);

// Settings changed: the guess is computed again at the shown mode and its
// text replaces the shown text, even when empty (a country that was just
// unflagged is no longer named). The mode stays.
void RefreshCountryGuess(CountryGuess& shown, const CountryGuessInput& input);

}  // namespace farlo
