#pragma once
// The screen dump archive: the in-memory index of every file below
// "ScreenDumps" (sub-folders included, where listeners file their dumps by
// year or band), the rows the "Archived Screen Dumps" window lists, and the
// operations on them: rename, fix frequency, delete. The index also keeps
// placeholder records for PIs seen without a dump, so the "not in archive"
// notice comes once per PI and run.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace farlo {

inline constexpr std::size_t kArchiveMaxRecords = 4000;
// Sub-folders of "ScreenDumps" the scan may enter; at this many the index is
// refused ("ScreenDumps" and 199 sub-folders are fine, one more is not).
inline constexpr std::size_t kArchiveMaxFolders = 200;
inline constexpr std::size_t kArchiveMaxDeleteRows = 3999;
// Written first and renamed over the dump when complete.
inline constexpr std::string_view kFixFrequencyTempName = "~FixFrequency.tmp";

inline constexpr std::string_view kTooManyDirectories = "Too many directories in ScreenDumps";
inline constexpr std::string_view kFilenameAlreadyExists = " \n\nFilename already exists  \n\n";
// The refusal with its reason, e.g. "'200.00' is outside 87.50 to 108.00 MHz".
std::string FrequencyChangeFailedText(const std::string& reason);
inline constexpr std::string_view kPiNotInArchiveFormat = "  PI %s not in ScreenDump archive     \n\n";
inline constexpr std::string_view kDeleteSelectedItems = "Delete selected items?";
inline constexpr std::string_view kScreenDumpCountFormat = "%d Screen Dumps";

// The window's columns, in order; the sort column (setting SortBy) indexes
// them.
enum class ArchiveColumn { kPi = 0, kStation = 1, kFrequency = 2, kPath = 3, kDate = 4 };
inline constexpr int kArchiveColumnCount = 5;
inline constexpr std::string_view kArchiveColumnCaptions[kArchiveColumnCount] = {"  PI", "Station", "  Freq", "Path",
                                                                                 "Date and UTC"};

struct DumpArchiveRecord {
  std::string fileName;  // without folder
  // The folder below "ScreenDumps": empty for the top folder, otherwise each
  // level with the platform's separator in front ("\2006" on Windows,
  // "/2006" elsewhere).
  std::string folder;
  std::filesystem::path fullPath;
  bool hasDump = false;   // a readable dump; false: unreadable file or a PI seen without a dump
  std::string pi;         // the first four characters of the dump's first line
  std::string frequency;  // the frequency text of its tuner line
  std::string nameText;   // the file name after its first five characters, without ".txt"
  std::string dateTime;   // the first line after its first five characters, without ".txt": "061025 221507"
};

// One row of the window. `path` identifies the record.
struct DumpArchiveRow {
  std::string pi;
  std::string nameText;
  std::string frequency;
  std::string folder;
  std::string dateText;  // "2006 10 25  2215.07", empty when the dump has no date
  std::filesystem::path path;
};

struct ArchiveScanResult {
  std::size_t records = 0;
  bool tooManyFolders = false;  // the index was emptied; show kTooManyDirectories
  bool full = false;            // files beyond kArchiveMaxRecords were left out
  std::string message;          // kTooManyDirectories or empty
};

// Why a typed dump name cannot be a file name: the characters that are not
// allowed in it, and the whole list of them.
std::string InvalidDumpNameText(std::string_view text);

enum class RenameStatus {
  kRenamed,
  kUnchanged,      // empty text or the same as before: nothing to do
  kAlreadyExists,  // kFilenameAlreadyExists
  kInvalidName,    // a text that cannot be a file name (separators, control characters, ...)
  kFailed,         // no such record, or the platform refused (message says why)
};

struct RenameResult {
  RenameStatus status = RenameStatus::kFailed;
  std::string nameText;  // the new "Station" cell when renamed
  std::filesystem::path path;
  std::string message;
};

enum class FixFrequencyStatus {
  kFixed,
  kUnchanged,  // empty or the same frequency: nothing to do
  kRefused,    // not a frequency text
  kFailed,     // the file could not be read or rewritten, or its tuner line is too short
};

struct FixFrequencyResult {
  FixFrequencyStatus status = FixFrequencyStatus::kFailed;
  std::string message;  // FrequencyChangeFailedText when refused or failed
};

// The frequency text a typed text stands for, for "Fix frequency": what
// NormaliseFrequencyText makes of it ("94,1" gives " 94.10"); false for a
// text it rejects, which the archive refuses.
bool AcceptFixedFrequency(std::string_view typed, std::string& frequencyText);

// The "Date and UTC" cell of a dump date and time ("061025 221507" gives
// "2006 10 25  2215.07"); empty for 12 characters or fewer.
std::string ArchiveDateText(std::string_view dateTime);

// The name text and the date-time text of a dump name: the characters after
// the first five, without a final ".txt".
std::string DumpNameText(std::string_view name);

class CDumpArchive {
 public:
  explicit CDumpArchive(std::filesystem::path root) : m_root(std::move(root)) {}

  const std::filesystem::path& Root() const { return m_root; }
  const std::vector<DumpArchiveRecord>& Records() const { return m_records; }

  // Rebuilds the index from the disk and sorts it by file name.
  ArchiveScanResult ScanArchive();

  // Records a dump just written into the root folder under `fileName`
  // (hasDump true; it takes the place of a placeholder of its PI, or of the
  // record of the same file when a dump was written over it), or a
  // placeholder for a PI seen without a dump (hasDump false). Sorts again.
  // False when the index is full.
  bool AddDumpToIndex(const std::string& pi, bool hasDump, const std::string& fileName = {},
                      const std::string& frequencyText = {});

  // True when the PI has a record (a dump or a placeholder), and always when
  // the notice is off, ValidityOn is 1 or less, or the PI is empty.
  bool IsPIInArchive(const std::string& pi, bool notificationOn, int validityOn) const;

  // The notice for a PI that has just become valid: when IsPIInArchive says
  // no, records the placeholder and returns the message box text
  // ("  PI %s not in ScreenDump archive     \n\n"); otherwise empty.
  std::string ScreenDumpNotice(const std::string& pi, bool notificationOn, int validityOn);

  // The window's rows: the records with a dump and a PI, sorted by the
  // column (SortBy, 0 to 4; others sort by PI), equal keys in file-name
  // order.
  std::vector<DumpArchiveRow> Rows(int sortColumn) const;
  // "%d Screen Dumps", or empty for no rows.
  static std::string CountText(std::size_t rows);
  // The count after a delete, "0 Screen Dumps" too: the rows are gone, and
  // the field says so.
  static std::string CountAfterDelete(std::size_t rows);

  const DumpArchiveRecord* Find(const std::filesystem::path& path) const;

  RenameResult Rename(const std::filesystem::path& path, std::string_view typedText);
  // Puts the frequency into the dump's tuner line (its first 6 characters;
  // every other byte stays) and scans again on success.
  FixFrequencyResult FixFrequency(const std::filesystem::path& path, std::string_view typedFrequency);
  // Deletes the files of at most kArchiveMaxDeleteRows rows; returns the
  // paths deleted. A file that cannot be deleted keeps its record.
  std::vector<std::filesystem::path> Delete(const std::vector<std::filesystem::path>& paths);

 private:
  void AddFoundFile(const std::filesystem::path& path, const std::string& folder);
  void SortByName();

  std::filesystem::path m_root;
  std::vector<DumpArchiveRecord> m_records;
};

}  // namespace farlo
