/*
 * Tests CollectHeardSquares, which walks every entry of every file of an IHeardStationSource,
 * counts heard stations per four-character locator square and returns the squares sorted.
 * FakeStations keeps its files in memory and marks countries inactive by code. Entry builds entry
 * texts in the fixed columns the collector reads: the locator from column 26 and the status at
 * column 33. The cases show which statuses count as heard, that inactive countries and entries
 * without a locator are skipped, that a short entry is not heard, and that the table stops taking
 * new squares at 1000.
 */
#include "geo/HeardSquares.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/FixedColumns.h"

namespace farlo {
namespace {

// A station database stand-in: list files of entry texts.
class FakeStations final : public IHeardStationSource {
 public:
  // One list file, holding the country code the source reports for it and its raw entry texts.
  struct File {
    std::string code;
    std::vector<std::string> entries;
  };

  std::vector<File> files;
  // Codes of countries reported as not active. Every other code counts as active.
  std::set<std::string> inactive;

  int GetFileCount() const override { return static_cast<int>(files.size()); }
  std::string GetFileCountryCode(int file) const override { return files[static_cast<std::size_t>(file)].code; }
  bool IsCountryActive(std::string_view code) const override { return !inactive.count(std::string(code)); }
  int GetFileEntryCount(int file) const override {
    return static_cast<int>(files[static_cast<std::size_t>(file)].entries.size());
  }
  std::string GetFileEntry(int file, int entry) const override {
    return files[static_cast<std::size_t>(file)].entries[static_cast<std::size_t>(entry)];
  }
};

// An entry text in the station database's columns: frequency, country,
// power, polarisation, PI, locator, status, the file's column 30, two blanks,
// station text.
std::string Entry(const char* freq, const char* code, const char* locator, char status,
                  const char* text = "Radio,Site") {
  // The locator goes at column 26, six characters wide and left-aligned, so a four-character
  // locator is padded with blanks. The status goes at 33, the file's column at 34, then two
  // blanks, so the station text starts at 37.
  return Format("%6s %3s %7s %1s %4s %-6s %c%c  %s", freq, code, "  1.000", "H", "6201", locator, status, ' ', text);
}

TEST(HeardSquares, EntryHelperMatchesTheEntryColumns) {
  const std::string e = Entry(" 94.00", "FIN", "KP11AA", 'X');
  EXPECT_EQ(Column(e, 26, 4), "KP11");
  EXPECT_EQ(Column(e, 26, 6), "KP11AA");
  EXPECT_EQ(Column(e, 33, 1), "X");
  EXPECT_EQ(ColumnFrom(e, 37), "Radio,Site");
}

TEST(HeardSquares, CountsHeardStationsPerSquareSortedBySquare) {
  FakeStations db;
  // Statuses X, * and H are counted, and a blank status is not. KP11AA and KP11 fall into the same
  // square because only the first four locator characters are used, which gives KP11 a count of 2.
  db.files.push_back({"FIN",
                      {Entry(" 94.00", "FIN", "KP20CS", 'X'), Entry(" 95.00", "FIN", "KP11AA", '*'),
                       Entry(" 96.00", "FIN", "KP11", 'H'), Entry(" 97.00", "FIN", "KP30AA", ' ')}});
  const std::vector<HeardSquare> table = CollectHeardSquares(db);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].square, "KP11");
  EXPECT_EQ(table[0].count, 2);
  EXPECT_EQ(table[1].square, "KP20");
  EXPECT_EQ(table[1].count, 1);
}

TEST(HeardSquares, WithoutLocatorOrInInactiveCountryNotCounted) {
  FakeStations db;
  // KO29 from EST sorts ahead of FIN's KP20. The FIN entry with no locator is dropped, and SWE's
  // entry is dropped because that country is inactive.
  db.files.push_back({"EST", {Entry(" 94.00", "EST", "KO29", 'X')}});
  db.files.push_back({"FIN", {Entry(" 94.00", "FIN", "", 'X'), Entry(" 95.00", "FIN", "KP20", 'X')}});
  db.files.push_back({"SWE", {Entry(" 94.00", "SWE", "JP90", 'X')}});
  db.inactive.insert("SWE");
  const std::vector<HeardSquare> table = CollectHeardSquares(db);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].square, "KO29");
  EXPECT_EQ(table[1].square, "KP20");
  // A short entry without a status column is not heard.
  FakeStations shortEntry;
  // Cutting the text at 33 keeps the locator but removes the status character at index 33.
  shortEntry.files.push_back({"FIN", {std::string(Entry(" 94.00", "FIN", "KP20", 'X')).substr(0, 33)}});
  EXPECT_TRUE(CollectHeardSquares(shortEntry).empty());
}

TEST(HeardSquares, AtMostAThousandSquares) {
  FakeStations db;
  FakeStations::File file{"FIN", {}};
  // 1010 distinct squares, the last ten also heard twice.
  for (int i = 0; i < 1010; ++i) {
    // i/100 % 18 picks the first letter, i/1800 the second, and i%100 the digits. Because i stays
    // below 1800, the second letter is always 'A': i=0 gives AA00, i=999 gives JA99, and
    // i=1000..1009 give KA00..KA09.
    const std::string loc = Format("%c%c%02d", 'A' + i / 100 % 18, 'A' + i / 1800, i % 100);
    file.entries.push_back(Entry(" 94.00", "FIN", loc.c_str(), 'X'));
  }
  file.entries.push_back(Entry(" 94.00", "FIN", "AA05", 'X'));  // a known square still counts
  db.files.push_back(file);
  const std::vector<HeardSquare> table = CollectHeardSquares(db);
  // Once 1000 squares are held, entries for new squares are ignored. Later entries for squares
  // already held still raise their counts, as AA05's count of 2 shows, since its second entry
  // comes after the KA entries.
  ASSERT_EQ(table.size(), 1000u);
  EXPECT_EQ(table.front().square, "AA00");
  EXPECT_EQ(table[5].square, "AA05");
  EXPECT_EQ(table[5].count, 2);
  EXPECT_EQ(table.back().square, "JA99");  // squares 1000..1009 (KA00..KA09) were not taken
  for (const HeardSquare& h : table) EXPECT_NE(h.square.substr(0, 2), "KA");
}

TEST(HeardSquares, EmptyDatabase) {
  FakeStations db;
  EXPECT_TRUE(CollectHeardSquares(db).empty());
}

}  // namespace
}  // namespace farlo
