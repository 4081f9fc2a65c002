/*
 * Keeps the archive index in step with the disk. ScanArchive walks the root folder depth first and
 * keeps at most kArchiveMaxRecords files; it refuses the whole index once it has entered
 * kArchiveMaxFolders sub-folders. AddFoundFile turns each file into a record from its name and,
 * when it reads as a dump, from its header. AddDumpToIndex and ScreenDumpNotice add records
 * without a scan, and Rows turns the records into window rows. Rename, FixFrequency and Delete
 * change files on disk and then the records, which they find by full path; placeholders have an
 * empty path, so none of those lookups matches them.
 */
#include "logbook/DumpArchive.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/FixedColumns.h"
#include "common/FolderListing.h"
#include "logbook/ScreenDumpFile.h"
#include "rds/FrequencyText.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

// A dump is small (tens of kilobytes at most); a bigger file is not
// rewritten.
constexpr std::uintmax_t kMaxRewriteSize = 4u * 1024u * 1024u;

// Puts one separator before each level of a path relative to the root, so "2006/FM" gives
// "/2006/FM" on POSIX. The root itself, which lexically_relative gives as ".", yields an empty
// text.
std::string FolderText(const fs::path& relative) {
  std::string out;
  for (const fs::path& part : relative) {
    if (part.empty() || part == ".") continue;
    out += static_cast<char>(fs::path::preferred_separator);
    out += TextFromPath(part);
  }
  return out;
}

// Characters a file name cannot hold on any of the platforms the program
// runs on, and names that mean something else.
constexpr std::string_view kNameForbidden = "<>:\"/\\|?*";

// text.back() needs a non-empty text; Rename returns early for an empty one, so this only sees
// text with at least one character.
bool IsValidNameText(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) return false;
    if (kNameForbidden.find(c) != std::string_view::npos) return false;
  }
  return text != "." && text != ".." && text.back() != '.';
}

// The first `limit` paths by name of those offered, in bounded memory.
class CFirstNames {
 public:
  explicit CFirstNames(std::size_t limit) : m_limit(limit) {}

  // Keeps the `limit` smallest paths offered: once full, a new path replaces the largest kept one
  // only when it sorts before it. With limit 2 and offers c, a, b, it keeps c and a, then b pushes
  // out c. Dropped turns true at the first offer beyond the limit, even when that offer replaced
  // another; with limit 0 every offer is dropped.
  void Offer(const fs::path& path) {
    if (m_limit == 0) {
      m_dropped = true;
      return;
    }
    if (m_heap.size() == m_limit) {
      m_dropped = true;
      if (!(path < m_heap.front())) return;
      std::pop_heap(m_heap.begin(), m_heap.end());
      m_heap.pop_back();
    }
    m_heap.push_back(path);
    std::push_heap(m_heap.begin(), m_heap.end());
  }
  bool Dropped() const { return m_dropped; }
  // sort_heap leaves the names ascending, and the move empties the heap, so call this once, after
  // the last Offer.
  std::vector<fs::path> Sorted() {
    std::sort_heap(m_heap.begin(), m_heap.end());
    return std::move(m_heap);
  }

 private:
  std::size_t m_limit;
  std::vector<fs::path> m_heap;  // a max-heap: the last name kept on top
  bool m_dropped = false;
};

// Column numbers follow ArchiveColumn; 0 and any number outside 1 to 4 sort by PI.
const std::string& SortKey(const DumpArchiveRecord& r, int column) {
  switch (column) {
    case 1:
      return r.nameText;
    case 2:
      return r.frequency;
    case 3:
      return r.folder;
    case 4:
      return r.dateTime;
    default:
      return r.pi;
  }
}

}  // namespace

std::string FrequencyChangeFailedText(const std::string& reason) {
  return "   Frequency change failed:   \n   " + reason + "   \n\n";
}

// frequencyText keeps its old value when this returns false.
bool AcceptFixedFrequency(std::string_view typed, std::string& frequencyText) {
  std::string text(typed);
  // The tuner line keeps its columns only with a 6-character frequency.
  if (!NormaliseFrequencyText(text) || text.size() != 6) return false;
  frequencyText = std::move(text);
  return true;
}

