#include "stations/gui/StationCommands.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "config/SetupRules.h"
#include "config/gui/SetupDialogs.h"
#include "platform/QtText.h"
#include "stations/CountryInfo.h"
#include "stations/LocationList.h"
#include "stations/StationDatabase.h"
#include "stations/StationEdit.h"
#include "stations/StationEntry.h"
#include "stations/gui/CountryInfoDlg.h"
#include "stations/gui/PartialFindDlg.h"
#include "stations/gui/PowerFilterDlg.h"
#include "stations/gui/StationEditDlg.h"
#include "ui/CommandBinder.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"
#include "ui/MainFrame.h"
#include "ui/MessageSink.h"
#include "ui/ProgressDlg.h"
#include "ui/StationListModel.h"

namespace farlo {

namespace {

OpenListChooserFn& Chooser() {
  static OpenListChooserFn chooser;
  return chooser;
}

QString ChooseListFile(QWidget* parent, const QString& folder, const QString& filter) {
  if (Chooser()) return Chooser()(parent, folder, filter);
  return QFileDialog::getOpenFileName(parent, QStringLiteral("Open Station List"), folder, filter);
}

// "All files|*.lst.txt||" as a Qt filter: "All files (*.lst.txt)".
QString QtFilter(std::string_view filter) {
  const std::size_t bar = filter.find('|');
  const std::string_view name = filter.substr(0, bar);
  std::string_view pattern = bar == std::string_view::npos ? std::string_view() : filter.substr(bar + 1);
  pattern = pattern.substr(0, pattern.find('|'));
  return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name.data(), static_cast<int>(name.size())),
                                       QString::fromLatin1(pattern.data(), static_cast<int>(pattern.size())));
}

}  // namespace

void SetOpenListChooser(OpenListChooserFn chooser) { Chooser() = std::move(chooser); }

CStationCommands::~CStationCommands() { SetPowerFilterOpener(nullptr); }

