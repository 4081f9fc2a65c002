/*
 * Implements the main window's host interface on the frame. The constructor packs the program's
 * core objects into one WindowContext, creates the four subsystem command routers as its children
 * with itself as their host, and then keeps station-dependent commands in step with the list
 * selection. Most host calls pass to the frame's view, its command table or its serial port.
 * SettingsChanged maps each kind of setup change to the view or frame call that applies it. The
 * frame's view must already exist, since the constructor reads its list and model.
 */
#include "ui/FrameHost.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "common/CommandTable.h"
#include "config/gui/SetupCommands.h"
#include "logbook/gui/LogbookCommands.h"
#include "map/gui/MapCommands.h"
#include "stations/StationSearch.h"
#include "stations/gui/StationCommands.h"
#include "sources/SerialPort.h"
#include "ui/CommandBinder.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"
#include "ui/MainFrame.h"
#include "ui/StationListModel.h"

namespace farlo {

// With the frame as QObject parent, the host and its routers are deleted with the frame.
CFrameHost::CFrameHost(CFarloApp& app, CMainFrame& frame)
    : QObject(&frame),
      m_app(app),
      m_frame(frame),
      m_context{app.Config(),  app.Doc().Settings(), app.Doc().ProgramFolder(), app.Doc().Tuner(), app.Stations(),
                app.Decoder(), app.Clock(),          app.ScreenDump(),          app.Sidetone()} {
  setObjectName(QStringLiteral("frameHost"));
  // Only the station and map routers are kept as members, for OpenPowerFilter and OpenMap. The
  // setup and logbook routers are held only by their QObject parent.
  m_stations = new CStationCommands(m_context, *this, this);
  new CSetupCommands(m_context, *this, this);
  m_map = new CMapCommands(m_context, *this, this);
  new CLogbookCommands(m_context, *this, this);
  FollowSelection();
}

CFrameHost::~CFrameHost() = default;

void CFrameHost::FollowSelection() {
  CFarloView& view = *m_frame.View();
  // Refreshes every command whose rule has kNeedsStation, so its enabled state matches the current
  // selection.
  const auto follow = [this] {
    for (const CommandRow& row : CommandRows()) {
      if ((row.rule & rule::kNeedsStation) != 0) m_frame.Commands().Refresh(row.id);
    }
  };
  connect(view.StationList()->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
  // A model reset is followed as well as a selection change, so the commands are refreshed when
  // the list is reloaded.
  connect(view.StationModel(), &QAbstractItemModel::modelReset, this, follow);
  // One call at construction sets the commands' state before any selection change happens.
  follow();
}

QWidget* CFrameHost::DialogParent() { return &m_frame; }

IPrompts& CFrameHost::Prompts() { return m_app.Prompts(); }

void CFrameHost::BindCommand(Command id, QObject* owner, std::function<void()> handler) {
  m_frame.Commands().Bind(id, owner, std::move(handler));
}

int CFrameHost::SelectedRow() const { return m_frame.View()->SelectedRow(); }

void CFrameHost::SelectRow(int row) {
  QTableView* list = m_frame.View()->StationList();
  const QModelIndex index = m_frame.View()->StationModel()->index(row, 0);
  // ClearAndSelect with Rows replaces any earlier selection with the whole row, then the list
  // scrolls to it and takes the focus.
  list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list->scrollTo(index);
  list->setFocus();
}

void CFrameHost::FocusStationList() { m_frame.View()->StationList()->setFocus(); }

void CFrameHost::ReloadStationList() { m_frame.View()->StationModel()->Reload(); }

// The host's search never refines; it uses the view's default of false.
bool CFrameHost::ShowSearch(int kind, const std::string& key) { return m_frame.View()->ShowSearch(kind, key); }

bool CFrameHost::ShowSearchResult(const SearchResult& result) { return m_frame.View()->ShowSearchResult(result); }

void CFrameHost::SettingsChanged(SettingsChange change) {
  CFarloView& view = *m_frame.View();
  switch (change) {
    case SettingsChange::kQualityLayout:
      view.ApplyQualityLayout();
      break;
    case SettingsChange::kFinder:
      // A nonzero setting shows bearing and distance.
      view.SetBearingAndDistanceShown(m_context.settings.finder.showBearingAndDistance != 0);
      view.OnQuickKeysChanged();
      // The power filter applies to the list shown, as a click on its column does.
      view.OnStationHeader(search::kPowerFilter);
      break;
    case SettingsChange::kTunerPanels:
      view.RefreshTunerPanels();
      break;
    case SettingsChange::kNotesReminder:
      view.OnNotesReminderChanged();
      break;
    case SettingsChange::kOwnLocation:
      view.OnOwnLocationChanged();
      break;
    case SettingsChange::kQuickKeys:
      view.RefreshQuickKeys();
      break;
    case SettingsChange::kNotes:
      view.RefreshNotes();
      break;
    case SettingsChange::kMapAreas:
      view.ReloadMapArea();
      break;
    case SettingsChange::kStatusPanes:
      m_frame.RefreshStatusPanes();
      break;
  }
}

void CFrameHost::ReplaceSettings(const DocumentSettings& settings) { m_app.Doc().ReplaceSettings(settings); }

int CFrameHost::OpenMap(MapMode mode, const std::vector<MapEntry>& entries, QWidget* parent) {
  // The result is whatever the map router's Open returns.
  return m_map->Open(mode, entries, parent);
}

bool CFrameHost::OpenPowerFilter(QWidget* parent, PowerFilterSettings& filter) {
  return m_stations->EditPowerFilter(parent, filter);
}

void CFrameHost::SetTunerRecording(bool on) {
  // With no serial port open, the call does nothing.
  if (CSerialPort* port = m_frame.Port()) port->TunerWordParser().SetRecording(on);
}

}  // namespace farlo
