#pragma once
// Opening the input file of a farlo-cli command, with the reason when it
// cannot be read: a folder or a missing file is named as such instead of
// failing later in the middle of a read.

#include <filesystem>
#include <fstream>
#include <string>

namespace farlo::cli {

// Opens `path` for binary reading. False with `problem` set ("No such file
// or directory", "it is a folder, not a file", ...) when it cannot be.
bool OpenInputFile(const std::string& path, std::ifstream& file, std::string& problem);

// A path typed on the command line. Arguments are UTF-8 (main converts the
// Windows command line to it), and a plain std::string would be read in the
// C runtime's code page on Windows, turning "Zürich" into another name.
std::filesystem::path ArgumentPath(const std::string& argument);

// "'PATH'", or "standard input" for "-".
std::string InputName(const std::string& path);

}  // namespace farlo::cli
