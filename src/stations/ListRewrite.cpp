/*
 * Splits file text into lines that keep their own line ends, reads a whole file while telling a
 * missing file apart from an unreadable one, and rewrites a file through a temporary file beside
 * it. A caller reads with ReadDataFile, splits with SplitFileLines, and rebuilds the text with
 * AppendFileLine, using FileLineEndOf for lines that lack an end. It then writes with
 * RewriteDataFile, and when that returns false it asks RewriteFailureReason for the cause.
 * RewriteFailureReason repeats the same link, type and permission checks before probing the
 * folder.
 */
#include "stations/ListRewrite.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "common/AtomicFile.h"

namespace farlo {

namespace fs = std::filesystem;

std::vector<FileLine> SplitFileLines(std::string_view content) {
  std::vector<FileLine> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t nl = content.find('\n', start);
    FileLine line;
    if (nl == std::string_view::npos) {
      line.text = content.substr(start);
      // "ab\r" as a last line without LF gives the text "ab" and an empty end.
      if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
      start = content.size();
    } else {
      // The test nl > start keeps the CR check inside the current line; for an empty first line,
      // nl - 1 would wrap around.
      const bool crlf = nl > start && content[nl - 1] == '\r';
      const std::size_t textEnd = crlf ? nl - 1 : nl;
      line.text = content.substr(start, textEnd - start);
      // "ab\r\ncd" gives {"ab", "\r\n"} and {"cd", ""}; both views point into `content`, which
      // must outlive them.
      line.end = content.substr(textEnd, nl + 1 - textEnd);
      start = nl + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string_view FileLineEndOf(std::string_view content) {
  const std::size_t nl = content.find('\n');
  if (nl == std::string_view::npos) return kNewFileLineEnd;
  return nl > 0 && content[nl - 1] == '\r' ? std::string_view("\r\n") : std::string_view("\n");
}

void AppendFileLine(std::string& out, std::string_view text, std::string_view end, std::string_view fileEnd) {
  out.append(text);
  out.append(end.empty() ? fileEnd : end);
}

FileReadStatus ReadDataFile(const fs::path& path, std::string& out, std::uintmax_t limit) {
  out.clear();
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // The not_found type is tested before ec, so a missing file comes out as kMissing whatever ec
  // holds.
  if (st.type() == fs::file_type::not_found) return FileReadStatus::kMissing;
  if (ec || !fs::is_regular_file(st)) return FileReadStatus::kFailed;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileReadStatus::kFailed;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, and the limit is checked before the buffer is sized, so an
  // oversized file is never allocated.
  if (size < 0 || static_cast<std::uintmax_t>(size) > limit) return FileReadStatus::kFailed;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<std::size_t>(size));
  in.read(out.data(), size);
  if (in.bad() || in.gcount() != size) {
    // A file that changed size while being read is not rewritten from a
    // partial picture of it.
    out.clear();
    return FileReadStatus::kFailed;
  }
  return FileReadStatus::kRead;
}

bool IsReadOnlyFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return false;
  return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool RewriteDataFile(const fs::path& target, std::string_view tempName, std::string_view content) {
  std::error_code ec;
  fs::path real = target;
  // A link is resolved so that the temporary file and the replacement land beside the real file,
  // leaving the link itself in place.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    real = fs::weakly_canonical(target, ec);
    if (ec) return false;
  }
  const fs::file_status st = fs::status(real, ec);
  // A not_found status counts as a new file to create; any other status error refuses the rewrite.
  const bool exists = st.type() != fs::file_type::not_found;
  if (exists) {
    if (ec || !fs::is_regular_file(st)) return false;
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) return false;
  }
  if (!ReplaceFileContent(real, tempName, content)) return false;
  // The new file starts with default permissions, so the old ones are put back; the content is
  // already written, so the result of this call is not checked.
  if (exists) fs::permissions(real, st.permissions(), fs::perm_options::replace, ec);
  return true;
}

std::string RewriteFailureReason(const fs::path& target, std::string_view tempName) {
  std::error_code ec;
  fs::path real = target;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    real = fs::weakly_canonical(target, ec);
    if (ec) return "its link cannot be followed: " + ec.message();
  }
  const fs::file_status st = fs::status(real, ec);
  if (st.type() != fs::file_type::not_found) {
    if (!fs::is_regular_file(st)) return "it is not a plain file";
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) return "the file is read-only";
  }
  const fs::path temp = real.parent_path() / fs::path(tempName);
  // symlink_status lets even a dangling link under the temporary name count as in the way.
  if (fs::exists(fs::symlink_status(temp, ec))) {
    return std::string(tempName) + (fs::is_directory(temp, ec) ? " is a folder in the way" : " is in the way");
  }
  // errno is cleared first so that an old value is not reported; when the stream leaves it at 0, a
  // fixed text is used instead.
  errno = 0;
  std::ofstream probe(temp, std::ios::binary | std::ios::trunc);
  const int error = errno;
  if (!probe) return error != 0 ? std::generic_category().message(error) : "the folder takes no new file";
  probe.close();
  // The probe file is removed again so the check leaves no temporary file behind.
  fs::remove(temp, ec);
  return "writing it failed (disk full or a file size limit?)";
}

}  // namespace farlo
