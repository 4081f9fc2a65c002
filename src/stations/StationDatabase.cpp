/*
 * Loads the country list files of "ListFiles" into one entry list per file and answers questions
 * about those files and the current result list. Each load, from the folder or from given texts,
 * clears the files and the running last frequency, keeps the valid list names, sorts them by name
 * and parses them in that order, so each file starts from the frequency the files before it left
 * behind. Faults are gathered as problem texts for LoadProblemsMessage. Country codes reach their
 * country-table row through a direct table of all three-letter codes; the active list in the
 * settings decides which files count.
 */
#include "stations/StationDatabase.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "common/FolderListing.h"
#include "geo/CountryTable.h"
#include "stations/PowerFilter.h"

namespace farlo {

namespace fs = std::filesystem;

namespace {

// A list name is a three-letter code and this suffix, "FIN.lst.txt".
constexpr std::string_view kListFileSuffix = ".lst.txt";
// Prefix of the folder-relative path that GetFilePath returns.
constexpr std::string_view kListFilesPrefix = "ListFiles\\";

// A function-local static gives a lasting empty list to return by reference for a bad index.
const CEntryList& EmptyList() {
  static const CEntryList empty;
  return empty;
}

// Reads a whole list file with one read. False when it cannot be opened or
// read, or is larger than a list file can sensibly be.
bool ReadListFile(const fs::path& path, std::string& out) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  // A failed tellg gives -1, which the size test below turns into false.
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxListFileBytes) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<std::size_t>(size));
  in.read(out.data(), size);
  // A file that shrank while being read keeps what was there.
  out.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return !in.bad();
}

std::string FolderFileName(std::string_view name) {
  // The folder-relative name used in the problem texts.
  return (fs::path(std::string(kListFilesFolder)) / std::string(name)).string();
}

}  // namespace

namespace {

// Lines ended by CR alone read as one long line: its "station" would be the
// first line with all the others as its text.
bool HasCrOnlyLines(std::string_view text) {
  // "a\rb\rc" with no LF is caught; a single CR, as at the end of one line, is not.
  return text.find('\n') == std::string_view::npos && std::count(text.begin(), text.end(), '\r') > 1;
}

}  // namespace

bool IsBinaryListText(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool IsUnreadableListText(std::string_view text) { return IsBinaryListText(text) || HasCrOnlyLines(text); }

std::string ListFileProblem(std::string_view name, std::string_view text, int stations) {
  const std::string file = FolderFileName(name);
  if (IsBinaryListText(text)) {
    const std::size_t nul = text.find('\0');
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
    return file + ": not a station list (binary data, a NUL byte in line " + std::to_string(line) + "); not loaded";
  }
  if (HasCrOnlyLines(text)) {
    return file + ": no stations read, its lines end in CR alone; save it with LF or CR LF line ends";
  }
  // Stations were parsed, so the file needs no message.
  if (stations > 0) return {};
  // A file of comments and short lines only is a list still being written.
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // The CR of a CR LF end is dropped before the length test.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Lines shorter than kMinListLineLength and lines starting with '!' are passed over; any other
    // line means text that looked like stations gave none. Empty text gives no problem.
    if (line.size() >= kMinListLineLength && line[0] != '!') {
      return file + ": no stations read; no line has a frequency from 87.50 MHz in columns 1-6";
    }
  }
  return {};
}

std::string LoadProblemsMessage(const LoadResult& result) {
  if (result.problems.empty()) return {};
  std::string text = result.problems.size() == 1 ? "A station list file was not read:\n\n"
                                                 : "Some station list files were not read:\n\n";
  for (const std::string& p : result.problems) text += "  " + p + "\n";
  text += "\nThe other lists are loaded.";
  return text;
}

namespace {

// Where three upper-case letters sit in a table of all 26 * 26 * 26 codes.
std::size_t LetterCodeIndex(std::string_view code) {
  // The caller must pass three upper-case letters: "FIN" gives 5 * 676 + 8 * 26 + 13 = 3601.
  const auto letter = [&](std::size_t i) { return static_cast<std::size_t>(code[i] - 'A'); };
  return letter(0) * 676 + letter(1) * 26 + letter(2);
}

}  // namespace

