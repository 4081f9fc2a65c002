// The station list as the listener drives it: typed frequencies, Space and
// Shift+Space, header clicks, the power filter, the active list, and the
// selection that follows a received PI.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "stations/StationDatabase.h"
#include "stations/StationEntry.h"
#include "ui/FarloDoc.h"
#include "ui/FrequencyDlg.h"
#include "ui/LiveSource.h"
#include "ui/MainFrame.h"
#include "ui/StationListModel.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;
using test::AppFixture;

using test::Cell;
using test::SelectRow;

// A click on a header section, where the listener would put the mouse.
void ClickHeader(QTableView* list, int column) {
  QHeaderView* header = list->horizontalHeader();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Pushes the blocks of `groups` 0A groups of `pi` straight into the queue,
// with no chance for the window to look in between: one batch.
void QueueGroups(CRdsDecoder& decoder, std::uint16_t pi, int groups) {
  for (int i = 0; i < groups; ++i) {
    ASSERT_TRUE(decoder.PushBlock(1, pi));
    ASSERT_TRUE(decoder.PushBlock(2, static_cast<std::uint16_t>(0x0408 | (i & 3))));
    ASSERT_TRUE(decoder.PushBlock(3, 0xE341));
    ASSERT_TRUE(decoder.PushBlock(4, 0x4B41));
  }
}

class StationList : public AppFixture {
 protected:
  StationList() { m_store.WriteInt("Remote", "OnFreqTimer", 100); }

  // Space (or Shift+Space) in the list, then the lookup after the
  // on-frequency delay.
  void Step(bool backwards, const std::string& expected) {
    QTableView* list = View().StationList();
    QTest::keyClick(list, Qt::Key_Space, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(m_app->Doc().FrequencyText(), expected);
    EXPECT_TRUE(QTest::qWaitFor([&] { return SelectedFrequency() == expected; }, 5000)) << SelectedFrequency();
  }
  std::string SelectedFrequency() {
    const int row = View().SelectedRow();
    return std::string(EntryField(m_app->Stations().GetResultEntry(row), field::kFrequency));
  }
};

TEST_F(StationList, TypingAFrequencyKeepsEveryDigit) {
  Start();
  QString shown;
  QString selected = "unset";
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CFrequencyDlg*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    auto* edit = dlg->findChild<QLineEdit*>("edit1029");
    selected = edit->selectedText();
    // The listener goes on typing the rest of "101.1".
    QTest::keyClicks(edit, "01.1");
    shown = edit->text();
    QTest::keyClick(edit, Qt::Key_Return);
  });
  QTest::keyClick(View().StationList(), Qt::Key_1);
  QApplication::processEvents();
  EXPECT_EQ(selected, "");
  EXPECT_EQ(shown, "101.1");
  EXPECT_EQ(m_app->Doc().FrequencyText(), "101.10");
}

TEST_F(StationList, SpaceWalksTheWholeListAndWrapsAtBothEnds) {
  m_store.WriteString("Direct", "InitFreq", " 87.90");
  Start();
  CFarloView& view = View();
  view.StationList()->setFocus();
  const int rows = view.StationModel()->rowCount();
  ASSERT_EQ(rows, 5);  // 87.90, 94.00 twice, 97.50, 101.10
  SelectRow(view, 0);
  for (const char* f : {" 94.00", " 97.50", "101.10", " 87.90", " 94.00"}) {
    SCOPED_TRACE(f);
    Step(false, f);
    EXPECT_EQ(view.StationModel()->rowCount(), rows) << "the list stays while Space walks it";
    EXPECT_EQ(view.PanelText(ctl::kFrequency), QString::fromLatin1(f));
  }
  // Shift+Space from the first row wraps to the last frequency.
  SelectRow(view, 0);
  Step(true, "101.10");
  EXPECT_EQ(view.SelectedRow(), 4);
  Step(true, " 97.50");
  Step(true, " 94.00");
  EXPECT_EQ(view.StationModel()->rowCount(), rows);
}

