/*
 * Keeps one free-text note file per country code in the Notes data folder. It builds a sorted,
 * size-limited index of non-empty notes for the notes indicator. Notes are opened for the dialog
 * and saved back; CR LF is converted to "\n" on reading and back to CR LF on writing. Saving empty
 * text deletes the file. Codes with path separators, ':' or NUL, or equal to "." or "..", are
 * refused before any path is built.
 */
#include "logbook/Notes.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "common/AtomicFile.h"
#include "common/FolderListing.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

// An empty code passes and maps to ".nte".
bool SafeCode(std::string_view code) {
  return code.find_first_of("/\\:") == std::string_view::npos && code.find('\0') == std::string_view::npos &&
         code != "." && code != "..";
}

bool HasNoteExtension(const std::string& name) {
  // The extension is compared ignoring ASCII letter case, so "FIN.NTE" counts.
  if (name.size() < kNoteExtension.size()) return false;
  std::string ext = name.substr(name.size() - kNoteExtension.size());
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext == kNoteExtension;
}

}  // namespace

NoteIndex ScanNotes(const CProgramFolder& folder) {
  NoteIndex index;
  const fs::path notes = folder.DataFolder(kNotesFolder);
  std::vector<std::string> names;
  std::error_code ec;
  ForEachFolderEntry(
      notes,
      [&names](const FolderEntry& entry) {
        // Returning true continues the listing; non-regular and zero-length files are skipped.
        if (!entry.regularFile || entry.size == 0) return true;
        const std::string name = entry.path.filename().string();
        if (HasNoteExtension(name)) names.push_back(name.substr(0, name.size() - kNoteExtension.size()));
        return true;
      },
      ec);
  // Sorting before the cut at kNoteIndexSlots keeps the first 243 names in name order; the rest
  // are dropped.
  std::sort(names.begin(), names.end());
  for (std::size_t i = 0; i < names.size() && i < kNoteIndexSlots; ++i) index[i] = names[i];
  return index;
}

bool HasNote(const NoteIndex& index, std::string_view code) {
  // Unfilled slots hold empty strings, which an empty code would otherwise match.
  if (code.empty()) return false;
  return std::find(index.begin(), index.end(), code) != index.end();
}

bool NotesIndicatorOn(int noteReminder, const NoteIndex& index, std::string_view code) {
  return noteReminder == 1 && HasNote(index, code);
}

std::string NoteFileName(std::string_view code) { return std::string(code) + std::string(kNoteExtension); }

std::string NotesTitle(std::string_view code) { return "Notes  (" + NoteFileName(code).substr(0, 3) + ")"; }

NoteRead OpenNote(const CProgramFolder& folder, std::string_view code) {
  NoteRead read;
  if (!SafeCode(code)) return read;
  const fs::path path = folder.DataFolder(kNotesFolder) / NoteFileName(code);
  std::error_code ec;
  // The created file has length 0, so ScanNotes leaves it out until text is saved.
  if (!fs::exists(path, ec)) std::ofstream(path, std::ios::binary);
  std::ifstream in(path, std::ios::binary);
  if (!in) return read;
  const std::uintmax_t size = fs::file_size(path, ec);
  // If the size cannot be read, fileBytes is 0 and up to kMaxNoteShownBytes are read; gcount trims
  // `raw` to what was actually read.
  read.fileBytes = ec ? 0 : size;
  std::string raw(
      static_cast<std::size_t>(std::min<std::uintmax_t>(ec ? kMaxNoteShownBytes : size, kMaxNoteShownBytes)), '\0');
  in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
  raw.resize(static_cast<std::size_t>(in.gcount()));
  read.overLimit = read.fileBytes > kMaxNoteBytes || raw.size() > kMaxNoteBytes;
  read.opened = true;
  read.text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A CR is dropped only before an LF; a lone CR is kept.
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    read.text += raw[i];
  }
  return read;
}

NoteSaveStatus SaveNote(const CProgramFolder& folder, std::string_view code, std::string_view text) {
  if (!SafeCode(code)) return NoteSaveStatus::kFailed;
  const fs::path path = folder.DataFolder(kNotesFolder) / NoteFileName(code);
  if (text.empty()) {
    std::error_code ec;
    // Removing a file that does not exist sets no error, so this also gives kDeleted.
    fs::remove(path, ec);
    return ec ? NoteSaveStatus::kFailed : NoteSaveStatus::kDeleted;
  }
  std::string content;
  content.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An LF gets a CR only when none precedes it, so "a\nb" becomes "a\r\nb" and "a\r\nb" stays as
    // it is.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) content += '\r';
    content += text[i];
  }
  // The content goes through ReplaceFileContent with a "<code>.nte.tmp" name.
  return ReplaceFileContent(path, NoteFileName(code) + ".tmp", content) ? NoteSaveStatus::kSaved
                                                                        : NoteSaveStatus::kFailed;
}

}  // namespace farlo
