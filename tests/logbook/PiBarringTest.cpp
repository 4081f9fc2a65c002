// PI barring lists: matching, the barring dialog's text and its OK scan.

#include <gtest/gtest.h>

#include <string>

#include "config/SettingIds.h"
#include "logbook/PiBarring.h"

namespace farlo {
namespace {

TEST(PiBarring, MatchesExactEntriesUpToTheFirstEmptyOne) {
  const PiBarringList list = SplitPiBarringList("62C1 E203 0123 ");
  EXPECT_TRUE(IsPiBarred(list, "62C1"));
  EXPECT_TRUE(IsPiBarred(list, "E203"));
  EXPECT_TRUE(IsPiBarred(list, " 123"));  // "%4X" of 0x123 against the entry as typed
  EXPECT_FALSE(IsPiBarred(list, "62C2"));
  EXPECT_FALSE(IsPiBarred(list, ""));
  // Entries are upper case; a lower-case one never matches.
  EXPECT_FALSE(IsPiBarred(SplitPiBarringList("62c1 "), "62C1"));

  PiBarringList gap;
  gap[0] = "1111";
  gap[2] = "62C1";  // behind an empty entry: not scanned
  EXPECT_FALSE(IsPiBarred(gap, "62C1"));
}

TEST(PiBarring, OkScanTakesRunsOfFourHexDigitsWithAnySeparator) {
  struct Case {
    const char* edited;
    const char* stored;
  };
  const Case cases[] = {
      {"62C1 E203", "62C1 E203 "},
      {"62C1,E203;1234\n5678", "62C1 E203 1234 5678 "},
      {"62C1E203", "62C1 E203 "},  // no separator needed
      {"x62C1-62c1-12", "62C1 "},  // lower case and short runs are skipped
      {"62C", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ScanPiBarringText(c.edited), c.stored) << c.edited;

  std::string many;
  for (int i = 0; i < 150; ++i) many += "ABCD ";
  EXPECT_EQ(ScanPiBarringText(many).size(), 500u);  // at most 100 entries
}

TEST(PiBarring, ScanNamesWhatItDidNotTake) {
  struct Case {
    const char* edited;
    const char* notTaken;
  };
  const Case cases[] = {
      {"D3C1, 6201\n12AB;0000", ""},  // separators are not worth a word
      {"XYZ1 JUNK", "XYZ1 JUNK"},     // nothing taken, both runs named
      {"D3C1, 6201 X 12345", "X 5"},  // a fifth digit is left over
      {"6201-6202", "-"},             // a dash is not a separator
      {"ABCDE\r\nFFFF", "E"},
      {"62", "62"},  // too short to be an entry
  };
  for (const Case& c : cases) EXPECT_EQ(ScanPiBarring(c.edited).notTaken, c.notTaken) << c.edited;

  std::string many;
  for (int i = 0; i < 102; ++i) many += "ABCD ";
  EXPECT_EQ(ScanPiBarring(many).notTaken, "ABCD ABCD") << "the entries beyond the hundredth";
}

TEST(PiBarring, DialogTextBreaksEveryTenEntries) {
  std::string stored;
  for (int i = 0; i < 12; ++i) stored += "1234 ";
  EXPECT_EQ(PiBarringEditText(stored), "1234 1234 1234 1234 1234 1234 1234 1234 1234 1234\n1234 1234 ");
  EXPECT_EQ(PiBarringEditText("1234 12"), "");  // not a multiple of 5: shown empty
  EXPECT_EQ(ScanPiBarringText(PiBarringEditText(stored)), stored);
  EXPECT_EQ(PiBarringTitle(PiBarringKind::kAutomaticScreenDump), "PI barring for Automatic ScreenDump");
  EXPECT_EQ(PiBarringSettingId(PiBarringKind::kAudibleAlarm), setting::AlarmPIbarring);
  EXPECT_EQ(PiBarringSettingId(PiBarringKind::kAutomaticLogging), setting::AutoLogPIbarring);
}

}  // namespace
}  // namespace farlo
