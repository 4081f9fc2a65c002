#include "common/AtomicFile.h"

#include <exception>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace farlo {

namespace {
// Puts `temp` in the place of `target` in one step.
bool RenameOver(const std::filesystem::path& temp, const std::filesystem::path& target) {
#ifdef _WIN32
  // A file that another program holds open (a virus scanner, an indexer, an
  // editor showing the list) cannot be replaced while it is open. Such holds
  // are mostly short, so the rename is tried for about a second before the
  // rewrite is given up; the old file stays as it was either way.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
    if (error == ERROR_ACCESS_DENIED) {
      // A read-only file or a folder of that name is refused at once.
      const DWORD attributes = GetFileAttributesW(target.c_str());
      held = attributes != INVALID_FILE_ATTRIBUTES &&
             (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    }
    if (!held || attempt >= 20) return false;
    Sleep(50);
  }
#else
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  return !ec;
#endif
}

// The file a name stands for: a link is followed (to its end, through
// chains), so a rewrite puts the new content where the link points and the
// link stays. Empty for a chain that does not end.
std::filesystem::path FollowLinks(std::filesystem::path path) {
  namespace fs = std::filesystem;
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) return path;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return {};
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return {};
}

// The new file gets the old one's permissions: a log the listener made
// private (0600) must not become readable by everyone through a rewrite.
// (On Windows the folder's permissions apply, and a read-only file is not
// replaced at all.)
void KeepMode([[maybe_unused]] const std::filesystem::path& temp,
              [[maybe_unused]] const std::filesystem::path& target) {
#ifndef _WIN32
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status old = fs::status(target, ec);
  if (ec || !fs::is_regular_file(old)) return;
  fs::permissions(temp, old.permissions() & fs::perms::mask, fs::perm_options::replace, ec);
#endif
}
}  // namespace

bool ReplaceFileWith(const std::filesystem::path& name, std::string_view tempName,
                     const std::function<bool(std::ostream&)>& writer) {
  const std::filesystem::path target = FollowLinks(name);
  if (target.empty()) return false;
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
  if (ok) KeepMode(temp, target);
  if (ok) ok = RenameOver(temp, target);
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

CreateFileStatus CreateFileContent(const std::filesystem::path& target, std::string_view tempName,
                                   std::string_view content) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(target, ec))) return CreateFileStatus::kExists;
  const fs::path temp = target.parent_path() / fs::path(tempName);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return CreateFileStatus::kFailed;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    out.close();
    if (out.fail()) {
      fs::remove(temp, ec);
      return CreateFileStatus::kFailed;
    }
  }
  CreateFileStatus status = CreateFileStatus::kCreated;
  fs::create_hard_link(temp, target, ec);
  if (ec == std::errc::file_exists) {
    status = CreateFileStatus::kExists;
  } else if (ec) {
    // A file system without links: the name was free a moment ago.
    std::error_code ec2;
    if (fs::exists(fs::symlink_status(target, ec2))) {
      status = CreateFileStatus::kExists;
    } else {
      fs::rename(temp, target, ec2);
      if (ec2) status = CreateFileStatus::kFailed;
    }
  }
  fs::remove(temp, ec);
  return status;
}

}  // namespace farlo
