/*
 * Binds five main-window commands to handlers, each of which builds its dialog and runs it
 * modally. Open Log asks for files in the "Loggings" folder, turns the chosen names into paths and
 * refuses a list that is too long; Recent loggings skips the file dialog and passes only today's
 * day file. Both go through OpenLogWindow, which gives the Station Log dialog its files, loads
 * them and then shows it. Notes and Screen Dump archive act on the main window again once their
 * dialog closes.
 */
#include "logbook/gui/LogbookCommands.h"

#include "common/Clock.h"
#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "logbook/ScreenDump.h"
#include "logbook/StationLog.h"
#include "logbook/gui/NotesDlg.h"
#include "logbook/gui/PsRtHistoryDlg.h"
#include "logbook/gui/ScreenDumpArchiveDlg.h"
#include "logbook/gui/StationLogDlg.h"
#include "platform/QtText.h"
#include "rds/RdsDecoder.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/MainWindowHost.h"
#include "ui/Prompts.h"

namespace farlo {

CLogbookCommands::CLogbookCommands(const WindowContext& context, IMainWindowHost& host, QObject* owner)
    : QObject(owner), m_context(context), m_host(host) {
  setObjectName(QStringLiteral("logbookCommands"));
  m_host.BindCommand(Command::kOpenLog, this, [this] { ChooseAndOpenLog(); });
  m_host.BindCommand(Command::kNotes, this, [this] { Notes(); });
  m_host.BindCommand(Command::kRecentLoggings, this, [this] { RecentLoggings(); });
  m_host.BindCommand(Command::kPsRtHistory, this, [this] { PsRtHistory(); });
  m_host.BindCommand(Command::kScreenDumpArchive, this, [this] { ScreenDumpArchive(); });
}

void CLogbookCommands::ChooseAndOpenLog() {
  const std::filesystem::path folder = m_context.folder.DataFolder(kLoggingsFolder);
  const QStringList names =
      m_host.Prompts().OpenFiles(m_host.DialogParent(), QStringLiteral("Open Log"),
                                 QString::fromStdU16String(folder.u16string()), QStringLiteral("Logging Files (*.*)"));
  // An empty list (cancelled dialog) opens nothing.
  if (names.isEmpty()) return;
  std::vector<std::filesystem::path> paths;
  paths.reserve(static_cast<std::size_t>(names.size()));
  // Each path is built from the UTF-16 name, so non-ASCII file names reach the filesystem intact.
  for (const QString& name : names) paths.emplace_back(name.toStdU16String());
  OpenLog(paths);
}

void CLogbookCommands::OpenLog(const std::vector<std::filesystem::path>& paths) {
  // The limit is inclusive: 399 files open, 400 show the message, well below the 512 files
  // CStationLog keeps.
  if (paths.size() >= kOpenLogFileLimit) {
    m_host.Prompts().Message(m_host.DialogParent(), FromCp1252(kOpenLogTooManyFiles));
    return;
  }
  OpenLogWindow(paths, CStationLog::Opening::kChosenFiles);
}

void CLogbookCommands::RecentLoggings() {
  OpenLogWindow({TodayDayFilePath(m_context.folder, m_context.clock)}, CStationLog::Opening::kToday);
}

void CLogbookCommands::OpenLogWindow(const std::vector<std::filesystem::path>& paths, CStationLog::Opening opening) {
  CStationLogDlg dlg(m_context, m_host, m_host.DialogParent());
  // The files are set before Load, so the load reads this list.
  dlg.SetFiles(paths, opening);
  dlg.Load();
  m_host.Prompts().RunModal(dlg);
}

void CLogbookCommands::Notes() {
  std::string code;
  const int row = m_host.SelectedRow();
  // No selection (-1) or a row past the results leaves the code empty, and the notes dialog opens
  // without a country.
  if (row >= 0 && row < m_context.stations.GetResultCount()) {
    code = std::string(EntryField(m_context.stations.GetResultEntry(row), field::kCountry));
  }
  CNotesDlg dlg(m_context.folder, code, m_host.Prompts(), m_host.DialogParent());
  m_host.Prompts().RunModal(dlg);
  // OK or Cancel: the index, the markers and the focus as after a settings change.
  m_host.SettingsChanged(SettingsChange::kNotes);
}

void CLogbookCommands::PsRtHistory() {
  CPsRtHistoryDlg dlg(m_context.decoder.State(), m_context.config, m_host.DialogParent());
  m_host.Prompts().RunModal(dlg);
}

void CLogbookCommands::ScreenDumpArchive() {
  CScreenDumpArchiveDlg dlg(m_context, m_host.Prompts(), m_host.DialogParent());
  m_host.Prompts().RunModal(dlg);
  // An empty choice, as after closing the archive without picking a dump, leaves the main window
  // untouched.
  if (dlg.ChosenDump().empty()) return;
  const DumpShowResult shown = m_context.screenDump.ReadScreenDump(dlg.ChosenDump());
  if (!shown.message.empty()) m_host.Prompts().Message(m_host.DialogParent(), FromCp1252(shown.message));
  // Focus goes back to the station list whether or not a message was shown.
  m_host.FocusStationList();
}

}  // namespace farlo
