#pragma once
// Reading and rewriting the listener's hand-kept text files of "ListFiles"
// and "AddressURL" (station lists, "Coordinates.txt", address lists).
//
// A rewrite gives back every line it does not change byte for byte: each line
// keeps its own line end (CR LF or LF), and only a last line without one gets
// the file's line end. A file that exists but cannot be read is never
// mistaken for a missing one, so nothing is ever rebuilt from an empty start
// over data that is still there. Writes go through ReplaceFileContent: the
// old file is replaced by a rename in one step, never deleted first.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace farlo {

// Line end of the files Farlo creates (the Windows text form, as the print
// files, notes and day files have it).
inline constexpr std::string_view kNewFileLineEnd = "\r\n";

// One line of a file: its text without the line end, and the line end it had
// ("\r\n", "\n", or empty for a last line without one).
struct FileLine {
  std::string_view text;
  std::string_view end;
};

// The lines of a whole file. A text ending in a line end has no empty line
// after it; an empty text has no lines. A CR before LF belongs to the line
// end, a CR at the very end of a last line without LF is dropped, any other
// CR stays in the text.
std::vector<FileLine> SplitFileLines(std::string_view content);

// The line end a rewrite gives to new lines and to a last line without one:
// that of the file's first line, or kNewFileLineEnd when it has none.
std::string_view FileLineEndOf(std::string_view content);

// Appends one line and its line end (its own, or `fileEnd` when it had none).
void AppendFileLine(std::string& out, std::string_view text, std::string_view end, std::string_view fileEnd);

enum class FileReadStatus {
  kRead,
  kMissing,  // no such file: the caller may create it
  kFailed,   // there, but not a readable file within the size limit: leave it alone
};

// Reads a whole data file as bytes, at most `limit` bytes long.
FileReadStatus ReadDataFile(const std::filesystem::path& path, std::string& out, std::uintmax_t limit);

// True when the file exists and has no write permission for its owner (the
// read-only attribute). A rewrite refuses such a file, as the file system of
// the listener's Windows does, even for a user that could rename over it.
bool IsReadOnlyFile(const std::filesystem::path& path);

// Replaces `target` with `content` through the temporary file `tempName` in
// the same folder. A read-only target or one that is not a plain file is
// refused; a symbolic link has the file it names rewritten (the link stays).
// The replaced file keeps its permissions. False, with the file unchanged and
// no temporary file left, on any failure.
bool RewriteDataFile(const std::filesystem::path& target, std::string_view tempName, std::string_view content);

// Why a rewrite of `target` through `tempName` failed, in the system's own
// words where it has them ("Permission denied" for a read-only folder), for
// the message that names the file. Asked after the failure: it looks at the
// file and tries to create the temporary file once more (removing it again).
std::string RewriteFailureReason(const std::filesystem::path& target, std::string_view tempName);

}  // namespace farlo
