/*
 * Builds the country guess as the names of flagged country-table rows that pass a test, joined by
 * " - ". Every row must list the PI's first character among its PI digits, and the CT and ECC
 * modes also match the clock-time offset key or the ECC text. The split helper turns a joined
 * guess back into names, so one name can be moved to the front or each put on its own line.
 * RaiseCountryGuess changes the shown guess only upward and never to an empty text, while
 * RefreshCountryGuess recomputes it at the shown mode.
 */
#include "rds/CountryGuess.h"

#include <algorithm>
#include <vector>

#include "geo/CountryTable.h"

namespace farlo {

std::string MakeCtKey(std::string_view ctText) {
  if (ctText.size() < 15) return {};
  std::string key(ctText.substr(13));
  key += ' ';
  const std::size_t h = key.find('h');
  // erase(h, 2) drops the 'h' and the character after it (the closing parenthesis); with no 'h'
  // the whole tail stays in the key.
  if (h != std::string::npos) key.erase(h, 2);
  return key;
}

bool CtTextHasOffsetSign(std::string_view ctText) {
  return ctText.size() > 13 && (ctText[13] == '+' || ctText[13] == '-');
}

CountryGuessMode CountryGuessModeOf(int level) {
  switch (level) {
    case kGuessByPi:
      return CountryGuessMode::kPi;
    case kGuessByCt:
      return CountryGuessMode::kCt;
    case kGuessByEcc:
      return CountryGuessMode::kEcc;
    default:
      return CountryGuessMode::kNone;
  }
}

std::string GuessCountry(CountryGuessMode mode, const CountryGuessInput& input) {
  // Only the first PI character is compared, so all four characters serve just to check the
  // length.
  if (input.piText.size() != 4 || mode == CountryGuessMode::kNone) return {};
  const char digit = input.piText[0];
  const std::string ctKey = mode == CountryGuessMode::kCt ? MakeCtKey(input.ctText) : std::string();

  std::string result;
  for (int i = 0; i < kCountryCount; ++i) {
    if (!IsCountryFlagged(input.countryFlags, i)) continue;
    const std::string_view row = GetCountryRow(i);
    if (GetPiDigits(row).find(digit) == std::string::npos) continue;
    // The key ends in a blank, so "+2 " is found only where the row's offsets text has a blank
    // right after "+2".
    if (mode == CountryGuessMode::kCt && GetOffsets(row, input.dst).find(ctKey) == std::string::npos) continue;
    if (mode == CountryGuessMode::kEcc && GetEcc(row) != input.eccText) continue;
    result += GetCountryName(row);
    result += " - ";
  }
  // Removes the separator left after the last name; an empty result stays empty.
  if (result.size() >= 3 && result.compare(result.size() - 3, 3, " - ") == 0) result.resize(result.size() - 3);
  return result;
}

namespace {

constexpr std::string_view kGuessSeparator = " - ";

// The names of a guess; a name itself never holds the separator with its
// blanks ("Bosnia-Hercegovina").
std::vector<std::string_view> SplitGuess(std::string_view guess) {
  std::vector<std::string_view> names;
  while (!guess.empty()) {
    const std::size_t at = guess.find(kGuessSeparator);
    names.push_back(guess.substr(0, at));
    // A guess with no separator gives a single name; an empty guess gives none.
    if (at == std::string_view::npos) break;
    guess.remove_prefix(at + kGuessSeparator.size());
  }
  return names;
}

}  // namespace

std::string CountryGuessWithFirst(std::string_view guess, std::string_view first) {
  const std::vector<std::string_view> names = SplitGuess(guess);
  const auto it = std::find(names.begin(), names.end(), first);
  // An absent name, or one already first, leaves the text as it is; "A - B - C" with first "B"
  // gives "B - A - C".
  if (first.empty() || it == names.end() || it == names.begin()) return std::string(guess);
  std::string text(first);
  for (std::string_view name : names) {
    // Skips every copy of `first`, so it appears only once, at the front.
    if (name == first) continue;
    text += kGuessSeparator;
    text += name;
  }
  return text;
}

std::string CountryGuessLines(std::string_view guess) {
  std::string text;
  for (std::string_view name : SplitGuess(guess)) {
    if (!text.empty()) text += '\n';
    text += name;
  }
  return text;
}

std::string_view CountryGuessBasis(int mode) {
  switch (mode) {
    case kGuessByPi:
      return "PI";
    case kGuessByCt:
      return "CT";
    case kGuessByEcc:
      return "ECC";
    default:
      return {};
  }
}

int ChooseCountryGuessMode(bool havePi, bool haveCtSign, bool haveEcc) {
  if (haveEcc) return kGuessByEcc;
  if (haveCtSign) return kGuessByCt;
  if (havePi) return kGuessByPi;
  return kGuessNone;
}

bool RaiseCountryGuess(CountryGuess& shown, int bestMode, const CountryGuessInput& input) {
  // Levels compare as integers, so an equal or lower mode never replaces the shown guess.
  if (bestMode <= shown.mode) return false;
  std::string text = GuessCountry(CountryGuessModeOf(bestMode), input);
  if (text.empty()) return false;
  shown.text = std::move(text);
  shown.mode = bestMode;
  return true;
}

void RefreshCountryGuess(CountryGuess& shown, const CountryGuessInput& input) {
  shown.text = GuessCountry(CountryGuessModeOf(shown.mode), input);
}

}  // namespace farlo
