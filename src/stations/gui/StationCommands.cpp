/*
 * Binds six station commands on the main window host. Each one runs its dialog modally through the
 * host's prompts and turns the result into a search shown in the main view, a row selection, a
 * settings change or a message. The commands share the window context and keep the Partial Find
 * check boxes in m_partialOptions between runs. Each bound command that reaches its end gives the
 * focus back to the station list.
 */
#include "stations/gui/StationCommands.h"

#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "config/DocumentSettings.h"
#include "config/SetupRules.h"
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
#include "tuner/TunerMonitor.h"
#include "ui/MainWindowHost.h"
#include "ui/Prompts.h"
#include "ui/ProgressDlg.h"

namespace farlo {

namespace {

// "All files|*.lst.txt||" as a Qt filter: "All files (*.lst.txt)".
QString QtFilter(std::string_view filter) {
  // For "All files|*.lst.txt||" the bar is at 9 and the name is "All files". The text after the
  // bar, "*.lst.txt||", is cut at its next bar to "*.lst.txt". Without a bar the pattern is empty
  // and the result ends in "()".
  const std::size_t bar = filter.find('|');
  const std::string_view name = filter.substr(0, bar);
  std::string_view pattern = bar == std::string_view::npos ? std::string_view() : filter.substr(bar + 1);
  pattern = pattern.substr(0, pattern.find('|'));
  return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name.data(), static_cast<int>(name.size())),
                                       QString::fromLatin1(pattern.data(), static_cast<int>(pattern.size())));
}

}  // namespace

CStationCommands::CStationCommands(const WindowContext& context, IMainWindowHost& host, QObject* owner)
    : QObject(owner), m_context(context), m_host(host) {
  setObjectName(QStringLiteral("stationCommands"));
  m_host.BindCommand(Command::kOpenStationList, this, [this] { OpenStationList(); });
  m_host.BindCommand(Command::kCreateLocationList, this, [this] { CreateLocationList(); });
  m_host.BindCommand(Command::kStationEdit, this, [this] { StationEdit(); });
  m_host.BindCommand(Command::kPartialFind, this, [this] { PartialFind(); });
  m_host.BindCommand(Command::kCountryInfo, this, [this] { CountryInfo(); });
  m_host.BindCommand(Command::kPowerFilter, this, [this] { PowerFilter(); });
}

void CStationCommands::ShowText(const std::string& text) {
  m_host.Prompts().Message(m_host.DialogParent(), FromCp1252(text));
}

void CStationCommands::AfterActiveListChange(unsigned changes) {
  // Only a search that switched the active list changes the working copy and refreshes the keys
  // and panes.
  if ((changes & change::kActiveList) == 0) return;
  // The database stored "All files"; the working copy and the quick keys
  // follow.
  m_context.settings.finder.activeList = kAllFilesList;
  m_host.SettingsChanged(SettingsChange::kQuickKeys);
  m_host.SettingsChanged(SettingsChange::kStatusPanes);
}

// ------------------------------------------------------------ Open Station List

void CStationCommands::OpenStationList() {
  const std::filesystem::path folder = m_context.folder.DataFolder(kListFilesFolder);
  const QString chosen =
      m_host.Prompts().OpenFile(m_host.DialogParent(), QStringLiteral("Open Station List"),
                                QString::fromStdU16String(folder.u16string()), QtFilter(kOpenListFilter));
  if (chosen.isEmpty()) return;
  const std::string name = ToCp1252(QFileInfo(chosen).fileName());
  CStationDatabase& db = m_context.stations;
  const OpenListResult r = db.OpenStationList(name, m_context.tuner.FrequencyText());
  // A message means the list was not opened; it is shown and nothing else changes.
  if (!r.message.empty()) {
    ShowText(r.message);
    return;
  }
  // Runs before the result is shown, so the keys and panes already follow the new active list.
  AfterActiveListChange(r.search.changes);
  if (!m_host.ShowSearchResult(r.search)) {
    // A file of a country whose list is not loaded (picked outside "ListFiles").
    const std::string missing = CountryListMissingText(db, name.substr(0, 3));
    ShowText(missing.empty() ? std::string(kListNotFoundMessage) : missing);
  }
  m_host.FocusStationList();
}

// ------------------------------------------------------------ Country Info

void CStationCommands::CountryInfo() {
  CCountryInfoDlg dlg(m_context.stations, m_context.config, m_host.Prompts(), m_host.DialogParent());
  // Cancel, or OK with no country chosen, ends the command without a search.
  if (m_host.Prompts().RunModal(dlg) != QDialog::Accepted || dlg.ChosenCode().empty()) return;
  const std::string& code = dlg.ChosenCode();
  if (const std::string missing = CountryListMissingText(m_context.stations, code); !missing.empty()) {
    ShowText(missing);
    return;
  }
  m_host.ShowSearch(search::kCountry, MakeCountryKey(m_context.tuner.FrequencyText(), code));
  m_host.FocusStationList();
}

