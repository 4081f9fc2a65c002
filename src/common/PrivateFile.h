#pragma once
// Files that only the user may read (a tuner server's password): written
// whole through a temporary file that is created readable and writable by
// its owner alone, then renamed over the old one, so no moment exists at
// which others could read the content.

#include <filesystem>
#include <string>
#include <string_view>

namespace farlo {

// Writes `content` to `target` (mode 0600 where the system has modes); ""
// removes the file. False, with the old file left as it was and no
// temporary file behind, when it cannot be written.
bool WritePrivateFile(const std::filesystem::path& target, std::string_view content);

}  // namespace farlo
