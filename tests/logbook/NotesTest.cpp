// Notes: the index of non-empty notes, opening, saving and deleting a note.

#include <gtest/gtest.h>

#include <string>

#include "LogFixture.h"
#include "logbook/Notes.h"

namespace farlo {
namespace {

class NotesTest : public testing::LogFixture {
 protected:
  // Note files live in the Notes folder under the program root.
  std::filesystem::path Notes() const { return folder.Root() / "Notes"; }
};

TEST_F(NotesTest, IndexHoldsTheNonEmptyNotes) {
  WriteFile(Notes() / "FIN.nte", "Lahti on 94.00");
  // An empty .nte file and a file with another extension do not count as notes.
  WriteFile(Notes() / "SWE.nte", "");
  WriteFile(Notes() / "NOR.txt", "not a note");
  const NoteIndex index = ScanNotes(program);
  EXPECT_TRUE(HasNote(index, "FIN"));
  EXPECT_FALSE(HasNote(index, "SWE"));
  EXPECT_FALSE(HasNote(index, "NOR"));
  EXPECT_FALSE(HasNote(index, ""));
  // The indicator is on only when its first argument is nonzero and the station has a note.
  EXPECT_TRUE(NotesIndicatorOn(1, index, "FIN"));
  EXPECT_FALSE(NotesIndicatorOn(0, index, "FIN"));
}

TEST_F(NotesTest, CancelledNewNoteLeavesAnEmptyFileThatDoesNotCount) {
  // Opening a missing note creates an empty file, which ScanNotes then ignores.
  const NoteRead read = OpenNote(program, "EST");
  EXPECT_TRUE(read.opened);
  EXPECT_EQ(read.text, "");
  EXPECT_TRUE(std::filesystem::exists(Notes() / "EST.nte"));
  EXPECT_FALSE(HasNote(ScanNotes(program), "EST"));
  EXPECT_EQ(NotesTitle("EST"), "Notes  (EST)");
}

TEST_F(NotesTest, SavingStoresTheTextAndSavingEmptyDeletesTheNote) {
  EXPECT_EQ(SaveNote(program, "FIN", "line one\nline two"), NoteSaveStatus::kSaved);
  // Line breaks are stored as CRLF and read back as LF.
  EXPECT_EQ(ReadText(Notes() / "FIN.nte"), "line one\r\nline two");
  EXPECT_EQ(OpenNote(program, "FIN").text, "line one\nline two");
  EXPECT_TRUE(HasNote(ScanNotes(program), "FIN"));

  // Saving empty text removes the file, so the note drops out of the index.
  EXPECT_EQ(SaveNote(program, "FIN", ""), NoteSaveStatus::kDeleted);
  EXPECT_FALSE(std::filesystem::exists(Notes() / "FIN.nte"));
  EXPECT_FALSE(HasNote(ScanNotes(program), "FIN"));
}

// A note longer than the window stores is read whole and marked, so that
// the window can show it without ever writing a cut copy back.
TEST_F(NotesTest, ALongNoteIsReadWholeAndMarked) {
  // The three sizes are exactly the limit, one byte over, and far over. Each file ends in CRLF,
  // which reads back as one LF, while fileBytes keeps the size on disk.
  for (const std::size_t size : {kMaxNoteBytes, kMaxNoteBytes + 1, std::size_t{112500}}) {
    std::string text(size - 2, 'x');
    text += "\r\n";
    WriteFile(Notes() / "FIN.nte", text);
    const NoteRead read = OpenNote(program, "FIN");
    EXPECT_EQ(read.text, std::string(size - 2, 'x') + "\n") << size;
    EXPECT_EQ(read.overLimit, size > kMaxNoteBytes) << size;
    EXPECT_EQ(read.fileBytes, size);
    EXPECT_EQ(ReadText(Notes() / "FIN.nte"), text) << "reading never changes the file";
  }
}

TEST_F(NotesTest, NoStationGivesTheNoteDotNteAndPathsStayInNotes) {
  // An empty station name gives a file named only by the extension.
  EXPECT_EQ(NoteFileName(""), ".nte");
  EXPECT_EQ(SaveNote(program, "", "general"), NoteSaveStatus::kSaved);
  EXPECT_TRUE(std::filesystem::exists(Notes() / ".nte"));
  EXPECT_EQ(OpenNote(program, "").text, "general");

  // A name that leaves the Notes folder is refused for both saving and opening, and nothing is
  // written beside Notes.
  EXPECT_EQ(SaveNote(program, "../x", "escape"), NoteSaveStatus::kFailed);
  EXPECT_FALSE(OpenNote(program, "/tm").opened);
  EXPECT_FALSE(std::filesystem::exists(folder.Root() / "x.nte"));
}

TEST_F(NotesTest, IndexHasRoomFor243Notes) {
  for (int i = 0; i < 250; ++i) WriteFile(Notes() / Format("N%03d.nte", i), "x");
  const NoteIndex index = ScanNotes(program);
  // Of 250 notes, N000 to N249, the index keeps 243: it ends at N242 and leaves N249 out.
  EXPECT_EQ(index.back(), "N242");
  EXPECT_FALSE(HasNote(index, "N249"));
}

}  // namespace
}  // namespace farlo