int CountryRowOfCode(std::string_view code) {
  // Every code of the table is three upper-case letters, so a direct table
  // answers the per-entry lookups of the searches without a scan.
  static const std::vector<std::int16_t> table = [] {
    // kCountryCount fills every slot as "not a known code", which callers test with "<
    // kCountryCount".
    std::vector<std::int16_t> t(26 * 26 * 26, static_cast<std::int16_t>(kCountryCount));
    // Walking rows from the last down means a code found in several rows ends up with its lowest
    // row.
    for (int row = kCountryCount - 1; row >= 0; --row) {
      const std::string code3 = GetCountryCode(GetCountryRow(row));
      // A code that is not three upper-case letters stays out of the table and is found only
      // through FindCountryRow below.
      if (code3.size() != 3) continue;
      bool letters = true;
      for (char c : code3) letters = letters && c >= 'A' && c <= 'Z';
      if (!letters) continue;
      t[LetterCodeIndex(code3)] = static_cast<std::int16_t>(row);
    }
    return t;
  }();
  if (code.size() == 3 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z' && code[2] >= 'A' &&
      code[2] <= 'Z') {
    return table[LetterCodeIndex(code)];
  }
  return FindCountryRow(code);
}

bool IsListFileName(std::string_view name) {
  // The name must be exactly the code plus the suffix, and the suffix matches case-sensitively.
  return name.size() == 3 + kListFileSuffix.size() && name.substr(3) == kListFileSuffix &&
         CountryRowOfCode(name.substr(0, 3)) < kCountryCount;
}

CStationDatabase::CStationDatabase(CProgramFolder folder, IStationSettings& settings)
    : m_folder(std::move(folder)), m_settings(settings), m_powerLow(kPowerLowest), m_powerHigh(kPowerHighest) {}

LoadResult CStationDatabase::LoadStationLists() {
  m_files.clear();
  // Each load starts afresh, so that a reload gives the same lists as the
  // start of the program did.
  m_lastFrequency.clear();

  const fs::path folder = m_folder.DataFolder(kListFilesFolder);
  std::error_code ec;
  ForEachFolderEntry(
      folder,
      [this](const FolderEntry& entry) {
        // Once kMaxListFiles are gathered no further entry is taken; the cap applies before the
        // sort by name, so it keeps the files listed first.
        if (static_cast<int>(m_files.size()) >= kMaxListFiles) return false;
        std::string name;
        // Folders, names that AsciiFileName refuses and names that are not list names are skipped.
        if (!entry.regularFile || !AsciiFileName(entry.path, name) || !IsListFileName(name)) return true;
        ListFile file;
        file.code = name.substr(0, 3);
        file.countryRow = CountryRowOfCode(file.code);
        file.name = std::move(name);
        m_files.push_back(std::move(file));
        return true;
      },
      ec);
  std::sort(m_files.begin(), m_files.end(), [](const ListFile& a, const ListFile& b) { return a.name < b.name; });

  std::string text;
  std::vector<std::string> problems;
  for (ListFile& file : m_files) {
    // The start frequency is whatever m_lastFrequency holds when this file's turn comes in name
    // order.
    file.startFrequency = m_lastFrequency;
    // A file that vanished or cannot be read keeps no entries.
    if (ReadListFile(folder / file.name, text)) {
      ParseText(file, text, problems);
    } else {
      // An unreadable file stays in m_files with no entries, so it still counts in the file total.
      file.entries.Clear();
      // The size limit is shown in whole MB by integer division.
      problems.push_back(FolderFileName(file.name) + ": cannot be read (larger than " +
                         std::to_string(kMaxListFileBytes / (1024 * 1024)) + " MB, or not readable)");
    }
  }
  LoadResult r = Finish();
  r.problems = std::move(problems);
  return r;
}

