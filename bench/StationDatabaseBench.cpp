// Loading and searching a large station set: 200,000 stations in 243 list
// files, written by scripts/gen-station-lists.py. The set is taken from the
// program folder named by FARLO_STATION_SET, or generated once into
// /tmp/farlo-bench-stations-200k.
//
// Targets: loading under 0.4 s and 60 MB; every search under 20 ms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SettingsStore.h"
#include "stations/PartialFind.h"
#include "stations/StationDatabase.h"
#include "stations/StationSearch.h"

namespace {

namespace fs = std::filesystem;
using namespace farlo;

// Returns the FARLO_STATION_SET path unchecked when set; otherwise generates the set into the
// temporary folder, only when FIN.lst.txt is not there yet, so later runs reuse it. The script is
// found from this source file's location, two folders up, and a failing script only prints a
// message: the folder is returned all the same.
fs::path StationSet() {
  if (const char* env = std::getenv("FARLO_STATION_SET")) return env;
  const fs::path folder = fs::temp_directory_path() / "farlo-bench-stations-200k";
  if (!fs::exists(folder / "ListFiles" / "FIN.lst.txt")) {
    const fs::path script = fs::path(__FILE__).parent_path().parent_path() / "scripts" / "gen-station-lists.py";
    const std::string command = "python3 \"" + script.string() + "\" --out \"" + folder.string() + "\" > /dev/null";
    if (std::system(command.c_str()) != 0)
      std::fprintf(stderr, "cannot generate the station set: %s\n", command.c_str());
  }
  return folder;
}

// Resident memory of the process in bytes (Linux).
double ResidentBytes() {
  // The second field of statm is resident pages, turned into bytes with 4096-byte pages; if the
  // file cannot be read both counts stay 0 and the result is 0.
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0;
}

// Members are built in declaration order, so store must come before config and config before db,
// which take references to them.
struct Loaded {
  CMemorySettingsStore store;
  CConfig config{store};
  CStationDatabase db{CProgramFolder(StationSet()), config};
  double residentGrowth = 0;
  Loaded() {
    const double before = ResidentBytes();
    db.LoadStationLists();
    residentGrowth = ResidentBytes() - before;
  }
};

// Built on first call and then shared by every later benchmark, so only the first caller pays for
// the load and measures its memory growth.
Loaded& Shared() {
  static Loaded loaded;
  return loaded;
}

// A station of the largest list, to key the searches with.
std::string_view SampleEntry() {
  CStationDatabase& db = Shared().db;
  // The largest file wins, with ties keeping the lower index; the loop starts at 1 because file 0
  // is the first candidate.
  int largest = 0;
  for (int i = 1; i < db.GetFileCount(); ++i) {
    if (db.GetFileEntryCount(i) > db.GetFileEntryCount(largest)) largest = i;
  }
  const CEntryList& entries = db.GetFileEntries(largest);
  // A heard station with a PI and a locator, so every kind finds something.
  for (int i = entries.Size() / 2; i < entries.Size(); ++i) {
    const std::string_view e = entries.At(i);
    if (EntryField(e, field::kStatus) != " " && EntryField(e, field::kPi) != "    " &&
        EntryField(e, field::kSquare) != "    ") {
      return e;
    }
  }
  return entries.At(entries.Size() / 2);
}

// Runs first, in a fresh process: how much the loaded set adds to the
// resident memory, and what the database itself holds.
void BM_LoadedSetMemory(benchmark::State& state) {
  // The set is already loaded by Shared(), so the single timed iteration only reads a count; the
  // counters carry the result.
  for (auto _ : state) benchmark::DoNotOptimize(Shared().db.GetFileCount());
  state.counters["rss_growth_MB"] = Shared().residentGrowth / 1e6;
  state.counters["held_MB"] = static_cast<double>(Shared().db.MemoryBytes()) / 1e6;
  int stations = 0;
  for (int i = 0; i < Shared().db.GetFileCount(); ++i) stations += Shared().db.GetFileEntryCount(i);
  state.counters["stations"] = stations;
}
BENCHMARK(BM_LoadedSetMemory)->Iterations(1);

void BM_LoadStationLists(benchmark::State& state) {
  CMemorySettingsStore store;
  CConfig config(store);
  const fs::path set = StationSet();
  LoadResult r;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A fresh database each pass, so construction, the full load and destruction at the end of the
    // body are all timed; the counters keep the last pass.
    CStationDatabase db(CProgramFolder(set), config);
    r = db.LoadStationLists();
    bytes = db.MemoryBytes();
    benchmark::DoNotOptimize(r);
  }
  state.counters["files"] = r.files;
  state.counters["stations"] = r.entries;
  state.counters["held_MB"] = static_cast<double>(bytes) / 1e6;
}
// A minimum of two seconds so that several loads are averaged.
BENCHMARK(BM_LoadStationLists)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void RunSearch(benchmark::State& state, int kind, const std::string& key, const SearchArea& area = {}) {
  CStationDatabase& db = Shared().db;
  SearchResult r;
  for (auto _ : state) {
    // The third argument is false here and true in BM_RefineAllStations, the refinement case.
    r = db.Search(kind, key, false, area);
    benchmark::DoNotOptimize(r);
  }
  // Zero when the search found nothing, otherwise the size of the result list.
  state.counters["matches"] = r.Found() ? db.GetResultCount() : 0;
}

void BM_Frequency(benchmark::State& state) {
  RunSearch(state, search::kFrequency, MakeFrequencyKey(EntryField(SampleEntry(), field::kFrequency)));
}
BENCHMARK(BM_Frequency)->Unit(benchmark::kMillisecond);