TEST_F(StationList, AFrequencyEnteredByHandStillShowsEveryStationOnIt) {
  Start();
  // Not a step along the list: a frequency search across the lists.
  m_app->Doc().Tuner().SetTunerFrequency(" 99.30", FrequencyLookup::kAtOnce, false, true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return View().StationModel()->rowCount() == 1; }, 5000));
  EXPECT_EQ(Cell(View(), 0, 2), "E202");
}

TEST_F(StationList, ANewPiDecodedInOneBatchSelectsItsStation) {
  Start();
  // 94.00 carries 6202 and 6203; the one with 6203 is selected.
  int row6203 = -1;
  for (int r = 0; r < View().StationModel()->rowCount(); ++r) {
    if (Cell(View(), r, 0) == " 94.00" && Cell(View(), r, 2) == "6203") row6203 = r;
  }
  ASSERT_GE(row6203, 0);
  SelectRow(View(), row6203);
  QueueGroups(m_app->Decoder(), 0x6202, 3);
  QApplication::processEvents();
  EXPECT_EQ(Panel(ctl::kPi), "6202");
  EXPECT_EQ(Cell(View(), View().SelectedRow(), 2), "6202");
}

TEST_F(StationList, AStationLostWithinOneBatchIsLoggedWithItsPi) {
  m_store.WriteInt("Logging", "AutoLog", 1);
  Start();
  QueueGroups(m_app->Decoder(), 0x6202, 3);
  QueueGroups(m_app->Decoder(), 0x6203, 3);  // a new PI: 6202 is lost
  QApplication::processEvents();
  EXPECT_EQ(Panel(ctl::kPi), "6203");
  std::string logged;
  for (const auto& entry : fs::directory_iterator(Folder() / "Loggings")) {
    std::ifstream in(entry.path(), std::ios::binary);
    logged.append(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_NE(logged.find("6202"), std::string::npos) << logged;
}

TEST_F(StationList, AHeaderClickKeepsTheClickedStationSelected) {
  Start();
  CFarloView& view = View();
  QTableView* list = view.StationList();
  // The second station on 94.00, not the first row of its frequency.
  SelectRow(view, 2);
  ASSERT_EQ(Cell(view, 1, 0), Cell(view, 2, 0));
  const QString pi = Cell(view, 2, 2);
  const QString station = Cell(view, 2, 4);
  for (int column : {0, 3, 6}) {
    SCOPED_TRACE(column);
    ClickHeader(list, column);
    const int row = view.SelectedRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(view, row, 2), pi);
    EXPECT_EQ(Cell(view, row, 4), station);
  }
}

TEST_F(StationList, ThePowerHeaderShowsItsRangeUntilAnotherSearchReplacesTheList) {
  m_store.WriteInt("PwrFilter", "PwrFilterNbr", 9);  // 1 to 10 kW
  Start();
  CMainFrame& frame = *m_app->Frame();
  auto* label = View().findChild<QLabel*>("powerFilterLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(frame.PaneText(kPanePowerFilter), "PwrFilter: - kW");

  SelectRow(View(), 1);
  ClickHeader(View().StationList(), 5);
  ASSERT_EQ(View().StationModel()->rowCount(), 2);  // 10.000 and 1.000 kW
  EXPECT_EQ(label->text(), "1.000 - 10.000 kW");
  frame.RefreshStatusPanes();
  EXPECT_EQ(frame.PaneText(kPanePowerFilter), "PwrFilter: 1.000 - 10.000 kW");

  // The FIN quick key shows the whole list again: no filter is in force.
  QTest::mouseClick(View().findChild<QPushButton*>("button1700"), Qt::LeftButton);
  EXPECT_EQ(View().StationModel()->rowCount(), 5);
  EXPECT_EQ(label->text(), "");
  frame.RefreshStatusPanes();
  EXPECT_EQ(frame.PaneText(kPanePowerFilter), "PwrFilter: - kW");
}

// The rows of a frequency and PI in the list shown, -1 when none.
int RowOf(CFarloView& view, const QString& frequency, const QString& pi) {
  QString f;
  for (int r = 0; r < view.StationModel()->rowCount(); ++r) {
    if (!Cell(view, r, 0).isEmpty()) f = Cell(view, r, 0);
    if (f == frequency && Cell(view, r, 2) == pi) return r;
  }
  return -1;
}

TEST_F(StationList, OnlyTheReceivedStationIsSelectedWithItsBearingOrNoneWithTheReason) {
  Start();
  CFarloView& view = View();
  QStatusBar* status = m_app->Frame()->statusBar();
  const int pop = RowOf(view, " 94.00", "6203");
  ASSERT_GE(pop, 0);
  SelectRow(view, pop);
  ASSERT_FALSE(Panel(ctl::kBearing).isEmpty());

  // A station of a list not in use: no row stands for it.
  Receive(0x2202, "LAINE   ");
  ASSERT_EQ(Panel(ctl::kPi), "2202");
  EXPECT_EQ(view.SelectedRow(), -1);
  EXPECT_EQ(Panel(ctl::kBearing), "");
  EXPECT_EQ(Panel(ctl::kDistance), "");
  EXPECT_EQ(status->currentMessage(), "PI 2202 on 94.00 MHz: not in the lists");

  // A listed station is found again, with its own bearing and distance.
  view.ClearRds();
  Receive(0x6203, "KAIKUPOP");
  ASSERT_EQ(view.SelectedRow(), RowOf(view, " 94.00", "6203"));
  EXPECT_FALSE(Panel(ctl::kBearing).isEmpty());
  // The country the lists matched comes first; the tooltip names every candidate.
  EXPECT_TRUE(Panel(ctl::kCountry).startsWith("Finland")) << Panel(ctl::kCountry).toStdString();
  auto* country = view.findChild<QLabel*>(QStringLiteral("panel%1").arg(ctl::kCountry));
  ASSERT_NE(country, nullptr);
  EXPECT_TRUE(country->toolTip().contains("Finland\n") || country->toolTip().endsWith("\nFinland"))
      << country->toolTip().toStdString();

  // Retuned to a frequency no list knows: the old frequency's rows stay
  // shown, none of them selected.
  const int rows = view.StationModel()->rowCount();
  view.ClearRds();
  m_app->Doc().Tuner().SetTunerFrequency("100.20", FrequencyLookup::kAtOnce, false, true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Panel(ctl::kFrequency) == "100.20"; }, 5000));
  EXPECT_EQ(view.StationModel()->rowCount(), rows);
  EXPECT_EQ(view.SelectedRow(), -1);
  EXPECT_EQ(Panel(ctl::kBearing), "");
  EXPECT_EQ(status->currentMessage(), "100.20 MHz: not in the lists");
}

