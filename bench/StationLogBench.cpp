// Loading a year of loggings into the Station Log: 400,000 entries in 365
// day files, each entry's station found in 200,000 stations of 243 list
// files for its distance and area. The fixture is written once per run into
// a temporary folder and removed at the end.
//
// Target: the load under 2 s and the whole process under 150 MB (peak
// resident size, e.g. "Maximum resident set size" of /usr/bin/time -v).
// The load grows with the entries only: LoadScaling shows the same entries
// spread over more files taking the same time.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/FixedColumns.h"
#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "config/SettingsStore.h"
#include "logbook/LogEntry.h"
#include "logbook/StationLog.h"
#include "geo/CountryTable.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"

namespace {

namespace fs = std::filesystem;
using namespace farlo;

constexpr int kStations = 200000;
constexpr int kEntries = 400000;
constexpr int kDays = 365;
constexpr const char* kOwn = "60 45N  24 10E";

// Resident memory of the process in bytes (Linux).
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Station list lines: frequency, polarisation, PI, power, locator, station
// text, spread over every country of the table in frequency order.
void WriteStationLists(const fs::path& folder) {
  fs::create_directories(folder / "ListFiles");
  const char* const lon = "ABCDEFGHIJKLMNOPQR";
  int written = 0;
  for (int row = 0; row < kCountryCount; ++row) {
    const std::string code = GetCountryCode(GetCountryRow(row));
    if (code.size() != 3 || fs::exists(folder / "ListFiles" / (code + ".lst.txt"))) continue;
    const int count = (kStations - written) / (kCountryCount - row);
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 64);
    for (int i = 0; i < count; ++i) {
      const int khz = 87500 + (i * 20500 / count) / 100 * 100;
      const int n = written + i;
      char locator[7] = {lon[n % 18],
                         lon[(n / 18) % 18],
                         static_cast<char>('0' + n % 10),
                         static_cast<char>('0' + (n / 10) % 10),
                         0,
                         0,
                         0};
      text += Format("%6s H %04X %7.3f %-6s     Radio %d,Town %d\r\n",
                     Format("%d.%02d", khz / 1000, khz % 1000 / 10).c_str(), 0x1000 + n % 0xE000, 1.0 + n % 50, locator,
                     n % 97, n);
    }
    std::ofstream(folder / "ListFiles" / (code + ".lst.txt"), std::ios::binary) << text;
    written += count;
  }
}

// Day files of entries taken from the loaded lists: nine in ten identified
// stations, the rest unidentified.
std::vector<fs::path> WriteDayFiles(const fs::path& folder, const CStationDatabase& db, int days) {
  fs::create_directories(folder / "Loggings");
  std::vector<fs::path> files;
  const int perDay = kEntries / days;
  int n = 0;
  // Consecutive calendar days from the first of January 2020 (a leap year):
  // the loader takes only day files named after a date the calendar has.
  const std::int64_t first = DateTimeToUnix(DateTime{2020, 1, 1});
  for (int day = 0; day < days; ++day) {
    const std::string digits = FormatDate(UnixToDateTime(first + std::int64_t{day} * 86400));
    std::string text;
    const int count = day == days - 1 ? kEntries - perDay * (days - 1) : perDay;
    for (int i = 0; i < count; ++i, ++n) {
      LogEntry e;
      e.utc = Format("%02d%02d.%02d", i / 3600 % 24, i / 60 % 60, i % 60);
      const int file = n % db.GetFileCount();
      const CEntryList& entries = db.GetFileEntries(file);
      const std::string_view station =
          entries.At(static_cast<int>((static_cast<long long>(n) * 7919) % entries.Size()));
      e.frequency = std::string(EntryField(station, field::kFrequency));
      e.pi = std::string(EntryField(station, field::kPi));
      e.ps = "RADIO   ";
      if (n % 10 == 9) {
        e.country = "   ";
      } else {
        e.country = std::string(EntryField(station, field::kCountry));
        e.station = std::string(Trim(EntryField(station, field::kStationText)));
      }
      e.notes = n % 3 == 0 ? "fading" : "";
      text += FormatDayFileLine(e);
      text += "\r\n";
    }
    files.push_back(folder / "Loggings" / (digits + ".txt"));
    std::ofstream(files.back(), std::ios::binary) << text;
  }
  return files;
}

struct Fixture {
  fs::path root = fs::temp_directory_path() / ("farlo-bench-log-" + std::to_string(::getpid()));
  CMemorySettingsStore store;
  CConfig config{store};
  std::unique_ptr<CStationDatabase> db;

  Fixture() {
    fs::remove_all(root);
    WriteStationLists(root);
    db = std::make_unique<CStationDatabase>(CProgramFolder(root), config);
    db->LoadStationLists();
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::vector<fs::path> Days(int days) {
    std::error_code ec;
    fs::remove_all(root / "Loggings", ec);
    return WriteDayFiles(root, *db, days);
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// The load the Station Log window and "log-summary" do.
void LoadYear(benchmark::State& state) {
  Fixture& f = Shared();
  const std::vector<fs::path> files = f.Days(static_cast<int>(state.range(0)));
  const double before = ResidentBytes();
  double rows = 0;
  double identified = 0;
  double growth = 0;
  for (auto _ : state) {
    CStationLog log;
    log.SetFiles(files, CStationLog::Opening::kChosenFiles);
    log.Load(StationLookup{f.db.get(), kOwn});
    rows = log.RowCount();
    if (log.RowCount() != kEntries) {
      state.SkipWithError(Format("loaded %d rows of the %d written", log.RowCount(), kEntries).c_str());
      break;
    }
    growth = ResidentBytes() - before;
    state.PauseTiming();
    identified = 0;
    for (int i = 0; i < log.RowCount(); i += 97) identified += log.Row(i).area.empty() ? 0 : 97;
    state.ResumeTiming();
    benchmark::DoNotOptimize(log);
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["rows"] = rows;
  state.counters["with_area"] = identified;
  state.counters["stations"] = kStations;
  state.counters["rows_MB"] = growth / 1e6;
  state.counters["process_MB"] = ResidentBytes() / 1e6;
}
BENCHMARK(LoadYear)->Arg(kDays)->Unit(benchmark::kMillisecond)->Iterations(3);
// The same entries over fewer and more files: the time must not follow the
// number of files.
BENCHMARK(LoadYear)->Name("LoadScaling")->Arg(32)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
