// Partial Find: checking the text, the keys, the text and PI searches, the
// messages and the suggestions.

#include <gtest/gtest.h>

#include "StationFixture.h"
#include "stations/PartialFind.h"

namespace farlo {
namespace {

using testing::Line;
using testing::Lines;
using testing::TestDb;

// Each case is run through BuildPartialFindKey with the frequency " 94.30". An empty or blank text
// gives kNone with no message, and a trimmed text under three characters gives the length message.
// A text key is the frequency, 31 blanks, a matchCase digit, a removeSpaces digit, then the
// trimmed text, so "abc" with only matchCase gives "10abc". A PI must be four characters of hex
// digits or '*'. "6G01", "620", "62011" and "62 1" are refused, "****" gets its own message, and
// "6f0a" comes out as "6F0A".
TEST(PartialFindKey, ChecksTheTextAndBuildsTheKey) {
  const std::string blanks31(31, ' ');
  const std::string blanks15(15, ' ');
  struct Case {
    const char* text;
    bool matchCase;
    bool removeSpaces;
    bool pi;
    int kind;
    std::string keyOrMessage;
  };
  const Case cases[] = {
      {"", false, false, false, search::kNone, ""},
      {"    ", false, false, true, search::kNone, ""},
      {"ab", false, false, false, search::kNone, "\n\n  At least three characters needed  \n\n"},
      {"  ab  ", false, false, true, search::kNone, "\n\n  At least three characters needed  \n\n"},
      {"radio", false, false, false, search::kPartialText, " 94.30" + blanks31 + "00radio"},
      {"  Radio Suomi ", true, true, false, search::kPartialText, " 94.30" + blanks31 + "11Radio Suomi"},
      {"abc", true, false, false, search::kPartialText, " 94.30" + blanks31 + "10abc"},
      {"6G01", false, false, true, search::kNone, "\n\n     Not a PI-code        \n\n"},
      {"620", false, false, true, search::kNone, "\n\n     Not a PI-code        \n\n"},
      {"62011", false, false, true, search::kNone, "\n\n     Not a PI-code        \n\n"},
      {"62 1", false, false, true, search::kNone, "\n\n     Not a PI-code        \n\n"},
      {"****", false, false, true, search::kNone, "At least one character must be defined"},
      {"6*0*", false, false, true, search::kPi, " 94.30" + blanks15 + "6*0*"},
      {"6f0a", true, false, true, search::kPi, " 94.30" + blanks15 + "6F0A"},
  };
  for (const Case& c : cases) {
    PartialFindOptions options;
    options.matchCase = c.matchCase;
    options.removeSpaces = c.removeSpaces;
    options.piSearch = c.pi;
    const PartialFindKey k = BuildPartialFindKey(" 94.30", c.text, options);
    EXPECT_EQ(k.kind, c.kind) << c.text;
    // The message is compared only when the kind is kNone, otherwise the key, so one column serves
    // both.
    EXPECT_EQ(c.kind == search::kNone ? k.message : k.key, c.keyOrMessage) << c.text;
  }
}

class PartialFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Five station texts contain "radio" in some case; "Classic,Radiola" holds it only in its
    // location. All four Finnish PIs, 6303 included, fit 6*0*, and Sweden's E201 does not.
    t.Load({{"FIN.lst.txt", Lines({Line(" 87.60", "6201", "  1.000", "", "RADIO ONE,Kotka"),
                                   Line(" 94.30", "6201", "  1.000", "", "Yle Radio Suomi,Helsinki"),
                                   Line(" 98.00", "6F01", "  1.000", "", "radio rock,Vantaa"),
                                   Line(" 99.00", "6303", "  1.000", "", "Classic,Radiola")})},
            {"SWE.lst.txt", Lines({Line(" 94.10", "E201", " 10.000", "", "Sveriges Radio P1,Stockholm")})}});
  }

  // The station text of each result row, in list order, so tests can compare whole lists.
  std::vector<std::string> Texts() const {
    std::vector<std::string> r;
    for (int i = 0; i < t.db.GetResultCount(); ++i)
      r.emplace_back(EntryField(t.db.GetResultEntry(i), field::kStationText));
    return r;
  }

  // Without count the outcome's message stays empty (see CountOfMatchesMessage).
  PartialFindOutcome Run(const char* text, bool matchCase = false, bool removeSpaces = false, bool pi = false,
                         bool count = false) {
    PartialFindOptions options;
    options.matchCase = matchCase;
    options.removeSpaces = removeSpaces;
    options.piSearch = pi;
    return RunPartialFind(t.db, " 94.30", text, options, count);
  }

  TestDb t;
};

