/*
 * Tests the main view and the start-up paths through AppFixture: missing or sample list files, the
 * initial country list, RDS panels fed by pushed groups, searches, keys, the quality display,
 * replayed captures, screen dumps, print to file, column widths and tab order. Each test calls
 * Start with optional LaunchOptions, acts on the view through pushed RDS groups, mouse and key
 * clicks or direct calls, and reads the result from panels, the station model, the prompt recorder
 * and the settings store. Modal dialogs are handled from zero-delay single-shot timers that run
 * inside the dialog's event loop. Free tests cover the helpers AfItems, PrepareDemo and
 * ParseCommandLine.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "logbook/ScreenDump.h"
#include "logbook/gui/LogbookUi.h"
#include "sources/SerialPort.h"
#include "sources/SourceDevice.h"
#include "ui/FarloDoc.h"
#include "ui/FrequencyDlg.h"
#include "ui/Launch.h"
#include "ui/MainFrame.h"
#include "ui/StationListModel.h"
#include "ui/TimerService.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;
using test::AppFixture;

using test::Cell;
using test::SelectRow;

// Finds a named descendant of the given type; a missing one records a test failure but still
// returns nullptr to the caller.
template <typename T>
T* Child(QWidget& parent, const QString& name) {
  T* widget = parent.findChild<T*>(name);
  EXPECT_NE(widget, nullptr) << name.toStdString();
  return widget;
}

// ------------------------------------------------------------ start-up

TEST_F(AppFixture, WithoutListFilesTheProgramEndsBeforeAWindowExists) {
  // Without the list folder, and with no sample data to offer, start-up must stop before a frame
  // is made.
  fs::remove_all(Folder() / "ListFiles");
  LaunchOptions options;
  options.sampleData = Folder() / "no-sample-data";  // nothing to offer
  Start(options);
  // m_started and m_prompts are set by the fixture's Start; only one message is shown.
  EXPECT_FALSE(m_started);
  EXPECT_EQ(m_app->Frame(), nullptr);
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  // The program's own text, then where it looked and where the samples are.
  const QString& text = m_prompts.messages[0];
  // The pattern in the message uses the native path separator.
  const QString pattern = QDir::toNativeSeparators(QStringLiteral("ListFiles/*.lst.txt"));
  EXPECT_TRUE(text.startsWith("Cannot find StationList -files\n      (" + pattern + ")\n\n")) << text.toStdString();
#ifndef _WIN32
  // On other systems the message must contain no backslash at all, so every path in it uses '/'.
  EXPECT_FALSE(text.contains(QLatin1Char('\\'))) << "paths with this system's separator";
#endif
  EXPECT_TRUE(text.contains("Searched: " + QString::fromStdString((Folder() / "ListFiles").string())))
      << text.toStdString();
  // The message ends either with where the sample lists are or with the statement that there are
  // none.
  EXPECT_TRUE(text.contains("sample/ListFiles") || text.contains("No sample lists")) << text.toStdString();
}

// Installed sample data beside the program folder: the Finnish list of the
// fixture and a map.
class FirstRunFixture : public AppFixture {
 protected:
  // Removes the list folder and lays out sample data under "share": the Finnish list and a map,
  // copied only on the listener's consent.
  FirstRunFixture() {
    fs::remove_all(Folder() / "ListFiles");
    fs::create_directories(Data() / "sample" / "ListFiles");
    fs::create_directories(Data() / "Maps");
    WriteFile("share/sample/ListFiles/FIN.lst.txt", test::kFinList);
    WriteFile("share/Maps/World.bmp", "BM sample");
    // Points the launch at the share folder as the place to copy samples from.
    m_options.sampleData = Data();
  }
  fs::path Data() const { return Folder() / "share"; }
  LaunchOptions m_options;
};

TEST_F(FirstRunFixture, ANewProgramFolderIsOfferedTheSampleListsAndStartsOnThem) {
  // The recorder answers the copy question with yes.
  m_prompts.answer = true;
  Start(m_options);
  ASSERT_EQ(m_prompts.questions.size(), 1u);
  // The question is preset to yes, so Enter accepts the copy.
  EXPECT_EQ(m_prompts.questions[0].preset, DefaultAnswer::kYes);
  const std::string asked = m_prompts.questions[0].text.toStdString();
  // Where the lists belong, where the samples come from, what is copied.
  for (const std::string& part : {(Folder() / "ListFiles").string(), Data().string(), std::string("FIN.lst.txt"),
                                  (fs::path("ListFiles") / "FIN.lst.txt").string(),
                                  (fs::path("Maps") / "World.bmp").string(), std::string("No file is ever replaced")}) {
    EXPECT_NE(asked.find(part), std::string::npos) << part << " in:\n" << asked;
  }
  EXPECT_TRUE(m_started);
  EXPECT_TRUE(m_prompts.messages.empty());
  ASSERT_NE(m_app->Frame(), nullptr);
  // The copied Finnish list supplies the five station rows.
  EXPECT_EQ(View().StationModel()->rowCount(), 5);
  EXPECT_TRUE(fs::is_regular_file(Folder() / "ListFiles" / "FIN.lst.txt"));
  std::ifstream map(Folder() / "Maps" / "World.bmp", std::ios::binary);
  std::string picture;
  // The first line of the copied map must be the sample's text, which shows the file was copied
  // and not only created.
  std::getline(map, picture);
  EXPECT_EQ(picture, "BM sample");
}

TEST_F(FirstRunFixture, DecliningTheSamplesEndsTheProgramAndCopiesNothing) {
  // Answering no ends the start-up with no frame and no file copied.
  m_prompts.answer = false;
  Start(m_options);
  EXPECT_EQ(m_prompts.questions.size(), 1u);
  EXPECT_FALSE(m_started);
  EXPECT_EQ(m_app->Frame(), nullptr);
  EXPECT_FALSE(fs::exists(Folder() / "ListFiles" / "FIN.lst.txt"));
  EXPECT_FALSE(fs::exists(Folder() / "Maps" / "World.bmp"));
}

// A map already in the program folder must survive the copy untouched.
TEST_F(FirstRunFixture, TheListenersOwnMapIsKeptAndNamedAsKept) {
  fs::create_directories(Folder() / "Maps");
  WriteFile("Maps/World.bmp", "BM mine");
  m_prompts.answer = true;
  Start(m_options);
  ASSERT_EQ(m_prompts.questions.size(), 1u);
  const QString asked = m_prompts.questions[0].text;
  // The question has a section for files already present, and the map's name must come after that
  // heading.
  const qsizetype kept = asked.indexOf(QStringLiteral("Already there and kept as they are:"));
  ASSERT_GE(kept, 0) << asked.toStdString();
  EXPECT_GT(asked.indexOf(QStringLiteral("World.bmp"), kept), kept) << asked.toStdString();
  EXPECT_TRUE(m_started);
  std::ifstream map(Folder() / "Maps" / "World.bmp", std::ios::binary);
  std::string picture;
  std::getline(map, picture);
  // The map still holds the listener's own content.
  EXPECT_EQ(picture, "BM mine");
}

TEST_F(FirstRunFixture, AListFolderThatCannotBeMadeIsReportedAndTheProgramEnds) {
  // A plain file named ListFiles stands where the list folder must be made, so the copy fails.
  WriteFile("ListFiles", "a file in the way");
  m_prompts.answer = true;
  Start(m_options);
  EXPECT_FALSE(m_started);
  // Two messages in order: which sample files were not copied, then the missing-list message that
  // ends the start-up.
  ASSERT_EQ(m_prompts.messages.size(), 2u);
  EXPECT_TRUE(m_prompts.messages[0].startsWith(QStringLiteral("Some sample files were not copied:")))
      << m_prompts.messages[0].toStdString();
  EXPECT_TRUE(m_prompts.messages[1].startsWith(QStringLiteral("Cannot find StationList -files")))
      << m_prompts.messages[1].toStdString();
}

TEST_F(AppFixture, AMissingInitialCountryListEndsTheProgramWithItsMessage) {
  // The section name contains one backslash after C++ escaping; NOR has no list in the fixture's
  // folder.
  m_store.WriteString("Finder\\Files", "InitCountry", "NOR");
  Start();
  EXPECT_FALSE(m_started);
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  // The message is matched exactly, including its leading and trailing blank lines.
  EXPECT_EQ(m_prompts.messages[0], "\n  Initial CountryFile NOR.lst missing  \n\n");
}

TEST_F(AppFixture, StartShowsTheInitialCountryAtTheStoredFrequency) {
  Start();
  ASSERT_TRUE(m_started);
  EXPECT_TRUE(m_prompts.messages.empty());
  EXPECT_EQ(View().StationModel()->rowCount(), 5);
  // The frequency panel and the selected row's first column both show the stored frequency, "
  // 94.00".
  EXPECT_EQ(Panel(ctl::kFrequency), " 94.00");
  EXPECT_EQ(Cell(View(), View().SelectedRow(), 0), " 94.00");
  // Clear RDS and the two find buttons stay disabled until a PI has been received.
  for (int id : {ctl::kClearRds, ctl::kFindStn, ctl::kFindAfs}) {
    EXPECT_FALSE(Child<QPushButton>(View(), QStringLiteral("button%1").arg(id))->isEnabled()) << id;
  }
  // Quick keys: FIN and SWE have lists, the rest of the set does not.
  EXPECT_TRUE(Child<QPushButton>(View(), "button1700")->isEnabled());
  EXPECT_EQ(Child<QPushButton>(View(), "button1700")->text(), "FIN");
}

// ------------------------------------------------------------ RDS panels

TEST_F(AppFixture, BlocksFillThePanelsAndEnableTheButtonsInTurn) {
  Start();
  // A block B before any PI has been adopted changes nothing.
  PushGroup(0x6203, 0x0408, 0xE341, 0x4B41);
  EXPECT_EQ(Panel(ctl::kPi), "");
  EXPECT_EQ(Panel(ctl::kPty), "");

  Receive(0x6203, "KAIKUPOP");
  // Once a PI and PS are received, the PI, PS, TP and PTY panels fill and the buttons that need a
  // PI become enabled.
  EXPECT_EQ(Panel(ctl::kPi), "6203");
  EXPECT_EQ(Panel(ctl::kPs), "KAIKUPOP");
  EXPECT_EQ(Panel(ctl::kTp), "1");
  EXPECT_FALSE(Panel(ctl::kPty).isEmpty());
  EXPECT_TRUE(Child<QPushButton>(View(), "button1032")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(View(), "button1030")->isEnabled());
  auto* af = Child<QPlainTextEdit>(View(), "edit1208");
  // The AF list is compared word by word, so the spacing between values does not matter.
  EXPECT_EQ(af->toPlainText().split(' ', Qt::SkipEmptyParts), QStringList({"91.6", "94.0", "99.5"}));
  EXPECT_TRUE(Child<QPushButton>(View(), "button1035")->isEnabled());
  // The new PI moved the selection to the station with that PI on 94.00.
  EXPECT_EQ(Cell(View(), View().SelectedRow(), 2), "6203");

  // RT (2A, segments 0 and 1) and EON (14A, PS variants of PI 6201).
  PushGroup(0x6203, 0x2400, 0x4B61, 0x696B);  // "Kaik"
  PushGroup(0x6203, 0x2401, 0x7520, 0x506F);  // "u Po"
  EXPECT_TRUE(Panel(ctl::kRt).startsWith("Kaiku Po")) << Panel(ctl::kRt).toStdString();
  const char* eonPs = "KLASSIK ";
  // Each EON PS segment carries two characters, packed high byte first into one 16-bit word, with
  // the segment number in the low bits of block B.
  for (std::uint16_t v = 0; v < 4; ++v) {
    const auto chars = static_cast<std::uint16_t>((eonPs[2 * v] << 8) | eonPs[2 * v + 1]);
    PushGroup(0x6203, static_cast<std::uint16_t>(0xE400 | v), chars, 0x6201);
  }
  QTreeWidget* eon = View().EonList();
  // The four segments build one EON entry with the other network's PI and PS.
  ASSERT_EQ(eon->topLevelItemCount(), 1);
  EXPECT_EQ(eon->topLevelItem(0)->text(1), "6201");
  EXPECT_EQ(eon->topLevelItem(0)->text(2).trimmed(), "KLASSIK");
  // With an empty shared tuning table the " Freq" header keeps index 0.
  eon->header()->sectionClicked(0);
  EXPECT_EQ(View().EonTuningIndex(), 0);
}

// The panels are labels without a mnemonic: one '&' shows as it is, and
// another network's PI keeps its leading zero.
// What a station sends beyond the basic fields: a line each under RT, the
// EON list's mapped-frequency and linkage columns, the clock's date in the
// CT panel's tooltip and the lost blocks beside the quality; nothing of it
// takes room until the station sends it.
TEST_F(AppFixture, ExtrasShowOnlyWhenSent) {
  Start();
  Receive(0x6203, "KAIKUPOP");
  // isVisibleTo checks visibility relative to the view, so the result does not depend on whether
  // the window itself is on screen.
  const auto shown = [&](int id) {
    return View().findChild<QLabel*>(QStringLiteral("panel%1").arg(id))->isVisibleTo(&View());
  };
  for (int id : {ctl::kRtPlus, ctl::kPtyn, ctl::kLongPs, ctl::kErt, ctl::kOda, ctl::kTmc})
    EXPECT_FALSE(shown(id)) << id;
  QTreeWidget* eon = View().EonList();
  // The mapped-frequency and linkage columns of the EON list start hidden, like the extra panels
  // above.
  EXPECT_TRUE(eon->isColumnHidden(7));
  EXPECT_TRUE(eon->isColumnHidden(8));
  EXPECT_EQ(Panel(ctl::kBler), "0");

  PushGroup(0x6203, 0x3416, 0x0000, 0x4BD7);  // 3A: RT+ in 11A
  PushGroup(0x6203, 0xB408, 0x8006, 0x08E7);  // ITEM.ARTIST 0+4, ITEM.TITLE 7+8
  PushGroup(0x6203, 0x2400, 0x4142, 0x4241);  // "ABBA - Waterloo\r"
  PushGroup(0x6203, 0x2401, 0x202D, 0x2057);
  PushGroup(0x6203, 0x2402, 0x6174, 0x6572);
  PushGroup(0x6203, 0x2403, 0x6C6F, 0x6F0D);
  PushGroup(0x6203, 0xA400, 0x466F, 0x6F74);  // PTYN "Foot"
  PushGroup(0x6203, 0xA401, 0x6261, 0x6C6C);  // "ball"
  PushGroup(0x6203, 0xF400, 0x6162, 0x63C3);  // long PS "abc", half of "ä"
  PushGroup(0x6203, 0xF401, 0xA40D, 0x2020);
  // The RT+ panel shows the tagged artist and title joined by an en dash instead of RT's own
  // hyphen.
  EXPECT_EQ(Panel(ctl::kRtPlus), QString::fromUtf8("ABBA \u2013 Waterloo"));
  EXPECT_EQ(Panel(ctl::kOda), "4BD7 RT+ in 11A");
  EXPECT_EQ(Panel(ctl::kPtyn), "Football");
  // The long PS arrives as UTF-8 split across two groups, and the bytes are joined before
  // decoding, so the panel shows "ä".
  EXPECT_EQ(Panel(ctl::kLongPs), QString::fromUtf8("abc\u00E4"));
  for (int id : {ctl::kRtPlus, ctl::kPtyn, ctl::kLongPs, ctl::kOda}) EXPECT_TRUE(shown(id)) << id;
  // ERT and TMC were never sent, so their panels stay hidden.
  for (int id : {ctl::kErt, ctl::kTmc}) EXPECT_FALSE(shown(id)) << id;
  auto* rtPlus = View().findChild<QLabel*>(QStringLiteral("panel%1").arg(ctl::kRtPlus));
  // The RT+ panel carries an accessible name for screen readers.
  EXPECT_EQ(rtPlus->accessibleName(), "RT+");

  PushGroup(0x6203, 0xE405, 0x4460, 0x6201);  // EON: 94.3 maps to 97.1 for 6201
  ASSERT_EQ(eon->topLevelItemCount(), 1);
  EXPECT_FALSE(eon->isColumnHidden(7));
  EXPECT_EQ(eon->topLevelItem(0)->text(7), QString::fromUtf8("94.3 \u2192 97.1"));
  EXPECT_TRUE(eon->isColumnHidden(8));
  // A second EON variant makes the linkage column appear, filled for the same network.
  PushGroup(0x6203, 0xE40C, 0x8123, 0x6201);
  EXPECT_FALSE(eon->isColumnHidden(8));
  EXPECT_EQ(eon->topLevelItem(0)->text(8), "LSN 291 (LA 1, EG 0, ILS 0)");

  // A clock time of today (UTC noon, offset 0): its date in the tooltip.
  const QDate today = QDateTime::currentDateTimeUtc().date();
  // QDate's Julian day number minus 2400001 gives the Modified Julian Day of that date, the day
  // count the clock group carries.
  const auto mjd = static_cast<int>(today.toJulianDay() - 2400001);
  // The 17-bit day number is split: its top two bits go in the low bits of block B, the lower 15
  // in block C shifted up one bit above the hour's top bit, which is 0. Hour 12 sits in block D's
  // top four bits, with minute and offset both zero.
  PushGroup(0x6203, static_cast<std::uint16_t>(0x4400 | ((mjd >> 15) & 3)),
            static_cast<std::uint16_t>(((mjd & 0x7FFF) << 1) | 0), static_cast<std::uint16_t>(12 << 12));
  auto* ct = View().findChild<QLabel*>(QStringLiteral("panel%1").arg(ctl::kCt));
  // With an offset of 0 the local time equals UTC, hence "12:00" and "UTC+0h".
  EXPECT_EQ(ct->text(), "12:00 LT (UTC+0h)");
  EXPECT_TRUE(ct->toolTip().contains(today.toString(Qt::ISODate))) << ct->toolTip().toStdString();

  // Clear RDS hides the extra panels and the mapped-frequency column again.
  QTest::mouseClick(Child<QPushButton>(View(), "button1030"), Qt::LeftButton);
  QApplication::processEvents();
  for (int id : {ctl::kRtPlus, ctl::kPtyn, ctl::kLongPs, ctl::kOda}) EXPECT_FALSE(shown(id)) << id;
  EXPECT_TRUE(eon->isColumnHidden(7));
}

TEST_F(AppFixture, PanelsShowOneAmpersandAndFourDigitPis) {
  Start();
  Receive(0x6203, "R&B  FM ");
  PushGroup(0x6203, 0x06C0, 0xE341, 0x5226);  // PTY 22, "R&" again
  // The PS panel shows a single '&' as sent, neither doubled nor taken as a mnemonic.
  EXPECT_EQ(Panel(ctl::kPs), "R&B  FM ");
  EXPECT_EQ(Panel(ctl::kPty), "Travel & Touring");
  const char* eonPs = "A&O     ";
  for (std::uint16_t v = 0; v < 4; ++v) {
    const auto chars = static_cast<std::uint16_t>((eonPs[2 * v] << 8) | eonPs[2 * v + 1]);
    // A PI below 0x1000 must still show four digits, here "0E17".
    PushGroup(0x6203, static_cast<std::uint16_t>(0xE400 | v), chars, 0x0E17);
  }
  QTreeWidget* eon = View().EonList();
  ASSERT_EQ(eon->topLevelItemCount(), 1);
  EXPECT_EQ(eon->topLevelItem(0)->text(1), "0E17");
  EXPECT_EQ(eon->topLevelItem(0)->text(2).trimmed(), "A&O");
}

TEST_F(AppFixture, ClearRdsBlanksEveryPanelEvenWhenNothingArrivedSince) {
  Start();
  Receive(0x6203, "KAIKUPOP");
  // The second round clicks Clear RDS with nothing received since the first, and every panel must
  // still be blank.
  for (int round = 0; round < 2; ++round) {
    QTest::mouseClick(Child<QPushButton>(View(), "button1030"), Qt::LeftButton);
    QApplication::processEvents();
    for (int id : {ctl::kPi, ctl::kPs, ctl::kPty, ctl::kTp, ctl::kRt}) EXPECT_EQ(Panel(id), "") << id;
    EXPECT_TRUE(Child<QPlainTextEdit>(View(), "edit1208")->toPlainText().isEmpty());
    EXPECT_EQ(View().EonList()->topLevelItemCount(), 0);
    EXPECT_FALSE(Child<QPushButton>(View(), "button1032")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(View(), "button1035")->isEnabled());
  }
  // Ctrl+C is "Clear RDS" even while the station list has the focus.
  Receive(0x6203, "KAIKUPOP");
  // The window is activated so the key click below is delivered while the station list holds the
  // focus.
  m_app->Frame()->activateWindow();
  View().StationList()->setFocus();
  QTest::keyClick(View().StationList(), Qt::Key_C, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Panel(ctl::kPi), "");
}

TEST_F(AppFixture, ABurstOfBlocksIsDecodedWholeWithOneRepaintPerDrain) {
  Start();
  CRdsDecoder& decoder = m_app->Decoder();
  // A full queue, pushed faster than the window could look.
  const std::uint64_t before = View().BlocksDecoded();
  // Thirty groups of four blocks: block 1 is the PI, and blocks 2 and 4 repeat the same values.
  for (int i = 0; i < 30; ++i) {
    for (std::uint8_t block = 1; block <= 4; ++block) {
      ASSERT_TRUE(decoder.PushBlock(block, block == 1 ? 0x6203 : (block == 2 ? 0x0408 : 0x4B41)));
    }
  }
  // All 120 blocks wait in the decoder's queue until the event loop runs.
  EXPECT_EQ(decoder.QueuedBlocks(), 120u);
  // A single processEvents drains the whole queue, so the counter rises by exactly 120.
  QApplication::processEvents();
  EXPECT_EQ(View().BlocksDecoded() - before, 120u);
  EXPECT_EQ(decoder.QueuedBlocks(), 0u);
  EXPECT_EQ(Panel(ctl::kPi), "6203");
}

// ------------------------------------------------------------ searches

TEST_F(AppFixture, FindStnSelectsTheRowOfThePiAndReportsAMiss) {
  Start();
  Receive(0x6202, "KAIKUPUH");
  // Selecting a different row first makes the jump to the PI's row visible.
  SelectRow(View(), 4);
  ASSERT_TRUE(View().FindStn());
  EXPECT_EQ(Cell(View(), View().SelectedRow(), 2), "6202");
  EXPECT_EQ(Cell(View(), View().SelectedRow(), 0), " 94.00");
  EXPECT_TRUE(m_prompts.messages.empty());

  // RDS is cleared so the unknown PI below is the one FindStn searches for.
  QTest::mouseClick(Child<QPushButton>(View(), "button1030"), Qt::LeftButton);
  Receive(0x6FFF, "UNKNOWN ");
  const int selected = View().SelectedRow();
  EXPECT_FALSE(View().FindStn());
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  // On a miss the message is shown and the selection stays where it was.
  EXPECT_EQ(m_prompts.messages[0], "\n   Match not found      \n");
  EXPECT_EQ(View().SelectedRow(), selected);
}

TEST_F(AppFixture, HeaderClicksSearchByTheSelectedRowsValueButNotOnPolDbOrN) {
  Start();
  QTableView* list = View().StationList();
  SelectRow(View(), 4);  // 101.10 Kaiku Pop, Tampere: PI 6203
  const int rows = View().StationModel()->rowCount();
  for (int column : {1, 7, 9}) {
    // Clicks on headers 1, 7 and 9 must not start a search, so the row count is unchanged.
    list->horizontalHeader()->sectionClicked(column);
    EXPECT_EQ(View().StationModel()->rowCount(), rows);
  }
  // A click on the PI header keeps only rows with the selected row's PI: two rows with 6203.
  list->horizontalHeader()->sectionClicked(2);  // PI
  for (int r = 0; r < View().StationModel()->rowCount(); ++r) EXPECT_EQ(Cell(View(), r, 2), "6203");
  EXPECT_EQ(View().StationModel()->rowCount(), 2);
}

TEST_F(AppFixture, SelectingARowShowsBearingAndDistanceFromTheOwnLocation) {
  Start();
  SelectRow(View(), 0);  // KP20LE, near the default own location
  // The distance is not empty for the first row, and a row elsewhere gives a different value.
  const QString distance = Panel(ctl::kDistance);
  EXPECT_FALSE(distance.isEmpty());
  SelectRow(View(), 3);  // KP30
  EXPECT_NE(Panel(ctl::kDistance), distance);
  EXPECT_FALSE(Panel(ctl::kBearing).isEmpty());
}

TEST_F(AppFixture, SpaceStepsToTheNextFrequencyAndShiftSpaceWrapsBackwards) {
  Start();
  QTableView* list = View().StationList();
  list->setFocus();
  SelectRow(View(), 0);  // 87.90
  // Shift+Space from the first row wraps back to the last frequency, 101.10.
  QTest::keyClick(list, Qt::Key_Space, Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_EQ(m_app->Doc().FrequencyText(), "101.10");
  // From 94.00, Space skips the second row that shares this frequency and moves to the next one,
  // 97.50.
  SelectRow(View(), 1);  // 94.00; rows 1 and 2 share it
  QTest::keyClick(list, Qt::Key_Space);
  QApplication::processEvents();
  EXPECT_EQ(m_app->Doc().FrequencyText(), " 97.50");
  EXPECT_EQ(Panel(ctl::kFrequency), " 97.50");
}

TEST_F(AppFixture, ATunerTypeOtherThanNoneIgnoresSpaceAndEnter) {
  // With a tuner type set, Space and Enter leave the frequency at the stored 94.00.
  m_store.WriteString("Remote", "TunerType", "Sony ST-SE700");
  Start();
  QTableView* list = View().StationList();
  list->setFocus();
  SelectRow(View(), 0);
  QTest::keyClick(list, Qt::Key_Space);
  QTest::keyClick(list, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(m_app->Doc().FrequencyText(), " 94.00");
}

TEST_F(AppFixture, TypingADigitOpensTheFrequencyDialogWithIt) {
  Start();
  QString edited;
  bool opened = false;
  // The digit typed into the list opens the frequency dialog already holding it, with the cursor
  // after it; entering "883" and accepting tunes to " 88.30".
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CFrequencyDlg*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    opened = true;
    auto* edit = dlg->findChild<QLineEdit*>("edit1029");
    edited = edit->text();
    EXPECT_EQ(edit->cursorPosition(), 1);
    edit->setText("883");
    dlg->accept();
  });
  QTest::keyClick(View().StationList(), Qt::Key_9);
  QApplication::processEvents();
  EXPECT_TRUE(opened);
  EXPECT_EQ(edited, "9");
  EXPECT_EQ(m_app->Doc().FrequencyText(), " 88.30");

  // "4" is no frequency digit: nothing opens.
  opened = false;
  // Closes any modal dialog that does open, so a wrong one cannot block the test.
  QTimer::singleShot(0, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      opened = true;
      w->close();
    }
  });
  QTest::keyClick(View().StationList(), Qt::Key_4);
  QApplication::processEvents();
  EXPECT_FALSE(opened);
}

TEST(FrequencyDlgAfItems, LineUpBelowAndAbove100MHz) {
  // Frequencies below 100 get three leading spaces and those of 100 or more get one; the trailing
  // space in the input adds no item, and empty input gives none.
  EXPECT_EQ(CFrequencyDlg::AfItems("91.6 101.1 "), QStringList({"   91.6", " 101.1"}));
  EXPECT_EQ(CFrequencyDlg::AfItems("94.0"), QStringList({"   94.0"}));
  EXPECT_TRUE(CFrequencyDlg::AfItems("").isEmpty());
}

// ------------------------------------------------------------ quality

TEST_F(AppFixture, QualityPanelsFollowTheDisplayRules) {
  Start();
  // The quality bar follows the quality value, and the average panel follows its value.
  auto* bar = Child<QProgressBar>(View(), "bar1052");
  View().ShowQuality(57, 40);
  EXPECT_EQ(Panel(ctl::kQuality), "57");
  EXPECT_EQ(bar->value(), 57);
  EXPECT_EQ(Panel(ctl::kAverage), "40");
  // Without QualityAvgOn the average group is hidden but its value still follows.
  EXPECT_FALSE(Child<QGroupBox>(View(), "group1185")->isVisible());
  EXPECT_TRUE(Child<QGroupBox>(View(), "group1184")->isVisible());
  View().ShowQuality(57, 41);
  EXPECT_EQ(Panel(ctl::kAverage), "41");

  // The setting is changed directly, and ApplyQualityLayout reads it: the other group shows and
  // the bar moves into it.
  m_app->Doc().Settings().rds.qualityAvgOn = 1;
  View().ApplyQualityLayout();
  EXPECT_TRUE(Child<QGroupBox>(View(), "group1185")->isVisible());
  EXPECT_FALSE(Child<QGroupBox>(View(), "group1184")->isVisible());
  EXPECT_EQ(bar->parentWidget(), Child<QGroupBox>(View(), "group1185"));
}

TEST_F(AppFixture, AFailedPortLeavesTheQualityTimerOff) {
  LaunchOptions options;
  // A port path that does not exist makes the opening fail and yields one message.
  options.source = (Folder() / "no-such-port").string();
  Start(options);
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  // The message names the source and gives the system's reason.
  const std::string text = m_prompts.messages[0].toStdString();
  // rfind at position 0 equal to 0 checks that the message starts with this text.
  EXPECT_EQ(text.rfind("    COM-port opening failed    \n\n", 0), 0u) << text;
  // The source is followed by the system's error text for a missing file.
  EXPECT_NE(text.find(options.source + ": No such file or directory"), std::string::npos) << text;
  EXPECT_EQ(m_app->Frame()->SourceText(), QString::fromStdString("Source: " + options.source + " - not open"));
  // The quality timer is not started after a failed opening, and the quality panel stays at 0.
  EXPECT_FALSE(m_app->Timers().IsActive(RdsTimerId::Quality));
  EXPECT_EQ(Panel(ctl::kQuality), "0");
}

// ------------------------------------------------------------ replay, dumps, files

TEST_F(AppFixture, AReplayedCaptureReachesThePanelsThroughTheSerialReader) {
  std::ostringstream hex;
  const char* ps = "RADIOSOL";
  // Builds a hex capture of three passes over the four PS segments, each line a group with two PS
  // characters written as hex bytes in block D.
  for (int repeat = 0; repeat < 3; ++repeat) {
    for (int seg = 0; seg < 4; ++seg) {
      char line[64];
      std::snprintf(line, sizeof line, "E201 %04X E341 %02X%02X\n", 0x0400 | seg, ps[2 * seg], ps[2 * seg + 1]);
      hex << line;
    }
  }
  WriteFile("session.hex", hex.str());
  LaunchOptions options;
  // The "hex:" prefix selects reading the groups from this text file.
  options.source = "hex:" + (Folder() / "session.hex").string();
  Start(options);
  ASSERT_TRUE(m_prompts.messages.empty());
  ASSERT_NE(m_app->Frame()->Port(), nullptr);
  EXPECT_TRUE(m_app->Timers().IsActive(RdsTimerId::Quality));
  EXPECT_EQ(m_app->Frame()->SourceText().toStdString(), "Source: replay of " + (Folder() / "session.hex").string());
  QElapsedTimer clock;
  clock.start();
  while (Panel(ctl::kPs) != "RADIOSOL" && clock.elapsed() < 5000) QTest::qWait(20);
  EXPECT_EQ(Panel(ctl::kPi), "E201");
  EXPECT_EQ(Panel(ctl::kPs), "RADIOSOL");
}

TEST_F(AppFixture, AReplayThatReachesItsEndSaysSoAndStopsShowingQuality) {
  // Only three groups, so the replay ends soon after it starts.
  WriteFile("short.hex", "E201 0400 E341 5241\nE201 0401 E341 4449\nE201 0402 E341 4F53\n");
  LaunchOptions options;
  options.source = "hex:" + (Folder() / "short.hex").string();
  Start(options);
  ASSERT_NE(m_app->Frame()->Port(), nullptr);
  // Non-zero values, so the reset to 0 when the replay ends can be seen.
  View().ShowQuality(80, 75);  // as the last tick of the replay showed it
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_app->Frame()->SourceText().endsWith(" - ended"); }, 10000))
      << m_app->Frame()->SourceText().toStdString();
  EXPECT_FALSE(m_app->Timers().IsActive(RdsTimerId::Quality));
  EXPECT_EQ(Panel(ctl::kQuality), "0");
  EXPECT_EQ(Panel(ctl::kAverage), "0");
  // Without loopReplay the source is opened only once.
  EXPECT_EQ(m_app->Frame()->PortOpenings(), 1);
}

TEST_F(AppFixture, TheDemoReplayStartsAgainWhenItsCaptureEnds) {
  std::string capture = "# two groups\n";
  std::istringstream hex("E201 0400 E341 5241\nE201 0401 E341 4449\n");
  // HexGroupsToCapture converts the hex lines into capture form after the comment line.
  capture += HexGroupsToCapture(hex);
  WriteFile("short.capture", capture);
  LaunchOptions options;
  options.source = "capture:" + (Folder() / "short.capture").string();
  // With loopReplay the capture is opened again each time it ends; three openings within five
  // seconds show the restart.
  options.loopReplay = true;
  Start(options);
  ASSERT_NE(m_app->Frame()->Port(), nullptr);
  QElapsedTimer clock;
  clock.start();
  while (m_app->Frame()->PortOpenings() < 3 && clock.elapsed() < 5000) QTest::qWait(20);
  EXPECT_GE(m_app->Frame()->PortOpenings(), 3);
  EXPECT_TRUE(m_prompts.messages.empty());
}

TEST(DemoSetup, SeedsTheSampleListsOnceAndNamesMissingData) {
  QTemporaryDir dir;
  const fs::path root(dir.path().toStdString());
  const fs::path data = root / "data";
  // PrepareDemo returns an error until both the sample list and the demo capture exist.
  EXPECT_NE(PrepareDemo(data, root / "demo").error, "");  // nothing there yet
  fs::create_directories(data / "sample" / "ListFiles");
  fs::create_directories(data / "demo");
  std::ofstream(data / "sample" / "ListFiles" / "FIN.lst.txt") << test::kFinList;
  EXPECT_NE(PrepareDemo(data, root / "demo").error, "");  // no capture yet
  std::ofstream(data / "demo" / "session.capture") << "# empty\n";

  // It copies the sample lists into the demo folder, while the capture path still points into the
  // data folder.
  DemoSetup setup = PrepareDemo(data, root / "demo");
  ASSERT_EQ(setup.error, "");
  EXPECT_TRUE(fs::exists(root / "demo" / "ListFiles" / "FIN.lst.txt"));
  EXPECT_EQ(setup.capture, data / "demo" / "session.capture");
  // A list the demo user changed is kept at the next start.
  std::ofstream(root / "demo" / "ListFiles" / "FIN.lst.txt") << "edited\n";
  setup = PrepareDemo(data, root / "demo");
  std::ifstream in(root / "demo" / "ListFiles" / "FIN.lst.txt");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "edited");
}

TEST(CommandLineOptions, ReadOurOptionsAndRefuseOthers) {
  // A value may follow its option as a separate argument.
  const CommandLine line = ParseCommandLine({"farlo", "--demo", "--source", "hex:x.txt"});
  EXPECT_TRUE(line.demo);
  EXPECT_EQ(line.source, "hex:x.txt");
  EXPECT_TRUE(line.error.isEmpty());
  EXPECT_TRUE(ParseCommandLine({"farlo", "--help"}).help);
  // An unknown option gives an error instead of being ignored.
  EXPECT_FALSE(ParseCommandLine({"farlo", "--sauce"}).error.isEmpty());
  // A missing value is named as such.
  for (const QStringList& args : {QStringList{"farlo", "--source"}, QStringList{"farlo", "--source="},
                                  QStringList{"farlo", "--source", "--demo"}}) {
    const CommandLine bad = ParseCommandLine(args);
    EXPECT_TRUE(bad.error.contains("'--source' needs a value")) << bad.error.toStdString();
  }
}

TEST_F(AppFixture, EscLeavesAScreenDumpAndTheStatusBarFollows) {
  Start();
  Receive(0x6203, "KAIKUPOP");
  // Writes a dump of the current station, then clears RDS so the PS shown afterwards can only come
  // from the dump.
  const DumpWriteResult written = m_app->ScreenDump().WriteScreenDump("6203", DumpMode::kCommand, false);
  ASSERT_EQ(written.status, DumpWriteStatus::kWritten);
  QTest::mouseClick(Child<QPushButton>(View(), "button1030"), Qt::LeftButton);
  // Reading the dump back switches the display to dump view, which the status pane shows after a
  // refresh.
  ASSERT_EQ(m_app->ScreenDump().ReadScreenDump(written.path).status, DumpReadStatus::kOk);
  CMainFrame& frame = *m_app->Frame();
  frame.RefreshStatusPanes();
  EXPECT_EQ(frame.PaneText(kPaneDisplayType), "ScreenDump - Press Esc to exit");
  EXPECT_EQ(Panel(ctl::kPs), "KAIKUPOP");
  // Log Station and Screen Dump are greyed in the "Stations" menu.
  QMenu* menu = View().StationsMenu();
  for (QAction* a : menu->actions()) {
    if (a->text() == "Log Station" || a->text() == "Screen Dump") {
      EXPECT_FALSE(a->isEnabled());
    }
  }
  // The caller owns the menu StationsMenu returns and deletes it.
  delete menu;

  // Esc leaves the dump view: the display type is back, the dump's PS is gone and dump view is
  // off.
  QTest::keyClick(View().StationList(), Qt::Key_Escape);
  QApplication::processEvents();
  frame.RefreshStatusPanes();
  EXPECT_EQ(frame.PaneText(kPaneDisplayType), "RDS Monitor");
  EXPECT_EQ(Panel(ctl::kPs), "");
  EXPECT_FALSE(m_app->ScreenDump().IsDumpViewActive());
}

TEST_F(AppFixture, StationsMenuGreysScreenDumpWithoutAPi) {
  Start();
  // Without a PI, Screen Dump is missing from the enabled items; the order is that of the menu.
  QMenu* menu = View().StationsMenu();
  QStringList enabled;
  for (QAction* a : menu->actions()) {
    if (a->isEnabled()) enabled << a->text();
  }
  delete menu;
  EXPECT_EQ(enabled, QStringList({"Notes", "&Partial Find", "Station Edit", "Po&wer Filter", "&Recent loggings",
                                  "Show on map", "Number of displayed stations", "Log Station"}));
}

TEST_F(AppFixture, PrintToFileWritesTheChosenNameAsPrnTxtAndSaysWhere) {
  Start();
  QString suggested;
  // The save hook stands in for the file dialog, recording the suggested name and returning a
  // chosen path without a suffix.
  m_prompts.saveFile = [&](QWidget*, const QString& folder, const QString& name, const QString& filter) {
    suggested = name;
    EXPECT_EQ(filter, "Text Files (*.prn.txt)");
    return folder + "/report.prn";
  };
  View().PrintToFile();
  m_prompts.saveFile = nullptr;
  EXPECT_EQ(suggested, "FIN.prn.txt");
  // The chosen "report.prn" is written as "report.prn.txt" in the PrintFiles folder.
  const fs::path file = Folder() / "PrintFiles" / "report.prn.txt";
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // The file has five line ends, as many as the five rows shown.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  EXPECT_TRUE(m_prompts.messages[0].contains("report.prn.txt written")) << m_prompts.messages[0].toStdString();
}

TEST_F(AppFixture, PrintToFileAsksBeforeReplacingAnExistingFile) {
  Start();
  const fs::path file = Folder() / "PrintFiles" / "keep.prn.txt";
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "the listener's own notes\n";
  // The chosen "keep" becomes "keep.prn.txt", which already holds the listener's text.
  m_prompts.saveFile = [](QWidget*, const QString& folder, const QString&, const QString&) { return folder + "/keep"; };
  std::vector<QString> questions;
  bool answer = false;
  // The answerer records every question and returns the current answer, no first and yes later.
  m_prompts.answerer = [&](QWidget*, const QString& text) {
    questions.push_back(text);
    return answer;
  };
  const auto content = [&file] {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  View().PrintToFile();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].contains("keep.prn.txt already exists")) << questions[0].toStdString();
  // The question is preset to no, so Enter keeps the file.
  EXPECT_EQ(m_prompts.questions[0].preset, DefaultAnswer::kNo) << "Enter keeps the file";
  EXPECT_EQ(content(), "the listener's own notes\n");
  EXPECT_TRUE(m_prompts.messages.empty());

  // With yes, the file is replaced and the written message follows.
  answer = true;
  View().PrintToFile();
  m_prompts.answerer = nullptr;
  m_prompts.saveFile = nullptr;
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_NE(content(), "the listener's own notes\n");
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  EXPECT_TRUE(m_prompts.messages[0].contains("keep.prn.txt written"));
}

TEST_F(AppFixture, NumberOfDisplayedStationsCountsTheRows) {
  Start();
  View().ShowNumberOfStations();
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  // The count is shown with padding spaces and blank lines around it.
  EXPECT_EQ(m_prompts.messages[0], "\n\n     5 displayed items     \n\n");
}

TEST_F(AppFixture, ColumnWidthsComeFromTheSettingsAndAreWrittenBack) {
  // Each field is three characters: 60, 30, 50, 60, 300, 70, 50, 30, 30, 30, so column 3 is 60 and
  // column 4 is 300.
  m_store.WriteString("Display", "StnsLbCols", " 60 30 50 60300 70 50 30 30 30");
  Start();
  QTableView* list = View().StationList();
  // The station text may be wider: it takes the room the window leaves.
  EXPECT_GE(list->columnWidth(4), 300);
  EXPECT_EQ(list->columnWidth(3), 60);
  list->setColumnWidth(4, 250);
  View().EonList()->setColumnWidth(2, 99);
  m_app->Frame()->close();
  // After column 4 is set to 250, its field is written back as "250" and the other fields are
  // unchanged.
  EXPECT_EQ(m_store.ReadString("Display", "StnsLbCols"), " 60 30 50 60250 70 50 30 30 30");
  const auto eon = m_store.ReadString("Display", "EONlbCols");
  ASSERT_TRUE(eon);
  // The third three-character field of the EON widths is column 2, written as " 99".
  EXPECT_EQ(eon->substr(6, 3), " 99");
}

TEST_F(AppFixture, AreaButtonsRefuseTheMapWithoutMapAreas) {
  Start();
  auto* map = Child<QAbstractButton>(View(), "radio1126");
  // Without map areas the map choice does not stay checked and the previous choice remains.
  QTest::mouseClick(map, Qt::LeftButton);
  EXPECT_FALSE(map->isChecked());
  EXPECT_TRUE(Child<QAbstractButton>(View(), "radio1121")->isChecked());
  QTest::mouseClick(Child<QAbstractButton>(View(), "radio1122"), Qt::LeftButton);
  // Choosing another area size writes it to the store at once, without closing the window.
  EXPECT_EQ(m_store.ReadInt("Settings", "AreaSize"), 2);
}

TEST_F(AppFixture, TabWalksTheViewInTheOrderOfTheForm) {
  Start();
  // The widgets Tab reaches, in the order it reaches them: AF, the buttons,
  // the area choice, then the station list (the EON list takes the focus
  // only from a click and hands it on).
  QStringList order;
  QWidget* start = &View();
  // Walks the focus chain once round from the view, keeping named widgets inside the view that
  // accept Tab focus.
  for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) != 0 && !w->objectName().isEmpty() && View().isAncestorOf(w)) {
      order << w->objectName();
    }
  }
  const QStringList expected = {"edit1208",   "button1030", "button1032", "button1035", "button1014",
                                "button1162", "radio1120",  "radio1121",  "radio1122",  "radio1123",
                                "radio1124",  "radio1125",  "radio1126",  "list1018"};
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace farlo