void CStationDatabase::ParseText(ListFile& file, std::string_view text, std::vector<std::string>& problems) {
  // Binary or CR-only text gives no entries, and ListFileProblem still names the fault.
  if (IsUnreadableListText(text)) {
    file.entries.Clear();
  } else {
    ParseListFile(text, file.code, m_lastFrequency, file.entries);
  }
  std::string problem = ListFileProblem(file.name, text, file.entries.Size());
  if (!problem.empty()) problems.push_back(std::move(problem));
}

LoadResult CStationDatabase::LoadStationListTexts(const std::vector<ListFileText>& files) {
  m_files.clear();
  m_lastFrequency.clear();
  std::vector<const ListFileText*> accepted;
  for (const ListFileText& f : files) {
    // Names that are not list names are dropped; of equal names only the first given is kept.
    if (!IsListFileName(f.name)) continue;
    const bool duplicate =
        std::any_of(accepted.begin(), accepted.end(), [&f](const ListFileText* a) { return a->name == f.name; });
    if (!duplicate) accepted.push_back(&f);
  }
  std::sort(accepted.begin(), accepted.end(),
            [](const ListFileText* a, const ListFileText* b) { return a->name < b->name; });
  std::vector<std::string> problems;
  for (const ListFileText* f : accepted) {
    ListFile file;
    file.name = f->name;
    file.code = f->name.substr(0, 3);
    file.countryRow = CountryRowOfCode(file.code);
    file.startFrequency = m_lastFrequency;
    // Text over the size limit is parsed as empty, which gives no entries and no problem line.
    ParseText(file, f->text.size() > kMaxListFileBytes ? std::string_view() : std::string_view(f->text), problems);
    m_files.push_back(std::move(file));
  }
  LoadResult r = Finish();
  r.problems = std::move(problems);
  return r;
}

LoadResult CStationDatabase::Finish() {
  LoadResult r;
  // Files count with or without entries; kNoListFiles only when there is no file at all.
  r.files = GetFileCount();
  for (const ListFile& f : m_files) r.entries += f.entries.Size();
  if (m_files.empty()) r.status = LoadStatus::kNoListFiles;
  return r;
}

std::string CStationDatabase::GetFilePath(int i) const {
  if (i < 0 || i >= GetFileCount()) return {};
  // "ListFiles\FIN.lst.txt" for the Finnish list.
  return std::string(kListFilesPrefix) + m_files[static_cast<std::size_t>(i)].name;
}

fs::path CStationDatabase::GetFileLocation(int i) const {
  if (i < 0 || i >= GetFileCount()) return {};
  return m_folder.Root() / fs::path(kListFilesFolder) / m_files[static_cast<std::size_t>(i)].name;
}

const CEntryList& CStationDatabase::GetFileEntries(int i) const {
  // A bad index gives the shared empty list.
  if (i < 0 || i >= GetFileCount()) return EmptyList();
  return m_files[static_cast<std::size_t>(i)].entries;
}

int CStationDatabase::GetFileEntryCount(int i) const { return GetFileEntries(i).Size(); }

std::string CStationDatabase::GetFileCountryCode(int i) const {
  if (i < 0 || i >= GetFileCount()) return {};
  return m_files[static_cast<std::size_t>(i)].code;
}

std::string CStationDatabase::GetFileEntry(int file, int entry) const {
  return std::string(GetFileEntries(file).At(entry));
}

