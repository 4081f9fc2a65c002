/*
 * Wraps a dynamically loaded library. The constructor opens it with LoadLibraryW or dlopen and
 * records the system's reason on failure, Symbol looks up a name in the open library, and the
 * destructor releases it. A failed load leaves the handle null, which both Symbol and the
 * destructor check. RunningProgramFolder finds the folder of the running executable.
 */
#include "common/SharedLibrary.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace farlo {

CSharedLibrary::CSharedLibrary(const std::filesystem::path& file) {
#ifdef _WIN32
  m_handle = reinterpret_cast<void*>(LoadLibraryW(file.wstring().c_str()));  // NOLINT
  if (m_handle == nullptr) m_error = std::system_category().message(static_cast<int>(GetLastError()));
#else
  // RTLD_LOCAL: the library's symbols never stand in for the program's own.
  m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_handle == nullptr) {
    const char* why = dlerror();
    // dlerror can return null, so a fixed text is kept instead of constructing a string from a
    // null pointer.
    m_error = why != nullptr ? why : "cannot be opened";
  }
#endif
}

CSharedLibrary::~CSharedLibrary() {
  if (m_handle == nullptr) return;
#ifdef _WIN32
  FreeLibrary(reinterpret_cast<HMODULE>(m_handle));  // NOLINT
#else
  dlclose(m_handle);
#endif
}

void* CSharedLibrary::Symbol(const char* name) const {
  if (m_handle == nullptr) return nullptr;
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(m_handle), name));  // NOLINT
#else
  return dlsym(m_handle, name);
#endif
}

std::filesystem::path RunningProgramFolder() {
  std::error_code ec;
#ifdef _WIN32
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // GetModuleFileNameW truncates the path and returns the buffer size when the path does not
    // fit, so a count equal to the size means the buffer is doubled and the call repeated.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::filesystem::path(path).parent_path();
#else
  // /proc/self/exe is a link to the running executable; where it cannot be read, the result is an
  // empty path.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path();
#endif
}

}  // namespace farlo
