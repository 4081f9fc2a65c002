/*
 * Records the program folder's root, taken from FARLO_HOME or the current directory, and creates
 * data folders below it when they are asked for.
 */
#include "common/ProgramFolder.h"

#include <system_error>
#include <utility>

namespace farlo {

namespace {
std::filesystem::path CurrentFolder() {
  std::error_code ec;
  auto path = std::filesystem::current_path(ec);
  // When the current directory cannot be read, "." is used, so paths stay relative to the
  // process's directory.
  return ec ? std::filesystem::path(".") : path;
}
}  // namespace

CProgramFolder::CProgramFolder() : m_root(CurrentFolder()) {}

CProgramFolder::CProgramFolder(std::filesystem::path root) : m_root(std::move(root)) {}

CProgramFolder CProgramFolder::FromEnvironment(const char* farloHome) {
  if (farloHome == nullptr || *farloHome == '\0') return CProgramFolder();
  const std::filesystem::path home(farloHome);
  // A relative FARLO_HOME such as "data" is joined to the current directory once, here, so later
  // paths no longer depend on the current directory.
  return CProgramFolder(home.is_absolute() ? home : CurrentFolder() / home);
}

std::filesystem::path CProgramFolder::DataFolder(std::string_view name) const {
  auto path = m_root / std::filesystem::path(name);
  std::error_code ec;
  // create_directory leaves an existing folder alone, and its error is dropped; it creates only
  // the last level, so the root must already exist.
  std::filesystem::create_directory(path, ec);
  return path;
}

void CProgramFolder::CreateStartupFolders() const {
  for (auto name : {kLoggingsFolder, kScreenDumpsFolder, kMapsFolder, kNotesFolder}) DataFolder(name);
}

}  // namespace farlo
