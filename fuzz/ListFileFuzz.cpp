// Fuzz target: the text of one station list file. The text is loaded as a
// country's list next to a small well-formed one, then every entry is read
// field by field and formatted, and every search kind runs with keys taken
// from the loaded entries and from the input itself. Bad input may give odd
// entries, never a crash, an out-of-bounds read or an unbounded entry.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SettingsStore.h"
#include "stations/PartialFind.h"
#include "stations/PrintToFile.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "stations/StationSearch.h"

namespace {

using namespace farlo;

// A small well-formed list loaded beside the fuzzed text as "AUT", so searches also meet entries
// from another country's file. Its second line leaves the frequency columns blank.
constexpr const char* kNeighbour =
    " 94.30 H 6201   1.000 KP20CS x   Yle Radio Suomi,Helsinki\n"
    "       V 6401  60.000 KP10       Yle Radio 1,Lahti\n";

// Calling abort instead of assert keeps the checks active in every build, and the fuzzer records
// each failure as a crash.
void Check(bool condition) {
  if (!condition) std::abort();
}

void RunAllKinds(CStationDatabase& db, std::string_view key) {
  // The plain values 7 and -1 are passed along with the named kinds, so Search also meets raw kind
  // numbers.
  static const int kKinds[] = {search::kFrequency,
                               search::kPi,
                               search::kCountry,
                               search::kStationName,
                               search::kPowerFilter,
                               search::kArea,
                               search::kStatus,
                               search::kFindStn,
                               search::kFindAfs,
                               search::kPartialText,
                               7,
                               -1};
  for (int kind : kKinds) {
    for (bool refine : {false, true}) {
      SearchArea area;
      // Derived from the key length, so 0 to 7. An 80-byte key gives 0 and a 3-byte key gives 3.
      area.areaSize = static_cast<int>(key.size() % 8);
      area.mapArea = key;
      const SearchResult r = db.Search(kind, key, refine, area);
      // The selection must be -1 or a valid result index, and it may only be set when there are
      // results.
      Check(r.select >= -1 && r.select < db.GetResultCount());
      Check(r.select == -1 || db.GetResultCount() > 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CMemorySettingsStore store;
  CConfig config(store);
  // The power filter setting ranges from -1 to 22. For example, size 0 gives -1 and size 25 gives
  // 0.
  config.WriteIntSetting(setting::PwrFilterNbr, static_cast<int>(size % 24) - 1);
  CStationDatabase db(CProgramFolder(std::filesystem::path()), config);
  // The program folder path is empty because both lists come from memory texts.
  db.LoadStationListTexts({{"AUT.lst.txt", kNeighbour}, {"FIN.lst.txt", text}});

  const CEntryList& entries = db.GetFileEntries(db.FindFileByCode("FIN"));
  std::vector<std::string> keys;
  for (int i = 0; i < entries.Size(); ++i) {
    const std::string_view e = entries.At(i);
    // However long the input lines are, each loaded entry stays within kMaxListLineLength plus 4
    // bytes.
    Check(e.size() <= kMaxListLineLength + 4);
    // Every entry that loads must have a frequency at or above kLowestFrequency.
    Check(EntryField(e, field::kFrequency) >= kLowestFrequency);
    // The field ids include large ones such as 99, so EntryField meets ids beyond those the list
    // defines.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 8, 9, 20, 31, 99}) (void)EntryField(e, id);
    (void)FormatListFileLine(e);
    (void)FormatLocatorListLine(e);
    (void)BuildPartialFindSuggestions(e);
    (void)db.FindStation(EntryField(e, field::kFrequency), "FIN", EntryField(e, field::kStationText));
    // Only the first four entries become search keys, which bounds the number of search runs.
    if (i < 4) keys.push_back(FormatDisplayLine(e));
  }

  // Keys are also cut straight from the input, so searches see text that never loaded as an entry.
  keys.push_back(text.substr(0, 80));
  keys.push_back(MakeFindAfsKey(" 94.30", "6201", text.substr(0, 200)));
  for (const std::string& key : keys) RunAllKinds(db, key);

  for (bool matchCase : {false, true}) {
    PartialFindOptions options;
    options.matchCase = matchCase;
    options.removeSpaces = !matchCase;
    // Whether to search by PI follows the input's parity, so both modes are reached.
    options.piSearch = size % 2 == 0;
    (void)RunPartialFind(db, text.substr(0, 6), text.substr(0, 12), options, true);
  }

  // These formatting calls run on whatever result list the last search or partial find left.
  for (int i = 0; i < db.GetResultCount(); ++i) (void)db.FormatDisplayLine(i);
  (void)FormatPrintFile(db.GetResult());
  (void)DefaultPrintFileName(db, static_cast<int>(size % 7));
  (void)db.OpenStationList(text.substr(0, 11), text.substr(0, 6));
  return 0;
}