// The first file of that code, found by a linear scan.
int CStationDatabase::FindFileByCode(std::string_view code) const {
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    if (m_files[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

std::string CStationDatabase::GetFileStartFrequency(int i) const {
  if (i < 0 || i >= GetFileCount()) return {};
  return m_files[static_cast<std::size_t>(i)].startFrequency;
}

bool CStationDatabase::ReplaceFileEntries(int i, std::string_view text) {
  if (i < 0 || i >= GetFileCount()) return false;
  ListFile& file = m_files[static_cast<std::size_t>(i)];
  // A copy of the stored start frequency is parsed from, so neither it nor the start frequencies
  // of later files change.
  std::string lastFrequency = file.startFrequency;
  // Text over the size limit is parsed as empty.
  ParseListFile(text.size() > kMaxListFileBytes ? std::string_view() : text, file.code, lastFrequency, file.entries);
  return true;
}

bool CStationDatabase::IsKnownCountryCode(std::string_view code) { return CountryRowOfCode(code) < kCountryCount; }

int CStationDatabase::GetActiveList() const {
  const int list = m_settings.ActiveList();
  // A value outside the ten country lists (a hand-edited setting) would name
  // an unrelated setting; it counts as "All files", which hides nothing.
  return list >= 0 && list < kCountryListCount ? list : kAllFilesList;
}

bool CStationDatabase::IsCountryActive(std::string_view code) const {
  const int list = GetActiveList();
  if (list == kAllFilesList) return true;
  return IsCountryFlagged(m_settings.CountryListFlags(list), CountryRowOfCode(code));
}

std::vector<char> CStationDatabase::ActiveFiles() const {
  // One char per file, 1 for shown; with "All files" every file is shown.
  std::vector<char> active(m_files.size(), 1);
  const int list = GetActiveList();
  if (list == kAllFilesList) return active;
  // The flags are read once for all files.
  const std::string flags = m_settings.CountryListFlags(list);
  for (std::size_t i = 0; i < m_files.size(); ++i)
    active[i] = static_cast<char>(IsCountryFlagged(flags, m_files[i].countryRow));
  return active;
}

void CStationDatabase::SwitchToAllFiles() { m_settings.SetActiveList(kAllFilesList); }

std::string CStationDatabase::GetResultField(int index, int id) {
  // A bad index leaves m_scratch empty as well as the returned field.
  if (index < 0 || index >= m_result.Size()) {
    m_scratch.clear();
    return {};
  }
  // The entry is copied into m_scratch before GetField is asked for field `id`.
  m_scratch.assign(m_result.At(index));
  return GetField(id);
}

std::string CStationDatabase::FormatDisplayLine(int index) const {
  if (index < 0 || index >= m_result.Size()) return {};
  return farlo::FormatDisplayLine(m_result.At(index));
}

int CStationDatabase::RewriteResult(const std::function<std::string(std::string_view)>& rewrite) {
  CEntryList rewritten;
  // Room for as many entries as now, with 64 bytes over the present text.
  rewritten.Reserve(static_cast<std::size_t>(m_result.Size()), m_result.Text().size() + 64);
  int changed = 0;
  for (int i = 0; i < m_result.Size(); ++i) {
    const std::string entry = rewrite(m_result.At(i));
    if (entry != m_result.At(i)) ++changed;
    rewritten.Append(entry);
  }
  // The result is replaced only when some entry changed; the count tells the caller whether to
  // redraw.
  if (changed > 0) m_result = std::move(rewritten);
  return changed;
}

OpenListResult CStationDatabase::OpenStationList(std::string_view fileName, std::string_view frequency) {
  OpenListResult r;
  const std::string_view code = fileName.substr(0, 3);
  if (!IsKnownCountryCode(code)) {
    r.message = kCountryNotSupportedMessage;
    return r;
  }
  unsigned changes = 0;
  // A country hidden by the active list switches the view to "All files", and change::kActiveList
  // tells the caller so.
  if (!IsCountryActive(code)) {
    SwitchToAllFiles();
    changes |= change::kActiveList;
  }
  r.search = Search(search::kCountry, MakeCountryKey(frequency, code));
  r.search.changes |= changes;
  return r;
}

std::size_t CStationDatabase::MemoryBytes() const {
  // An estimate: the object, the capacity of the file vector, and the entry lists of the result
  // and every file.
  std::size_t bytes = sizeof(*this) + m_files.capacity() * sizeof(ListFile) + m_result.MemoryBytes();
  for (const ListFile& f : m_files) bytes += f.entries.MemoryBytes();
  return bytes;
}

}  // namespace farlo
