/*
 * Opens a command's input file after checking its status. A missing path reports the system's
 * message, and a folder is refused by name before any read.
 */
#include "cli/InputFile.h"

#include <filesystem>
#include <system_error>

namespace farlo::cli {

bool OpenInputFile(const std::string& path, std::ifstream& file, std::string& problem) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(ArgumentPath(path), ec);
  if (ec) {
    problem = ec.message();
    return false;
  }
  if (fs::is_directory(status)) {
    problem = "it is a folder, not a file";
    return false;
  }
  file.open(ArgumentPath(path), std::ios::binary);
  if (!file) {
    problem = "it cannot be opened for reading";
    return false;
  }
  return true;
}

std::filesystem::path ArgumentPath(const std::string& argument) {
  // The argument's bytes become a UTF-8 string, so the path is built from UTF-8 on every platform.
  return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
}

std::string InputName(const std::string& path) {
  return path == "-" ? std::string("standard input") : "'" + path + "'";
}

}  // namespace farlo::cli
