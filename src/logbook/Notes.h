#pragma once
// Notes: one free-text note per country, in "Notes" as "<code>.nte". The
// note index names the countries whose note is not empty; the main view's
// notes indicator asks it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/ProgramFolder.h"

namespace farlo {

inline constexpr std::size_t kNoteIndexSlots = 243;
inline constexpr std::size_t kMaxNoteBytes = 65500;
inline constexpr std::string_view kNoteExtension = ".nte";

// The names (without ".nte") of the non-empty note files, in name order;
// the remaining slots are empty.
using NoteIndex = std::array<std::string, kNoteIndexSlots>;

// Rebuilds the index from "Notes" (created when missing). Files of length 0
// are left out; beyond 243 notes the rest is not indexed.
NoteIndex ScanNotes(const CProgramFolder& folder);
// True when the code has a non-empty note. An empty code has none.
bool HasNote(const NoteIndex& index, std::string_view code);
// The indicator is on when NoteReminder is 1 and the country has a note.
bool NotesIndicatorOn(int noteReminder, const NoteIndex& index, std::string_view code);

// "<code>.nte"; with no station selected the code is empty and the name ".nte".
std::string NoteFileName(std::string_view code);
// "Notes  (" and the first three characters of the file name, ")".
std::string NotesTitle(std::string_view code);

// A note larger than this is not read further (the window shows its
// beginning); the file is never cut.
inline constexpr std::size_t kMaxNoteShownBytes = 4u * 1024u * 1024u;

struct NoteRead {
  bool opened = false;
  std::string text;  // the note, line ends as "\n"
  // The file holds more than 65500 bytes, more than the window stores: it
  // is shown read-only and never written back, so nothing of it is lost.
  bool overLimit = false;
  std::uintmax_t fileBytes = 0;
};

// Opens the note for the dialog, creating an empty file when there is none
// (it stays empty on Cancel, and the index ignores it). A code that could
// name a file outside "Notes" has no note. The whole note is read (up to
// kMaxNoteShownBytes).
NoteRead OpenNote(const CProgramFolder& folder, std::string_view code);

enum class NoteSaveStatus {
  kSaved,
  kDeleted,  // the text was empty: the file is gone
  kFailed,   // nothing written; the old note is unchanged
};

// OK of the dialog: stores the text (line ends written as CR LF), or
// deletes the file when the text is empty.
NoteSaveStatus SaveNote(const CProgramFolder& folder, std::string_view code, std::string_view text);

}  // namespace farlo