#ifndef _WIN32
TEST_F(StationList, WithoutAFrequencyThePiAndItsAfsFindTheStationOrTheStatusBarSaysWhy) {
  // Group lines from an SDR pipe: no tuner frequency ever arrives.
  const fs::path fifo = Folder() / "groups.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  LaunchOptions options;
  options.source = "hex:" + fifo.string();
  Start(options);
  ASSERT_NE(m_app->Frame()->LiveSource(), nullptr);
  EXPECT_EQ(Panel(ctl::kFrequency), "") << "none from the moment the pipe opens";
  const int out = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(out, 0);
  // 0A groups of a PS whose AFs are 94.0, 91.6 and 99.5 MHz.
  const auto send = [out](const char* pi) {
    std::string lines;
    for (int round = 0; round < 3; ++round) {
      for (const char* rest : {" 0408 E341 4B41", " 0409 2978 494B", " 040A E341 5550", " 040B 2978 4F50"}) {
        lines += std::string(pi) + rest + "\n";
      }
    }
    ASSERT_EQ(::write(out, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  };
  CFarloView& view = View();
  QStatusBar* status = m_app->Frame()->statusBar();

  // 6201 is listed on 87.90 only, none of its AFs.
  send("6201");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(ctl::kPi) == "6201"; }, 5000));
  EXPECT_EQ(view.SelectedRow(), -1);
  EXPECT_EQ(Panel(ctl::kBearing), "");
  EXPECT_EQ(Panel(ctl::kFrequency), "") << "not the 94.00 of the settings";
  EXPECT_EQ(status->currentMessage(), "PI 6201: frequency unknown");

  // 6203 is listed on 94.00, one of its AFs, and on 101.10, which is not.
  // One burst: its groups queue behind the one that adopts the new PI.
  send("6203");
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.SelectedRow() >= 0; }, 5000))
      << status->currentMessage().toStdString() << " / " << m_app->Decoder().State().afText;
  EXPECT_EQ(Cell(view, view.SelectedRow(), 4), "Kaiku Pop,Espoo");
  EXPECT_FALSE(Panel(ctl::kBearing).isEmpty());
  ::close(out);
}
#endif

