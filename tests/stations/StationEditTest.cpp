// Station Edit: the dialog's data, and the rewrite of the list file with
// "This station only" and "All", compared whole, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MaintFixture.h"
#include "common/FixedColumns.h"
#include "geo/Coordinates.h"
#include "stations/StationEdit.h"
#include "stations/StationSearch.h"

namespace farlo {
namespace {

using testing::FileSizeLimit;
using testing::Line;
using testing::Lines;
using testing::ReadText;
using testing::WriteText;

// The Finnish list of these tests, line by line.
std::vector<std::string> FinLines() {
  return {
      "! Finland",
      Line(" 94.00", "6201", "  1.000", "KP20CS", "Yle Radio Suomi,Helsinki"),
      Line("      ", "6202", "  1.000", "KP20", "Radio Nova,Espoo"),
      "short line, kept",
      Line(" 95.00", "6203", " 10.000", "KP11", "Yle Radio Suomi,Lahti"),
      Line(" 95.00", "6203", " 10.000", "KP11", "Yle Radio Suomi,Lahti"),
      Line(" 96.00", "6204", "  0.000", "kp10aa", "Radio Lower,Kotka"),
      "! Yle Radio Suomi: a comment long enough to be a line",
      Line(" 97.00", "6205", "  2.000", "", "yle radio suomi,Oulu"),
      Line(" 80.00", "6206", "  2.000", "", "Yle Radio Suomi,below the band"),
  };
}

// WriteList changes a file on disk without reloading test.db; Load reads the folder again.
class StationEdit : public testing::MaintFixture {
 protected:
  void SetUp() override {
    WriteList("FIN.lst.txt", Lines(FinLines()));
    // Entry, Fields and the saves all need the loaded entries, so a failed load stops the test
    // here.
    ASSERT_TRUE(Load().Ok());
  }

  // The loaded entry whose station text is `text` (the first one).
  std::string Entry(const std::string& text) const {
    // Returns the first entry whose station text equals text exactly; if there is none, the test
    // fails and an empty string is returned.
    for (const std::string& e : Entries("FIN")) {
      if (EntryField(e, field::kStationText) == text) return e;
    }
    ADD_FAILURE() << "no entry " << text;
    return {};
  }

  // The fields of an entry, as the dialog opens them.
  static StationEditFields Fields(const std::string& entry) {
    // Copies each field with the padding the entry holds, so fields left untouched go back
    // unchanged.
    StationEditFields f;
    f.frequency = EntryField(entry, field::kFrequency);
    f.country = EntryField(entry, field::kCountry);
    f.pi = EntryField(entry, field::kPi);
    f.polarisation = EntryField(entry, field::kPolarisation);
    f.power = EntryField(entry, field::kPower);
    f.status = EntryField(entry, field::kStatus);
    f.stationText = EntryField(entry, field::kStationText);
    f.locator = EntryField(entry, field::kLocator);
    return f;
  }

  std::string Fin() const { return ReadText(List("FIN.lst.txt")); }