// ------------------------------------------------------------ Partial Find

void CStationCommands::PartialFind() {
  CStationDatabase& db = m_context.stations;
  const std::string entry(db.GetResultEntry(m_host.SelectedRow()));
  // With an entry selected, the frequency field starts from the entry's frequency; with an empty
  // entry it starts from the tuner's frequency.
  const std::string frequency =
      entry.empty() ? m_context.tuner.FrequencyText() : std::string(EntryField(entry, field::kFrequency));
  CPartialFindDlg dlg(db, entry, frequency, m_partialOptions, m_context.settings.finder.countOfMatches != 0,
                      m_host.Prompts(), m_host.DialogParent());
  const int answer = m_host.Prompts().RunModal(dlg);
  // The options are stored before the answer is checked, so check boxes changed and then cancelled
  // are still remembered.
  m_partialOptions = dlg.Options();
  if (answer != QDialog::Accepted) return;
  m_host.ShowSearchResult(dlg.Outcome().search);
  m_host.FocusStationList();
  if (!dlg.Outcome().message.empty()) ShowText(dlg.Outcome().message);
}

// ------------------------------------------------------------ Power filter

void CStationCommands::PowerFilter() {
  CPowerFilterDlg dlg(m_context.config, m_host.Prompts(), m_host.DialogParent());
  // The dialog has already written the configuration at its OK; this copies the same values into
  // the working settings. Cancel changes neither.
  if (m_host.Prompts().RunModal(dlg) == QDialog::Accepted) m_context.settings.powerFilter = dlg.Settings();
  m_host.FocusStationList();
}

bool CStationCommands::EditPowerFilter(QWidget* parent, PowerFilterSettings& filter) {
  // The page's copy takes what the dialog stored at its own OK.
  CPowerFilterDlg dlg(m_context.config, m_host.Prompts(), parent);
  // The dialog starts from the stored configuration. `filter` is written only after OK, and the
  // working settings stay as they were.
  if (m_host.Prompts().RunModal(dlg) != QDialog::Accepted) return false;
  filter = dlg.Settings();
  return true;
}

// ------------------------------------------------------------ Station Edit

void CStationCommands::StationEdit() {
  const int row = m_host.SelectedRow();
  CStationDatabase& db = m_context.stations;
  // No selection, or a row past the end of the result, ends the command.
  if (row < 0 || row >= db.GetResultCount()) return;
  const DocumentSettings& s = m_context.settings;
  StationEditContext context;
  context.ownCoordinates = ActiveOwnCoordinates(s);
  context.summer = s.rds.dst != 0;
  context.now = m_context.clock.Now();
  CStationEditDlg dlg(db, OpenStationEdit(m_context.folder, db.GetResultEntry(row), context), m_context.clock,
                      context.summer, m_host.Prompts(), m_host.DialogParent());
  if (m_host.Prompts().RunModal(dlg) != QDialog::Accepted) return;
  if (dlg.Outcome().entryChanged) {
    // The shown rows were brought up to date in place; the edited one is
    // selected again. Reception may have replaced the list while the dialog
    // was open, so the row is looked for by its new entry.
    const int shownRow = m_host.SelectedRow();
    m_host.ReloadStationList();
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
    // The old row is tried first; otherwise the first matching row from the top wins. With no
    // match the earlier selection is restored, and if that is also negative nothing is selected.
    int edited = same(row) ? row : -1;
    for (int i = 0; i < db.GetResultCount() && edited < 0; ++i) {
      if (same(i)) edited = i;
    }
    if (edited < 0) edited = shownRow;
    if (edited >= 0) m_host.SelectRow(edited);
  }
  m_host.FocusStationList();
}

// ------------------------------------------------------------ Create Location List

void CStationCommands::CreateLocationList() {
  std::unique_ptr<CProgressDlg> progress =
      CProgressDlg::Begin(m_host.DialogParent(), FromCp1252(std::string(kLocationListTitle)), 1);
  // Without a progress window the command does nothing, not even the list creation.
  if (!progress) return;
  std::string phase;
  const LocationListResult result = farlo::CreateLocationList(m_context.stations, [&](const LocationListProgress& p) {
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
  CStationDatabase& db = m_context.stations;
  // With no selection the first row is used; an empty result skips the search.
  const int row = std::max(0, m_host.SelectedRow());
  if (row < db.GetResultCount()) {
    const std::string_view entry = db.GetResultEntry(row);
    m_host.ShowSearch(search::kCountry,
                      MakeCountryKey(EntryField(entry, field::kFrequency), EntryField(entry, field::kCountry)));
  }
  m_host.SettingsChanged(SettingsChange::kQuickKeys);
  m_host.FocusStationList();
  const std::string message = LocationListMessage(result);
  // A non-empty message is shown in place of the summary.
  ShowText(message.empty() ? LocationListSummary(result) : message);
}

}  // namespace farlo
