#pragma once
// The station database: every station list file of the folder "ListFiles"
// loaded into memory as fixed-column entries, the result list that the main
// view shows as its station list, and the searches that fill it.
//
// One instance lives for the whole run. It reads and writes the Finder and
// power-filter settings through IStationSettings at the moment it needs them, so a
// change made on a setup page counts at the next search.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ProgramFolder.h"
#include "geo/HeardSquares.h"
#include "stations/StationEntry.h"
#include "stations/StationSearch.h"
#include "stations/StationSettings.h"

namespace farlo {

// Active list 10: every loaded list file takes part.
inline constexpr int kAllFilesList = 10;
// The country table has 243 rows, so there are at most this many list files.
inline constexpr int kMaxListFiles = 243;
// A list file larger than this is treated as one that cannot be read; the
// largest real lists are a few megabytes.
inline constexpr std::uintmax_t kMaxListFileBytes = 64u * 1024u * 1024u;

// The file filter of "Open Station List".
inline constexpr std::string_view kOpenListFilter = "All files|*.lst.txt||";
inline constexpr std::string_view kNoStationListsMessage =
    "Cannot find StationList -files\n      (ListFiles\\*.lst.txt)";
inline constexpr std::string_view kCountryNotSupportedMessage = "\n\nCountry not supported      \n\n";

enum class LoadStatus {
  kOk,
  kNoListFiles,  // no accepted file: show kNoStationListsMessage and end the program
};

struct LoadResult {
  LoadStatus status = LoadStatus::kOk;
  int files = 0;    // accepted list files
  int entries = 0;  // stations loaded from them
  // One line per list file that gave nothing usable, naming the file and
  // what is wrong with it; the other files are loaded as usual.
  std::vector<std::string> problems;
  bool Ok() const { return status == LoadStatus::kOk; }
};

// What is wrong with the text of list file `name` ("FIN.lst.txt") that
// loaded `stations` stations, or empty when nothing is. A file with a NUL
// byte is not text at all and is not loaded; a file whose lines end in CR
// alone reads as one line.
std::string ListFileProblem(std::string_view name, std::string_view text, int stations);
// True when the text is not text at all (it holds a NUL byte).
bool IsBinaryListText(std::string_view text);
// True when no station of the text can be taken: binary data, or lines that
// end in CR alone.
bool IsUnreadableListText(std::string_view text);
// The problems of a load as one message, empty when there are none.
std::string LoadProblemsMessage(const LoadResult& result);

// A list file given as a name and its text, for loading without a folder.
struct ListFileText {
  std::string name;  // "FIN.lst.txt"
  std::string text;
};

struct OpenListResult {
  SearchResult search;
  std::string message;  // non-empty: show it; nothing else happened
};

// True when `name` is accepted as a list file: three letters that are a code
// of the country table (same case) followed by ".lst.txt".
bool IsListFileName(std::string_view name);

class CStationDatabase final : public IHeardStationSource {
 public:
  CStationDatabase(CProgramFolder folder, IStationSettings& settings);

  // Discards every loaded file and reads all list files of "ListFiles" again
  // (the folder is created when missing). The result list is kept.
  LoadResult LoadStationLists();
  // The same from texts instead of files, with the same naming rule.
  LoadResult LoadStationListTexts(const std::vector<ListFileText>& files);

  // ---- loaded files, in ascending order of their paths ----
  int GetFileCount() const override { return static_cast<int>(m_files.size()); }
  // "ListFiles\\FIN.lst.txt"; empty for an index outside the files.
  std::string GetFilePath(int i) const;
  // The file on disk, built from the program folder.
  std::filesystem::path GetFileLocation(int i) const;
  const CEntryList& GetFileEntries(int i) const;
  int GetFileEntryCount(int i) const override;
  std::string GetFileCountryCode(int i) const override;
  std::string GetFileEntry(int file, int entry) const override;
  // Index of the file of a country code, or -1.
  int FindFileByCode(std::string_view code) const;
  // The last non-blank frequency of the files before file i at the last load:
  // lines with a blank frequency at the start of file i took it. Empty for the
  // first file and for an index outside the files.
  std::string GetFileStartFrequency(int i) const;
  // Station Edit's update of one file: its entries become those of `text`,
  // read as loading reads a list file, with the frequency carried in from the
  // files before it at the last load. The frequency carried on to the next
  // file and the result list stay as they are. False for an index outside the
  // files (nothing changes then).
  bool ReplaceFileEntries(int i, std::string_view text);
  // The program folder the lists are loaded from.
  const CProgramFolder& GetProgramFolder() const { return m_folder; }

