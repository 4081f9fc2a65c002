/*
 * Stands in for the program's main window in tests of one router or dialog. FakeWindowContext
 * builds the core objects in member order on a QTemporaryDir, which is removed along with the
 * context, and hands them out bundled as one WindowContext. CFakeWindowHost keeps each command
 * handler a window binds in a map that Run calls. It turns every request the window makes of the
 * main window into a counter or a recorded entry for the test to inspect. A test makes the
 * context, loads what it needs into it, then builds the window under test over the context and the
 * host.
 */
#pragma once
// A main window for one router or dialog under test, without the program:
// FakeWindowContext owns the core objects on a throw-away program folder,
// and CFakeWindowHost records what the window asked of the main window and
// answers its prompts with a CFakePrompts.

#include <QObject>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "config/DocumentSettings.h"
#include "config/SettingsStore.h"
#include "logbook/DumpView.h"
#include "logbook/ScreenDump.h"
#include "logbook/Sidetone.h"
#include "rds/RdsDecoder.h"
#include "stations/StationDatabase.h"
#include "stations/StationSearch.h"
#include "support/FakePrompts.h"
#include "tuner/TunerMonitor.h"
#include "ui/MainWindowHost.h"

namespace farlo::test {

class FakeWindowContext {
 public:
  // Relies on declaration order: m_dir comes before m_folder, which takes its path, m_store before
  // m_config, and m_player before m_sidetone.
  FakeWindowContext()
      : m_folder(std::filesystem::path(m_dir.path().toStdString())),
        m_config(m_store),
        m_stations(m_folder, m_config),
        m_screenDump(m_folder, m_decoder, m_dumpHost, m_clock),
        m_sidetone(m_player) {}

  std::filesystem::path Folder() const { return m_folder.Root(); }
  CConfig& Config() { return m_config; }
  CStationDatabase& Stations() { return m_stations; }
  // The bundle refers to this object's members, so it is valid only while the context lives.
  const WindowContext& Context() const { return m_context; }

 private:
  class CNoDumpView final : public IDumpViewHost {};
  // Both calls return at once without a sound, so the sidetone runs silently.
  class CSilentPlayer final : public ITonePlayer {
   public:
    void Tone(int /*frequencyHz*/, int /*milliseconds*/, const CStopSignal& /*stop*/) override {}
    void Silence(int /*milliseconds*/, const CStopSignal& /*stop*/) override {}
  };

  QTemporaryDir m_dir;
  CProgramFolder m_folder;
  CMemorySettingsStore m_store;
  CConfig m_config;
  DocumentSettings m_settings;
  CTunerMonitor m_tuner;
  CStationDatabase m_stations;
  CRdsDecoder m_decoder;
  CManualClock m_clock;
  CNoDumpView m_dumpHost;
  CScreenDump m_screenDump;
  CSilentPlayer m_player;
  CSidetone m_sidetone;
  // Declared last so every member it refers to is built before it.
  WindowContext m_context{m_config,  m_settings, m_folder,     m_tuner,   m_stations,
                          m_decoder, m_clock,    m_screenDump, m_sidetone};
};

class CFakeWindowHost final : public IMainWindowHost {
 public:
  struct MapOpening {
    MapMode mode;
    // Copied from each MapEntry's count and locator.
    std::vector<std::pair<int, std::string>> entries;  // {count, locator}
  };

  QWidget* DialogParent() override { return &window; }
  IPrompts& Prompts() override { return prompts; }
  // A second bind for the same id replaces the first; the owner is ignored.
  void BindCommand(Command id, QObject* /*owner*/, std::function<void()> handler) override {
    commands[id] = std::move(handler);
  }
  // Runs a bound command as the main window would; false when none is bound.
  bool Run(Command id) {
    const auto it = commands.find(id);
    if (it == commands.end()) return false;
    it->second();
    return true;
  }
  int SelectedRow() const override { return selectedRow; }
  void SelectRow(int row) override { selectedRow = row; }
  void FocusStationList() override { ++focused; }
  void ReloadStationList() override { ++reloaded; }
  // Records the kind and key and reports success without showing anything.
  bool ShowSearch(int kind, const std::string& key) override {
    searches.push_back({kind, key});
    return true;
  }
  bool ShowSearchResult(const SearchResult& result) override {
    shownResults.push_back(result);
    return true;
  }
  void SettingsChanged(SettingsChange change) override { changes.push_back(change); }
  void ReplaceSettings(const DocumentSettings& /*settings*/) override { ++settingsReplaced; }
  // Records the mode and the entries and returns 0.
  int OpenMap(MapMode mode, const std::vector<MapEntry>& entries, QWidget* /*parent*/) override {
    MapOpening opening{mode, {}};
    for (const MapEntry& e : entries) opening.entries.emplace_back(e.count, e.locator);
    maps.push_back(opening);
    return 0;
  }
  // Always false and leaves the filter untouched; a test that needs the real dialog goes through
  // the program's frame host instead.
  bool OpenPowerFilter(QWidget* /*parent*/, PowerFilterSettings& /*filter*/) override { return false; }
  void SetTunerRecording(bool on) override { tunerRecording = on; }

  QWidget window;
  CFakePrompts prompts;
  std::map<Command, std::function<void()>> commands;
  int selectedRow = -1;
  int focused = 0;
  int reloaded = 0;
  int settingsReplaced = 0;
  bool tunerRecording = false;
  std::vector<std::pair<int, std::string>> searches;
  std::vector<SearchResult> shownResults;
  std::vector<SettingsChange> changes;
  std::vector<MapOpening> maps;
};

}  // namespace farlo::test
