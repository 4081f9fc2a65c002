#include "common/AtomicFile.h"

#include <fstream>
#include <exception>
#include <system_error>

namespace farlo {

bool ReplaceFileWith(const std::filesystem::path& target, std::string_view tempName,
                     const std::function<bool(std::ostream&)>& writer) {
  const auto temp = target.parent_path() / std::filesystem::path(tempName);
  std::error_code ec;
  bool ok = false;
  bool created = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) {
      created = true;
      ok = writer(out);
      out.flush();
      ok = ok && out.good();
      out.close();
      ok = ok && !out.fail();
    }
  }
  if (ok) {
    // rename replaces the target in one step on POSIX and, through the
    // standard library, with MoveFileEx(REPLACE_EXISTING) on Windows.
    std::filesystem::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok && created) std::filesystem::remove(temp, ec);
  return ok;
}

bool ReplaceFileContent(const std::filesystem::path& target, std::string_view tempName, std::string_view content) {
  return ReplaceFileWith(target, tempName, [content](std::ostream& out) {
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return out.good();
  });
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
  out.clear();
  // A read error (a folder, a failing disk) must come back as false: read()
  // turns the stream buffer's exception into badbit, where reading through
  // stream-buffer iterators would let it escape.
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
      out.append(chunk, static_cast<std::size_t>(in.gcount()));
      if (in.eof()) break;
    }
    return !in.bad();
  } catch (const std::exception&) {
    out.clear();
    return false;
  }
}

}  // namespace farlo