TEST_F(PartialFindTest, TextSearchIgnoresCaseUnlessAsked) {
  EXPECT_TRUE(Run("radio").search.Found());
  // Sweden's 94.10 lands after Finland's 98.00: the insertion place only
  // moves forward.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"RADIO ONE,Kotka", "Yle Radio Suomi,Helsinki", "radio rock,Vantaa",
                                               "Sveriges Radio P1,Stockholm", "Classic,Radiola"}));
  EXPECT_EQ(t.db.GetLastSearchKind(), search::kPartialText);
  // With matchCase, "Radio" keeps only texts spelled that way ("Radiola" included) and drops
  // "RADIO ONE" and "radio rock".
  EXPECT_TRUE(Run("Radio", true).search.Found());
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"Yle Radio Suomi,Helsinki", "Sveriges Radio P1,Stockholm", "Classic,Radiola"}));
}

TEST_F(PartialFindTest, RemoveSpacesTakesBlanksOutOfTheStationTextsOnly) {
  // "RadioSuomi" matches "Yle Radio Suomi" because removeSpaces takes the blanks out of the
  // station text.
  EXPECT_TRUE(Run("RadioSuomi", false, true).search.Found());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Yle Radio Suomi,Helsinki"}));
  const auto before = Texts();
  // The typed blank is kept in the key, so it can never match a station text stripped of blanks.
  // The search fails with the not-found message and the earlier list stays.
  const PartialFindOutcome r = Run("Radio Suomi", false, true);
  EXPECT_FALSE(r.search.Found());
  EXPECT_EQ(r.message, "\n\n     Match not found        \n\n");
  EXPECT_EQ(Texts(), before);
}

TEST_F(PartialFindTest, PiPatternSearch) {
  // All four Finnish PIs fit 6*0*; Sweden's E201 fails at the first character.
  EXPECT_TRUE(Run("6*0*", false, false, true).search.Found());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"RADIO ONE,Kotka", "Yle Radio Suomi,Helsinki", "radio rock,Vantaa",
                                               "Classic,Radiola"}));
  // Typed in lower case, still the list's upper-case PI codes.
  EXPECT_TRUE(Run("6f01", false, false, true).search.Found());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"radio rock,Vantaa"}));
  EXPECT_EQ(Run("****", false, false, true).message, kPartialAllWildcardsMessage);
}

TEST_F(PartialFindTest, CountOfMatchesMessage) {
  // The count is right-aligned in seven characters with "match" for one, so 1 gets six leading
  // blanks and 32765 two.
  EXPECT_EQ(Run("Kotka", false, false, false, true).message, "\n\n      1 match found  \n\n");
  EXPECT_EQ(Run("radio", false, false, false, true).message, "\n\n      5 matches found  \n\n");
  EXPECT_EQ(Run("radio", false, false, false, false).message, "");
  EXPECT_EQ(MatchCountMessage(32765), "\n\n  32765 matches found  \n\n");
}

TEST_F(PartialFindTest, FollowsTheActiveListButRefiningDoesNot) {
  t.ActivateOnly({"FIN"});
  // With only Finland active, the Swedish station is left out: four matches.
  Run("radio");
  EXPECT_EQ(Texts().size(), 4u);
  t.db.Search(search::kCountry, MakeCountryKey(" 94.30", "SWE"));
  const PartialFindKey k = BuildPartialFindKey(" 94.30", "radio", {});
  // True as the third argument searches within the Swedish country list shown, so it finds
  // Sweden's station though only Finland is active.
  EXPECT_TRUE(t.db.Search(k.kind, k.key, true).Found());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Sveriges Radio P1,Stockholm"}));
}

TEST(PartialFind, StopsAddingAtTheCap) {
  std::string text;
  // 40000 matching lines over 200 frequencies (88.0 to 107.9, repeating): the result count must
  // stop at kMaxPartialMatches, not reach 40000.
  for (int i = 0; i < 40000; ++i)
    text += Line(Format("%6.2f", 88.0 + (i % 200) * 0.1), "6201", "  1.000", "", "Radio,X") + "\n";
  TestDb t;
  t.Load({{"FIN.lst.txt", text}});
  EXPECT_TRUE(RunPartialFind(t.db, " 94.30", "radio", {}, false).search.Found());
  EXPECT_EQ(t.db.GetResultCount(), kMaxPartialMatches);
}

TEST(PartialFind, SuggestionsFromTheSelectedStation) {
  const std::string entry = " 94.30 FIN   1.000 H 6201 KP20       Yle Radio Suomi, Helsinki";
  // The location after the comma comes first, then the name's words as growing prefixes.
  EXPECT_EQ(BuildPartialFindSuggestions(entry),
            (std::vector<std::string>{"Helsinki", "Yle", "Yle Radio", "Yle Radio Suomi"}));
  // Parts of one character are left out; at most 20 parts.
  std::string many = " 94.30 FIN   1.000 H 6201 KP20       A";
  // The name "A" plus 30 words "w0".."w29": "A" alone is too short to be a suggestion, the first
  // one is "A w0", and only 20 are kept.
  for (int i = 0; i < 30; ++i) many += " w" + std::to_string(i);
  const auto s = BuildPartialFindSuggestions(many);
  ASSERT_EQ(s.size(), 20u);  // no comma: no location
  EXPECT_EQ(s[0], "A w0");
  EXPECT_TRUE(BuildPartialFindSuggestions("").empty());
}

}  // namespace
}  // namespace farlo
