// Address lists: look-up by station name, saving, and what a save keeps.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MaintFixture.h"
#include "stations/AddressList.h"

namespace farlo {
namespace {

using testing::FileSizeLimit;
using testing::ReadText;
using testing::WriteText;

// Program() points a CProgramFolder at the fixture's temporary root. Fin() is the Finnish list in
// the address folder, the file most tests write by hand.
class AddressList : public testing::MaintFixture {
 protected:
  CProgramFolder Program() const { return CProgramFolder(folder.Root()); }
  std::filesystem::path Fin() const { return AddressUrl() / "FIN.adr.txt"; }
};

TEST_F(AddressList, LookUpReadsTheFirstLineThatStartsWithTheName) {
  // Each line holds a station name, then an optional web address between '#' marks, then an
  // optional postal address between '<' and '>'. The looked-up line comes back without its CR LF.
  WriteText(Fin(),
            "Radio Nova #www.radionova.fi# <PL 1, Helsinki>\r\n"
            "Radio #www.radio.fi#\r\n"
            "Yle <Box 1>\r\n");
  AddressLookup a = LookUpAddress(Program(), "FIN", "Radio Nova");
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.web, "www.radionova.fi");
  EXPECT_EQ(a.postal, "PL 1, Helsinki");
  EXPECT_EQ(a.line, "Radio Nova #www.radionova.fi# <PL 1, Helsinki>");

  // A name that begins another name finds whichever line comes first.
  a = LookUpAddress(Program(), "FIN", "Radio");
  EXPECT_EQ(a.web, "www.radionova.fi");
  EXPECT_EQ(a.line, "Radio Nova #www.radionova.fi# <PL 1, Helsinki>");

  a = LookUpAddress(Program(), "FIN", "Yle");
  EXPECT_EQ(a.web, "");
  EXPECT_EQ(a.postal, "Box 1");

