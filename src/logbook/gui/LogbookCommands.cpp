#include "logbook/gui/LogbookCommands.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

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
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"

#include <QTableView>
#include "ui/MainFrame.h"
#include "ui/MessageSink.h"

namespace farlo {

CLogbookCommands::CLogbookCommands(CFarloApp& app, CMainFrame& frame) : QObject(&frame), m_app(app), m_frame(frame) {
  setObjectName(QStringLiteral("logbookCommands"));
  const auto route = [this](const char* caption, void (CLogbookCommands::*handler)()) {
    if (QAction* action = m_frame.MenuAction(QString::fromLatin1(caption))) {
      action->setEnabled(true);
      connect(action, &QAction::triggered, this, handler);
    }
  };
  route("Open Log", &CLogbookCommands::ChooseAndOpenLog);
  route("Notes", &CLogbookCommands::Notes);
  route("&Recent loggings", &CLogbookCommands::RecentLoggings);
  route("PS && RT history", &CLogbookCommands::PsRtHistory);
  route("Screen Dump archive", &CLogbookCommands::ScreenDumpArchive);

  const auto bind = [this](QKeySequence keys, void (CLogbookCommands::*handler)()) {
    auto* shortcut = new QShortcut(keys, &m_frame);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, handler);
  };
  bind(QKeySequence(Qt::CTRL | Qt::Key_N), &CLogbookCommands::Notes);
  bind(QKeySequence(Qt::CTRL | Qt::Key_R), &CLogbookCommands::RecentLoggings);

  // While a stored dump is shown, Log Station and Screen Dump do nothing:
  // the Logging menu shows them greyed.
  if (QAction* log = m_frame.MenuAction(QStringLiteral("&Log Station"))) {
    for (QObject* owner : log->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(owner)) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
          const bool dump = m_app.ScreenDump().IsDumpViewActive();
          for (QAction* action : menu->actions()) action->setEnabled(!dump);
        });
      }
    }
  }

  if (CFarloView* view = m_frame.View()) {
    if (auto* notes = view->findChild<QPushButton*>(QStringLiteral("button%1").arg(ctl::kNotes))) {
      notes->setEnabled(true);
      connect(notes, &QPushButton::clicked, this, &CLogbookCommands::Notes);
    }
    connect(view, &CFarloView::StationsMenuReady, this, [this](QMenu* menu) { OfferInStationsMenu(*menu); });
  }
}

void CLogbookCommands::OfferInStationsMenu(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    if (action->text() == QStringLiteral("Notes")) {
      action->setEnabled(true);
      connect(action, &QAction::triggered, this, &CLogbookCommands::Notes);
    } else if (action->text() == QStringLiteral("&Recent loggings")) {
      action->setEnabled(true);
      connect(action, &QAction::triggered, this, &CLogbookCommands::RecentLoggings);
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
  OpenLogWindow(paths, static_cast<int>(CStationLog::Opening::kChosenFiles));
}

void CLogbookCommands::RecentLoggings() {
  OpenLogWindow({TodayDayFilePath(m_app.Doc().ProgramFolder(), m_app.Clock())},
                static_cast<int>(CStationLog::Opening::kToday));
}

void CLogbookCommands::OpenLogWindow(const std::vector<std::filesystem::path>& paths, int mode) {
  CStationLogDlg dlg(m_app, &m_frame);
  dlg.SetFiles(paths, static_cast<CStationLog::Opening>(mode));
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
