#pragma once
// The map's commands in the main window: View > "&Show on map" (also the
// "Stations" context menu and Ctrl+M), View > "Heard locators", and the
// opening of the map that other windows ask the main window for (the station
// log's "Map" button). It loads the world picture once when the main window
// is built.

#include <QObject>
#include <chrono>
#include <functional>
#include <vector>

#include "map/MapView.h"
#include "map/WorldMap.h"

class QWidget;

namespace farlo {

class CMapWindow;
class IMainWindowHost;
struct WindowContext;

class CMapCommands : public QObject {
  Q_OBJECT

 public:
  // Binds the commands on `host`; `owner` ends the bindings.
  CMapCommands(const WindowContext& context, IMainWindowHost& host, QObject* owner);

  // Opens the map in `mode` with its entries ({count, locator} pairs) and
  // shows it modally over `parent`. Failures are reported here ("Map not
  // exists", "Unknown location", ... ) and nothing changes. After the
  // area-selection mode the main window takes up the stored squares.
  // Returns the opening result (0 when the window was shown).
  int Open(MapMode mode, const std::vector<MapEntry>& entries, QWidget* parent);

  // View > "&Show on map": the selected station's locator in area-selection
  // mode.
  int ShowOnMap();
  // View > "Heard locators".
  void ShowHeardLocators();

  const CWorldMap& WorldMap() const { return m_map; }
  // How long loading and checking the picture took at start-up.
  std::chrono::nanoseconds LoadTime() const { return m_loadTime; }

 private:
  const WindowContext& m_context;
  IMainWindowHost& m_host;
  CWorldMap m_map;
  std::chrono::nanoseconds m_loadTime{0};
};

}  // namespace farlo