// Replays of groups or bits carry no tuner words either: the stored
// frequency is not theirs, so none is shown from the start and the PI
// alone is looked up. A port capture carries the tuner's words.
TEST_F(StationList, AReplayWithoutTunerWordsShowsNoFrequencyFromTheStart) {
  std::string groups;
  for (int round = 0; round < 3; ++round) {
    for (const char* line : {"6201 0408 E341 4B41\n", "6201 0409 2978 494B\n"}) groups += line;
  }
  WriteFile("groups.hex", groups);
  WriteFile("groups.bits", "0101\n");
  WriteFile("session.capture", "# nothing received\n");
  struct Case {
    const char* source;
    const char* frequency;
    bool waitForPi;
  };
  for (const Case c : {Case{"hex:groups.hex", "", true}, Case{"bits:groups.bits", "", false},
                       Case{"capture:session.capture", " 94.00", false}}) {
    SCOPED_TRACE(c.source);
    m_app.reset();
    LaunchOptions options;
    const std::string source = c.source;
    const std::size_t colon = source.find(':');
    options.source = source.substr(0, colon + 1) + (Folder() / source.substr(colon + 1)).string();
    Start(options);
    ASSERT_NE(m_app->Frame()->Port(), nullptr);
    EXPECT_EQ(Panel(ctl::kFrequency), c.frequency);
    if (!c.waitForPi) continue;
    // 6201 is listed on 87.90 only, not on the stored 94.00.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(ctl::kPi) == "6201"; }, 5000));
    EXPECT_EQ(View().SelectedRow(), -1);
    EXPECT_EQ(Panel(ctl::kFrequency), "");
    EXPECT_EQ(m_app->Frame()->statusBar()->currentMessage(), "PI 6201: frequency unknown");
  }
}

TEST_F(StationList, ThePowerFilterKeepsTheSelectedStationOrSelectsNone) {
  m_store.WriteInt("PwrFilter", "PwrFilterNbr", 13);  // 5 to 50 kW
  Start();
  CFarloView& view = View();
  const int minimum = view.minimumSizeHint().width();
  Receive(0x6203, "KAIKUPOP");  // 94.00, 100 kW
  ASSERT_EQ(view.SelectedRow(), RowOf(view, " 94.00", "6203"));
  ClickHeader(view.StationList(), 5);
  ASSERT_TRUE(view.PowerFilterShown());
  EXPECT_EQ(RowOf(view, " 94.00", "6203"), -1) << "filtered out";
  EXPECT_GE(RowOf(view, " 94.00", "6202"), 0);
  EXPECT_EQ(view.SelectedRow(), -1) << "not its neighbour 6202";
  EXPECT_EQ(Panel(ctl::kBearing), "");
  // The label has its room from the start: the window does not widen.
  EXPECT_EQ(view.minimumSizeHint().width(), minimum);

  // A station that passes stays selected.
  QTest::mouseClick(view.findChild<QPushButton*>("button1700"), Qt::LeftButton);
  const int kotka = RowOf(view, " 97.50", "6301");
  SelectRow(view, RowOf(view, "101.10", "6203"));
  ClickHeader(view.StationList(), 5);
  ASSERT_GE(view.SelectedRow(), 0);
  EXPECT_EQ(Cell(view, view.SelectedRow(), 4), "Kaiku Pop,Tampere");
  EXPECT_GE(kotka, 0);
}

