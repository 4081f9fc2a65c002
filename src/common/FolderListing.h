#pragma once
// Listing a folder. MinGW's runtime lists the current directory in place of
// a folder whose path is longer than 260 characters, which would make the
// program read (and rewrite) files of the wrong folder; on Windows the
// listing therefore asks the system itself, with a long-path name. Every
// folder the program scans (lists, dumps, notes) is listed through here.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace farlo {

struct FolderEntry {
  std::filesystem::path path;  // the folder as given, joined with the name
  bool directory = false;      // a folder, or a link to one
  bool regularFile = false;    // a file, or a link to one
  bool symlink = false;        // the entry itself is a link
  std::uintmax_t size = 0;     // of a regular file; 0 when unknown
};

// Calls `visit` for each entry of `folder` ("." and ".." never), in no
// particular order, until it returns false. False, with the reason in `ec`,
// when the folder cannot be listed; entries already visited stay visited.
bool ForEachFolderEntry(const std::filesystem::path& folder, const std::function<bool(const FolderEntry&)>& visit,
                        std::error_code& ec);

// The file name of `path` into `name` when it is printable ASCII, as the
// names of the program's own files are; false for any other name. Works on
// the native characters, so a name that the narrow character set cannot
// hold is passed over instead of failing a conversion.
bool AsciiFileName(const std::filesystem::path& path, std::string& name);

}  // namespace farlo
