/*
 * Drives the logbook windows through Qt widgets and checks what they show and write: the Station
 * Log dialog and its edit dialog, the Screen Dump archive with its rename, frequency and delete
 * actions, the per-country notes window and the PS/RT history. Most cases run on LogbookGui. Its
 * constructor writes two day files into Loggings and routes every yes/no prompt through a lambda
 * that records the question and returns the member answer. A modal dialog is driven by setting
 * m_prompts.runModal before the action that opens it. Results are read from the widgets, from
 * m_prompts.messages and from the bytes on disk.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "logbook/History.h"
#include "logbook/ScreenDump.h"
#include "logbook/StationLog.h"
#include "logbook/gui/LogbookCommands.h"
#include "logbook/gui/LogbookUi.h"
#include "logbook/gui/NotesDlg.h"
#include "logbook/gui/PsRtHistoryDlg.h"
#include "logbook/gui/RenameDumpDlg.h"
#include "logbook/gui/ScreenDumpArchiveDlg.h"
#include "logbook/gui/StationLogDlg.h"
#include "support/FakeWindowHost.h"
#include "ui/FrameHost.h"
#include "logbook/gui/StationLogEditDlg.h"
#include "tuner/gui/FixFrequencyDlg.h"
#include "ui/ProgressDlg.h"
#include "ui/FarloDoc.h"
#include "ui/MainFrame.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so CRLF line ends and single-byte characters compare exactly against the
// expected byte strings.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Two days: the older one with two entries, the newer one with one.
constexpr const char* kDay25 =
    " 97.50 6301 SATAMA   2215.07 FIN Satama FM,Kotka|\r\n"
    " 87.90 6201 KLASSIK  2216.00 FIN Kaiku Klassinen,Espoo|strong\r\n";
// One entry with a blank PS. Its frequency of 94.00 falls between the 97.50 and 87.90 of kDay25,
// so a frequency sort visibly reorders all three rows.
constexpr const char* kDay26 = " 94.00 E201          0100.00 SWE Radio Sol,Stockholm|\r\n";

// The box is looked up by its object name "buttons". If it is absent, ASSERT_NE ends only this
// void helper, so the calling case goes on and fails on its own later checks.
void ClickButton(QDialog& dlg, QDialogButtonBox::StandardButton which) {
  auto* box = dlg.findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box->button(which), Qt::LeftButton);
}

class LogbookGui : public test::AppFixture {
 protected:
  // The Loggings folder is made and both day files are written before any case calls Start(), so
  // the program finds them on disk.
  LogbookGui() {
    fs::create_directories(Folder() / "Loggings");
    WriteFile("Loggings/20061025.txt", kDay25);
    WriteFile("Loggings/20061026.txt", kDay26);
    // Each question text is appended to questions and gets the current value of answer. A case can
    // therefore flip answer between two actions and check how many questions were asked.
    m_prompts.answerer = [this](QWidget*, const QString& text) {
      questions.push_back(text);
      return answer;
    };
  }

  // The newer day is given first on purpose: the first case checks that the rows still come out
  // oldest day first.
  std::unique_ptr<CStationLogDlg> OpenTwoDays() {
    auto dlg = std::make_unique<CStationLogDlg>(Host().Context(), Host());
    dlg->SetFiles({Folder() / "Loggings/20061026.txt", Folder() / "Loggings/20061025.txt"},
                  CStationLog::Opening::kChosenFiles);
    dlg->Load();
    return dlg;
  }
  // Reads the display text through the model, so the checks see what the table shows rather than
  // the stored entry.
  static QString Cell(CStationLogDlg& dlg, int row, int column) {
    return dlg.Table()->model()->index(row, column).data().toString();
  }
  static QStringList Column(CStationLogDlg& dlg, int column) {
    QStringList cells;
    for (int r = 0; r < dlg.Table()->model()->rowCount(); ++r) cells << Cell(dlg, r, column);
    return cells;
  }
  // Clicks the middle of the section inside the header viewport, as a user would. processEvents
  // then lets the sort that the click triggers finish before the next check.
  static void ClickHeader(QTableView& table, int section) {
    QHeaderView* header = table.horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2));
    QApplication::processEvents();
  }
  // ClearAndSelect with Rows replaces any earlier selection with the whole row, so Return and
  // Delete act on that row alone.
  static void SelectOnly(QTableView& table, int row) {
    table.selectionModel()->select(table.model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Finds the commands object among the frame's children and dereferences it unchecked; the cases
  // call it only after Start().
  CLogbookCommands& Commands() { return *m_app->Frame()->findChild<CLogbookCommands*>(); }
  CFrameHost& Host() { return m_app->Frame()->Host(); }

  // questions collects every yes/no question text in the order asked. answer is the reply the next
  // question gets, and it stays true unless a case sets it.
  std::vector<QString> questions;
  bool answer = true;
};

// ------------------------------------------------------------ Station Log

TEST_F(LogbookGui, LogWindowLoadsDaysInOrderAndSortsByTheClickedHeader) {
  Start();
  auto dlg = OpenTwoDays();
  dlg->show();
  // Three rows: two from the 25th and one from the 26th, although the 26th was named first.
  EXPECT_EQ(dlg->CountText(), "3");
  EXPECT_EQ(Column(*dlg, logcol::kDate), QStringList({"2006 10 25", "2006 10 25", "2006 10 26"}));
  EXPECT_EQ(Column(*dlg, logcol::kUtc), QStringList({"2215.07", "2216.00", "0100.00"}));
  // The area of a listed station is derived from its list file.
  EXPECT_EQ(Cell(*dlg, 1, logcol::kArea), "KP20LE");

  // The frequency sort is ascending on the cell text, and the leading blank of " 87.90" stays in
  // the cell.
  ClickHeader(*dlg->Table(), logcol::kFreq);
  EXPECT_EQ(Column(*dlg, logcol::kFreq), QStringList({" 87.90", " 94.00", " 97.50"}));
  ClickHeader(*dlg->Table(), logcol::kUtc);
  EXPECT_EQ(Column(*dlg, logcol::kUtc), QStringList({"0100.00", "2215.07", "2216.00"}));
  // Notes do not sort.
  ClickHeader(*dlg->Table(), logcol::kNotes);
  // The UTC order is unchanged from the previous sort, which shows that the click on Notes did
  // nothing.
  EXPECT_EQ(Column(*dlg, logcol::kUtc), QStringList({"0100.00", "2215.07", "2216.00"}));
  // The columns keep their stored widths (dialog units) through loading and
  // sorting; the zero-width "Area" stays hidden, and the widths go back on
  // closing in the same units.
  QHeaderView* header = dlg->Table()->horizontalHeader();
  // 256 dialog units is the stored default width of Station, converted to pixels through the
  // header's font.
  EXPECT_EQ(header->sectionSize(logcol::kStation), DialogUnitsToPixels(*header, 256));
  EXPECT_TRUE(header->isSectionHidden(logcol::kArea));
  // The stored setting is ten three-character, right-aligned fields. After Station is resized to
  // 120 units, closing turns " 40 38256 70…" into " 40 38120 70…", while the zero-width Area keeps
  // "  0".
  header->resizeSection(logcol::kStation, DialogUnitsToPixels(*header, 120));
  dlg->accept();
  EXPECT_EQ(m_store.ReadString("Display", "StationLogLbCols").value_or(""), " 40 38120 70 54 42 82 50218  0");
  EXPECT_TRUE(dlg->findChild<QPushButton*>("printButton")->isEnabled());
}

// The width the cells of a column need to show whole.
int TextWidth(QAbstractItemView* view, int column) {
  // A width of zero would make the >= checks below pass for an empty column, so a positive width
  // is required first.
  const int width = view->sizeHintForColumn(column);
  EXPECT_GT(width, 0) << column;
  return width;
}

// Frequency, date and time show whole in their columns at the stored
// widths, in the Station Log and in the archive, and the last visible
// column takes what the window is widened by.
TEST_F(LogbookGui, ColumnsHoldTheirTextsAndTheLastGrowsWithTheWindow) {
  Start();
  auto log = OpenTwoDays();
  log->show();
  QHeaderView* header = log->Table()->horizontalHeader();
  for (int column : {logcol::kFreq, logcol::kId, logcol::kDate, logcol::kUtc, logcol::kPi, logcol::kPs}) {
    EXPECT_GE(header->sectionSize(column), TextWidth(log->Table(), column)) << column;
  }
  const int notes = header->sectionSize(logcol::kNotes);
  // Widening the window by 400 pixels should give the last visible column, Notes, at least 300 of
  // them, since Area is hidden.
  log->resize(header->length() + 400, log->height());
  QApplication::processEvents();
  EXPECT_GE(header->sectionSize(logcol::kNotes), notes + 300);
  // A widened window does not change what is stored.
  log->accept();
  // Still 256 for Station: growth that comes from resizing the window is not written back as a
  // stored width.
  EXPECT_EQ(m_store.ReadString("Display", "StationLogLbCols").value_or(""), " 40 38256 70 54 42 82 50218  0");

  // A dump is written first so the archive has a row whose columns can be measured.
  Receive(0x6203, "KAIKUPOP");
  ASSERT_EQ(m_app->ScreenDump().WriteScreenDump("6203", DumpMode::kCommand, false).status, DumpWriteStatus::kWritten);
  CScreenDumpArchiveDlg archive(Host().Context(), m_prompts);
  archive.show();
  QHeaderView* dumps = archive.List()->header();
  for (int column : {0, 2, 4}) {  // PI, Freq, Date and UTC
    EXPECT_GE(dumps->sectionSize(column), TextWidth(archive.List(), column)) << column;
  }
  // Column 4 is the archive's last column, so it is the one expected to take the added width.
  const int date = dumps->sectionSize(4);
  archive.resize(dumps->length() + 400, archive.height());
  QApplication::processEvents();
  EXPECT_GE(dumps->sectionSize(4), date + 300);
}

// What the load could not show is told once: a misnamed file, a missing
// one, junk lines and a line too long for a row, with the reasons; such a
// row is not edited, since that would write it back cut.
TEST_F(LogbookGui, TheLogWindowSaysOnceWhatItCouldNotShow) {
  // A valid entry in a file that is not named as a day file; it must be reported, not loaded.
  WriteFile("Loggings/notes.txt", " 97.50 6301 SATAMA   2215.07 FIN Satama FM,Kotka|\r\n");
  WriteFile("Loggings/20061027.txt", std::string(kDay26) + "\x01\x02 junk line long enough to be an entry...\r\n" +
                                         " 94.00 E201          0200.00 SWE Radio Sol,Stockholm|" +
                                         std::string(10000, 'n') + "\r\n");
  Start();
  CStationLogDlg dlg(Host().Context(), Host());
  // 20061028.txt is never written, so it is reported as missing.
  dlg.SetFiles(
      {Folder() / "Loggings/notes.txt", Folder() / "Loggings/20061027.txt", Folder() / "Loggings/20061028.txt"},
      CStationLog::Opening::kChosenFiles);
  int edits = 0;
  // Counts every modal dialog opened, so the refused edit can be shown to open none.
  m_prompts.runModal = [&](QDialog&) {
    ++edits;
    return 0;
  };
  dlg.Load();
  // All four problems arrive in a single message.
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  const QString told = m_prompts.messages[0];
  for (const char* part : {"notes.txt: not named as a day file", "20061028.txt: missing",
                           "20061027.txt: 1 line not taken, the first line 2: control characters",
                           "20061027.txt: line 3 is 10053 characters long; its row shows the first 4096"}) {
    EXPECT_TRUE(told.contains(QString::fromLatin1(part))) << part << "\n" << told.toStdString();
  }
  // Two rows remain: the good first line and the cut third line. The junk line is not a row.
  ASSERT_EQ(dlg.Log().RowCount(), 2);
  EXPECT_FALSE(dlg.EditRow(1));
  EXPECT_EQ(edits, 0);
  // Refusing the edit adds exactly one message, the second one.
  EXPECT_EQ(m_prompts.messages.size(), 2u);
  EXPECT_TRUE(m_prompts.messages.back().contains(QStringLiteral("too long to be edited")))
      << m_prompts.messages.back().toStdString();
}

// The edit dialog refuses what cannot make an entry, says why and stays
// open with what was there; the corrected entry is accepted.
TEST_F(LogbookGui, TheEditDialogRefusesWhatCannotBeLoggedAndStaysOpen) {
  Start();
  // An edit line carries the date, distance and area in addition to the fields of a day-file line.
  const std::string good = " 94.00 6201 YLE1     2006 10 25 2215.07 FIN   104 KP11   Yle Radio Suomi,Lahti|";
  struct Case {
    std::string line;
    const char* field;  // typed into, or nullptr
    QString typed;
    QString reason;
  };
  // Each case has one bad input and the part of the message expected for it. In the Notes case the
  // reason names only the characters the file cannot hold, not every typed character.
  const Case cases[] = {
      {good, "Freq", "abc", "\"abc\" is not a frequency"},
      {good, "PI", "62G1", "PI \"62G1\" is not four hexadecimal digits"},
      {" 94.00 6201 YLE1     2026 13 45 2215.07 FIN   104 KP11   Yle|", nullptr, {}, "Date \"2026 13 45\""},
      {" 94.00 6201 YLE1     2006 10 25 9999.99 FIN   104 KP11   Yle|", nullptr, {}, "UTC \"9999.99\""},
      {good, "Notes", QString::fromUtf8("\u0141\u00f3d\u017a \u03a9"), QString::fromUtf8("\u0141 \u017a \u03a9")},
  };
  for (const Case& c : cases) {
    m_prompts.messages.clear();
    CStationLogEditDlg dlg(c.line, 0, true, m_prompts);
    if (c.field != nullptr) dlg.Field(c.field)->setText(c.typed);
    ClickButton(dlg, QDialogButtonBox::Ok);
    // A result of 0 means the dialog was not accepted and stays open; the typed text must still be
    // in its field.
    EXPECT_EQ(dlg.result(), 0) << c.reason.toStdString();
    ASSERT_EQ(m_prompts.messages.size(), 1u) << c.reason.toStdString();
    EXPECT_TRUE(m_prompts.messages[0].contains(c.reason)) << m_prompts.messages[0].toStdString();
    if (c.field != nullptr) {
      EXPECT_EQ(dlg.Field(c.field)->text(), c.typed);
    }
  }
  m_prompts.messages.clear();
  CStationLogEditDlg dlg(good, 0, true, m_prompts);
  // A comma is taken as the decimal mark. "94,1" comes back as " 94.10", padded to six characters,
  // and the Notes text with Å and € is accepted.
  dlg.Field("Freq")->setText("94,1");
  dlg.Field("Notes")->setText(QString::fromUtf8("\u00c5land \u20ac"));
  ClickButton(dlg, QDialogButtonBox::Ok);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(m_prompts.messages.empty());
  EXPECT_EQ(dlg.GetEditLine().substr(0, 6), " 94.10");
}

TEST_F(LogbookGui, EditingARowNormalisesTheFrequencyAndOkRewritesOnlyThroughTheDayFiles) {
  Start();
  auto dlg = OpenTwoDays();
  // Stands in for the user in the edit dialog. The Date field must be read-only, and the frequency
  // is typed with a comma.
  m_prompts.runModal = [](QDialog& modal) {
    auto* edit = qobject_cast<CStationLogEditDlg*>(&modal);
    EXPECT_NE(edit, nullptr);
    if (edit == nullptr) return static_cast<int>(QDialog::Rejected);
    EXPECT_TRUE(edit->Field("Date")->isReadOnly());
    EXPECT_EQ(edit->Field("Station")->text(), "Satama FM,Kotka");
    edit->Field("Freq")->setText("97,6");
    edit->Field("Notes")->setText("faded");
    ClickButton(*edit, QDialogButtonBox::Ok);
    return edit->result();
  };
  SelectOnly(*dlg->Table(), 0);
  // Return on the selected row opens the edit dialog through runModal; the table shows the edited
  // values at once.
  QTest::keyClick(dlg->Table(), Qt::Key_Return);
  EXPECT_EQ(Cell(*dlg, 0, logcol::kFreq), " 97.60");
  EXPECT_EQ(Cell(*dlg, 0, logcol::kNotes), "faded");
  // Nothing is written before OK.
  EXPECT_EQ(ReadAll(Folder() / "Loggings/20061025.txt"), kDay25);
  // OK writes only the edited day. The 26th, untouched, keeps its bytes.
  dlg->accept();
  EXPECT_EQ(ReadAll(Folder() / "Loggings/20061025.txt"),
            " 97.60 6301 SATAMA   2215.07 FIN Satama FM,Kotka|faded\r\n"
            " 87.90 6201 KLASSIK  2216.00 FIN Kaiku Klassinen,Espoo|strong\r\n");
  EXPECT_EQ(ReadAll(Folder() / "Loggings/20061026.txt"), kDay26);
}

TEST_F(LogbookGui, DeleteAsksAndAnEmptiedDayLosesItsFileOnOkWhileCancelAsksFirst) {
  Start();
  auto dlg = OpenTwoDays();
  // Rows are in date order, so row 2 is the only entry of the 26th.
  SelectOnly(*dlg->Table(), 2);
  answer = false;
  QTest::keyClick(dlg->Table(), Qt::Key_Delete);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Delete selected items?");
  // The preset answer is No, so pressing Enter in the question deletes nothing.
  EXPECT_EQ(m_prompts.questions[0].preset, DefaultAnswer::kNo) << "Enter deletes nothing";
  EXPECT_EQ(dlg->CountText(), "3");

  answer = true;
  QTest::keyClick(dlg->Table(), Qt::Key_Delete);
  EXPECT_EQ(dlg->CountText(), "2");

  // Closing with unsaved changes asks; No keeps the window and the files.
  answer = false;
  // This is the third question, the one about unsaved changes. Answered No, the dialog stays open
  // with result 0 and nothing is written yet.
  dlg->reject();
  EXPECT_EQ(questions.size(), 3u);
  EXPECT_EQ(dlg->result(), 0);
  EXPECT_TRUE(fs::exists(Folder() / "Loggings/20061026.txt"));

  // OK writes the changes: the emptied 26th loses its file and the 25th, which kept both rows, is
  // left unchanged.
  dlg->accept();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_FALSE(fs::exists(Folder() / "Loggings/20061026.txt"));
  EXPECT_EQ(ReadAll(Folder() / "Loggings/20061025.txt"), kDay25);
}

TEST_F(LogbookGui, WithNoOwnLocationInUseNoDistanceIsGivenAndThePrintSaysSo) {
  // Location 1 keeps its place, but none is in use: it must not stand in.
  m_store.WriteInt("Locator", "Active", -1);
  Start();
  auto dlg = OpenTwoDays();
  EXPECT_EQ(Cell(*dlg, 1, logcol::kArea), "KP20LE") << "the area is the station's own";
  EXPECT_EQ(Column(*dlg, logcol::kDistance), QStringList({"", "", ""}));
  QTest::mouseClick(dlg->findChild<QPushButton*>("printButton"), Qt::LeftButton);
  const std::string text = ReadAll(Folder() / "PrintFiles/20061025 - 20061026.log.txt");
  // Where the owner and location would stand, the header says the own location is unknown, and no
  // line carries a distance in km.
  EXPECT_EQ(text.substr(0, text.find('\r')), "FM loggings 2006 10 25 - 2006 10 26    own location unknown ");
  EXPECT_EQ(text.find(" km)"), std::string::npos) << text;
}

TEST_F(LogbookGui, PrintToFileWritesTheSummaryIntoPrintFilesAndMapHandsOverTheAreas) {
  Start();
  auto dlg = OpenTwoDays();
  // Printing names the summary file after the first and last day shown.
  QTest::mouseClick(dlg->findChild<QPushButton*>("printButton"), Qt::LeftButton);
  const fs::path summary = Folder() / "PrintFiles/20061025 - 20061026.log.txt";
  ASSERT_TRUE(fs::exists(summary));
  const std::string text = ReadAll(summary);
  EXPECT_EQ(text.rfind("FM loggings 2006 10 25 - 2006 10 26", 0), 0u) << text;
  EXPECT_NE(text.find("FIN: Satama FM,Kotka. PI 6301, PS \"SATAMA  \". "), std::string::npos) << text;
  ASSERT_FALSE(m_prompts.messages.empty());
  // The message quotes the normalised path of the written summary.
  EXPECT_EQ(m_prompts.messages.back(),
            "\n\n   " + QString::fromStdString(summary.lexically_normal().string()) + " printed to file   \n\n");

  // Map: nothing selected, then the map window (here without its picture,
  // so it says why it cannot open), then a main window of the test's own.
  QPushButton* map = dlg->findChild<QPushButton*>("mapButton");
  // With nothing selected, Map only reports that and opens nothing.
  QTest::mouseClick(map, Qt::LeftButton);
  EXPECT_EQ(m_prompts.messages.back(), "\n   No selected items   \n");
  dlg->Table()->selectAll();
  const std::size_t before = m_prompts.messages.size();
  // With every row selected on the program's own host, exactly one message follows, and it
  // mentions the map.
  QTest::mouseClick(map, Qt::LeftButton);
  ASSERT_EQ(m_prompts.messages.size(), before + 1);
  EXPECT_TRUE(m_prompts.messages.back().contains(QStringLiteral("map"))) << m_prompts.messages.back().toStdString();
  // The fake host records each map request in place of opening a window, so the handed-over areas
  // can be compared.
  test::CFakeWindowHost host;
  CStationLogDlg own(Host().Context(), host);
  own.SetFiles({Folder() / "Loggings/20061026.txt", Folder() / "Loggings/20061025.txt"},
               CStationLog::Opening::kChosenFiles);
  own.Load();
  own.Table()->selectAll();
  QTest::mouseClick(own.findChild<QPushButton*>("mapButton"), Qt::LeftButton);
  ASSERT_EQ(host.maps.size(), 1u);
  EXPECT_EQ(host.maps[0].mode, MapMode::kLoggingCount);
  using Areas = std::vector<std::pair<int, std::string>>;
  // Each of the three rows has its own area, so every area is counted once and sent with its
  // count.
  EXPECT_EQ(host.maps[0].entries, (Areas{{1, "KP30"}, {1, "KP20LE"}, {1, "JO99"}}));
}

// Three files or more load under the progress window ("Station Log"); the
// timer queued before the load runs while the window paints, so it sees the
// run.
TEST_F(LogbookGui, ThreeDayFilesLoadUnderTheProgressWindowAndOpenLogRefuses400) {
  WriteFile("Loggings/20061027.txt", kDay26);
  Start();
  // Two files must load without the progress window and three files with it.
  for (const int files : {2, 3}) {
    bool seen = false;
    QString line;
    // Queued before Load, this runs either during the load, when the progress window processes
    // events, or at the processEvents that follows. With two files it therefore sees no progress
    // window; with three it sees the window and reads its title.
    QTimer::singleShot(0, [&] {
      seen = CProgressDlg::Running();
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<CProgressDlg*>(w); progress && progress->isVisible()) {
          line = progress->windowTitle();
        }
      }
    });
    CStationLogDlg dlg(Host().Context(), Host());
    std::vector<fs::path> paths = {Folder() / "Loggings/20061025.txt", Folder() / "Loggings/20061026.txt",
                                   Folder() / "Loggings/20061027.txt"};
    // Keeps the first two or all three paths.
    paths.resize(static_cast<std::size_t>(files));
    dlg.SetFiles(paths, CStationLog::Opening::kChosenFiles);
    dlg.Load();
    QApplication::processEvents();
    EXPECT_EQ(seen, files == 3) << files;
    EXPECT_EQ(line, files == 3 ? QString("Station Log") : QString()) << files;
    // The progress window is gone once the load has returned.
    EXPECT_FALSE(CProgressDlg::Running());
  }

  int windows = 0;
  m_prompts.runModal = [&](QDialog&) {
    ++windows;
    return 0;
  };
  // The limit counts the paths given, even when they repeat one file. 400 paths are refused with a
  // message and no window, and 399 paths open one.
  Commands().OpenLog(std::vector<fs::path>(400, Folder() / "Loggings/20061025.txt"));
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(m_prompts.messages.back(), "Maximum number of files (400) exceeded   ");
  Commands().OpenLog(std::vector<fs::path>(399, Folder() / "Loggings/20061025.txt"));
  EXPECT_EQ(windows, 1);
}

TEST_F(LogbookGui, RecentLoggingsOfAnEmptyDayDisablesPrintAndMap) {
  Start();
  int runs = 0;
  m_prompts.runModal = [&](QDialog& modal) {
    auto* log = qobject_cast<CStationLogDlg*>(&modal);
    EXPECT_NE(log, nullptr);
    if (log != nullptr) {
      ++runs;
      EXPECT_EQ(log->CountText(), "0");
      EXPECT_FALSE(log->findChild<QPushButton*>("printButton")->isEnabled());
      EXPECT_FALSE(log->findChild<QPushButton*>("mapButton")->isEnabled());
    }
    return static_cast<int>(QDialog::Rejected);
  };
  // Ctrl+R opens Recent loggings for today's file, which does not exist yet. The runModal above
  // checks the empty window and its disabled buttons.
  QTest::keyClick(m_app->Frame(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(runs, 1);
  // Today's file appears with the day's first entry: its absence is no
  // problem to report.
  EXPECT_TRUE(m_prompts.messages.empty()) << m_prompts.messages.front().toStdString();
}

// Log Station's edit dialog with a tuner selected: the mismatch is shown on
// the first OK; the listener may then cancel (nothing is written) or press
// OK again (the entry is written with the received PI).
TEST_F(LogbookGui, LogStationWarnsOfAPiMismatchAndWritesOnlyWhenConfirmed) {
  // The tuner type is set before Start() so that a tuner is selected when Log Station runs.
  m_store.WriteString("Remote", "TunerType", "Sony ST-SE520");
  Start();
  // PI 6999 matches no listed station, which is what makes the mismatch warning appear.
  Receive(0x6999, "NEW  FM ");
  const fs::path today = TodayDayFilePath(m_app->Doc().ProgramFolder(), m_app->Clock());
  struct Case {
    bool confirm;
    bool written;
  };
  // Cancel comes first, so the file must still be absent when the confirming case writes it.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    m_prompts.messages.clear();
    m_prompts.runModal = [&](QDialog& modal) {
      auto* edit = qobject_cast<CStationLogEditDlg*>(&modal);
      EXPECT_NE(edit, nullptr);
      if (edit == nullptr) return static_cast<int>(QDialog::Rejected);
      EXPECT_EQ(edit->Field("PI")->text(), "6999");
      // The first OK shows the mismatch and keeps the dialog open. The second button decides
      // whether the entry is written.
      ClickButton(*edit, QDialogButtonBox::Ok);
      EXPECT_EQ(edit->result(), 0) << "the first OK only warns";
      ClickButton(*edit, c.confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
      return edit->result();
    };
    View().LogStationCommand();
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_EQ(m_prompts.messages[0], "PI mismatch: PI 6999 received, no listed station selected");
    EXPECT_EQ(fs::exists(today), c.written);
  }
  // The written entry holds the received PI and the PS exactly as received, including its blanks.
  EXPECT_NE(ReadAll(today).find("6999 NEW  FM "), std::string::npos);

  // The entry is in Recent loggings.
  int rows = -1;
  // Reads the row count of the Recent loggings window as it opens, then closes it.
  m_prompts.runModal = [&](QDialog& modal) {
    if (auto* log = qobject_cast<CStationLogDlg*>(&modal)) rows = log->Log().RowCount();
    return static_cast<int>(QDialog::Rejected);
  };
  Commands().RecentLoggings();
  EXPECT_EQ(rows, 1);
}

// ------------------------------------------------------------ on a host of its own

// The log commands need no running program: a main window of the test's own
// and the core objects on a fresh folder.
TEST(LogbookCommandsOnAHost, OpenLogAndNotesGoThroughTheHost) {
  // Supplies a program folder and core objects without a running program.
  test::FakeWindowContext context;
  fs::create_directories(context.Folder() / "Loggings");
  std::ofstream(context.Folder() / "Loggings/20061025.txt", std::ios::binary) << kDay25;
  test::CFakeWindowHost host;
  // Building the commands object registers its commands with the host, which the loop checks for
  // five of them.
  CLogbookCommands commands(context.Context(), host, nullptr);
  for (Command id : {Command::kOpenLog, Command::kNotes, Command::kRecentLoggings, Command::kPsRtHistory,
                     Command::kScreenDumpArchive}) {
    EXPECT_TRUE(host.commands.contains(id)) << static_cast<int>(id);
  }

  std::vector<std::pair<QString, int>> opened;  // class name, rows of a log
  QWidget* parent = nullptr;
  // Records the class name and, for a log window, its row count, plus the parent the dialog was
  // given.
  host.prompts.runModal = [&](QDialog& modal) {
    auto* log = qobject_cast<CStationLogDlg*>(&modal);
    opened.emplace_back(QString::fromLatin1(modal.metaObject()->className()), log ? log->Log().RowCount() : -1);
    parent = modal.parentWidget();
    return static_cast<int>(QDialog::Rejected);
  };
  commands.OpenLog({context.Folder() / "Loggings/20061025.txt"});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "farlo::CStationLogDlg");
  EXPECT_EQ(opened[0].second, 2);
  EXPECT_EQ(parent, &host.window) << "the log opens over the host's window";

  // "Notes" from the bound command: afterwards the main window shows the
  // notes again, whether the window was confirmed or not.
  ASSERT_TRUE(host.Run(Command::kNotes));
  host.prompts.runModal = nullptr;
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].first, "farlo::CNotesDlg");
  // The host is told once that the notes changed, even though the dialog was rejected.
  EXPECT_EQ(host.changes, std::vector<SettingsChange>{SettingsChange::kNotes});
}

// ------------------------------------------------------------ archive

class ArchiveGui : public LogbookGui {
 protected:
  // Receives a station and writes its dump, then hands back the dump's path for the checks.
  fs::path WriteDump() {
    Receive(0x6203, "KAIKUPOP");
    const DumpWriteResult written = m_app->ScreenDump().WriteScreenDump("6203", DumpMode::kCommand, false);
    EXPECT_EQ(written.status, DumpWriteStatus::kWritten);
    return written.path;
  }
  // Returns the result after accept, so a dialog that refuses the input returns 0 from runModal.
  static int ClickOk(QDialog& dlg) {
    dlg.accept();
    return dlg.result();
  }
};

TEST_F(ArchiveGui, RenameRefusesAnExistingNameAndFixFrequencyRewritesTheTunerLine) {
  Start();
  const fs::path dump = WriteDump();
  // A copy under a second name gives the archive two dumps; ScanArchive reads the folder again so
  // the copy is listed.
  fs::copy_file(dump, Folder() / "ScreenDumps/6203 Taken.txt");
  m_app->ScreenDump().ScanArchive();
  CScreenDumpArchiveDlg dlg(Host().Context(), m_prompts);
  dlg.show();
  ASSERT_EQ(dlg.List()->topLevelItemCount(), 2);
  EXPECT_EQ(dlg.CountText(), "2 Screen Dumps");

  // Sorted by "Station": the dated name sorts before "Taken".
  QTest::mouseClick(
      dlg.List()->header()->viewport(), Qt::LeftButton, Qt::NoModifier,
      QPoint(dlg.List()->header()->sectionViewportPosition(1) + dlg.List()->header()->sectionSize(1) / 2, 5));
  QApplication::processEvents();
  EXPECT_EQ(dlg.SortColumn(), 1);
  EXPECT_EQ(dlg.List()->topLevelItem(1)->text(1), "Taken");
  dlg.List()->setCurrentItem(dlg.List()->topLevelItem(0));

  // Captured by reference, so the second Rename gets the changed text.
  QString typed = "Taken";
  m_prompts.runModal = [&](QDialog& modal) {
    auto* rename = qobject_cast<CRenameDumpDlg*>(&modal);
    EXPECT_NE(rename, nullptr);
    if (rename == nullptr) return 0;
    rename->Edit()->setText(typed);
    return ClickOk(*rename);
  };
  // The name of the copy is refused and the original dump stays.
  dlg.Rename();
  EXPECT_EQ(m_prompts.messages.back(), " \n\nFilename already exists  \n\n");
  EXPECT_TRUE(fs::exists(dump));
  // Blanks around the typed name are dropped, so the file becomes "6203 Kaiku Pop.txt".
  typed = " Kaiku Pop ";
  dlg.Rename();
  EXPECT_FALSE(fs::exists(dump));
  EXPECT_TRUE(fs::exists(Folder() / "ScreenDumps/6203 Kaiku Pop.txt"));
  EXPECT_EQ(dlg.List()->topLevelItem(0)->text(1), "Kaiku Pop");

  // The frequency dialog opens with the dump's frequency. "101,1" is written back as "101.10".
  m_prompts.runModal = [&](QDialog& modal) {
    auto* fix = qobject_cast<CFixFrequencyDlg*>(&modal);
    EXPECT_NE(fix, nullptr);
    if (fix == nullptr) return 0;
    EXPECT_EQ(fix->Edit()->text(), "94.00");
    fix->Edit()->setText("101,1");
    return ClickOk(*fix);
  };
  dlg.List()->setCurrentItem(dlg.List()->topLevelItem(0));
  dlg.FixFrequency();
  const std::string text = ReadAll(Folder() / "ScreenDumps/6203 Kaiku Pop.txt");
  // After the "ver 3.00" marker, the six characters at offset 36 are where this case reads the
  // tuner frequency.
  EXPECT_EQ(text.substr(text.find("ver 3.00")).substr(36, 6), "101.10") << text;
  bool listed = false;
  for (int i = 0; i < dlg.List()->topLevelItemCount(); ++i) {
    listed = listed ||
             (dlg.List()->topLevelItem(i)->text(1) == "Kaiku Pop" && dlg.List()->topLevelItem(i)->text(2) == "101.10");
  }
  EXPECT_TRUE(listed);

  // Delete asks; Yes removes the file and the row.
  dlg.List()->clearSelection();
  dlg.List()->topLevelItem(0)->setSelected(true);
  const QString gone = dlg.List()->topLevelItem(0)->text(1);
  dlg.DeleteSelected();
  EXPECT_EQ(questions.back(), "Delete selected items?");
  EXPECT_EQ(dlg.List()->topLevelItemCount(), 1);
  EXPECT_FALSE(fs::exists(Folder() / ("ScreenDumps/6203 " + gone.toStdString() + ".txt")));
}

// A name the system refuses keeps the rename dialog open with the text and
// says why; deleting the last dump leaves "0 Screen Dumps", not a blank.
TEST_F(ArchiveGui, ARefusedRenameSaysWhyAndTheCountReachesZero) {
  Start();
  const fs::path dump = WriteDump();
  CScreenDumpArchiveDlg dlg(Host().Context(), m_prompts);
  dlg.List()->setCurrentItem(dlg.List()->topLevelItem(0));
  // A 300-character name that the file system refuses.
  const QString typed(300, QLatin1Char('n'));
  int result = -1;
  QString left;
  m_prompts.runModal = [&](QDialog& modal) {
    auto* rename = qobject_cast<CRenameDumpDlg*>(&modal);
    EXPECT_NE(rename, nullptr);
    if (rename == nullptr) return 0;
    rename->Edit()->setText(typed);
    // The rename dialog refuses to close: result stays 0 and the typed text is kept.
    result = ClickOk(*rename);
    left = rename->Edit()->text();
    return result;
  };
  dlg.Rename();
  EXPECT_EQ(result, 0) << "the dialog stays open";
  EXPECT_EQ(left, typed);
  ASSERT_FALSE(m_prompts.messages.empty());
  EXPECT_TRUE(m_prompts.messages.back().startsWith("\n   The Screen Dump could not be renamed:   \n   "))
      << m_prompts.messages.back().toStdString();
  EXPECT_TRUE(fs::exists(dump));

  dlg.List()->topLevelItem(0)->setSelected(true);
  dlg.DeleteSelected();
  // Deleting the last dump leaves no rows, and the count text still reads a number.
  EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);
  EXPECT_EQ(dlg.CountText(), "0 Screen Dumps");
}

TEST_F(ArchiveGui, ShowOpensTheDumpInTheMainViewAndEscReturnsToLiveReception) {
  Start();
  WriteDump();
  QTest::mouseClick(View().findChild<QPushButton*>("button1030"), Qt::LeftButton);  // Clear RDS
  ASSERT_EQ(Panel(ctl::kPs), "");
  // Return on an archive row shows that dump in the main view.
  m_prompts.runModal = [](QDialog& modal) {
    auto* archive = qobject_cast<CScreenDumpArchiveDlg*>(&modal);
    EXPECT_NE(archive, nullptr);
    if (archive == nullptr) return 0;
    archive->List()->setCurrentItem(archive->List()->topLevelItem(0));
    QTest::keyClick(archive->List(), Qt::Key_Return);
    return archive->result();
  };
  m_app->Frame()->MenuAction("Screen Dump archive")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(m_app->ScreenDump().IsDumpViewActive());
  EXPECT_EQ(Panel(ctl::kPs), "KAIKUPOP");
  EXPECT_EQ(Panel(ctl::kPi), "6203");
  // Log Station is looked up through its menu. aboutToShow is emitted by hand so the menu's state
  // is refreshed as on opening; while a dump is shown the entry is disabled.
  QAction* logStation = m_app->Frame()->MenuAction("&Log Station");
  auto* logging = qobject_cast<QMenu*>(logStation->associatedObjects().value(0));
  ASSERT_NE(logging, nullptr);
  emit logging->aboutToShow();
  EXPECT_FALSE(logStation->isEnabled());

  // Esc in the station list leaves the dump view, clears the panel and enables Log Station again.
  QTest::keyClick(View().StationList(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(m_app->ScreenDump().IsDumpViewActive());
  EXPECT_EQ(Panel(ctl::kPs), "");
  emit logging->aboutToShow();
  EXPECT_TRUE(logStation->isEnabled());
}

// ------------------------------------------------------------ notes

TEST_F(LogbookGui, NotesRoundTripWindows1252TextAndTheMarkersFollow) {
  Start();
  // Row 0 is a station of FIN with no note yet, so its marker is hidden.
  View().StationList()->selectRow(0);  // a Finnish station
  QLabel* marker = View().findChild<QLabel*>(QStringLiteral("panel%1").arg(ctl::kNotesMarker1));
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->isVisibleTo(&View()));

  // Holds non-ASCII letters, a dash, the euro sign and a line break, all of which the note file
  // must store.
  const QString note = QString::fromUtf8("Hyvä kuuluvuus – 5 € Öisin\nToinen rivi");
  QString title;
  QString seen;
  QString typed = note;
  m_prompts.runModal = [&](QDialog& modal) {
    auto* notes = qobject_cast<CNotesDlg*>(&modal);
    EXPECT_NE(notes, nullptr);
    if (notes == nullptr) return 0;
    title = notes->windowTitle();
    seen = notes->Edit()->toPlainText();
    notes->Edit()->setPlainText(typed);
    ClickButton(*notes, QDialogButtonBox::Ok);
    return notes->result();
  };
  // Ctrl+N opens the note of the selected station's country, named in the title.
  QTest::keyClick(m_app->Frame(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(title, "Notes  (FIN)");
  // Stored as single bytes with a CRLF line end and no line end after the last line.
  EXPECT_EQ(ReadAll(Folder() / "Notes/FIN.nte"), "Hyv\xE4 kuuluvuus \x96 5 \x80 \xD6isin\r\nToinen rivi");
  EXPECT_TRUE(marker->isVisibleTo(&View()));

  // Opened again it shows the same text; emptied, the note goes.
  typed.clear();
  // Reopened, the window shows the stored text unchanged. Emptied, it removes the file, and the
  // marker hides.
  QTest::mouseClick(View().findChild<QPushButton*>("button1162"), Qt::LeftButton);
  EXPECT_EQ(seen, note);
  EXPECT_FALSE(fs::exists(Folder() / "Notes/FIN.nte"));
  EXPECT_FALSE(marker->isVisibleTo(&View()));
}

TEST_F(LogbookGui, ANoteBeyondTheLimitIsRefusedAndNothingIsWritten) {
  Start();
  CNotesDlg dlg(m_app->Doc().ProgramFolder(), "SWE", m_prompts);
  // 65500 characters plus a newline is one over the limit. It is refused, and the file stays at
  // zero bytes.
  dlg.Edit()->setPlainText(QString(65500, QLatin1Char('x')) + "\n");
  dlg.accept();
  EXPECT_EQ(m_prompts.messages.back(), kNoteTooLong);
  EXPECT_EQ(fs::file_size(Folder() / "Notes/SWE.nte"), 0u);
  // Exactly 65500 characters are accepted and written as 65500 bytes.
  dlg.Edit()->setPlainText(QString(65500, QLatin1Char('x')));
  dlg.accept();
  EXPECT_EQ(fs::file_size(Folder() / "Notes/SWE.nte"), 65500u);

  // A note that cannot be stored says so and keeps the window open.
  CNotesDlg outside(m_app->Doc().ProgramFolder(), "../x", m_prompts);
  outside.Edit()->setPlainText("text");
  outside.accept();
  EXPECT_EQ(m_prompts.messages.back(), kNoteNotSaved);
  EXPECT_EQ(outside.result(), 0);
}

// Characters the note file cannot hold are named before anything is
// written, and the text stays; Esc with changed text asks; OK on an
// unchanged note writes nothing (the file keeps its own line ends).
TEST_F(LogbookGui, NotesKeepWhatTheFileCannotHoldInTheEditorAndAskBeforeDiscarding) {
  fs::create_directories(Folder() / "Notes");
  // An existing note with LF line ends and no final line end.
  WriteFile("Notes/POL.nte", "Lodz\nline two");
  Start();
  CNotesDlg dlg(m_app->Doc().ProgramFolder(), "POL", m_prompts);
  // OK on an unchanged note writes nothing, so the LF line ends survive.
  ClickButton(dlg, QDialogButtonBox::Ok);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(ReadAll(Folder() / "Notes/POL.nte"), "Lodz\nline two");

  CNotesDlg typed(m_app->Doc().ProgramFolder(), "POL", m_prompts);
  const QString text = QString::fromUtf8("\u0141\u00f3d\u017a \u03a9");
  // Characters the file cannot hold keep the dialog open. The message names them, the editor keeps
  // the text and the file is untouched.
  typed.Edit()->setPlainText(text);
  ClickButton(typed, QDialogButtonBox::Ok);
  EXPECT_EQ(typed.result(), 0);
  ASSERT_FALSE(m_prompts.messages.empty());
  EXPECT_TRUE(m_prompts.messages.back().contains(QString::fromUtf8("\u0141 \u017a \u03a9")))
      << m_prompts.messages.back().toStdString();
  EXPECT_EQ(typed.Edit()->toPlainText(), text);
  EXPECT_EQ(ReadAll(Folder() / "Notes/POL.nte"), "Lodz\nline two");

  // Esc with changed text asks first. No keeps the dialog and its text, and a later reject
  // answered Yes asks again and leaves the file as it was.
  answer = false;
  QTest::keyClick(typed.Edit(), Qt::Key_Escape);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], kDiscardNoteChanges);
  EXPECT_EQ(typed.Edit()->toPlainText(), text);
  answer = true;
  typed.reject();
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(ReadAll(Folder() / "Notes/POL.nte"), "Lodz\nline two");
}

// A note longer than the window stores opens read-only with the reason;
// OK and Cancel leave every byte of it.
TEST_F(LogbookGui, ANoteTooLongToStoreIsShownReadOnlyAndNeverCut) {
  // Whole 49-byte lines are added until the size reaches 112500, giving 2296 lines and 112504
  // bytes.
  std::string note;
  while (note.size() < 112500) note += "A long note line of the Finnish stations heard.\r\n";
  fs::create_directories(Folder() / "Notes");
  WriteFile("Notes/FIN.nte", note);
  Start();
  CNotesDlg dlg(m_app->Doc().ProgramFolder(), "FIN", m_prompts);
  // Too long to store, the note opens read-only with a notice that states its byte count.
  EXPECT_TRUE(dlg.Edit()->isReadOnly());
  auto* notice = dlg.findChild<QLabel*>(QStringLiteral("noteNotice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->text().contains(QString::number(note.size()))) << notice->text().toStdString();
  const auto lines = std::count(note.begin(), note.end(), '\r');
  // Each CRLF shows as one newline, so the editor holds 112504 − 2296 = 110208 characters, the
  // note shown whole.
  EXPECT_EQ(dlg.Edit()->toPlainText().size(), static_cast<qsizetype>(note.size()) - lines) << "shown whole";
  ClickButton(dlg, QDialogButtonBox::Ok);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // OK on the read-only note leaves every byte on disk.
  EXPECT_EQ(ReadAll(Folder() / "Notes/FIN.nte"), note);
}

// ------------------------------------------------------------ history

TEST_F(LogbookGui, HistoryWindowShowsTheRtPlusOfATextBelowIt) {
  Start();
  Receive(0x6201, "AAAAAAAA");
  // Sets the current RT and one history entry straight in the decoder state; the entry's third
  // element is its RT+ text.
  RdsStationState& state = m_app->Decoder().MutableState();
  state.rtTime = "1200.05";
  state.rtText = "Station jingle";
  state.rtHistory = {{"1159.00", "ABBA - Waterloo", "ABBA \x96 Waterloo"}};
  CPsRtHistoryDlg dlg(m_app->Decoder().State(), m_app->Config());
  // The current text comes first with no child. The history entry follows, with its RT+ text as an
  // expanded child.
  ASSERT_EQ(dlg.RtList()->topLevelItemCount(), 2);
  EXPECT_EQ(dlg.RtList()->topLevelItem(0)->childCount(), 0);
  QTreeWidgetItem* waterloo = dlg.RtList()->topLevelItem(1);
  ASSERT_EQ(waterloo->childCount(), 1);
  EXPECT_EQ(waterloo->child(0)->text(1), QString::fromUtf8("RT+: ABBA \u2013 Waterloo"));
  EXPECT_TRUE(waterloo->isExpanded());
}

// The PS is pushed twice, as each later PS in this case is.
TEST_F(LogbookGui, HistoryWindowListsNewestFirstAndFollowsTheStation) {
  Start();
  Receive(0x6201, "AAAAAAAA");
  PushPs(0x6201, "BBBBBBBB");
  PushPs(0x6201, "BBBBBBBB");
  RdsStationState& state = m_app->Decoder().MutableState();
  state.rtTime = "1200.05";
  state.rtText = "Second text";
  state.rtHistory = {{"1159.00", "First text"}};
  CPsRtHistoryDlg dlg(m_app->Decoder().State(), m_app->Config());
  QComboBox* ps = dlg.PsList();
  ASSERT_EQ(ps->count(), 2);
  // PS history is listed newest first.
  EXPECT_TRUE(ps->itemText(0).endsWith(": BBBBBBBB")) << ps->itemText(0).toStdString();
  EXPECT_TRUE(ps->itemText(1).endsWith(": AAAAAAAA")) << ps->itemText(1).toStdString();
  ASSERT_EQ(dlg.RtList()->topLevelItemCount(), 2);
  EXPECT_EQ(dlg.RtList()->topLevelItem(0)->text(1), "Second text");
  EXPECT_EQ(dlg.RtList()->topLevelItem(1)->text(0), "1159.00");

  // While it is read the lists keep what they showed, even when the station
  // changes and its state is emptied; "Refresh" (Alt+R) takes them again.
  dlg.show();
  PushPs(0x6201, "CCCCCCCC");
  PushPs(0x6201, "CCCCCCCC");
  ASSERT_TRUE(QTest::qWaitFor([&] { return PsHistoryItems(m_app->Decoder().State()).size() == 3; }, 5000));
  EXPECT_EQ(ps->count(), 2);
  // The window is made active so that Alt+R reaches its mnemonic.
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.RtList()->setFocus();
  EXPECT_EQ(dlg.RefreshButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_R));
  QTest::keyClick(dlg.RtList(), Qt::Key_R, Qt::AltModifier);
  // A mnemonic presses the button visibly, and the click follows.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ps->count() == 3; }, 5000)) << ps->count();
  EXPECT_TRUE(ps->itemText(0).endsWith(": CCCCCCCC"));

  // Emptying the decoder state changes nothing shown until Refresh is clicked; then both lists are
  // empty.
  m_app->Decoder().MutableState() = RdsStationState{};
  QApplication::processEvents();
  EXPECT_EQ(ps->count(), 3);
  EXPECT_EQ(dlg.RtList()->topLevelItemCount(), 2);
  EXPECT_EQ(dlg.RefreshButton()->text(), "&Refresh");
  QTest::mouseClick(dlg.RefreshButton(), Qt::LeftButton);
  EXPECT_EQ(ps->count(), 0);
  EXPECT_EQ(dlg.RtList()->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace farlo