TEST_F(StationList, AFindStnThatSwitchesToAllFilesUpdatesTheListsPaneAndTheQuickKeys) {
  // List 0 holds Finland only; the SWE key of set 0 cannot be used, the one
  // of set 9 ("All countries", used for "All files") can.
  std::string flags(243, '0');
  flags[static_cast<std::size_t>(CountryRowOfCode("FIN"))] = '1';
  m_store.WriteString("Finder", "CountryList0", flags);
  m_store.WriteString("Finder\\Files", "QuickKey0_1", "SWE");
  m_store.WriteString("Finder\\Files", "QuickKey9_1", "SWE");
  Start();
  CMainFrame& frame = *m_app->Frame();
  auto* swe = View().findChild<QPushButton*>("button1701");
  ASSERT_NE(swe, nullptr);
  EXPECT_FALSE(swe->isEnabled());
  EXPECT_EQ(frame.PaneText(kPaneActiveList), "Lists: List1");

  Receive(0xE201, "RADIOSOL");
  QTest::mouseClick(View().findChild<QPushButton*>("button1032"), Qt::LeftButton);
  EXPECT_EQ(Cell(View(), View().SelectedRow(), 2), "E201");
  EXPECT_EQ(m_store.ReadInt("Finder", "ActiveList"), 10);
  EXPECT_EQ(frame.PaneText(kPaneActiveList), "Lists: All files");
  EXPECT_TRUE(swe->isEnabled());
}

TEST_F(StationList, FieldsKeepTheirWidthsAndAWiderWindowWidensTheStationTextAndRt) {
  Start();
  CMainFrame& frame = *m_app->Frame();
  frame.resize(1024, 736);
  QApplication::processEvents();
  const auto widthOf = [&](int id) { return View().findChild<QLabel*>(QStringLiteral("panel%1").arg(id))->width(); };
  const std::vector<int> fixedIds = {ctl::kPi,  ctl::kPty, ctl::kTp,  ctl::kTa, ctl::kMs,      ctl::kCt,
                                     ctl::kPin, ctl::kDi,  ctl::kEcc, ctl::kPs, ctl::kCountry, ctl::kLanguage};
  std::vector<int> before;
  for (int id : fixedIds) before.push_back(widthOf(id));

  // A long country text and an emptied PTY move nothing.
  View().findChild<QLabel*>("panel1012")->setText("Bosnia and Herzegovina, Republika Srpska");
  View().findChild<QLabel*>("panel1001")->setText("");
  QApplication::processEvents();
  for (std::size_t i = 0; i < fixedIds.size(); ++i) EXPECT_EQ(widthOf(fixedIds[i]), before[i]) << fixedIds[i];

  QTableView* list = View().StationList();
  QTreeWidget* eon = View().EonList();
  const int station = list->columnWidth(4);
  const int ta = eon->columnWidth(6);
  const int rt = widthOf(ctl::kRt);
  frame.resize(1400, 736);
  QApplication::processEvents();
  EXPECT_GT(list->columnWidth(4), station);
  EXPECT_GT(widthOf(ctl::kRt), rt);
  EXPECT_EQ(eon->columnWidth(6), ta);
  for (std::size_t i = 0; i < fixedIds.size(); ++i) EXPECT_EQ(widthOf(fixedIds[i]), before[i]) << fixedIds[i];
}

TEST_F(StationList, PrintToFileWritesTheListShownWhenTheCommandWasGiven) {
  Start();
  m_prompts.saveFile = [&](QWidget*, const QString& folder, const QString&, const QString&) {
    // While the dialog is open, a retune replaces the list.
    View().ShowFrequency(" 99.30");
    EXPECT_EQ(View().StationModel()->rowCount(), 1);
    return folder + "/96.70.prn";
  };
  View().PrintToFile();
  m_prompts.saveFile = nullptr;
  const fs::path file = Folder() / "PrintFiles" / "96.70.prn.txt";
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
  EXPECT_EQ(text.find("E202"), std::string::npos);
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  EXPECT_EQ(m_prompts.messages[0], "    " + QString::fromStdString(file.string()) + " written      \n\n");
}

}  // namespace
}  // namespace farlo
