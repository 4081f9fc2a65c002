/*
 * Checks a Partial Find text, turns it into a search key of the text kind or the PI kind, runs
 * that key on the station database and picks the message to show; it also builds the suggestions
 * offered from a station entry. BuildPartialFindKey is the only check: RunPartialFind searches
 * only when it returns a kind other than search::kNone, so every refusal reaches the dialog
 * through the key's message.
 */
#include "stations/PartialFind.h"

#include "common/FixedColumns.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"

namespace farlo {

namespace {

// A PI pattern may hold hex digits in either case and the "*" wildcard; any other character makes
// it "Not a PI-code".
constexpr std::string_view kPiCharacters = "0123456789ABCDEFabcdef*";
// Counts only the leading parts, so with the location in front a list holds at most 21
// suggestions.
constexpr int kMaxSuggestionParts = 20;

}  // namespace

PartialFindKey BuildPartialFindKey(std::string_view frequency, std::string_view text,
                                   const PartialFindOptions& options) {
  PartialFindKey r;
  const std::string_view t = Trim(text);
  // An empty text gives kind kNone and no message, so RunPartialFind shows nothing.
  if (t.empty()) return r;
  // The length is taken after trimming: "  ab " counts as 2 and is refused.
  if (t.size() < kPartialMinLength) {
    r.message = kPartialTooShortMessage;
    return r;
  }
  if (!options.piSearch) {
    r.kind = search::kPartialText;
    r.key = MakeFrequencyKey(frequency);
    // The 31 blanks put the two flag characters at fixed places after the frequency; matchCase on,
    // removeSpaces off and "Radio" give the frequency key, 31 blanks, then "10Radio".
    r.key.append(31, ' ');
    r.key += options.matchCase ? '1' : '0';
    r.key += options.removeSpaces ? '1' : '0';
    r.key.append(t);
    return r;
  }
  // "6F0*" passes this test; "6F0" (three characters) and "6G01" are refused.
  if (t.size() != 4 || t.find_first_not_of(kPiCharacters) != std::string_view::npos) {
    r.message = kPartialNotPiMessage;
    return r;
  }
  // Only four stars are refused; "***1" is a valid pattern.
  if (t == "****") {
    r.message = kPartialAllWildcardsMessage;
    return r;
  }
  // The dialog accepts "6f01" as a PI code; the lists write it 6F01.
  r.kind = search::kPi;
  r.key = MakePiKey(frequency, ToUpperAscii(t));
  return r;
}

std::string MatchCountMessage(int count) {
  return Format(count == 1 ? "\n\n  %5d match found  \n\n" : "\n\n  %5d matches found  \n\n", count);
}

PartialFindOutcome RunPartialFind(CStationDatabase& db, std::string_view frequency, std::string_view text,
                                  const PartialFindOptions& options, bool countOfMatches) {
  PartialFindOutcome r;
  const PartialFindKey request = BuildPartialFindKey(frequency, text, options);
  if (request.kind == search::kNone) {
    r.message = request.message;
    return r;
  }
  r.search = db.Search(request.kind, request.key, false);
  if (!r.search.Found()) {
    r.message = kPartialNotFoundMessage;
  } else if (countOfMatches) {
    r.message = MatchCountMessage(db.GetResultCount());
  }
  return r;
}

std::vector<std::string> BuildPartialFindSuggestions(std::string_view entry) {
  std::vector<std::string> suggestions;
  const std::string_view text = EntryField(entry, field::kStationText);
  const std::size_t comma = text.rfind(',');
  if (comma != std::string_view::npos) {
    const std::string_view location = TrimLeft(text.substr(comma + 1));
    if (!location.empty()) suggestions.emplace_back(location);
  }
  int parts = 0;
  std::string_view previous;
  for (std::size_t i = 0; i < text.size() && parts < kMaxSuggestionParts; ++i) {
    // Each blank or comma ends a part: "Radio Nova, Espoo" gives "Radio" at the first blank and
    // "Radio Nova" at the comma; the blank after the comma gives "Radio Nova," again, which loses
    // its comma and is skipped as equal to the one before.
    if (text[i] != ' ' && text[i] != ',') continue;
    std::string_view part = text.substr(0, i);
    if (!part.empty() && part.back() == ',') part.remove_suffix(1);
    // A part is compared only with the one just taken, so an equal part further on is kept again.
    if (part.size() < 2 || part == previous) continue;
    suggestions.emplace_back(part);
    previous = part;
    ++parts;
  }
  return suggestions;
}

}  // namespace farlo
