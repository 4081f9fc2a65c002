/*
 * Checks the country table through its row accessor and column readers. GetCountryRow returns each
 * row as a fixed-width string_view chosen by index, and GetCountryCode, GetCountryName,
 * GetPiDigits, GetEcc and the offset readers each cut a fixed column out of that row. One test
 * joins the columns of every row into a single text and hashes it with FNV-1a, so any change to
 * the table's content fails one comparison. FindCountryRow maps a three-letter code back to its
 * index and returns kCountryCount for codes it does not know. The flag-string helpers read a
 * string of '0' and '1' characters as one selection bit per row index.
 */
#include "geo/CountryTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "common/FixedColumns.h"

namespace farlo {
namespace {

// This is 64-bit FNV-1a. It starts from the standard offset basis, then for each byte XORs the
// byte in and multiplies by the FNV prime, wrapping modulo 2^64. Each char is cast to unsigned
// char first, so bytes above 0x7F are not sign-extended into the high bits.
std::uint64_t Fnv1a64(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

TEST(CountryTable, HasExactly243RowsOf106Characters) {
  for (int i = 0; i < kCountryCount; ++i) {
    EXPECT_EQ(GetCountryRow(i).size(), kCountryRowLength) << "row " << i;
  }
  // Indices just outside 0..kCountryCount-1 give an empty view. The column readers then return
  // empty text for such a row, as UnknownRowReadsEmpty checks.
  EXPECT_TRUE(GetCountryRow(-1).empty());
  EXPECT_TRUE(GetCountryRow(243).empty());
}

// The columns of every row, joined as "index|number|code|name|PI digits|ECC|
// standard|summer|date" lines, hash to the value computed from the country
// table the rows were written from (8748 bytes of text). A changed letter
// anywhere in a name, code, digit, ECC or offset changes the hash.
TEST(CountryTable, ColumnsMatchTheTableTheyWereWrittenFrom) {
  std::ostringstream all;
  for (int i = 0; i < kCountryCount; ++i) {
    const std::string_view row = GetCountryRow(i);
    // Column(row, 0, 3) is the three-character number field. The offset and date columns are
    // trimmed so only their content enters the hash, while code, name, PI digits and ECC go in
    // exactly as their readers return them.
    all << i << '|' << Column(row, 0, 3) << '|' << GetCountryCode(row) << '|' << GetCountryName(row) << '|'
        << GetPiDigits(row) << '|' << GetEcc(row) << '|' << Trim(GetStandardOffsets(row)) << '|'
        << Trim(GetSummerOffsets(row)) << '|' << Trim(Column(row, 96, 10)) << '\n';
  }
  const std::string text = all.str();
  // Checking the length first gives a readable failure when text was added or removed. The hash
  // then catches edits that keep the same length.
  EXPECT_EQ(text.size(), 8748u);
  EXPECT_EQ(Fnv1a64(text), 0x75302fce661ecd36ull);
}

TEST(CountryTable, ColumnReadersOfSomeRows) {
  const std::string_view fin = GetCountryRow(72);
  EXPECT_EQ(GetCountryCode(fin), "FIN");
  EXPECT_EQ(GetCountryName(fin), "Finland");
  EXPECT_EQ(GetPiDigits(fin), "6");
  EXPECT_EQ(GetEcc(fin), "E1");
  // The offset readers return their whole fixed-width column with trailing blanks, so exact
  // comparisons must include the padding. GetOffsets(row, true) returns the summer column.
  EXPECT_EQ(GetStandardOffsets(fin), "+2                   ");
  EXPECT_EQ(GetSummerOffsets(fin), "+3                      ");
  EXPECT_EQ(GetOffsets(fin, true), GetSummerOffsets(fin));

  const std::string_view usa = GetCountryRow(231);
  EXPECT_EQ(GetCountryName(usa), "United States");
  // PI digits are single characters written with no separators. USA lists thirteen of them and
  // Finland only one.
  EXPECT_EQ(GetPiDigits(usa), "123456789ABDE");
  EXPECT_EQ(Trim(GetStandardOffsets(usa)), "-5 -6 -7 -8");

  // The longest name fills all 21 characters the name reader takes.
  EXPECT_EQ(GetCountryName(GetCountryRow(151)), "Northern Mariana Isl.");
  EXPECT_EQ(GetCountryName(GetCountryRow(128)), "Liectenstein");  // spelt as in the table
  EXPECT_EQ(GetCountryName(GetCountryRow(60)), "Cypros");
}

TEST(CountryTable, MacaoAndMauritiusShareANumberButAreDistinctRows) {
  const std::string_view mac = GetCountryRow(133);
  const std::string_view mau = GetCountryRow(134);
  // The number column is not unique because both rows carry "134". Only the code tells the two
  // rows apart, which is why FindCountryRow finds each one by its code.
  EXPECT_EQ(Column(mac, 0, 3), "134");
  EXPECT_EQ(Column(mau, 0, 3), "134");
  EXPECT_EQ(GetCountryCode(mac), "MAC");
  EXPECT_EQ(GetCountryCode(mau), "MAU");
  EXPECT_EQ(FindCountryRow("MAC"), 133);
  EXPECT_EQ(FindCountryRow("MAU"), 134);
  // Blank columns read as empty strings. GetStationOffset depends on this to give no offset for
  // MAC.
  EXPECT_EQ(GetPiDigits(mac), "");
  EXPECT_EQ(GetEcc(mac), "");
  EXPECT_EQ(Trim(GetStandardOffsets(mac)), "");
  EXPECT_EQ(Trim(GetSummerOffsets(mac)), "");
  EXPECT_EQ(Trim(GetStandardOffsets(mau)), "+4");
}

TEST(CountryTable, FindCountryRow) {
  std::string_view row;
  // This overload also returns the row through its out-parameter, so one search gives both the
  // index and the text.
  EXPECT_EQ(FindCountryRow("ABW", row), 0);
  EXPECT_EQ(GetCountryName(row), "Aruba");
  EXPECT_EQ(FindCountryRow("ZWE"), 242);
  EXPECT_EQ(FindCountryRow("FIN"), 72);
  // Exact and case-sensitive; unknown codes give 243 and an empty row.
  EXPECT_EQ(FindCountryRow("fin", row), 243);
  EXPECT_TRUE(row.empty());
  EXPECT_EQ(FindCountryRow("XYZ"), kCountryCount);
  EXPECT_EQ(FindCountryRow(""), kCountryCount);
  // Only an exact three-character match is found. A prefix, or a longer code that starts with a
  // valid one, gives kCountryCount.
  EXPECT_EQ(FindCountryRow("FI"), kCountryCount);
  EXPECT_EQ(FindCountryRow("FINX"), kCountryCount);
  // Every code is unique, so each finds its own row.
  std::set<std::string> codes;
  for (int i = 0; i < kCountryCount; ++i) {
    const std::string code = GetCountryCode(GetCountryRow(i));
    // insert().second is false for a duplicate code. A duplicate would also make FindCountryRow
    // return the earlier row, so the next check would fail as well.
    EXPECT_TRUE(codes.insert(code).second) << code;
    EXPECT_EQ(FindCountryRow(code), i);
  }
}

TEST(CountryTable, UnknownRowReadsEmpty) {
  const std::string_view none = GetCountryRow(243);
  EXPECT_EQ(GetCountryCode(none), "");
  EXPECT_EQ(GetCountryName(none), "");
  EXPECT_EQ(GetPiDigits(none), "");
  EXPECT_EQ(GetEcc(none), "");
  EXPECT_EQ(GetStandardOffsets(none), "");
  EXPECT_EQ(GetSummerOffsets(none), "");
}

TEST(CountryTable, DefaultGuessFlagsSelectTheListedCountries) {
  const std::string flags = kDefaultCountryGuessFlags;
  // The string holds one character per row, in row order, so a country's flag sits at its row
  // index.
  ASSERT_EQ(flags.size(), 243u);
  const std::set<std::string> expected = {
      "ALB", "ALG", "AND", "AUT", "BEL", "BIH", "BLR", "BUL", "CNR", "CVA", "CYP", "CZE", "DNK", "EGY", "ESP",
      "EST", "FIN", "FRA", "FRO", "GBR", "GER", "GRC", "HNG", "HRV", "IRL", "IRN", "ISL", "ISR", "ITA", "KAL",
      "LBY", "LEB", "LIE", "LTU", "LUX", "LVA", "MCO", "MDA", "MDR", "MKD", "MLT", "MON", "MRC", "NLD", "NOR",
      "POL", "POR", "ROU", "RSM", "RUS", "SCG", "SUI", "SVK", "SVN", "SWE", "TUN", "TUR", "UKR"};
  EXPECT_EQ(expected.size(), 58u);
  std::set<std::string> flagged;
  for (int i = 0; i < kCountryCount; ++i) {
    ASSERT_TRUE(flags[static_cast<std::size_t>(i)] == '0' || flags[static_cast<std::size_t>(i)] == '1');
    if (IsCountryFlagged(flags, i)) flagged.insert(GetCountryCode(GetCountryRow(i)));
  }
  // Comparing the two sets checks both directions: no listed country is missing, and no other
  // country is flagged.
  EXPECT_EQ(flagged, expected);
}

TEST(CountryTable, FlagStrings) {
  EXPECT_EQ(AllCountriesFlags(), std::string(243, '1'));
  EXPECT_TRUE(IsCountryFlagged("01", 1));
  EXPECT_FALSE(IsCountryFlagged("01", 0));
  EXPECT_FALSE(IsCountryFlagged("01", 2));  // beyond a short string
  // A negative index reads as not flagged, just like an index past the end, instead of indexing
  // before the string.
  EXPECT_FALSE(IsCountryFlagged("01", -1));
}

}  // namespace
}  // namespace farlo