  // Each of these finds nothing: an unknown name, an empty name, a country with no file, a
  // path-like code and a code outside the country table. Each leaves all three strings empty.
  const std::vector<std::pair<std::string, std::string>> nothing = {
      {"FIN", "Unknown"}, {"FIN", ""}, {"SWE", "Radio"}, {"../", "Radio"}, {"XYZ", "Radio"}};
  for (const auto& [code, name] : nothing) {
    a = LookUpAddress(Program(), code, name);
    EXPECT_FALSE(a.found) << code << " " << name;
    EXPECT_EQ(a.web + a.postal + a.line, "") << code << " " << name;
  }
}

// Fields holding '#', '<' or '>' must survive a save and read back unchanged, and so must empty
// fields. A second identical save returns kUnchanged.
TEST_F(AddressList, AddressesWithDelimitersInsideReadBackAsSaved) {
  struct Case {
    const char* web;
    const char* postal;
  };
  const Case cases[] = {
      {"www.yle.fi/#contact", ""}, {"", "Suite #200, 1 Main St"}, {"www.x.fi/#a#b", "c/o <Studio> #4"}, {"", ""},
      {"www.only.fi", ""},         {"", "Only postal"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(SaveAddress(Program(), "FIN", "Radio", c.web, c.postal), AddressSaveStatus::kFailed);
    const AddressLookup a = LookUpAddress(Program(), "FIN", "Radio");
    EXPECT_EQ(a.web, c.web);
    EXPECT_EQ(a.postal, c.postal);
    // Saving the same again finds nothing to change.
    EXPECT_EQ(SaveAddress(Program(), "FIN", "Radio", c.web, c.postal), AddressSaveStatus::kUnchanged) << c.web;
  }
  // Delimiters missing: nothing is read for that address.
  WriteText(Fin(), "Radio #www.open.fi <no end\n");
  const AddressLookup a = LookUpAddress(Program(), "FIN", "Radio");
  EXPECT_EQ(a.web, "");
  EXPECT_EQ(a.postal, "");
}

// Only the first "Radio Nova" line is replaced. The empty lines go, but the line of spaces stays.
// The file's CR LF ends are kept, and the last line gains one.
TEST_F(AddressList, SavingReplacesTheLineAndDropsEmptyLines) {
  WriteText(Fin(),
            "Radio Nova #www.radionova.fi# <PL 1, Helsinki>\r\n"
            "\r\n"
            "   \r\n"
            "Yle #yle.fi#\r\n"
            "\r\n"
            "Radio Nova #second line, never read#\r\n"
            "Last line without a line end");
  EXPECT_EQ(SaveAddress(Program(), "FIN", "Radio Nova", "www.nova.fi", "PL 2, Espoo"), AddressSaveStatus::kSaved);
  EXPECT_EQ(ReadText(Fin()),
            "Radio Nova #www.nova.fi# <PL 2, Espoo>\r\n"
            "   \r\n"
            "Yle #yle.fi#\r\n"
            "Radio Nova #second line, never read#\r\n"
            "Last line without a line end\r\n");
  // The temporary file used while saving is gone afterwards.
  EXPECT_FALSE(std::filesystem::exists(AddressUrl() / "tmp.adr.txt"));
}

// With both fields empty, the existing line shrinks to the bare name, and this LF file stays LF.
TEST_F(AddressList, ClearingBothFieldsKeepsALineWithOnlyTheName) {
  WriteText(Fin(), "Yle #yle.fi# <Box 1>\nRadio Nova <PL 1>\n");
  EXPECT_EQ(SaveAddress(Program(), "FIN", "Radio Nova", "", ""), AddressSaveStatus::kSaved);
  EXPECT_EQ(ReadText(Fin()), "Yle #yle.fi# <Box 1>\nRadio Nova\n");
}

TEST_F(AddressList, ANewNameIsAppendedAndANewCountryGetsItsFile) {
  WriteText(Fin(), "Yle #yle.fi#\n");
  // A new name goes at the end with the file's own LF ending. A country without a file gets a new
  // one, ended with CR LF.
  EXPECT_EQ(SaveAddress(Program(), "FIN", "Radio Nova", "www.radionova.fi", ""), AddressSaveStatus::kSaved);
  EXPECT_EQ(ReadText(Fin()), "Yle #yle.fi#\nRadio Nova #www.radionova.fi#\n");

  EXPECT_EQ(SaveAddress(Program(), "SWE", "P3", "", "SR, Stockholm"), AddressSaveStatus::kSaved);
  EXPECT_EQ(ReadText(AddressUrl() / "SWE.adr.txt"), "P3 <SR, Stockholm>\r\n");

  // Nothing to store for a name without a line: no line, no file.
  EXPECT_EQ(SaveAddress(Program(), "NOR", "NRK P1", "", ""), AddressSaveStatus::kUnchanged);
  EXPECT_FALSE(std::filesystem::exists(AddressUrl() / "NOR.adr.txt"));
  EXPECT_EQ(SaveAddress(Program(), "FIN", "Radio Suomi", "", ""), AddressSaveStatus::kUnchanged);
  EXPECT_EQ(ReadText(Fin()), "Yle #yle.fi#\nRadio Nova #www.radionova.fi#\n");

  // An empty name or a path-like code is refused outright.
  EXPECT_EQ(SaveAddress(Program(), "FIN", "", "www.x.fi", ""), AddressSaveStatus::kRefused);
  EXPECT_EQ(SaveAddress(Program(), "../", "Radio", "www.x.fi", ""), AddressSaveStatus::kRefused);
}

TEST_F(AddressList, ASaveThatFailsLeavesTheListByteIdentical) {
  std::string text;
  // The 400 lines pass 8192 bytes, more than the 4096-byte write limit set below allows.
  for (int i = 0; i < 400; ++i)
    text += "Station " + std::to_string(i) + " #www.station" + std::to_string(i) + ".fi#\r\n";
  ASSERT_GT(text.size(), 8192u);
  WriteText(Fin(), text);
  // The size limit is applied only where FileSizeLimit is available; the checks after it run
  // either way.
  if (FileSizeLimit::kAvailable) {
    const FileSizeLimit limit(4096);
    EXPECT_EQ(SaveAddress(Program(), "FIN", "Station 7", "www.new.fi", ""), AddressSaveStatus::kFailed);
  }
  EXPECT_EQ(ReadText(Fin()), text);
  // No temporary or partial file is left beside the list.
  EXPECT_EQ(testing::FileNames(AddressUrl()), std::vector<std::string>{"FIN.adr.txt"});

  // A list without owner write permission also makes the save fail, and its bytes are kept.
  std::filesystem::permissions(Fin(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  EXPECT_EQ(SaveAddress(Program(), "FIN", "Station 7", "www.new.fi", ""), AddressSaveStatus::kFailed);
  EXPECT_EQ(ReadText(Fin()), text);

  // A list that exists but cannot be read is not replaced by a new one.
  std::filesystem::remove(AddressUrl() / "SWE.adr.txt");
  // A directory under the list's name cannot be read. The save fails and leaves the directory and
  // its contents in place.
  std::filesystem::create_directories(AddressUrl() / "SWE.adr.txt" / "inside");
  EXPECT_EQ(SaveAddress(Program(), "SWE", "P3", "www.sr.se", ""), AddressSaveStatus::kFailed);
  EXPECT_TRUE(std::filesystem::is_directory(AddressUrl() / "SWE.adr.txt" / "inside"));
}

}  // namespace
}  // namespace farlo
