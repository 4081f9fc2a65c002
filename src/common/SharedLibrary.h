#pragma once
// Libraries opened while the program runs rather than at start-up: what only
// some runs need (libcrypto for a tuner server's login, the software-radio
// module) is not mapped and relocated by every run of farlo-cli.

#include <filesystem>
#include <string>

namespace farlo {

class CSharedLibrary {
 public:
  // Opens `file`: a path, or a bare name the system's search finds. On
  // failure IsOpen() is false and Error() says why, in the system's words.
  explicit CSharedLibrary(const std::filesystem::path& file);
  ~CSharedLibrary();
  CSharedLibrary(const CSharedLibrary&) = delete;
  CSharedLibrary& operator=(const CSharedLibrary&) = delete;

  bool IsOpen() const { return m_handle != nullptr; }
  const std::string& Error() const { return m_error; }

  // The address of an exported function or object, or null.
  void* Symbol(const char* name) const;

  // The function `name` as a pointer of type F, or null.
  template <typename F>
  F Function(const char* name) const {
    return reinterpret_cast<F>(Symbol(name));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
  }

 private:
  void* m_handle = nullptr;
  std::string m_error;
};

// The folder that holds the running program's file ("" when the system
// cannot tell): modules installed beside or below it are found from there,
// whatever the current directory is.
std::filesystem::path RunningProgramFolder();

}  // namespace farlo
