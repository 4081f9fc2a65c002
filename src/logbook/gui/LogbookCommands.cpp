#include "logbook/gui/LogbookCommands.h"

#include <QFileDialog>
#include <QPushButton>

#include "logbook/ScreenDump.h"
#include "logbook/StationLog.h"
#include "logbook/gui/LogbookUi.h"
#include "logbook/gui/NotesDlg.h"
#include "logbook/gui/PsRtHistoryDlg.h"
#include "logbook/gui/ScreenDumpArchiveDlg.h"
#include "logbook/gui/StationLogDlg.h"
#include "platform/QtText.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/CommandBinder.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"

#include <QTableView>
#include "ui/MainFrame.h"
#include "ui/MessageSink.h"

namespace farlo {

CLogbookCommands::CLogbookCommands(CFarloApp& app, CMainFrame& frame) : QObject(&frame), m_app(app), m_frame(frame) {
  setObjectName(QStringLiteral("logbookCommands"));
  CCommandBinder& commands = m_frame.Commands();
  commands.Bind(Command::kOpenLog, this, &CLogbookCommands::ChooseAndOpenLog);
  commands.Bind(Command::kNotes, this, &CLogbookCommands::Notes);
  commands.Bind(Command::kRecentLoggings, this, &CLogbookCommands::RecentLoggings);
  commands.Bind(Command::kPsRtHistory, this, &CLogbookCommands::PsRtHistory);
  commands.Bind(Command::kScreenDumpArchive, this, &CLogbookCommands::ScreenDumpArchive);

  if (CFarloView* view = m_frame.View()) {
    if (auto* notes = view->findChild<QPushButton*>(QStringLiteral("button%1").arg(ctl::kNotes))) {
      notes->setEnabled(true);
      connect(notes, &QPushButton::clicked, this, &CLogbookCommands::Notes);
    }
  }
}

void CLogbookCommands::ChooseAndOpenLog() {
  const std::filesystem::path folder = m_app.Doc().ProgramFolder().DataFolder(kLoggingsFolder);
  const QStringList names =
      QFileDialog::getOpenFileNames(&m_frame, QStringLiteral("Open Log"), QString::fromStdU16String(folder.u16string()),
                                    QStringLiteral("Logging Files (*.*)"));
  if (names.isEmpty()) return;
  std::vector<std::filesystem::path> paths;
  paths.reserve(static_cast<std::size_t>(names.size()));
  for (const QString& name : names) paths.emplace_back(name.toStdU16String());
  OpenLog(paths);
}

void CLogbookCommands::OpenLog(const std::vector<std::filesystem::path>& paths) {
  if (paths.size() >= kOpenLogFileLimit) {
    ShowMessage(&m_frame, FromCp1252(kOpenLogTooManyFiles));
    return;
  }
  OpenLogWindow(paths, CStationLog::Opening::kChosenFiles);
}

void CLogbookCommands::RecentLoggings() {
  OpenLogWindow({TodayDayFilePath(m_app.Doc().ProgramFolder(), m_app.Clock())}, CStationLog::Opening::kToday);
}

void CLogbookCommands::OpenLogWindow(const std::vector<std::filesystem::path>& paths, CStationLog::Opening opening) {
  CStationLogDlg dlg(m_app, &m_frame);
  dlg.SetFiles(paths, opening);
  dlg.Load();
  RunModal(dlg);
}

void CLogbookCommands::Notes() {
  CFarloView* view = m_frame.View();
  std::string code;
  const int row = view != nullptr ? view->SelectedRow() : -1;
  if (row >= 0 && row < m_app.Stations().GetResultCount()) {
    code = std::string(EntryField(m_app.Stations().GetResultEntry(row), field::kCountry));
  }
  CNotesDlg dlg(m_app.Doc().ProgramFolder(), code, &m_frame);
  RunModal(dlg);
  // OK or Cancel: the index, the markers and the focus as after a settings change.
  if (view != nullptr) view->RefreshNotes();
}

void CLogbookCommands::PsRtHistory() {
  CPsRtHistoryDlg dlg(m_app.Decoder().State(), m_app.Config(), &m_frame);
  RunModal(dlg);
}

void CLogbookCommands::ScreenDumpArchive() {
  CScreenDumpArchiveDlg dlg(m_app, &m_frame);
  RunModal(dlg);
  if (dlg.ChosenDump().empty()) return;
  const DumpShowResult shown = m_app.ScreenDump().ReadScreenDump(dlg.ChosenDump());
  if (!shown.message.empty()) ShowMessage(&m_frame, FromCp1252(shown.message));
  if (CFarloView* view = m_frame.View()) view->StationList()->setFocus();
}

}  // namespace farlo
