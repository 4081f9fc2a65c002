#pragma once
// What a window opened from the main window may use of it: the core objects
// it works on (WindowContext) and the few things only the main window can do
// (IMainWindowHost). Routers and dialogs take these two and nothing of the
// application shell, so a test builds them with a fake host on its own
// objects instead of starting the whole program.

#include <functional>
#include <string>
#include <vector>

#include "common/CommandTable.h"
#include "map/MapView.h"

class QObject;
class QWidget;

namespace farlo {

class CConfig;
class CProgramFolder;
class CRdsDecoder;
class CScreenDump;
class CSidetone;
class CStationDatabase;
class CTunerMonitor;
class IClock;
class IPrompts;
struct DocumentSettings;
struct PowerFilterSettings;
struct SearchResult;

// The core objects of the running program, for as long as the main window
// lives.
struct WindowContext {
  CConfig& config;               // the stored settings
  DocumentSettings& settings;    // the working copies the program runs on
  const CProgramFolder& folder;  // where the data folders are
  CTunerMonitor& tuner;          // the current frequency and the tuner recorder
  CStationDatabase& stations;    // the lists and the shown search result
  CRdsDecoder& decoder;          // what is received
  const IClock& clock;
  CScreenDump& screenDump;  // the dumps and the one shown
  CSidetone& sidetone;      // the alarm
};

// What changed, for the main window to show it at once.
enum class SettingsChange {
  kQualityLayout,  // the RDS page: the quality panels
  kFinder,         // bearing and distance, quick keys, power filter
  kTunerPanels,    // the tuner record: its four panels
  kNotesReminder,  // the alarms page
  kOwnLocation,    // bearing and distance from a new own locator
  kQuickKeys,      // the active list: the quick keys' countries
  kNotes,          // the note index and the selected row's markers
  kMapAreas,       // the squares marked on the map
  kStatusPanes,    // the status bar's panes
};

class IMainWindowHost {
 public:
  virtual ~IMainWindowHost() = default;

  // The window the dialogs open over.
  virtual QWidget* DialogParent() = 0;
  // How windows ask the listener: messages, questions, modal dialogs and
  // file choosers.
  virtual IPrompts& Prompts() = 0;

  // Connects a command of the command table (its menu items, keys and
  // "Stations" entry) to `handler`; the table's rule decides when it may
  // run. `owner` ends the binding when it is destroyed.
  virtual void BindCommand(Command id, QObject* owner, std::function<void()> handler) = 0;

  // The selected row of the station list (an index into the stations'
  // shown result), -1 when none.
  virtual int SelectedRow() const = 0;
  // Selects the row, scrolls it into view and gives the list the focus.
  virtual void SelectRow(int row) = 0;
  // The station list has the focus again.
  virtual void FocusStationList() = 0;
  // The shown rows were changed in place: they are read again.
  virtual void ReloadStationList() = 0;
  // Runs a search and shows its list and row as the main view's own
  // searches do; false when it found nothing.
  virtual bool ShowSearch(int kind, const std::string& key) = 0;
  // Shows the outcome of a search run by a window.
  virtual bool ShowSearchResult(const SearchResult& result) = 0;

  // Something a window changed takes effect on the main window at once.
  virtual void SettingsChanged(SettingsChange change) = 0;
  // A confirmed "Properties" sheet: its copy becomes the settings the
  // program runs on (the tuner takes its record and automatic functions).
  virtual void ReplaceSettings(const DocumentSettings& settings) = 0;

  // Opens the map modally over `parent`; every failure is reported there.
  // Returns the opening result (0 when the map was shown).
  virtual int OpenMap(MapMode mode, const std::vector<MapEntry>& entries, QWidget* parent) = 0;
  // The "Power filter" window on `filter`; true when it was confirmed (the
  // choice is then stored and in `filter`).
  virtual bool OpenPowerFilter(QWidget* parent, PowerFilterSettings& filter) = 0;

  // The tuner words read from the port are recorded (the setup's
  // "Remote test") or not.
  virtual void SetTunerRecording(bool on) = 0;
};

}  // namespace farlo
