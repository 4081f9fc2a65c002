#pragma once
// Rewriting a data file safely. The listener's lists and logs are years of
// work, so a rewrite never deletes the old file first: the new content goes
// to a temporary file in the same folder, is flushed and closed, and only
// then renamed over the old file in one step. If anything fails before the
// rename, the old file is left exactly as it was.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>

namespace farlo {

// Writes `content` to `target` through the temporary file `tempName`
// (a plain file name, created in the target's folder). Returns false, with
// the target untouched and the temporary file removed, when the temporary
// file cannot be created or written completely or the rename fails.
// A target that is a link is followed: the file it points to gets the new
// content (the temporary file lies beside that file) and the link stays.
// The new file keeps the old one's permissions.
bool ReplaceFileContent(const std::filesystem::path& target, std::string_view tempName, std::string_view content);

// The same with the content produced by a writer; the writer returns false to
// abandon the rewrite.
bool ReplaceFileWith(const std::filesystem::path& target, std::string_view tempName,
                     const std::function<bool(std::ostream&)>& writer);

// Reads a whole file as bytes. Returns false when it cannot be opened or
// read (a folder, a read error); no exception escapes.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

enum class CreateFileStatus {
  kCreated,
  kExists,  // a file (or anything else) of that name is there: left as it is
  kFailed,  // could not be written; nothing is left behind
};

// Writes `content` as a new file `target` through the temporary file
// `tempName`, never replacing what is there: the finished file is linked to
// its name in one step that fails when the name is taken.
CreateFileStatus CreateFileContent(const std::filesystem::path& target, std::string_view tempName,
                                   std::string_view content);

}  // namespace farlo
