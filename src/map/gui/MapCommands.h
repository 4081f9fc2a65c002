#pragma once
// The map's commands in the main window: View > "&Show on map" (also the
// "Stations" context menu and Ctrl+M), View > "Heard locators", and the entry
// point through which other windows open the map. It loads the world picture
// once when the main window is built.
//
// Opening from another window (the station log's "Map" button):
//
//   if (CMapCommands* map = CMapCommands::Of(this))
//     map->Open(mapmode::kLoggingCount, entries, this);
//
// where entries are {count, locator} pairs. Open reports every failure
// itself and returns the opening result (0 when the window was shown).

#include <QObject>
#include <chrono>
#include <functional>
#include <vector>

#include "map/MapView.h"
#include "map/WorldMap.h"

class QWidget;

namespace farlo {

class CFarloApp;
class CMainFrame;
class CMapWindow;

class CMapCommands : public QObject {
  Q_OBJECT

 public:
  CMapCommands(CFarloApp& app, CMainFrame& frame);
  ~CMapCommands() override;

  // The map commands of the main window that `widget` belongs to, or nullptr.
  static CMapCommands* Of(const QWidget* widget);

  // Opens the map in `mode` (mapmode::k...) with its entries and shows it
  // modally over `parent`. Failures are reported here ("Map not exists",
  // "Unknown location", ... ) and nothing changes. After the area-selection
  // mode the main view takes up the stored squares.
  int Open(int mode, const std::vector<MapEntry>& entries, QWidget* parent);

  // View > "&Show on map": the selected station's locator in area-selection
  // mode.
  int ShowOnMap();
  // View > "Heard locators".
  void ShowHeardLocators();

  const CWorldMap& WorldMap() const { return m_map; }
  // How long loading and checking the picture took at start-up.
  std::chrono::nanoseconds LoadTime() const { return m_loadTime; }

  // Tests: called with the prepared window instead of showing it modally.
  using ShowHook = std::function<void(CMapWindow&)>;
  static void SetShowHook(ShowHook hook);

 private:
  CFarloApp& m_app;
  CMainFrame& m_frame;
  CWorldMap m_map;
  std::chrono::nanoseconds m_loadTime{0};
};

}  // namespace farlo