// Tracing "061025 221507" gives "20" and "06", then "10", then "25", then characters 7 to 10
// "2215", a full stop and characters 11 and 12 "07". The result is "2006 10 25  2215.07". The size
// test covers that last read, which ends at index 12.
std::string ArchiveDateText(std::string_view t) {
  if (t.size() <= 12) return {};
  std::string out = "20";
  out.append(t.substr(0, 2));
  out += ' ';
  out.append(t.substr(2, 2));
  out += ' ';
  out.append(t.substr(4, 2));
  out += "  ";
  out.append(t.substr(7, 4));
  out += '.';
  out.append(t.substr(11, 2));
  return out;
}

// The five characters dropped are the PI and the space that Rename writes, so "1234 Radio One.txt"
// gives "Radio One". A name of five characters or fewer gives an empty text.
std::string DumpNameText(std::string_view name) {
  if (name.size() <= 5) return {};
  name.remove_prefix(5);
  if (name.size() >= kScreenDumpExtension.size() &&
      name.substr(name.size() - kScreenDumpExtension.size()) == kScreenDumpExtension) {
    name.remove_suffix(kScreenDumpExtension.size());
  }
  return std::string(name);
}

ArchiveScanResult CDumpArchive::ScanArchive() {
  ArchiveScanResult result;
  m_records.clear();
  std::error_code ec;
  // The root is made to exist so a first run finds an empty archive; an error is ignored, and the
  // listing below then finds nothing.
  fs::create_directories(m_root, ec);

  // Folders waiting to be read. The scan enters at most kArchiveMaxFolders
  // sub-folders, so more never need to wait: once that many wait, the limit
  // is reached unless the index fills first.
  std::vector<fs::path> pending;
  // Counts sub-folders taken from pending; the root is not counted.
  std::size_t entered = 0;
  fs::path current = m_root;
  for (;;) {
    // Only as many names as can still be taken are kept, the first by name,
    // however many entries a folder holds.
    CFirstNames files(kArchiveMaxRecords - m_records.size());
    CFirstNames folders(kArchiveMaxFolders);
    ForEachFolderEntry(
        current,
        [&files, &folders](const FolderEntry& entry) {
          // A linked folder is not followed: a link to a folder above would
          // make the walk go round.
          if (entry.directory && entry.symlink) return true;
          // Left over from a rewrite that was cut short; never a dump of its own.
          const fs::path name = entry.path.filename();
          if (!entry.directory && (name == kScreenDumpTempName || name == kFixFrequencyTempName)) return true;
          (entry.directory ? folders : files).Offer(entry.path);
          return true;
        },
        ec);
    // A folder that cannot be listed adds nothing and the walk goes on.
    ec.clear();
    if (files.Dropped()) result.full = true;
    const std::string folderText = FolderText(current.lexically_relative(m_root));
    for (const fs::path& file : files.Sorted()) AddFoundFile(file, folderText);
    const std::vector<fs::path> subFolders = folders.Sorted();
    // Reversed, so the walk takes sub-folders in name order.
    for (auto it = subFolders.rbegin(); it != subFolders.rend(); ++it) {
      if (pending.size() < kArchiveMaxFolders) pending.push_back(*it);
    }

    if (pending.empty()) break;
    // This is checked after the folder's files are added; the next folder's file limit would be
    // zero, so the walk stops and reports the index full.
    if (m_records.size() >= kArchiveMaxRecords) {
      result.full = true;
      break;
    }
    // With 199 sub-folders, entered ends at 199 and the index stands; a 200th makes it 200, and
    // the check after the loop refuses the index.
    if (entered >= kArchiveMaxFolders) break;
    current = pending.back();
    pending.pop_back();
    ++entered;
  }

  // Records already found are dropped, and full is cleared because the index is refused rather
  // than cut short.
  if (entered >= kArchiveMaxFolders) {
    m_records.clear();
    result.tooManyFolders = true;
    result.full = false;
    result.message = std::string(kTooManyDirectories);
  }
  // The sort is by file name alone and stable, so equal names from different folders stay in walk
  // order.
  SortByName();
  result.records = m_records.size();
  return result;
}

