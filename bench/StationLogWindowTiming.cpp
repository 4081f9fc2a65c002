// Times the Station Log window on a season of loggings: 365 day files of
// 1096 entries each (400,040 rows), from the start of loading to a painted
// window, and a sort by a column to the repainted window. Not a test: run it
// from a Release build on a program folder with station lists, for example
//   scripts/gen-station-lists.py --out /tmp/farlo-set --stations 200000
//   QT_QPA_PLATFORM=offscreen build/rel/bench/stationlogwindow_timing /tmp/farlo-set
// The day files are written into "Loggings" of that folder (replacing those
// of the same names); their entries name stations of the initial country's
// list, so distances and areas are derived as for real loggings.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/FixedColumns.h"
#include "config/SettingsStore.h"
#include "logbook/LogEntry.h"
#include "logbook/StationLog.h"
#include "logbook/gui/StationLogDlg.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/FarloApp.h"
#include "ui/FrameHost.h"
#include "ui/MainFrame.h"
#include "ui/Prompts.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 365;
constexpr int kPerDay = 1096;

// Processor time of this process in ms: on a shared machine the wall time
// also counts the waits for other processes.
long long CpuMs() { return static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC; }

// Messages go to the error output; nothing waits for an answer.
class CQuietPrompts final : public farlo::IPrompts {
 public:
  void Message(QWidget* /*parent*/, const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
  bool Question(QWidget* /*parent*/, const QString& /*text*/, farlo::DefaultAnswer /*preset*/) override {
    return false;
  }
  int RunModal(QDialog& /*dialog*/) override { return QDialog::Rejected; }
  QString OpenFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QStringList OpenFiles(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

std::vector<fs::path> WriteDayFiles(const fs::path& folder, const farlo::CStationDatabase& db) {
  fs::create_directories(folder / "Loggings");
  std::vector<fs::path> paths;
  const int stations = db.GetResultCount();
  int next = 0;
  for (int d = 0; d < kDays; ++d) {
    const int year = 2020 + d / 360;
    const int month = 1 + (d / 30) % 12;
    const int day = 1 + d % 30;
    char name[32];
    std::snprintf(name, sizeof name, "%04d%02d%02d.txt", year, month, day);
    std::string text;
    for (int i = 0; i < kPerDay; ++i) {
      farlo::LogEntry e;
      const int seconds = i * 78;
      e.utc = farlo::Format("%02d%02d.%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
      if (stations > 0 && i % 10 != 0) {
        const std::string_view entry = db.GetResultEntry(next++ % stations);
        e.frequency = std::string(farlo::EntryField(entry, farlo::field::kFrequency));
        e.pi = std::string(farlo::EntryField(entry, farlo::field::kPi));
        e.country = std::string(farlo::EntryField(entry, farlo::field::kCountry));
        e.station = std::string(farlo::EntryField(entry, farlo::field::kStationText));
        e.ps = "PS " + std::to_string(i % 100000);
      } else {
        e.frequency = " 99.90";
        e.country = "   ";
      }
      e.notes = i % 7 == 0 ? "fading, strong Es" : "";
      text += farlo::FormatDayFileLine(e);
      text += "\r\n";
    }
    const fs::path path = folder / "Loggings" / name;
    std::ofstream(path, std::ios::binary) << text;
    paths.push_back(path);
  }
  return paths;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <program folder with ListFiles>\n", argv[0]);
    return 2;
  }
  const fs::path folder = fs::absolute(argv[1]);
  CQuietPrompts prompts;
  farlo::CMemorySettingsStore store;
  farlo::LaunchOptions options;
  options.openPort = false;
  farlo::CFarloApp app(store, farlo::CProgramFolder(folder), options, &prompts);
  if (!app.InitInstance()) return 1;
  QApplication::processEvents();
  std::fprintf(stderr, "stations of the initial country: %d\n", app.Stations().GetResultCount());
  const std::vector<fs::path> files = WriteDayFiles(folder, app.Stations());

  QElapsedTimer timer;
  // The core's part alone: reading the files, then with the distances and
  // areas looked up in the station lists.
  for (const bool lookup : {false, true}) {
    farlo::CStationLog log;
    log.SetFiles(files, farlo::CStationLog::Opening::kChosenFiles);
    long long cpu = CpuMs();
    timer.restart();
    log.Load(lookup ? farlo::StationLookup{&app.Stations(), "60 45N  24 10E"} : farlo::StationLookup{});
    std::printf("core load of %d rows %s: %lld ms (processor %lld ms)\n", log.RowCount(),
                lookup ? "with distances" : "without distances", static_cast<long long>(timer.elapsed()),
                CpuMs() - cpu);
    if (!lookup) continue;
    for (const int column : {farlo::logcol::kFreq, farlo::logcol::kDistance, farlo::logcol::kDate}) {
      cpu = CpuMs();
      timer.restart();
      log.Sort(column);
      std::printf("core sort by %s: %lld ms (processor %lld ms)\n", farlo::LogColumn(column).header,
                  static_cast<long long>(timer.elapsed()), CpuMs() - cpu);
    }
  }

  long long cpu = CpuMs();
  timer.restart();
  farlo::CFrameHost& host = app.Frame()->Host();
  farlo::CStationLogDlg dlg(host.Context(), host);
  dlg.SetFiles(files, farlo::CStationLog::Opening::kChosenFiles);
  dlg.Load();
  const qint64 loaded = timer.elapsed();
  dlg.show();
  dlg.grab();  // paints the window and its visible rows
  QApplication::processEvents();
  const qint64 painted = timer.elapsed();
  std::printf("rows: %d\n", dlg.Log().RowCount());
  std::printf("open (load %lld ms) to painted window: %lld ms (processor %lld ms)\n", static_cast<long long>(loaded),
              static_cast<long long>(painted), CpuMs() - cpu);

  for (const int column :
       {farlo::logcol::kFreq, farlo::logcol::kStation, farlo::logcol::kDistance, farlo::logcol::kDate}) {
    cpu = CpuMs();
    timer.restart();
    dlg.SortBy(column);
    dlg.grab();
    std::printf("sort by %s to painted window: %lld ms (processor %lld ms)\n", farlo::LogColumn(column).header,
                static_cast<long long>(timer.elapsed()), CpuMs() - cpu);
  }
  return 0;
}
