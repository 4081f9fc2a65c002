#include "common/FolderListing.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace farlo {

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

// The "\\?\" form of an absolute path, which the system takes at any length.
std::wstring LongPathName(const fs::path& folder, std::error_code& ec) {
  fs::path absolute = fs::absolute(folder, ec);
  if (ec) return {};
  std::wstring name = absolute.lexically_normal().make_preferred().wstring();
  if (name.starts_with(L"\\\\?\\")) return name;
  // A UNC path such as \\server\share becomes \\?\UNC\server\share, with the two leading
  // backslashes replaced.
  if (name.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + name.substr(2);
  return L"\\\\?\\" + name;
}

// Owns a find handle and closes it on every return path; copying is deleted, so the handle is
// closed only once.
class CFindHandle {
 public:
  explicit CFindHandle(HANDLE handle) : m_handle(handle) {}
  ~CFindHandle() {
    if (m_handle != INVALID_HANDLE_VALUE) FindClose(m_handle);
  }
  CFindHandle(const CFindHandle&) = delete;
  CFindHandle& operator=(const CFindHandle&) = delete;
  HANDLE Get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

}  // namespace

bool ForEachFolderEntry(const fs::path& folder, const std::function<bool(const FolderEntry&)>& visit,
                        std::error_code& ec) {
  ec.clear();
  std::wstring pattern = LongPathName(folder, ec);
  if (ec) return false;
  if (!pattern.ends_with(L'\\')) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data{};
  CFindHandle find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                    FIND_FIRST_EX_LARGE_FETCH));
  if (find.Get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // An empty root folder has not even "." to report.
    if (error == ERROR_FILE_NOT_FOUND && fs::is_directory(folder)) return true;
    ec = std::error_code(static_cast<int>(error), std::system_category());
    return false;
  }
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    FolderEntry entry;
    entry.path = folder / fs::path(name);
    entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Device entries count as neither folders nor regular files.
    entry.regularFile = !entry.directory && (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0;
    // Only symbolic links and mount points (junctions) count as links; the find data keeps the
    // reparse tag in dwReserved0.
    entry.symlink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                    (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK || data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
    if (entry.regularFile) {
      entry.size = (static_cast<std::uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    // A callback that stops the listing is not an error, so the result is true.
    if (!visit(entry)) return true;
  } while (FindNextFileW(find.Get(), &data) != 0);
  // FindNextFileW returns zero both at the end and on failure; only ERROR_NO_MORE_FILES means the
  // end was reached.
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) {
    ec = std::error_code(static_cast<int>(error), std::system_category());
    return false;
  }
  return true;
}

#else

bool ForEachFolderEntry(const fs::path& folder, const std::function<bool(const FolderEntry&)>& visit,
                        std::error_code& ec) {
  ec.clear();
  // The constructor and each increment report errors through ec, which ends the loop and makes the
  // result false.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Errors about one entry's type or size go to typeError, so an entry that cannot be examined
    // is still visited, with its flags false, instead of failing the whole listing.
    std::error_code typeError;
    FolderEntry entry;
    entry.path = it->path();
    entry.symlink = it->is_symlink(typeError);
    entry.directory = it->is_directory(typeError);
    entry.regularFile = it->is_regular_file(typeError);
    if (entry.regularFile) {
      entry.size = it->file_size(typeError);
      if (typeError) entry.size = 0;
    }
    if (!visit(entry)) return true;
  }
  return !ec;
}

#endif

bool AsciiFileName(const std::filesystem::path& path, std::string& name) {
  const auto native = path.filename().native();
  name.clear();
  for (auto c : native) {
    // Any control character, DEL or non-ASCII character rejects the name; `name` then holds only
    // the characters before it.
    if (c < 0x20 || c > 0x7E) return false;
    name += static_cast<char>(c);
  }
  return true;
}

}  // namespace farlo
