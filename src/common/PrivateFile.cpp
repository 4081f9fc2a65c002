#include "common/PrivateFile.h"

#include <system_error>

#include "common/AtomicFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace farlo {

bool WritePrivateFile(const std::filesystem::path& target, std::string_view content) {
  std::error_code ec;
  if (content.empty()) {
    std::filesystem::remove(target, ec);
    return !ec;
  }
#ifdef _WIN32
  // The file lies in the user's own profile, which others cannot read.
  return ReplaceFileContent(target, target.filename().string() + ".tmp", content);
#else
  const std::filesystem::path temp = target.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // A temporary file left by an earlier run keeps its old mode on O_CREAT.
  bool ok = ::fchmod(fd, 0600) == 0;
  for (std::size_t at = 0; ok && at < content.size();) {
    const ssize_t n = ::write(fd, content.data() + at, content.size() - at);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) at += static_cast<std::size_t>(n);
  }
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
#endif
}

}  // namespace farlo
