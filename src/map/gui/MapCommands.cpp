/*
 * Wires the map commands into the main window and opens the map window. The constructor loads the
 * world picture and times the load, then binds two commands. ShowOnMap and the heard-locators
 * dialog turn their data into {count, locator} entries and go through Open. Open checks them with
 * PrepareMapOpening and then either reports the failure or runs the window modally. Load runs only
 * in the constructor, so every opening reuses the one loaded picture and its result.
 */
#include "map/gui/MapCommands.h"

#include <filesystem>
#include <algorithm>

#include "common/ProgramFolder.h"
#include "config/DocumentSettings.h"
#include "config/SetupRules.h"
#include "geo/HeardSquares.h"
#include "geo/gui/HeardLocatorsDlg.h"
#include "map/gui/MapWindow.h"
#include "platform/QtText.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/MainWindowHost.h"
#include "ui/Prompts.h"

namespace farlo {

CMapCommands::CMapCommands(const WindowContext& context, IMainWindowHost& host, QObject* owner)
    : QObject(owner), m_context(context), m_host(host) {
  setObjectName(QStringLiteral("mapCommands"));
  // The measured time covers reading, the census and unpacking, and is kept for LoadTime.
  const auto started = std::chrono::steady_clock::now();
  m_map.Load(m_context.folder.DataFolder(kMapsFolder));
  m_loadTime = std::chrono::steady_clock::now() - started;
  m_host.BindCommand(Command::kShowOnMap, this, [this] { ShowOnMap(); });
  m_host.BindCommand(Command::kHeardLocators, this, [this] { ShowHeardLocators(); });
}

int CMapCommands::Open(MapMode mode, const std::vector<MapEntry>& entries, QWidget* parent) {
  DocumentSettings& settings = m_context.settings;
  // The own place comes from the settings' active coordinate text; the checks decide the target
  // and the entries.
  const MapOpening opening = PrepareMapOpening(m_map.LoadResult(), mode, entries, ActiveOwnCoordinates(settings));
  if (opening.result != mapresult::kOk) {
    const std::string_view load = MapLoadMessage(opening.result);
    const std::string_view open = MapOpenMessage(opening.result);
    // A load failure uses its own text, otherwise the opening text for 9, 10 or 12 is used. A
    // result with neither stays empty and shows no message.
    const std::string_view text = load.empty() ? open : load;
    QString message = FromCp1252(std::string(text));
    // A picture that cannot be loaded is named with the place it is looked
    // for, so the listener knows what to put where.
    if (!load.empty()) {
      const std::filesystem::path folder =
          std::filesystem::path(m_context.folder.Root() / std::string(kMapsFolder)).make_preferred();
      const QString where = QString::fromStdU16String(folder.u16string());
      const QString file = QString::fromLatin1(kWorldMapFile.data(), static_cast<qsizetype>(kWorldMapFile.size()));
      // A file that could not be opened gets its name and folder on separate lines; every other
      // load failure gives the full path.
      message += opening.result == mapresult::kCannotOpen
                     ? QStringLiteral("\n\n%1 is looked for in the folder\n%2").arg(file, where)
                     : QStringLiteral("\n\nThe map picture: %1")
                           .arg(QString::fromStdU16String((folder / kWorldMapFile).u16string()));
    }
    if (!message.isEmpty()) m_host.Prompts().Message(parent, message);
    return opening.result;
  }
  // The window gets settings.map by reference, so the list names and lists it writes are in place
  // when RunModal returns.
  CMapWindow window(m_map, opening, m_context.config, settings.map, m_host.Prompts(), parent);
  m_host.Prompts().RunModal(window);
  // The "Map" search area needs marked squares; without any it falls back.
  if (mode == MapMode::kAreaSelection) m_host.SettingsChanged(SettingsChange::kMapAreas);
  return mapresult::kOk;
}

int CMapCommands::ShowOnMap() {
  const int row = m_host.SelectedRow();
  const CStationDatabase& db = m_context.stations;
  std::string locator;
  // A row outside the result list leaves the locator empty. The entry still goes to Open with
  // count 1, and the checks decide whether it can be shown.
  if (row >= 0 && row < db.GetResultCount()) locator = std::string(EntryField(db.GetResultEntry(row), field::kLocator));
  return Open(MapMode::kAreaSelection, {MapEntry{1, locator}}, m_host.DialogParent());
}

void CMapCommands::ShowHeardLocators() {
  const std::vector<HeardSquare> squares = CollectHeardSquares(m_context.stations);
  CHeardLocatorsDlg dlg(
      squares,
      [this](QWidget* parent, const std::vector<HeardSquare>& heard) {
        std::vector<MapEntry> entries;
        entries.reserve(heard.size());
        for (const HeardSquare& h : heard) entries.push_back(MapEntry{h.count, h.square});
        Open(MapMode::kStationCount, entries, parent);
      },
      m_host.DialogParent());
  m_host.Prompts().RunModal(dlg);
}

}  // namespace farlo