void BM_Pi(benchmark::State& state) {
  const std::string_view e = SampleEntry();
  RunSearch(state, search::kPi, MakePiKey(EntryField(e, field::kFrequency), EntryField(e, field::kPi)));
}
BENCHMARK(BM_Pi)->Unit(benchmark::kMillisecond);

void BM_PiPattern(benchmark::State& state) {
  const std::string_view e = SampleEntry();
  std::string pattern(EntryField(e, field::kPi));
  // Replacing the second PI character gives a pattern key, e.g. "6201" becomes "6*01".
  pattern[1] = '*';
  RunSearch(state, search::kPi, MakePiKey(EntryField(e, field::kFrequency), pattern));
}
BENCHMARK(BM_PiPattern)->Unit(benchmark::kMillisecond);

void BM_CountryList(benchmark::State& state) {
  const std::string_view e = SampleEntry();
  RunSearch(state, search::kCountry, MakeCountryKey(EntryField(e, field::kFrequency), EntryField(e, field::kCountry)));
}
BENCHMARK(BM_CountryList)->Unit(benchmark::kMillisecond);

void BM_StationName(benchmark::State& state) {
  const std::string_view e = SampleEntry();
  RunSearch(state, search::kStationName,
            MakeStationNameKey(EntryField(e, field::kFrequency), EntryField(e, field::kStationName)));
}
BENCHMARK(BM_StationName)->Unit(benchmark::kMillisecond);

void BM_Area(benchmark::State& state) {
  const std::string_view e = SampleEntry();
  SearchArea area;
  // The area size comes from the Arg values 1 and 5.
  area.areaSize = static_cast<int>(state.range(0));
  RunSearch(state, search::kArea, MakeAreaKey(EntryField(e, field::kFrequency), EntryField(e, field::kSquare)), area);
}
BENCHMARK(BM_Area)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// A fixed key rather than the sample entry: every heard station on " 98.00".
void BM_Status(benchmark::State& state) { RunSearch(state, search::kStatus, MakeStatusKey(" 98.00", "x")); }
BENCHMARK(BM_Status)->Unit(benchmark::kMillisecond);

void BM_FindStn(benchmark::State& state) {
  const std::string_view e = SampleEntry();
  RunSearch(state, search::kFindStn, MakePiKey(EntryField(e, field::kFrequency), EntryField(e, field::kPi)));
}
BENCHMARK(BM_FindStn)->Unit(benchmark::kMillisecond);

void BM_FindAfs(benchmark::State& state) {
  const std::string_view e = SampleEntry();
  std::string afs;
  // Twenty-five frequencies each followed by a space, 88.0, 88.8 and so on up to 88.0 + 24 × 0.8 =
  // 107.2.
  for (int i = 0; i < 25; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f ", 88.0 + i * 0.8);
    afs += text;
  }
  RunSearch(state, search::kFindAfs, MakeFindAfsKey(EntryField(e, field::kFrequency), EntryField(e, field::kPi), afs));
}
BENCHMARK(BM_FindAfs)->Unit(benchmark::kMillisecond);

void BM_PartialFind(benchmark::State& state) {
  PartialFindOptions options;
  // Bit 0 of the first argument sets match case and bit 1 remove spaces; with remove spaces the
  // rare text is written without its space.
  options.matchCase = state.range(0) & 1;
  options.removeSpaces = state.range(0) & 2;
  const char* text = state.range(1) ? "radio" : options.removeSpaces ? "RockMix" : "Rock Mix";
  const PartialFindKey request = BuildPartialFindKey(" 98.00", text, options);
  RunSearch(state, request.kind, request.key);
}
// (flags, text): "radio" matches a tenth of the stations; "Rock Mix" (or
// "RockMix" with remove-spaces) is a rarer text. Flags: 1 match case, 2
// remove spaces.
BENCHMARK(BM_PartialFind)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond);

void BM_PowerFilterOverCountry(benchmark::State& state) {
  CStationDatabase& db = Shared().db;
  // The setting is written into the shared config and stays there after this benchmark.
  Shared().config.WriteIntSetting(setting::PwrFilterNbr, 9);
  const std::string_view e = SampleEntry();
  const std::string countryKey = MakeCountryKey(EntryField(e, field::kFrequency), EntryField(e, field::kCountry));
  SearchResult r;
  for (auto _ : state) {
    // The country search is repeated untimed each iteration, so every timed power filter starts
    // from the same country result.
    state.PauseTiming();
    db.Search(search::kCountry, countryKey);
    state.ResumeTiming();
    r = db.Search(search::kPowerFilter, countryKey);
    benchmark::DoNotOptimize(r);
  }
  state.counters["matches"] = r.Found() ? db.GetResultCount() : 0;
}
BENCHMARK(BM_PowerFilterOverCountry)->Unit(benchmark::kMillisecond);

void BM_RefineAllStations(benchmark::State& state) {
  // The worst refinement: a frequency search over a list shown of every
  // heard station.
  CStationDatabase& db = Shared().db;
  SearchResult r;
  for (auto _ : state) {
    // The status search is untimed; only the frequency search refining its result (the true
    // argument) is measured.
    state.PauseTiming();
    db.Search(search::kStatus, MakeStatusKey(" 98.00", "x"));
    state.ResumeTiming();
    r = db.Search(search::kFrequency, MakeFrequencyKey(EntryField(SampleEntry(), field::kFrequency)), true);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_RefineAllStations)->Unit(benchmark::kMillisecond);

}  // namespace