// Every file gets a record, also one that is not a readable dump. Such a record has hasDump false,
// so Rows leaves it out, yet it counts towards kArchiveMaxRecords.
void CDumpArchive::AddFoundFile(const fs::path& path, const std::string& folder) {
  DumpArchiveRecord r;
  r.fileName = TextFromPath(path.filename());
  r.fullPath = path;
  r.folder = folder;
  r.nameText = DumpNameText(r.fileName);
  // Only plain files are opened: a pipe or a device would hold the scan.
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    ScreenDumpHeader header;
    if (in && ReadScreenDumpHeader(in, header) == DumpReadStatus::kOk) {
      r.hasDump = true;
      r.frequency = header.tuner.frequencyText;
      r.pi = ScreenDumpFileNamePi(header.fileName);
      // The header's file name is trimmed the same way as nameText, dropping the first five
      // characters and the extension.
      r.dateTime = DumpNameText(header.fileName);
    }
  }
  m_records.push_back(std::move(r));
}

void CDumpArchive::SortByName() {
  std::stable_sort(m_records.begin(), m_records.end(),
                   [](const DumpArchiveRecord& a, const DumpArchiveRecord& b) { return a.fileName < b.fileName; });
}

// With hasDump true, it first looks for the record of the same path, then for a placeholder of the
// PI. With hasDump false it searches nothing and appends a new placeholder. Only a new record
// needs room, so a full index refuses nothing else. The chosen record is reset before filling, so
// a reused one loses its folder and earlier fields.
bool CDumpArchive::AddDumpToIndex(const std::string& pi, bool hasDump, const std::string& fileName,
                                  const std::string& frequencyText) {
  DumpArchiveRecord* target = nullptr;
  if (hasDump) {
    const fs::path path = m_root / PathFromText(fileName);
    for (DumpArchiveRecord& r : m_records) {
      if (r.fullPath == path) {
        target = &r;
        break;
      }
    }
    if (target == nullptr) {
      for (DumpArchiveRecord& r : m_records) {
        if (!r.hasDump && r.pi == pi && r.fullPath.empty()) {
          target = &r;
          break;
        }
      }
    }
  }
  if (target == nullptr) {
    if (m_records.size() >= kArchiveMaxRecords) return false;
    target = &m_records.emplace_back();
  }
  DumpArchiveRecord& r = *target;
  r = DumpArchiveRecord{};
  r.pi = pi;
  if (hasDump) {
    r.hasDump = true;
    r.fileName = fileName;
    r.fullPath = m_root / PathFromText(fileName);
    r.frequency = frequencyText;
    r.nameText = DumpNameText(fileName);
    // The written file name stands in for the header's name, so dateTime is the same trimmed text
    // as nameText.
    r.dateTime = r.nameText;
  }
  SortByName();
  return true;
}

// Placeholders count as well, so once ScreenDumpNotice has recorded one, that PI gives no further
// notice.
bool CDumpArchive::IsPIInArchive(const std::string& pi, bool notificationOn, int validityOn) const {
  if (pi.empty() || !notificationOn || validityOn <= 1) return true;
  return std::any_of(m_records.begin(), m_records.end(), [&](const DumpArchiveRecord& r) { return r.pi == pi; });
}

std::string CDumpArchive::ScreenDumpNotice(const std::string& pi, bool notificationOn, int validityOn) {
  if (IsPIInArchive(pi, notificationOn, validityOn)) return {};
  // When the index is full no placeholder is kept, and the notice can come again for that PI.
  AddDumpToIndex(pi, false);
  return Format("  PI %s not in ScreenDump archive     \n\n", pi.c_str());
}