  // ---- countries and the active list ----
  static bool IsKnownCountryCode(std::string_view code);
  // "ActiveList" 0..9 names a country list; any other value means all files.
  int GetActiveList() const;
  bool IsCountryActive(std::string_view code) const override;

  // ---- the scratch entry and the result list ----
  void SetScratchEntry(std::string_view entry) { m_scratch.assign(entry); }
  const std::string& GetScratchEntry() const { return m_scratch; }
  std::string GetField(int id) const { return std::string(EntryField(m_scratch, id)); }
  // Copies result entry `index` into the scratch entry and returns its field;
  // an empty text (and an empty scratch entry) for an index outside the list.
  std::string GetResultField(int index, int id);
  const CEntryList& GetResult() const { return m_result; }
  int GetResultCount() const { return m_result.Size(); }
  std::string_view GetResultEntry(int index) const { return m_result.At(index); }
  // Result entry `index` in the display form; empty outside the list.
  std::string FormatDisplayLine(int index) const;
  // Replaces every entry of the result list by what `rewrite` makes of it,
  // in place (an edit changed stations that are shown); returns the number
  // of entries that changed.
  int RewriteResult(const std::function<std::string(std::string_view)>& rewrite);

  // ---- searches ----
  // Runs one search kind. On a match the result list is replaced and the row
  // to select returned; when nothing matches everything stays as it was.
  // `refine` narrows the list shown instead of scanning the list files.
  SearchResult Search(int kind, std::string_view key, bool refine = false, const SearchArea& area = {});
  // The result row to select for a key and its frequency: the row the key was
  // made from (its display line), else the first row of the last frequency
  // group at or below `frequency`, else the first row; -1 for an empty list.
  int SelectForKey(std::string_view key, std::string_view frequency) const;
  // The whole entry with exactly this frequency, country and station text,
  // or an empty text. The result list is not touched.
  std::string FindStation(std::string_view frequency, std::string_view code, std::string_view stationText) const;
  // "Open Station List" of a file chosen by hand: shows that country's list
  // with a country search keyed with `frequency`, switching to "All files"
  // first when the country is not active.
  OpenListResult OpenStationList(std::string_view fileName, std::string_view frequency);

  int GetLastSearchKind() const { return m_lastSearchKind; }
  // The square of the last area search that found something, "Map" when it
  // used the map's areas.
  const std::string& GetSearchedSquare() const { return m_searchedSquare; }
  // Bounds and no-power switch of the last power-filter search.
  const std::string& GetPowerFilterLow() const { return m_powerLow; }
  const std::string& GetPowerFilterHigh() const { return m_powerHigh; }
  bool GetPowerFilterNoPower() const { return m_powerNoPower; }

  // Bytes held by the loaded lists and the result list.
  std::size_t MemoryBytes() const;

 private:
  friend class CStationSearcher;

  struct ListFile {
    std::string name;  // "FIN.lst.txt"
    std::string code;  // "FIN"
    int countryRow = 0;
    CEntryList entries;
    std::string startFrequency;  // the frequency carried in from the files before
  };

  LoadResult Finish();
  // Parses one file's text into its entries and notes what is wrong with it.
  void ParseText(ListFile& file, std::string_view text, std::vector<std::string>& problems);
  std::vector<char> ActiveFiles() const;
  void SwitchToAllFiles();

  CProgramFolder m_folder;
  IStationSettings& m_settings;
  std::string m_lastFrequency;
  std::string m_scratch;
  std::vector<ListFile> m_files;
  CEntryList m_result;
  int m_lastSearchKind = search::kNone;
  std::string m_searchedSquare;
  std::string m_powerLow;
  std::string m_powerHigh;
  bool m_powerNoPower = false;
};

// The row index of a country code in the country table, or 243 when unknown.
// Case-sensitive, as the table's codes are.
int CountryRowOfCode(std::string_view code);

}  // namespace farlo