CStationCommands::CStationCommands(CFarloApp& app, CMainFrame& frame)
    : QObject(&frame), m_app(app), m_frame(frame) {
  setObjectName(QStringLiteral("stationCommands"));
  // The Finder setup page opens the same dialog; it stores the filter at its
  // own OK, and the page's copy takes what was stored.
  SetPowerFilterOpener([&config = m_app.Config()](QWidget* parent, PowerFilterSettings& filter) {
    CPowerFilterDlg dlg(config, parent);
    if (RunSetupDialog(dlg) != QDialog::Accepted) return false;
    filter = dlg.Settings();
    return true;
  });
  CCommandBinder& commands = m_frame.Commands();
  commands.Bind(Command::kOpenStationList, this, &CStationCommands::OpenStationList);
  commands.Bind(Command::kCreateLocationList, this, &CStationCommands::CreateLocationList);
  commands.Bind(Command::kStationEdit, this, &CStationCommands::StationEdit);
  commands.Bind(Command::kPartialFind, this, &CStationCommands::PartialFind);
  commands.Bind(Command::kCountryInfo, this, &CStationCommands::CountryInfo);
  commands.Bind(Command::kPowerFilter, this, &CStationCommands::PowerFilter);

  // "Station Edit" needs a selected station; its menu item follows the
  // selection at once, not only when the menu opens.
  CFarloView& view = View();
  const auto follow = [&commands] { commands.Refresh(Command::kStationEdit); };
  connect(view.StationList()->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
  connect(view.StationModel(), &QAbstractItemModel::modelReset, this, follow);
  follow();
}

CFarloView& CStationCommands::View() { return *m_frame.View(); }

void CStationCommands::ShowText(const std::string& text) { ShowMessage(&View(), FromCp1252(text)); }

void CStationCommands::AfterActiveListChange(unsigned changes) {
  if ((changes & change::kActiveList) == 0) return;
  // The database stored "All files"; the document's copy and the quick keys
  // follow.
  m_app.Doc().Settings().finder.activeList = kAllFilesList;
  View().RefreshQuickKeys();
  m_frame.RefreshStatusPanes();
}

// ------------------------------------------------------------ Open Station List

void CStationCommands::OpenStationList() {
  const std::filesystem::path folder = m_app.Doc().ProgramFolder().DataFolder(kListFilesFolder);
  const QString chosen =
      ChooseListFile(&m_frame, QString::fromStdU16String(folder.u16string()), QtFilter(kOpenListFilter));
  if (chosen.isEmpty()) return;
  const std::string name = ToCp1252(QFileInfo(chosen).fileName());
  CStationDatabase& db = m_app.Stations();
  const OpenListResult r = db.OpenStationList(name, m_app.Doc().FrequencyText());
  if (!r.message.empty()) {
    ShowText(r.message);
    return;
  }
  AfterActiveListChange(r.search.changes);
  if (!View().ShowSearchResult(r.search)) {
    // A file of a country whose list is not loaded (picked outside "ListFiles").
    const std::string missing = CountryListMissingText(db, name.substr(0, 3));
    ShowText(missing.empty() ? std::string(kListNotFoundMessage) : missing);
  }
  View().StationList()->setFocus();
}

// ------------------------------------------------------------ Country Info

void CStationCommands::CountryInfo() {
  CCountryInfoDlg dlg(m_app.Stations(), m_app.Config(), &m_frame);
  if (dlg.exec() != QDialog::Accepted || dlg.ChosenCode().empty()) return;
  const std::string& code = dlg.ChosenCode();
  if (const std::string missing = CountryListMissingText(m_app.Stations(), code); !missing.empty()) {
    ShowText(missing);
    return;
  }
  View().ShowSearch(search::kCountry, MakeCountryKey(m_app.Doc().FrequencyText(), code));
  View().StationList()->setFocus();
}

// ------------------------------------------------------------ Partial Find

void CStationCommands::PartialFind() {
  CStationDatabase& db = m_app.Stations();
  const std::string entry(db.GetResultEntry(View().SelectedRow()));
  const std::string frequency =
      entry.empty() ? m_app.Doc().FrequencyText() : std::string(EntryField(entry, field::kFrequency));
  CPartialFindDlg dlg(db, entry, frequency, m_partialOptions, m_app.Doc().Settings().finder.countOfMatches != 0,
                      &m_frame);
  const int answer = dlg.exec();
  m_partialOptions = dlg.Options();
  if (answer != QDialog::Accepted) return;
  View().ShowSearchResult(dlg.Outcome().search);
  View().StationList()->setFocus();
  if (!dlg.Outcome().message.empty()) ShowText(dlg.Outcome().message);
}

// ------------------------------------------------------------ Power filter

void CStationCommands::PowerFilter() {
  CPowerFilterDlg dlg(m_app.Config(), &m_frame);
  if (dlg.exec() == QDialog::Accepted) m_app.Doc().Settings().powerFilter = dlg.Settings();
  View().StationList()->setFocus();
}

// ------------------------------------------------------------ Station Edit

void CStationCommands::StationEdit() {
  CFarloView& view = View();
  const int row = view.SelectedRow();
  CStationDatabase& db = m_app.Stations();
  if (row < 0 || row >= db.GetResultCount()) return;
  const DocumentSettings& s = m_app.Doc().Settings();
  StationEditContext context;
  context.ownCoordinates = ActiveOwnCoordinates(s);
  context.summer = s.rds.dst != 0;
  context.now = m_app.Clock().Now();
  CStationEditDlg dlg(db, OpenStationEdit(m_app.Doc().ProgramFolder(), db.GetResultEntry(row), context),
                      m_app.Clock(), context.summer, &m_frame);
  if (dlg.exec() != QDialog::Accepted) return;
  if (dlg.Outcome().entryChanged) {
    // The shown rows were brought up to date in place; the edited one is
    // selected again. Reception may have replaced the list while the dialog
    // was open, so the row is looked for by its new entry.
    const int shownRow = view.SelectedRow();
    view.StationModel()->Reload();
    // "All" writes only the new PI, so the row may differ from the entry in
    // its other fields; frequency, country, locator and text still name it.
    const std::string& entry = dlg.Outcome().newEntry;
    const auto same = [&](int i) {
      const std::string_view shown = db.GetResultEntry(i);
      for (int id : {field::kFrequency, field::kCountry, field::kLocator, field::kStationText}) {
        if (EntryField(shown, id) != EntryField(entry, id)) return false;
      }
      return !shown.empty();
    };
    int edited = same(row) ? row : -1;
    for (int i = 0; i < db.GetResultCount() && edited < 0; ++i) {
      if (same(i)) edited = i;
    }
    if (edited < 0) edited = shownRow;
    if (edited >= 0) {
      const QModelIndex index = view.StationModel()->index(edited, 0);
      view.StationList()->selectionModel()->setCurrentIndex(
          index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      view.StationList()->scrollTo(index);
    }
  }
  view.StationList()->setFocus();
}

// ------------------------------------------------------------ Create Location List

void CStationCommands::CreateLocationList() {
  std::unique_ptr<CProgressDlg> progress =
      CProgressDlg::Begin(&m_frame, FromCp1252(std::string(kLocationListTitle)), 1);
  if (!progress) return;
  std::string phase;
  const LocationListResult result = farlo::CreateLocationList(m_app.Stations(), [&](const LocationListProgress& p) {
    if (p.phase != phase) {
      phase.assign(p.phase);
      progress->SetLine(0, FromCp1252(phase));
      progress->SetSteps(p.steps);
    }
    progress->SetLine(1, FromCp1252(std::string(p.file)));
    progress->SetDone(p.step + 1);
  });
  progress.reset();

  // The lists were loaded again: show the selected station's country list
  // from them.
  CFarloView& view = View();
  CStationDatabase& db = m_app.Stations();
  const int row = std::max(0, view.SelectedRow());
  if (row < db.GetResultCount()) {
    const std::string_view entry = db.GetResultEntry(row);
    view.ShowSearch(search::kCountry,
                    MakeCountryKey(EntryField(entry, field::kFrequency), EntryField(entry, field::kCountry)));
  }
  view.RefreshQuickKeys();
  view.StationList()->setFocus();
  const std::string message = LocationListMessage(result);
  ShowText(message.empty() ? LocationListSummary(result) : message);
}

}  // namespace farlo
