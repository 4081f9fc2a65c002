#pragma once
// Opening the input file of a farlo-cli command, with the reason when it
// cannot be read: a folder or a missing file is named as such instead of
// failing later in the middle of a read.

#include <fstream>
#include <string>

namespace farlo::cli {

// Opens `path` for binary reading. False with `problem` set ("No such file
// or directory", "it is a folder, not a file", ...) when it cannot be.
bool OpenInputFile(const std::string& path, std::ifstream& file, std::string& problem);

// "'PATH'", or "standard input" for "-".
std::string InputName(const std::string& path);

}  // namespace farlo::cli