// It sorts pointers into m_records, which is in file-name order, and the sort is stable, so rows
// with equal keys keep file-name order. Placeholders and unreadable files are left out.
std::vector<DumpArchiveRow> CDumpArchive::Rows(int sortColumn) const {
  std::vector<const DumpArchiveRecord*> shown;
  for (const DumpArchiveRecord& r : m_records) {
    if (r.hasDump && !r.pi.empty()) shown.push_back(&r);
  }
  std::stable_sort(shown.begin(), shown.end(), [sortColumn](const DumpArchiveRecord* a, const DumpArchiveRecord* b) {
    return SortKey(*a, sortColumn) < SortKey(*b, sortColumn);
  });
  std::vector<DumpArchiveRow> rows;
  rows.reserve(shown.size());
  for (const DumpArchiveRecord* r : shown) {
    DumpArchiveRow row;
    row.pi = r->pi;
    row.nameText = r->nameText;
    row.frequency = r->frequency;
    row.folder = r->folder;
    row.dateText = ArchiveDateText(r->dateTime);
    row.path = r->fullPath;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string CDumpArchive::CountText(std::size_t rows) {
  if (rows == 0) return {};
  return Format("%d Screen Dumps", static_cast<int>(rows));
}

std::string CDumpArchive::CountAfterDelete(std::size_t rows) {
  return Format("%d Screen Dumps", static_cast<int>(rows));
}

// The non-empty test keeps an empty path from matching a placeholder.
const DumpArchiveRecord* CDumpArchive::Find(const fs::path& path) const {
  for (const DumpArchiveRecord& r : m_records) {
    if (!r.fullPath.empty() && r.fullPath == path) return &r;
  }
  return nullptr;
}

// Lists each forbidden character once, in order of first appearance, then notes control
// characters, so "a<b|c:" gives "it holds <, | and :". When neither is found, the text was refused
// for being ".", ".." or for ending in a full stop, and that reason is given.
std::string InvalidDumpNameText(std::string_view text) {
  std::string found;
  bool control = false;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      control = true;
    } else if (kNameForbidden.find(c) != std::string_view::npos && found.find(c) == std::string::npos) {
      found += c;
    }
  }
  std::string why;
  if (!found.empty()) {
    why = "it holds ";
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (i > 0) why += i + 1 == found.size() ? " and " : ", ";
      why += std::string(1, found[i]);
    }
  }
  if (control) why += std::string(why.empty() ? "it holds" : ", and") + " control characters";
  if (why.empty()) why = "it ends in a full stop";
  return "\n   \"" + std::string(text) + "\" is not a valid name for a file:   \n   " + why +
         ".   \n   These characters are not allowed: " + std::string(kNameForbidden) + "   \n";
}

// When no record has this full path, result stays kFailed with an empty message. The new name is
// the PI right-aligned in four characters, a space, the trimmed text and the extension, placed in
// the dump's own folder.
RenameResult CDumpArchive::Rename(const fs::path& path, std::string_view typedText) {
  RenameResult result;
  DumpArchiveRecord* record = nullptr;
  for (DumpArchiveRecord& r : m_records) {
    if (!r.fullPath.empty() && r.fullPath == path) {
      record = &r;
      break;
    }
  }
  if (record == nullptr) return result;

  const std::string text(Trim(typedText));
  // Both sides are trimmed, so spaces typed around the old name count as no change.
  if (text.empty() || text == Trim(record->nameText)) {
    result.status = RenameStatus::kUnchanged;
    return result;
  }
  if (!IsValidNameText(text)) {
    result.status = RenameStatus::kInvalidName;
    result.message = InvalidDumpNameText(text);
    return result;
  }
  const std::string newName = Format("%4s %s", record->pi.c_str(), text.c_str()) + std::string(kScreenDumpExtension);
  const fs::path newPath = record->fullPath.parent_path() / PathFromText(newName);
  std::error_code ec;
  // The standard rename replaces an existing file without a word; a dump
  // must never be lost that way.
  if (fs::exists(fs::symlink_status(newPath, ec))) {
    result.status = RenameStatus::kAlreadyExists;
    result.message = std::string(kFilenameAlreadyExists);
    return result;
  }
  fs::rename(record->fullPath, newPath, ec);
  if (ec) {
    result.message = "\n   The Screen Dump could not be renamed:   \n   " + ec.message() + "   \n";
    return result;
  }

  // Only the path and the name texts change; folder, PI, frequency and date stay as they were.
  record->fullPath = newPath;
  record->fileName = newName;
  record->nameText = DumpNameText(newName);
  result.status = RenameStatus::kRenamed;
  result.nameText = record->nameText;
  result.path = newPath;
  return result;
}

