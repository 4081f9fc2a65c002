#pragma once
// Partial Find: looking for stations by any part of their station text, or
// by a PI pattern with "*" wildcards. The dialog gathers the text and the
// three check boxes; these functions check the text, build the search key,
// run the search and return the message the dialog shows.

#include <string>
#include <string_view>
#include <vector>

#include "stations/StationSearch.h"

namespace farlo {

class CStationDatabase;

inline constexpr std::string_view kPartialTooShortMessage = "\n\n  At least three characters needed  \n\n";
inline constexpr std::string_view kPartialNotPiMessage = "\n\n     Not a PI-code        \n\n";
inline constexpr std::string_view kPartialAllWildcardsMessage = "At least one character must be defined";
inline constexpr std::string_view kPartialNotFoundMessage = "\n\n     Match not found        \n\n";
inline constexpr std::size_t kPartialMinLength = 3;

// The check boxes of the dialog. They are remembered between uses for the
// program's run, not stored in the settings.
struct PartialFindOptions {
  bool matchCase = false;
  bool removeSpaces = false;
  bool piSearch = false;
};

// A checked request: the kind and key to search with, or (kind search::kNone)
// the message to show instead. An empty text gives neither: nothing happens.
struct PartialFindKey {
  int kind = search::kNone;
  std::string key;
  std::string message;
};

// Checks the search text (trimmed of blanks at both ends) and builds the key:
// kind 30 "%6s%31s%s%s%s" with the two flags and the text, or with "PI
// search" kind 2 "%6s%15s%4s" with the pattern in the PI columns. A pattern
// is taken in upper case, the case of every PI code in the lists.
PartialFindKey BuildPartialFindKey(std::string_view frequency, std::string_view text,
                                   const PartialFindOptions& options);

struct PartialFindOutcome {
  SearchResult search;  // select -1: the result list is unchanged
  std::string message;  // to show when not empty
};

// The whole OK action: check, search (never refining), and the message:
// a refusal, "Match not found", or with `countOfMatches` the number found.
PartialFindOutcome RunPartialFind(CStationDatabase& db, std::string_view frequency, std::string_view text,
                                  const PartialFindOptions& options, bool countOfMatches);

// "\n\n  %5d match found  \n\n" for one station, "... matches found ..." else.
std::string MatchCountMessage(int count);

// Suggestions offered for a station entry: its location (after the last
// comma, leading blanks removed), then up to 20 leading parts of the station
// text that end before a blank or a comma, each at least two characters, a
// trailing comma removed, a part equal to the one before skipped.
std::vector<std::string> BuildPartialFindSuggestions(std::string_view entry);

}  // namespace farlo
