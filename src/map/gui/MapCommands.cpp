#include "map/gui/MapCommands.h"

#include <QTableView>
#include <filesystem>
#include <algorithm>

#include "common/ProgramFolder.h"
#include "config/DocumentSettings.h"
#include "config/SetupRules.h"
#include "geo/HeardSquares.h"
#include "geo/gui/HeardLocatorsDlg.h"
#include "logbook/gui/MapLink.h"
#include "map/gui/MapWindow.h"
#include "platform/QtText.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/CommandBinder.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"
#include "ui/MainFrame.h"
#include "ui/MessageSink.h"

namespace farlo {

namespace {

CMapCommands::ShowHook& Hook() {
  static CMapCommands::ShowHook hook;
  return hook;
}

}  // namespace

void CMapCommands::SetShowHook(ShowHook hook) { Hook() = std::move(hook); }

CMapCommands::~CMapCommands() { SetOpenLoggingMap(nullptr); }

CMapCommands::CMapCommands(CFarloApp& app, CMainFrame& frame) : QObject(&frame), m_app(app), m_frame(frame) {
  setObjectName(QStringLiteral("mapCommands"));
  const auto started = std::chrono::steady_clock::now();
  m_map.Load(m_app.Doc().ProgramFolder().DataFolder(kMapsFolder));
  m_loadTime = std::chrono::steady_clock::now() - started;
  // The Station Log's "Map" button: its logged areas in logging-count mode.
  SetOpenLoggingMap([this](QWidget* parent, const LoggedAreas& areas) {
    std::vector<MapEntry> entries;
    entries.reserve(areas.size());
    for (const auto& [locator, count] : areas) entries.push_back({count, locator});
    return Open(mapmode::kLoggingCount, entries, parent) == 0;
  });

  CCommandBinder& commands = frame.Commands();
  commands.Bind(Command::kShowOnMap, this, [this] { ShowOnMap(); });
  commands.Bind(Command::kHeardLocators, this, &CMapCommands::ShowHeardLocators);
}

CMapCommands* CMapCommands::Of(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (const auto* frame = qobject_cast<const CMainFrame*>(w))
      return frame->findChild<CMapCommands*>(QStringLiteral("mapCommands"), Qt::FindDirectChildrenOnly);
  }
  return nullptr;
}

int CMapCommands::Open(int mode, const std::vector<MapEntry>& entries, QWidget* parent) {
  DocumentSettings& settings = m_app.Doc().Settings();
  const MapOpening opening = PrepareMapOpening(m_map.LoadResult(), mode, entries, ActiveOwnCoordinates(settings));
  if (opening.result != mapresult::kOk) {
    const std::string_view load = MapLoadMessage(opening.result);
    const std::string_view open = MapOpenMessage(opening.result);
    const std::string_view text = load.empty() ? open : load;
    QString message = FromCp1252(std::string(text));
    // A picture that cannot be loaded is named with the place it is looked
    // for, so the listener knows what to put where.
    if (!load.empty()) {
      const std::filesystem::path folder =
          std::filesystem::path(m_app.Doc().ProgramFolder().Root() / std::string(kMapsFolder)).make_preferred();
      const QString where = QString::fromStdU16String(folder.u16string());
      const QString file = QString::fromLatin1(kWorldMapFile.data(), static_cast<qsizetype>(kWorldMapFile.size()));
      message += opening.result == mapresult::kCannotOpen
                     ? QStringLiteral("\n\n%1 is looked for in the folder\n%2").arg(file, where)
                     : QStringLiteral("\n\nThe map picture: %1").arg(
                           QString::fromStdU16String((folder / kWorldMapFile).u16string()));
    }
    if (!message.isEmpty()) ShowMessage(parent, message);
    return opening.result;
  }
  CMapWindow window(m_map, opening, m_app.Config(), settings.map, parent);
  if (Hook()) {
    Hook()(window);
  } else {
    window.exec();
  }
  // The "Map" search area needs marked squares; without any it falls back.
  if (mode == mapmode::kAreaSelection) m_frame.View()->ReloadMapArea();
  return mapresult::kOk;
}

int CMapCommands::ShowOnMap() {
  CFarloView* view = m_frame.View();
  const int row = view->SelectedRow();
  const CStationDatabase& db = m_app.Stations();
  std::string locator;
  if (row >= 0 && row < db.GetResultCount()) locator = std::string(EntryField(db.GetResultEntry(row), field::kLocator));
  return Open(mapmode::kAreaSelection, {MapEntry{1, locator}}, &m_frame);
}

void CMapCommands::ShowHeardLocators() {
  const std::vector<HeardSquare> squares = CollectHeardSquares(m_app.Stations());
  CHeardLocatorsDlg dlg(
      squares,
      [this](QWidget* parent, const std::vector<HeardSquare>& heard) {
        std::vector<MapEntry> entries;
        entries.reserve(heard.size());
        for (const HeardSquare& h : heard) entries.push_back(MapEntry{h.count, h.square});
        Open(mapmode::kStationCount, entries, parent);
      },
      &m_frame);
  if (CHeardLocatorsDlg::Hook()) {
    CHeardLocatorsDlg::Hook()(dlg);
  } else {
    dlg.exec();
  }
}

}  // namespace farlo