FixFrequencyResult CDumpArchive::FixFrequency(const fs::path& path, std::string_view typedFrequency) {
  FixFrequencyResult result;
  const DumpArchiveRecord* record = Find(path);
  // The message says why: a typed text that is no frequency in the band, or
  // a dump file that could not be changed.
  std::string reason = "the dump file could not be read or rewritten";
  // The lambda holds reason by reference, so a refusal text set below reaches the message.
  const auto fail = [&result, &reason](FixFrequencyStatus status) {
    result.status = status;
    result.message = FrequencyChangeFailedText(reason);
    return result;
  };
  if (record == nullptr) return fail(FixFrequencyStatus::kFailed);
  // This compares the text as typed. The second test after normalising catches input such as
  // "94,1" when the stored text is already " 94.10".
  if (typedFrequency.empty() || typedFrequency == record->frequency) {
    result.status = FixFrequencyStatus::kUnchanged;
    return result;
  }
  std::string frequency;
  if (!AcceptFixedFrequency(typedFrequency, frequency)) {
    reason = CheckFrequencyText(typedFrequency).reason;
    if (reason.empty()) reason = "'" + std::string(typedFrequency) + "' is not a frequency";
    // The band is added unless the reason already names it.
    if (reason.find("87.50") == std::string::npos) reason += "; a frequency is 87.50 to 108.00 MHz";
    return fail(FixFrequencyStatus::kRefused);
  }
  if (frequency == record->frequency) {
    result.status = FixFrequencyStatus::kUnchanged;
    return result;
  }

  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  // A file over kMaxRewriteSize is refused before it is read into memory.
  if (ec || size > kMaxRewriteSize) return fail(FixFrequencyStatus::kFailed);
  std::string content;
  if (!ReadWholeFile(path, content)) return fail(FixFrequencyStatus::kFailed);
  // The third line starts after the second line end; only its first six
  // bytes change, so line ends and everything else stay as they were.
  std::size_t start = 0;
  for (int line = 0; line < 2; ++line) {
    const std::size_t end = content.find('\n', start);
    if (end == std::string::npos) return fail(FixFrequencyStatus::kFailed);
    start = end + 1;
  }
  std::size_t end = content.find('\n', start);
  if (end == std::string::npos) end = content.size();
  std::string_view third(content.data() + start, end - start);
  if (!third.empty() && third.back() == '\r') third.remove_suffix(1);
  if (third.size() < 6) return fail(FixFrequencyStatus::kFailed);
  // AcceptFixedFrequency only accepts six-character texts, so the replace keeps the file length
  // unchanged.
  content.replace(start, 6, frequency);
  // The content is written under kFixFrequencyTempName first, a name ScanArchive skips if the
  // rewrite is cut short.
  if (!ReplaceFileContent(path, kFixFrequencyTempName, content)) return fail(FixFrequencyStatus::kFailed);

  result.status = FixFrequencyStatus::kFixed;
  // The rescan rebuilds m_records, so `record` must not be used after this line; the scan's result
  // is not passed on.
  ScanArchive();
  return result;
}

// Paths beyond kArchiveMaxDeleteRows are ignored. A repeated path finds no record after the first
// erase, so each file is deleted at most once. A path without a record, or whose remove fails or
// finds no file, is skipped and its record stays.
std::vector<fs::path> CDumpArchive::Delete(const std::vector<fs::path>& paths) {
  std::vector<fs::path> deleted;
  const std::size_t n = std::min(paths.size(), kArchiveMaxDeleteRows);
  for (std::size_t i = 0; i < n; ++i) {
    const auto it = std::find_if(m_records.begin(), m_records.end(), [&](const DumpArchiveRecord& r) {
      return !r.fullPath.empty() && r.fullPath == paths[i];
    });
    if (it == m_records.end()) continue;
    std::error_code ec;
    if (!fs::remove(it->fullPath, ec) || ec) continue;
    // The path is copied into deleted before erase invalidates the iterator.
    deleted.push_back(it->fullPath);
    m_records.erase(it);
  }
  return deleted;
}

}  // namespace farlo
