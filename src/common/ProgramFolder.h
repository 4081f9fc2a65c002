#pragma once
// The program folder is the current directory at start-up, or the folder
// that FARLO_HOME names. Every data folder
// lies directly below it. Farlo never changes the current directory after
// start-up: paths are built from the folder recorded here.

#include <filesystem>
#include <string_view>

namespace farlo {

// Names of the data folders, as the files on disk use them.
inline constexpr std::string_view kLoggingsFolder = "Loggings";
inline constexpr std::string_view kScreenDumpsFolder = "ScreenDumps";
inline constexpr std::string_view kMapsFolder = "Maps";
inline constexpr std::string_view kNotesFolder = "Notes";
inline constexpr std::string_view kListFilesFolder = "ListFiles";
inline constexpr std::string_view kAddressFolder = "AddressURL";
inline constexpr std::string_view kPrintFilesFolder = "PrintFiles";

class CProgramFolder {
 public:
  // Records the current directory of the process.
  CProgramFolder();
  explicit CProgramFolder(std::filesystem::path root);

  // The folder named by the environment variable FARLO_HOME (`farloHome`,
  // as std::getenv gives it) when it is set and not empty, made absolute
  // against the current directory; otherwise the current directory.
  static CProgramFolder FromEnvironment(const char* farloHome);

  const std::filesystem::path& Root() const { return m_root; }

  // The full path of a data folder, created when missing. A folder that
  // cannot be created is not reported here; the file operation that needs it
  // fails later, as a missing file does.
  std::filesystem::path DataFolder(std::string_view name) const;

  // Creates the folders that exist from start-up on ("Loggings",
  // "ScreenDumps", "Maps", "Notes"); failures are ignored.
  void CreateStartupFolders() const;

 private:
  std::filesystem::path m_root;
};

}  // namespace farlo
