// The main view's commands: the keyboard and its shortcuts, frequency entry,
// Space and Enter, Clear RDS, print to file, logging and screen dumps, the
// "Stations" menu, and the host the station log asks for the view's state.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "logbook/ScreenDump.h"
#include "logbook/gui/StationLogEditDlg.h"
#include "platform/QtText.h"
#include "stations/PrintToFile.h"
#include "stations/ResultNavigation.h"
#include "stations/StationDatabase.h"
#include "ui/CommandBinder.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"
#include "ui/FrequencyDlg.h"
#include "ui/HotKeysDlg.h"
#include "ui/MainFrame.h"
#include "ui/Prompts.h"
#include "ui/StationBrowser.h"
#include "ui/StationListModel.h"

namespace farlo {

// ---------------------------------------------------------------- commands

void CFarloView::ClearRds() {
  // Clears the decoder's RDS state unconditionally, then gives the keyboard focus back to the
  // station list.
  m_app.Decoder().Clear(ClearWhen::kAlways);
  m_browser->FocusList();
}

void CFarloView::FrequencyEntry(const std::string& initialText, FrequencyEntryStart start) {
  CFrequencyDlg dlg(initialText, m_app.Decoder().State().afText, this);
  if (start == FrequencyEntryStart::kAfList) dlg.FocusAfList();
  // A cancelled dialog or an empty result changes nothing.
  if (m_app.Prompts().RunModal(dlg) != QDialog::Accepted || dlg.Result().empty()) return;
  // RDS is cleared on tuning only when there is a tuner and a main frame.
  const bool clearRds = !m_doc.TunerIsNone() && m_app.Frame() != nullptr;
  TuneTo(dlg.Result(), FrequencyLookup::kAtOnce, clearRds);
  // After a typed digit the focus is left where it was.
  if (start != FrequencyEntryStart::kTypedDigit) m_browser->FocusList();
}

void CFarloView::NextOnList(bool backwards) {
  // Only runs when TunerIsNone is true. NextFrequencyRow gives the row after (or, backwards,
  // before) the selected one, and a result of -1 or a frequency already tuned stops it.
  if (!m_doc.TunerIsNone()) return;
  const int next = NextFrequencyRow(m_app.Stations(), SelectedRow(), backwards);
  if (next < 0) return;
  const std::string target = m_browser->RowFrequency(next);
  if (target == m_doc.FrequencyText()) return;
  // Stepping walks through the list shown: the lookup that follows selects
  // the new frequency in it instead of replacing it by a frequency search.
  m_steppedTo = target;
  // When stepping, the lookup is delayed and RDS is not cleared.
  TuneTo(target, FrequencyLookup::kAfterDelay, false);
}

void CFarloView::TuneToSelected() {
  // Like stepping, this only runs when TunerIsNone is true; choosing the frequency already tuned
  // does nothing.
  if (!m_doc.TunerIsNone()) return;
  const int r = SelectedRow();
  if (r < 0) return;
  const std::string f = m_browser->RowFrequency(r);
  if (f != m_doc.FrequencyText()) TuneTo(f, FrequencyLookup::kAfterDelay, false);
}

void CFarloView::LeaveDumpView() { m_app.ScreenDump().LeaveDumpView(); }

void CFarloView::PrintToFile() {
  CStationDatabase& db = m_app.Stations();
  // The default file name depends on the search area.
  const std::string name = DefaultPrintFileName(db, m_doc.Settings().searchArea);
  // What is shown now; live reception may change the list while the dialog is open.
  const std::string text = FormatPrintFile(db.GetResult());
  const std::filesystem::path folder = PrintFilesFolder(m_doc.ProgramFolder());
  const QString chosen = m_app.Prompts().SaveFile(this, QString::fromStdU16String(folder.u16string()), FromCp1252(name),
                                                  QStringLiteral("Text Files (*.prn.txt)"));
  if (chosen.isEmpty()) return;
  // The dialog cannot ask itself: the file written is the chosen name with
  // ".prn.txt", not the name the dialog checked.
  const std::filesystem::path target = PrintFilePath(std::filesystem::path(chosen.toStdU16String()));
  const QString shown = QString::fromStdU16String(target.u16string());
  std::error_code ec;
  // This form of exists returns false when the path cannot be queried, so then no question is
  // asked and the write is tried.
  if (std::filesystem::exists(target, ec) &&
      !m_app.Prompts().Question(this, QStringLiteral("\n   %1 already exists.   \n\n   Replace it?   \n").arg(shown),
                                DefaultAnswer::kNo)) {
    return;
  }
  const PrintResult result = WritePrintFile(text, std::filesystem::path(chosen.toStdU16String()));
  // On success the writer's own message is shown; on failure the message names the target path.
  if (result.written) {
    ShowMessageText(result.message);
  } else {
    m_app.Prompts().Message(this, QStringLiteral("\n   %1 could not be written   \n\n").arg(shown));
  }
}

void CFarloView::ShowNumberOfStations() {
  char text[96];
  // The count is the model's rows, the list as shown; the 96-byte buffer holds the text for any
  // int.
  std::snprintf(text, sizeof text, "\n\n     %d displayed items     \n\n", StationModel()->rowCount());
  m_app.Prompts().Message(this, QString::fromLatin1(text));
}

// The context holds pointers into the document and the application, valid while they live; the two
// integer checks become true when they are nonzero.
LogStationContext CFarloView::LogContext() {
  LogStationContext context;
  context.folder = &m_doc.ProgramFolder();
  context.clock = &m_app.Clock();
  context.stations = &m_app.Stations();
  context.host = this;
  context.piCheck = m_doc.Settings().logging.piCheck != 0;
  context.freqCheck = m_doc.Settings().logging.freqCheck != 0;
  context.ownCoordinates = ActiveOwnCoordinates(m_doc.Settings());
  return context;
}

// Logs the received PI against the selected row (-1 when none), in interactive mode.
void CFarloView::LogStationCommand() { LogStation(ReceivedPi(), SelectedRow(), LogMode::kInteractive, LogContext()); }

void CFarloView::ScreenDumpCommand() {
  const DumpWriteResult result =
      m_app.ScreenDump().WriteScreenDump(ReceivedPi(), DumpMode::kCommand, m_doc.Settings().logging.autoDump != 0);
  // Nothing is shown when the writer returns an empty message.
  if (!result.message.empty()) ShowMessageText(result.message);
}

void CFarloView::ShowHotKeys() {
  CHotKeysDlg dlg(this);
  m_app.Prompts().RunModal(dlg);
}

void CFarloView::ShowMessageText(const std::string& text) { m_app.Prompts().Message(this, FromCp1252(text)); }

QMenu* CFarloView::StationsMenu() { return m_commands->StationsMenu(this); }

void CFarloView::BindCommands(CCommandBinder& commands) {
  // Kept for StationsMenu, which calls through it, so StationsMenu needs BindCommands to have run
  // first.
  m_commands = &commands;
  // Clear RDS and Find Stn run from a shortcut only while their buttons are enabled, so the
  // keyboard follows the same rule as the buttons.
  commands.Bind(Command::kClearRds, this, [this] {
    if (m_browser->ClearRdsEnabled()) ClearRds();
  });
  commands.Bind(Command::kScreenDump, this, &CFarloView::ScreenDumpCommand);
  commands.Bind(Command::kLogStation, this, &CFarloView::LogStationCommand);
  // Frequency entry starts from the current frequency; the AF form opens the same dialog focused
  // on its AF list.
  commands.Bind(Command::kFrequencyEntry, this, [this] { FrequencyEntry(m_doc.FrequencyText()); });
  commands.Bind(Command::kAfEntry, this,
                [this] { FrequencyEntry(m_doc.FrequencyText(), FrequencyEntryStart::kAfList); });
  commands.Bind(Command::kHotKeys, this, &CFarloView::ShowHotKeys);
  commands.Bind(Command::kFindStn, this, [this] {
    if (m_browser->FindStnEnabled()) FindStn();
  });
  commands.Bind(Command::kPrintToFile, this, &CFarloView::PrintToFile);
  commands.Bind(Command::kNumberOfStations, this, &CFarloView::ShowNumberOfStations);
  // The "Notes" button is one more way to start the command.
  m_browser->EnableNotesButton();
  // The binder is captured by reference, so it is used for as long as this connection lasts.
  connect(m_browser, &CStationBrowser::NotesClicked, this, [&commands] { commands.Run(Command::kNotes); });
}

void CFarloView::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // An unmodified 1, 8 or 9 opens frequency entry with that digit already typed, and the focus is
  // left as it was.
  if (event->modifiers() == Qt::NoModifier && (text == "1" || text == "8" || text == "9")) {
    FrequencyEntry(ToCp1252(text), FrequencyEntryStart::kTypedDigit);
    return;
  }
  switch (event->key()) {
    // Escape leaves the screen-dump view, Return and Enter tune to the selected row, and other
    // keys go to QWidget.
    case Qt::Key_Escape:
      LeaveDumpView();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      TuneToSelected();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

bool CFarloView::eventFilter(QObject* watched, QEvent* event) {
  // Focus arriving on the EON list is passed on to the station list; returning false still lets
  // the focus event through.
  if (watched == EonList() && event->type() == QEvent::FocusIn) {
    m_browser->FocusList();
    return false;
  }
  if (watched == StationList() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space) {
      // Space steps to the next frequency on the list and Shift+Space to the previous one; the key
      // is consumed, so the list never acts on it.
      NextOnList((key->modifiers() & Qt::ShiftModifier) != 0);
      return true;
    }
    const QString text = key->text();
    // Digits 1, 8 and 9, Escape, Return and Enter without Ctrl or Alt are routed to keyPressEvent
    // and consumed here, before the table handles them.
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
        (text == "1" || text == "8" || text == "9" || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
         key->key() == Qt::Key_Enter)) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- log host

bool CFarloView::IsDumpViewActive() const { return m_app.ScreenDump().IsDumpViewActive(); }

std::string CFarloView::FrequencyText() const { return m_doc.FrequencyText(); }

std::string CFarloView::StationPs() const { return m_app.Decoder().State().psText; }

bool CFarloView::TunerIsNone() const { return m_doc.TunerIsNone(); }

void CFarloView::SetTunerFrequency(const std::string& frequencyText) {
  // The log sets the frequency at once and without clearing RDS.
  TuneTo(frequencyText, FrequencyLookup::kAtOnce, false);
}

void CFarloView::TuneTo(const std::string& frequencyText, FrequencyLookup lookup, bool clearRds) {
  CMainFrame* frame = m_app.Frame();
  // A live source in the main frame gets the frequency first; only when there is no frame, or the
  // frame does not take it, is the document's tuner set.
  if (frame != nullptr && frame->TuneLiveSource(frequencyText)) return;
  m_doc.Tuner().SetTunerFrequency(frequencyText, lookup, clearRds, true);
}

std::optional<std::string> CFarloView::EditEntry(const std::string& fullEntryLine, int mismatchFlags,
                                                 const std::string& mismatchText) {
  // The dialog gets the line, the mismatch flags and text, and whether there is no tuner.
  CStationLogEditDlg dlg(fullEntryLine, mismatchFlags, m_doc.TunerIsNone(), m_app.Prompts(), this, mismatchText);
  // Cancelling gives no value; accepting returns the edited line.
  if (m_app.Prompts().RunModal(dlg) != QDialog::Accepted) return std::nullopt;
  return dlg.GetEditLine();
}

}  // namespace farlo