  // The entries of the file as a fresh load of the folder gives them.
  std::vector<std::string> ReloadedEntries() const {
    // Opens a second database over the same folder and loads it from disk, so its entries show
    // what the file now holds. Comparing them with test.db checks that a save updated memory as a
    // reload would.
    testing::TestDb fresh(folder.Root());
    fresh.db.LoadStationLists();
    std::vector<std::string> r;
    const CEntryList& list = fresh.db.GetFileEntries(fresh.db.FindFileByCode("FIN"));
    for (int i = 0; i < list.Size(); ++i) r.emplace_back(list.At(i));
    return r;
  }
};

TEST_F(StationEdit, BuildingTheEntryKeepsTheColumns) {
  StationEditFields f = Fields(Entry("Radio Nova,Espoo"));
  // Espoo shows the frequency 94.00 carried from the line above, and every field keeps its column.
  EXPECT_EQ(BuildEditedEntry(f), " 94.00 FIN   1.000 H 6202 KP20       Radio Nova,Espoo");
  f.pi = "62";
  f.power = "5.5";
  f.polarisation = "";
  f.status = "*";
  // A short PI and a short power are right-aligned in their columns, and an empty polarisation or
  // status leaves a blank.
  EXPECT_EQ(BuildEditedEntry(f), " 94.00 FIN     5.5     62 KP20   *   Radio Nova,Espoo");
  // Too long fields are cut to their columns, and a line break cannot get in.
  f.pi = "62011";
  f.power = "12345.678";
  f.polarisation = "HV";
  f.status = "xy";
  f.stationText = "Radio Nova,\r\nEspoo";
  // Power is cut to 7 characters, PI to 4, and polarisation and status to 1. Each of "\r" and "\n"
  // becomes a blank, giving "Radio Nova,  Espoo".
  EXPECT_EQ(BuildEditedEntry(f), " 94.00 FIN 12345.6 H 6201 KP20   x   Radio Nova,  Espoo");
}

TEST_F(StationEdit, ChangingTheTextOfAStationWithABlankFrequencyKeepsTheBlank) {
  const std::string old = Entry("Radio Nova,Espoo");
  ASSERT_EQ(EntryField(old, field::kFrequency), " 94.00");
  StationEditFields f = Fields(old);
  f.stationText = "Radio Nova,Vantaa";
  // The rewritten file line keeps its blank frequency, not the entry's carried 94.00, and only
  // that one line changes.
  const EditSaveResult r = SaveEditedStation(test.db, old, BuildEditedEntry(f), "", false);
  EXPECT_EQ(r.status, EditSaveStatus::kSaved);
  EXPECT_EQ(r.linesRewritten, 1);
  std::vector<std::string> expected = FinLines();
  expected[2] = Line("      ", "6202", "  1.000", "KP20", "Radio Nova,Vantaa");
  EXPECT_EQ(Fin(), Lines(expected));
  // The loaded entries were brought up to date, as a reload would.
  EXPECT_EQ(Entries("FIN"), ReloadedEntries());
  EXPECT_FALSE(Entry("Radio Nova,Vantaa").empty());
  // A directory named tmpList.tmp makes saves fail (see below), so the rewrite goes through that
  // name, and it must not be left behind.
  EXPECT_FALSE(std::filesystem::exists(List("tmpList.tmp")));
}

TEST_F(StationEdit, ThisStationOnlyWritesTheNewFieldsAndKeepsFrequencyAndLocator) {
  const std::string old = Entry("Yle Radio Suomi,Helsinki");
  StationEditFields f = Fields(old);
  f.pi = "62F1";
  f.polarisation = "V";
  f.power = "100.000";
  f.status = "x";
  f.stationText = "Yle Radio Suomi,Helsinki Pasila";
  // With "This station only" the scope text "Yle" is not used.
  EXPECT_EQ(SaveEditedStation(test.db, old, BuildEditedEntry(f), "Yle", false).status, EditSaveStatus::kSaved);
  std::vector<std::string> expected = FinLines();
  // Line takes frequency, PI, power, locator, text, status and polarisation, in that order. The
  // frequency and the locator KP20CS stay, and the other fields are the edited ones.
  expected[1] = Line(" 94.00", "62F1", "100.000", "KP20CS", "Yle Radio Suomi,Helsinki Pasila", "x", "V");
  EXPECT_EQ(Fin(), Lines(expected));
  EXPECT_EQ(Entries("FIN"), ReloadedEntries());
}

TEST_F(StationEdit, TwoIdenticalLinesAreBothRewritten) {
  const std::string old = Entry("Yle Radio Suomi,Lahti");
  StationEditFields f = Fields(old);
  f.status = "h";
  // Both identical Lahti lines match the old entry, so both are rewritten and counted.
  const EditSaveResult r = SaveEditedStation(test.db, old, BuildEditedEntry(f), "", false);
  EXPECT_EQ(r.linesRewritten, 2);
  std::vector<std::string> expected = FinLines();
  expected[4] = expected[5] = Line(" 95.00", "6203", " 10.000", "KP11", "Yle Radio Suomi,Lahti", "h");
  EXPECT_EQ(Fin(), Lines(expected));
}

TEST_F(StationEdit, AStationWithUnknownPowerAndAnInvalidLocatorIsFound) {
  // Loading blanked the power "  0.000" and the locator "kp10aa"; the line is
  // still this station.
  const std::string old = Entry("Radio Lower,Kotka");
  ASSERT_EQ(EntryField(old, field::kPower), "       ");
  ASSERT_EQ(EntryField(old, field::kLocator), "      ");
  StationEditFields f = Fields(old);
  f.status = "x";
  EXPECT_EQ(SaveEditedStation(test.db, old, BuildEditedEntry(f), "", false).status, EditSaveStatus::kSaved);
  std::vector<std::string> expected = FinLines();
  // The line keeps its own locator; the power is written as the entry holds it.
  expected[6] = Line(" 96.00", "6204", "", "kp10aa", "Radio Lower,Kotka", "x");
  // The file keeps its own "kp10aa", and the power is written as the blank the entry holds.
  EXPECT_EQ(Fin(), Lines(expected));
}

TEST_F(StationEdit, AllGivesTheNewPiToEveryStationWhoseTextHoldsTheScopeText) {
  const std::string old = Entry("Yle Radio Suomi,Helsinki");
  StationEditFields f = Fields(old);
  f.pi = "62FF";
  f.status = "x";  // "All" changes the PI only
  // Scope "Yle Radio Suomi" matches Helsinki and both Lahti lines, three in all. The lower-case
  // Oulu line, the comment and the 80.00 line are left alone, and the status "x" is written
  // nowhere.
  const EditSaveResult r = SaveEditedStation(test.db, old, BuildEditedEntry(f), "Yle Radio Suomi", true);
  EXPECT_EQ(r.status, EditSaveStatus::kSaved);
  EXPECT_EQ(r.linesRewritten, 3);
  std::vector<std::string> expected = FinLines();
  expected[1] = Line(" 94.00", "62FF", "  1.000", "KP20CS", "Yle Radio Suomi,Helsinki");
  expected[4] = expected[5] = Line(" 95.00", "62FF", " 10.000", "KP11", "Yle Radio Suomi,Lahti");
  // Compared case-sensitively; comments and lines below the band are no stations.
  EXPECT_EQ(Fin(), Lines(expected));
  EXPECT_EQ(Entries("FIN"), ReloadedEntries());
}

TEST_F(StationEdit, AllWithAnEmptyScopeTextChangesNothing) {
  const std::string old = Entry("Yle Radio Suomi,Helsinki");
  StationEditFields f = Fields(old);
  f.pi = "62FF";
  // "All" with an empty scope text is refused, and the file stays as it was written.
  EXPECT_EQ(SaveEditedStation(test.db, old, BuildEditedEntry(f), "", true).status, EditSaveStatus::kRefused);
  EXPECT_EQ(Fin(), Lines(FinLines()));
}

TEST_F(StationEdit, AStationNoLongerInTheFileWritesNothing) {
  const std::string old = Entry("Yle Radio Suomi,Helsinki");
  std::vector<std::string> changed = FinLines();
  changed[1] = Line(" 94.00", "6201", "  1.000", "KP20CS", "Yle Radio Suomi,Helsinki (moved)");
  // The file on disk no longer holds the loaded Helsinki line, so the save finds no match, returns
  // kNoMatch and leaves the file untouched.
  WriteList("FIN.lst.txt", Lines(changed));
  StationEditFields f = Fields(old);
  f.status = "x";
  EXPECT_EQ(SaveEditedStation(test.db, old, BuildEditedEntry(f), "", false).status, EditSaveStatus::kNoMatch);
  EXPECT_EQ(Fin(), Lines(changed));
}

TEST_F(StationEdit, LineEndsAreKeptAndTheLastLineGetsOne) {
  const std::vector<std::string> lines = FinLines();
  std::string text = Lines({lines[0], lines[1]}, "\r\n") + lines[2] + "\n" + lines[4];
  WriteList("FIN.lst.txt", text);
  ASSERT_TRUE(Load().Ok());
  const std::string old = Entry("Yle Radio Suomi,Lahti");
  StationEditFields f = Fields(old);
  f.status = "h";
  ASSERT_EQ(SaveEditedStation(test.db, old, BuildEditedEntry(f), "", false).status, EditSaveStatus::kSaved);
  // Each kept line keeps its own ending, and the rewritten last line gets "\r\n".
  EXPECT_EQ(Fin(), Lines({lines[0], lines[1]}, "\r\n") + lines[2] + "\n" +
                       Line(" 95.00", "6203", " 10.000", "KP11", "Yle Radio Suomi,Lahti", "h") + "\r\n");
}

TEST_F(StationEdit, ABlankFrequencyAtTheStartOfAFileTakesThatOfTheFileBefore) {
  // The blank first FIN line takes EST's 99.00, as the assertion below checks.
  WriteList("EST.lst.txt", Lines({Line(" 99.00", "4201", "  1.000", "", "ERR,Tallinn")}));
  std::vector<std::string> lines = FinLines();
  lines.insert(lines.begin(), Line("      ", "6209", "  1.000", "", "Carried,Hanko"));
  WriteList("FIN.lst.txt", Lines(lines));
  ASSERT_TRUE(Load().Ok());
  const std::string old = Entry("Carried,Hanko");
  ASSERT_EQ(EntryField(old, field::kFrequency), " 99.00");
  StationEditFields f = Fields(old);
  f.pi = "620A";
  // The file line keeps its blank frequency, and the Carried,Hanko entry afterwards holds the new
  // PI.
  ASSERT_EQ(SaveEditedStation(test.db, old, BuildEditedEntry(f), "", false).status, EditSaveStatus::kSaved);
  lines[0] = Line("      ", "620A", "  1.000", "", "Carried,Hanko");
  EXPECT_EQ(Fin(), Lines(lines));
  EXPECT_FALSE(Entry("Carried,Hanko").empty());
  EXPECT_EQ(EntryField(Entry("Carried,Hanko"), field::kPi), "620A");
}

TEST_F(StationEdit, ARewriteThatFailsHalfWayLeavesFileAndEntriesAsTheyWere) {
  // FileSizeLimit caps file writes only where the system supports it; elsewhere the test is
  // skipped.
  if (!FileSizeLimit::kAvailable) GTEST_SKIP() << "no file size limit on this system";
  std::vector<std::string> lines = FinLines();
  // 200 filler stations at 100.00, with PIs 6300 to 63C7, push the text past 8192 bytes.
  for (int i = 0; i < 200; ++i)
    lines.push_back(Line("100.00", Format("%04X", 0x6300 + i), "  1.000", "", "Filler,Town"));
  const std::string text = Lines(lines);
  ASSERT_GT(text.size(), 8192u);
  WriteList("FIN.lst.txt", text);
  ASSERT_TRUE(Load().Ok());
  const std::vector<std::string> before = Entries("FIN");
  const std::string old = Entry("Radio Nova,Espoo");
  StationEditFields f = Fields(old);
  f.stationText = "Radio Nova,Vantaa";
  EditSaveResult r;
  {
    // With a 4096-byte cap the rewrite cannot be written whole. The cap is lifted when the block
    // ends, before the checks.
    const FileSizeLimit limit(4096);
    r = SaveEditedStation(test.db, old, BuildEditedEntry(f), "", false);
  }
  // The failed write leaves the list byte for byte as before, the loaded entries unchanged, and no
  // other file in the folder.
  EXPECT_EQ(r.status, EditSaveStatus::kFailed);
  EXPECT_EQ(Fin(), text);
  EXPECT_EQ(Entries("FIN"), before);
  EXPECT_EQ(testing::FileNames(ListFiles()), std::vector<std::string>{"FIN.lst.txt"});
}

TEST_F(StationEdit, ReadOnlyListsBlockedTemporaryNamesAndMissingListsWriteNothing) {
  const std::string old = Entry("Radio Nova,Espoo");
  StationEditFields f = Fields(old);
  f.stationText = "Radio Nova,Vantaa";
  const std::string edited = BuildEditedEntry(f);

  // A read-only list makes the save fail with the file unchanged, and write permission is given
  // back before the next case.
  std::filesystem::permissions(List("FIN.lst.txt"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_EQ(SaveEditedStation(test.db, old, edited, "", false).status, EditSaveStatus::kFailed);
  EXPECT_EQ(Fin(), Lines(FinLines()));
  std::filesystem::permissions(List("FIN.lst.txt"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);

  // A directory named tmpList.tmp blocks the temporary file, so the save fails.
  std::filesystem::create_directory(List("tmpList.tmp"));
  EXPECT_EQ(SaveEditedStation(test.db, old, edited, "", false).status, EditSaveStatus::kFailed);
  EXPECT_EQ(Fin(), Lines(FinLines()));
  std::filesystem::remove(List("tmpList.tmp"));

  // Only where folder write protection is enforced: a read-only folder fails the save too.
  if (testing::FolderWriteProtectionHolds()) {
    std::filesystem::permissions(ListFiles(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(SaveEditedStation(test.db, old, edited, "", false).status, EditSaveStatus::kFailed);
    std::filesystem::permissions(ListFiles(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(Fin(), Lines(FinLines()));
  }

  // With the list gone the save returns kNotOpened and creates no new FIN.lst.txt.
  std::filesystem::rename(List("FIN.lst.txt"), List("FIN.old"));
  EXPECT_EQ(SaveEditedStation(test.db, old, edited, "", false).status, EditSaveStatus::kNotOpened);
  EXPECT_FALSE(std::filesystem::exists(List("FIN.lst.txt")));
  // An entry naming no country has no file to rewrite.
  EXPECT_EQ(SaveEditedStation(test.db, " 94.00 ../  1.000 H 6202", edited, "", false).status, EditSaveStatus::kRefused);
}

TEST_F(StationEdit, OpeningShowsEverythingKnownOfTheStation) {
  // The address line gives a name, a "#"-enclosed web address and a "<>"-enclosed postal address.
  WriteText(AddressUrl() / "FIN.adr.txt", "Yle Radio Suomi #yle.fi# <Box 1, 00024 Yleisradio>\r\n");
  StationEditContext context;
  context.ownCoordinates = "60 45N  24 10E";
  context.summer = true;
  // 22:30 UTC with summer set shows as 01:30 local, three hours later.
  context.now.utc = DateTime{2026, 6, 1, 22, 30, 0};
  const StationEditData d = OpenStationEdit(test.db.GetProgramFolder(), Entry("Yle Radio Suomi,Lahti"), context);
  EXPECT_EQ(d.fields.frequency, " 95.00");
  EXPECT_EQ(d.fields.country, "FIN");
  EXPECT_EQ(d.fields.pi, "6203");
  EXPECT_EQ(d.fields.polarisation, "H");
  EXPECT_EQ(d.fields.power, " 10.000");
  EXPECT_EQ(d.fields.status, " ");
  EXPECT_EQ(d.fields.stationText, "Yle Radio Suomi,Lahti");
  // Fields arrive padded as the entry holds them: locator "KP11  ", power " 10.000", status " ".
  EXPECT_EQ(d.fields.locator, "KP11  ");
  // The coordinates come from KP11, and distance and bearing from those coordinates and
  // ownCoordinates. The bearing is checked against GetBearing itself.
  EXPECT_EQ(d.coordinates, "61 30N  23 00E");
  EXPECT_EQ(d.distance, "104");
  EXPECT_EQ(d.bearing, GetBearing("60 45N  24 10E", "61 30N  23 00E"));
  EXPECT_FALSE(d.bearing.empty());
  EXPECT_EQ(d.localTime, "01:30");
  EXPECT_EQ(d.fields.web, "yle.fi");
  EXPECT_EQ(d.fields.postal, "Box 1, 00024 Yleisradio");
  EXPECT_EQ(d.addressLine, "Yle Radio Suomi #yle.fi# <Box 1, 00024 Yleisradio>");
  // scopeText is the station text up to the comma, and the scope country is the code in brackets.
  EXPECT_EQ(d.scopeText, "Yle Radio Suomi");
  EXPECT_EQ(d.scopeCountry, "(FIN)");

  // Without a locator there is nothing to place.
  const StationEditData none = OpenStationEdit(test.db.GetProgramFolder(), Entry("yle radio suomi,Oulu"), context);
  // Oulu's line has no locator, so coordinates, distance and bearing stay empty.
  EXPECT_EQ(none.coordinates, "");
  EXPECT_EQ(none.distance, "");
  EXPECT_EQ(none.bearing, "");
  EXPECT_EQ(none.fields.web, "");
}

TEST_F(StationEdit, OkWithoutChangesWritesNothing) {
  StationEditContext context;
  const StationEditData d = OpenStationEdit(test.db.GetProgramFolder(), Entry("Radio Nova,Espoo"), context);
  // Passing the opened fields back unchanged writes neither the list nor an address file.
  const StationEditOutcome o = ApplyStationEdit(test.db, d, d.fields, d.scopeText, false);
  EXPECT_FALSE(o.entryChanged);
  EXPECT_EQ(o.address, AddressSaveStatus::kUnchanged);
  EXPECT_EQ(Fin(), Lines(FinLines()));
  EXPECT_FALSE(std::filesystem::exists(AddressUrl() / "FIN.adr.txt"));
}

TEST_F(StationEdit, OkChoosesTheScopeOnlyWhenThePiChanged) {
  StationEditContext context;
  StationEditData d = OpenStationEdit(test.db.GetProgramFolder(), Entry("Yle Radio Suomi,Helsinki"), context);
  // The scope choice is shown only when the PI changed.
  EXPECT_FALSE(IsScopeChoiceShown(d.fields.pi, d.fields.pi));

  // Same PI: "All" is not on offer, so only this station changes.
  StationEditFields edited = d.fields;
  edited.status = "x";
  edited.web = "yle.fi";
  // The PI is unchanged, so the "All" passed as true is ignored and one line is rewritten. The web
  // address goes to FIN.adr.txt, which is saved apart from the list.
  StationEditOutcome o = ApplyStationEdit(test.db, d, edited, "Yle Radio Suomi", true);
  EXPECT_TRUE(o.entryChanged);
  EXPECT_EQ(o.save.linesRewritten, 1);
  EXPECT_EQ(o.address, AddressSaveStatus::kSaved);
  EXPECT_EQ(ReadText(AddressUrl() / "FIN.adr.txt"), "Yle Radio Suomi #yle.fi#\r\n");

  // A new PI with "All": every station of the scope text.
  d = OpenStationEdit(test.db.GetProgramFolder(), Entry("Yle Radio Suomi,Helsinki"), context);
  // Reopening reads yle.fi back from the address file.
  EXPECT_EQ(d.fields.web, "yle.fi");
  edited = d.fields;
  edited.pi = "62FF";
  EXPECT_TRUE(IsScopeChoiceShown(d.fields.pi, edited.pi));
  // A new PI with "All" rewrites three lines, and the address stays unchanged because web was not
  // edited. Helsinki keeps the "x" saved before, while the Lahti lines get only the PI.
  o = ApplyStationEdit(test.db, d, edited, "Yle Radio Suomi", true);
  EXPECT_EQ(o.save.status, EditSaveStatus::kSaved);
  EXPECT_EQ(o.save.linesRewritten, 3);
  EXPECT_EQ(o.address, AddressSaveStatus::kUnchanged);
  std::vector<std::string> expected = FinLines();
  expected[1] = Line(" 94.00", "62FF", "  1.000", "KP20CS", "Yle Radio Suomi,Helsinki", "x");
  expected[4] = expected[5] = Line(" 95.00", "62FF", " 10.000", "KP11", "Yle Radio Suomi,Lahti");
  EXPECT_EQ(Fin(), Lines(expected));
}

TEST(StationEditCheck, FieldsAreCheckedAndBroughtToTheListColumns) {
  struct Case {
    const char* pi;
    const char* power;
    const char* text;
    const char* message;  // empty: accepted
    const char* pi2;      // the fields as saved
    const char* power2;
  };
  // Each case gives the typed PI, power and text, then the message (empty if accepted) and the PI
  // and power as saved. PI is trimmed and upper-cased, and power is right-aligned to 7 columns
  // with 3 decimals; 0 or empty is saved as 7 blanks. Rejected are a non-hex or three-digit PI, a
  // power of 1000 or more, a comma, more than three decimals, ".", a sign and a blank text.
  const Case cases[] = {
      {"62a1", "10", "Yle,Lahti", "", "62A1", " 10.000"},
      {" 62A1 ", "0.5", "Yle,Lahti", "", "62A1", "  0.500"},
      {"", "", "Yle,Lahti", "", "", "       "},
      {"6201", "0", "Yle,Lahti", "", "6201", "       "},
      {"6201", "999.999", "Yle,Lahti", "", "6201", "999.999"},
      {"6201", "007.25", "Yle,Lahti", "", "6201", "  7.250"},
      {"62G1", "10", "Yle,Lahti", kEditBadPiMessage.data(), "", ""},
      {"621", "10", "Yle,Lahti", kEditBadPiMessage.data(), "", ""},
      {"6201", "1000", "Yle,Lahti", kEditBadPowerMessage.data(), "", ""},
      {"6201", "1,5", "Yle,Lahti", kEditBadPowerMessage.data(), "", ""},
      {"6201", "1.2345", "Yle,Lahti", kEditBadPowerMessage.data(), "", ""},
      {"6201", ".", "Yle,Lahti", kEditBadPowerMessage.data(), "", ""},
      {"6201", "-1", "Yle,Lahti", kEditBadPowerMessage.data(), "", ""},
      {"6201", "10", "   ", kEditNoStationTextMessage.data(), "", ""},
  };
  StationEditFields opened;
  opened.pi = "6200";
  opened.power = "  1.000";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pi) + "|" + c.power + "|" + c.text);
    StationEditFields edited = opened;
    edited.pi = c.pi;
    edited.power = c.power;
    edited.stationText = c.text;
    // The check both returns the message and brings edited's fields to the list columns.
    const std::string message = CheckStationEditFields(opened, edited);
    EXPECT_EQ(message, c.message);
    if (message.empty()) {
      EXPECT_EQ(edited.pi, c.pi2);
      EXPECT_EQ(edited.power, c.power2);
    }
  }
  // Odd values of a list that the listener did not touch are kept as they are.
  StationEditFields odd = opened;
  odd.pi = "62??";
  odd.power = "   1kW ";
  StationEditFields edited = odd;
  edited.stationText = "Yle,Lahti";
  EXPECT_EQ(CheckStationEditFields(odd, edited), "");
  EXPECT_EQ(edited.pi, "62??");
  EXPECT_EQ(edited.power, "   1kW ");
}

TEST(StationEditCheck, AllNeedsAScopeTextAndChangesOnlyThePi) {
  StationEditFields opened;
  opened.pi = "6201";
  opened.polarisation = "H";
  opened.power = "  1.000";
  opened.status = " ";
  opened.stationText = "Yle,Lahti";
  StationEditFields edited = opened;
  edited.pi = "62FF";
  edited.web = "yle.fi";  // addresses are saved apart from the scope
  // A changed web does not count against "All", which allows only the PI among the list fields to
  // differ.
  EXPECT_EQ(CheckEditScope(opened, edited, true, "Yle"), "");
  EXPECT_EQ(CheckEditScope(opened, edited, true, ""), kEditNoScopeTextMessage);
  // Each of polarisation, power, status and text changed together with "All" gives
  // kEditAllOnlyPiMessage; without "All" the same change passes.
  for (std::string StationEditFields::*field : {&StationEditFields::polarisation, &StationEditFields::power,
                                                &StationEditFields::status, &StationEditFields::stationText}) {
    StationEditFields more = edited;
    more.*field = "x";
    EXPECT_EQ(CheckEditScope(opened, more, true, "Yle"), kEditAllOnlyPiMessage);
    EXPECT_EQ(CheckEditScope(opened, more, false, ""), "") << "this station only writes every field";
  }
}

TEST_F(StationEdit, ASaveBringsTheShownRowsUpToDate) {
  // The FIN country list shows both Lahti lines as separate rows.
  ASSERT_TRUE(test.db.Search(search::kCountry, MakeCountryKey(" 94.00", "FIN")).Found());
  // Reads every shown row's full entry, so rows can be compared before and after a save.
  const auto shown = [this] {
    std::vector<std::string> r;
    for (int i = 0; i < test.db.GetResultCount(); ++i) r.emplace_back(test.db.GetResultEntry(i));
    return r;
  };
  const std::vector<std::string> before = shown();
  StationEditContext context;

  // This station only: both shown copies of the Lahti line change, in place.
  StationEditData d = OpenStationEdit(test.db.GetProgramFolder(), Entry("Yle Radio Suomi,Lahti"), context);
  StationEditFields edited = d.fields;
  edited.power = " 20.000";
  StationEditOutcome o = ApplyStationEdit(test.db, d, edited, d.scopeText, false);
  ASSERT_EQ(o.save.status, EditSaveStatus::kSaved);
  EXPECT_EQ(StationEditMessage(o), "");
  std::vector<std::string> after = shown();
  ASSERT_EQ(after.size(), before.size());
  // Exactly the two rows that held the old Lahti entry now hold the new one, and no row was added
  // or dropped.
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    ++changed;
    EXPECT_EQ(before[i], d.entry);
    EXPECT_EQ(after[i], o.newEntry);
  }
  EXPECT_EQ(changed, 2);

  // All: every shown station whose text holds the scope text gets the PI,
  // case-sensitively, as in the file.
  d = OpenStationEdit(test.db.GetProgramFolder(), Entry("Yle Radio Suomi,Helsinki"), context);
  edited = d.fields;
  edited.pi = "62FF";
  o = ApplyStationEdit(test.db, d, edited, "Yle Radio Suomi", true);
  ASSERT_EQ(o.save.status, EditSaveStatus::kSaved);
  for (const std::string& e : shown()) {
    // A shown row has 62FF exactly when its text holds "Yle Radio Suomi", compared
    // case-sensitively.
    const bool scoped = EntryField(e, field::kStationText).find("Yle Radio Suomi") != std::string_view::npos;
    EXPECT_EQ(EntryField(e, field::kPi) == "62FF", scoped) << e;
  }
  // Every entry that a reload gives appears among the shown rows, so the shown list agrees with
  // the file.
  for (const std::string& e : ReloadedEntries()) {
    EXPECT_NE(std::find(shown().begin(), shown().end(), e), shown().end()) << "shown as loaded: " << e;
  }
}

TEST_F(StationEdit, ASaveThatCannotHappenNamesTheFileAndLeavesTheAddressesAlone) {
  StationEditContext context;
  const StationEditData d = OpenStationEdit(test.db.GetProgramFolder(), Entry("Radio Nova,Espoo"), context);
  StationEditFields edited = d.fields;
  edited.status = "x";
  edited.web = "nova.fi";

  // The line was changed by hand since the lists were loaded.
  std::vector<std::string> lines = FinLines();
  // The power on disk now differs from the loaded 1.000.
  lines[2] = Line("      ", "6202", "  2.000", "KP20", "Radio Nova,Espoo");
  WriteList("FIN.lst.txt", Lines(lines));
  // With no line matching, nothing is written, neither the list nor the web address, and the
  // message names the file.
  StationEditOutcome o = ApplyStationEdit(test.db, d, edited, d.scopeText, false);
  EXPECT_EQ(o.save.status, EditSaveStatus::kNoMatch);
  EXPECT_EQ(StationEditMessage(o),
            "\n\n  The station is no longer in FIN.lst.txt as it was loaded; nothing was written  \n\n");
  EXPECT_FALSE(std::filesystem::exists(AddressUrl() / "FIN.adr.txt"));

  // Without the list file, the message says the file could not be read.
  std::filesystem::remove(List("FIN.lst.txt"));
  o = ApplyStationEdit(test.db, d, edited, d.scopeText, false);
  EXPECT_EQ(StationEditMessage(o), "\n\n  FIN.lst.txt could not be read; nothing was written  \n\n");

  edited = d.fields;
  edited.pi = "6299";
  // "All" with a new PI and an empty scope text gives the no-scope-text message.
  o = ApplyStationEdit(test.db, d, edited, "", true);
  EXPECT_EQ(StationEditMessage(o), kEditNoScopeTextMessage);
}

}  // namespace
}  // namespace farlo

namespace farlo {
namespace {

using testing::Line;
using testing::Lines;

std::vector<std::string> AllEntries(const CStationDatabase& db, int file) {
  std::vector<std::string> r;
  // Collects every entry of one file in the order the database holds them.
  for (int i = 0; i < db.GetFileEntryCount(file); ++i) r.push_back(db.GetFileEntry(file, i));
  return r;
}

TEST(StationDatabaseUpdate, ReplacingOneFilesEntriesGivesWhatAFullLoadGives) {
  // FIN's blank first line carries EST's 99.00, and SWE's blank line carries FIN's last frequency.
  const std::string est = Lines({Line(" 99.00", "4201", "  1.000", "", "ERR,Tallinn")});
  const std::string fin = Lines(
      {Line("      ", "6209", "  1.000", "", "Carried,Hanko"), Line(" 94.00", "6201", "  1.000", "", "Yle,Helsinki")});
  const std::string swe = Lines({Line("      ", "E201", "  1.000", "", "P1,Carried from FIN")});
  testing::TestDb db;
  ASSERT_TRUE(db.Load({{"EST.lst.txt", est}, {"FIN.lst.txt", fin}, {"SWE.lst.txt", swe}}).Ok());
  const int file = db.db.FindFileByCode("FIN");
  // The start frequency is the one carried in from the file before. File 0 has none, and an index
  // out of range gives "".
  EXPECT_EQ(db.db.GetFileStartFrequency(file), " 99.00");
  EXPECT_EQ(db.db.GetFileStartFrequency(0), "");
  EXPECT_EQ(db.db.GetFileStartFrequency(99), "");

  // The edited text: the PI of the first station and the power of the second
  // changed, which also changes the order within 94.00.
  const std::string edited = Lines({Line("      ", "620A", "  1.000", "", "Carried,Hanko"),
                                    Line(" 94.00", "6201", " 50.000", "", "Yle,Helsinki"),
                                    Line("      ", "6202", "100.000", "", "Nova,Espoo")});
  // Replacing FIN's entries from this text must give, for all three files, what a fresh full load
  // of the same text gives.
  ASSERT_TRUE(db.db.ReplaceFileEntries(file, edited));
  testing::TestDb fresh;
  ASSERT_TRUE(fresh.Load({{"EST.lst.txt", est}, {"FIN.lst.txt", edited}, {"SWE.lst.txt", swe}}).Ok());
  // SWE is compared too, because its first line's carried frequency depends on FIN's lines.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AllEntries(db.db, i), AllEntries(fresh.db, i)) << i;
  // The carried-in 99.00 stands before 94.00 in the file; it is held in
  // frequency order.
  EXPECT_EQ(db.db.GetFileEntry(file, 0), " 94.00 FIN 100.000 H 6202            Nova,Espoo");
  // Within 94.00, Nova's 100 kW now comes before Yle's 50 kW in rows 0 and 1, and Carried,Hanko at
  // 99.00 is last, in row 2.
  EXPECT_EQ(db.db.GetFileEntry(file, 2), " 99.00 FIN   1.000 H 620A            Carried,Hanko");
  // Indices -1 and 3 name no file and are refused.
  EXPECT_FALSE(db.db.ReplaceFileEntries(-1, edited));
  EXPECT_FALSE(db.db.ReplaceFileEntries(3, edited));
}

}  // namespace
}  // namespace farlo
