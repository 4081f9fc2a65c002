// The station commands in the main window: Open Station List, Create
// Location List with its progress window, the "Stations" menu and the keys.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "StationWindowsFixture.h"
#include "config/SettingIds.h"
#include "geo/Coordinates.h"
#include "geo/CountryTable.h"
#include "stations/gui/CountryInfoDlg.h"
#include "stations/gui/PartialFindDlg.h"
#include "stations/gui/PowerFilterDlg.h"
#include "stations/gui/StationEditDlg.h"
#include "support/FakeWindowHost.h"
#include "ui/ProgressDlg.h"
#include "ui/StatusPanes.h"

namespace farlo {
namespace {

using test::StationWindows;

// Adds a helper that drives Open Station List through the fake prompts and records what the file
// chooser was offered.
class StationCommandsTest : public StationWindows {
 protected:
  // Open Station List, choosing `name` (empty: the dialog is cancelled).
  void OpenList(const std::string& name) {
    // The chooser stores the offered folder and filter for the checks and builds the chosen path
    // from that folder; an empty name returns an empty QString, which the command treats as a
    // cancel that writes nothing.
    m_prompts.openFile = [&](QWidget*, const QString& /*caption*/, const QString& folder, const QString& filter) {
      chosenFolder = folder;
      chosenFilter = filter;
      return name.empty() ? QString() : folder + "/" + QString::fromStdString(name);
    };
    Frame().MenuAction("Open &Station List")->trigger();
    // Lets the events the command queued be handled before the test reads the view and the panes.
    QApplication::processEvents();
  }
  QString chosenFolder;
  QString chosenFilter;
};

TEST_F(StationCommandsTest, OpenStationListShowsTheCountryAndSwitchesToAllFilesWhenNeeded) {
  // One character per country table row, all '0'; setting FIN's row to '1' stores a selection of
  // Finland alone, so the Swedish list opened later lies outside it.
  std::string onlyFin(kCountryCount, '0');
  onlyFin[static_cast<std::size_t>(FindCountryRow("FIN"))] = '1';
  m_store.WriteString("Finder", "CountryList0", onlyFin);
  Start();
  ASSERT_TRUE(m_started);
  // Baseline of settings writes, so the cancelled open can be shown to store nothing.
  const int writes = m_store.WriteCount();

  OpenList("");
  EXPECT_EQ(m_store.WriteCount(), writes) << "cancelled";
  EXPECT_EQ(View().StationModel()->rowCount(), 5);
  EXPECT_EQ(chosenFilter, "All files (*.lst.txt)");
  EXPECT_TRUE(chosenFolder.endsWith("/ListFiles"));

  OpenList("SWE.lst.txt");
  // Opening a list outside the selection moves the active list to 10, which the pane calls "All
  // files"; both the stored config and the document settings must hold it.
  EXPECT_EQ(m_app->Config().ReadIntSetting(setting::ActiveList), 10);
  EXPECT_EQ(m_app->Doc().Settings().finder.activeList, 10);
  EXPECT_EQ(Frame().PaneText(kPaneActiveList), "Lists: All files");
  EXPECT_EQ(View().StationModel()->rowCount(), 2);
  EXPECT_EQ(SelectedText(), "Radio Sol,Stockholm");
  EXPECT_TRUE(m_prompts.messages.empty());

  // A code missing from the country table is refused with a message and leaves the two Swedish
  // rows shown.
  OpenList("XYZ.lst.txt");
  EXPECT_EQ(m_prompts.messages, std::vector<QString>{"\n\nCountry not supported      \n\n"});
  EXPECT_EQ(View().StationModel()->rowCount(), 2);

  // A country of the table whose list is not loaded.
  OpenList("NOR.lst.txt");
  // Only the start of the message is fixed; the text after the semicolon is left free.
  EXPECT_TRUE(m_prompts.messages.back().startsWith("\n\n    List not found: no stations of Norway (NOR) are loaded;"))
      << m_prompts.messages.back().toStdString();
}

TEST_F(StationCommandsTest, CreateLocationListShowsItsProgressAndLeavesEveryListLoadable) {
  // Espoo comes with a locator, Umea only with coordinates; the run is expected to write a locator
  // for Umea into SWE.lst.txt.
  WriteFile("ListFiles/Coordinates.txt",
            "FIN Espoo                              60 12N  24 40E  KP20KE\r\n"
            "SWE Umea                               63 50N  20 15E\r\n");
  Start();
  ASSERT_TRUE(m_started);
  // Selecting Satama FM first lets the end check that the same station is selected again after the
  // lists are rebuilt.
  View().SelectAndShow(3, RowRefinement::kPi);  // Satama FM,Kotka
  QStringList phases;
  int maxSteps = 0;
  // Each step of the run paints and lets timers run, so the window can be
  // looked at from inside the run.
  std::function<void()> watch = [&] {
    if (auto* dlg = Frame().findChild<CProgressDlg*>()) {
      const QString phase = dlg->Line(0);
      if (!phase.isEmpty() && (phases.isEmpty() || phases.back() != phase)) phases << phase;
      maxSteps = std::max(maxSteps, dlg->Steps());
    }
    if (CProgressDlg::Running()) QTimer::singleShot(0, watch);
  };
  // Armed before the trigger so it fires the first time the run processes events; if it fires only
  // after the run, it finds no window and Running() false and stops.
  QTimer::singleShot(0, watch);
  Frame().MenuAction("Create Location List")->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(CProgressDlg::Running());
  // findChild also finds hidden children, so a null result means the window is no longer a child
  // of the frame at all.
  EXPECT_EQ(Frame().findChild<CProgressDlg*>(), nullptr) << "the window is gone";
  EXPECT_FALSE(phases.isEmpty());
  EXPECT_TRUE(phases.contains("Writing Database Files")) << phases.join(",").toStdString();
  EXPECT_GE(maxSteps, 2);
  // One message says what was done and where the coordinates file is.
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  const QString& summary = m_prompts.messages[0];
  EXPECT_TRUE(summary.contains(" sites in Coordinates.txt, 2 with a locator")) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QString::fromStdString((Folder() / "ListFiles" / "Coordinates.txt").string())))
      << summary.toStdString();

  // The lists got their locators and load again as a whole.
  CStationDatabase& db = m_app->Stations();
  EXPECT_EQ(db.GetFileCount(), 2);
  EXPECT_EQ(db.GetFileEntryCount(db.FindFileByCode("FIN")), 5);
  EXPECT_EQ(db.GetFileEntryCount(db.FindFileByCode("SWE")), 2);
  // Built with CoordinatesToLocator so the locator of Umea's coordinates is not written out here;
  // the spacing around it must match the list's columns exactly.
  const std::string umea = "E202  30.000 " + CoordinatesToLocator("63 50N  20 15E") + "     Radio Sol,Umea";
  EXPECT_NE(ReadFile("ListFiles/SWE.lst.txt").find(umea), std::string::npos) << ReadFile("ListFiles/SWE.lst.txt");
  // Kotka is not in the two-line input, so its presence shows the run added sites from the lists
  // to Coordinates.txt.
  EXPECT_NE(ReadFile("ListFiles/Coordinates.txt").find("FIN Kotka"), std::string::npos);
  // The selected station's country list is shown again from the new lists.
  EXPECT_EQ(SelectedText(), "Satama FM,Kotka");
  EXPECT_EQ(View().StationModel()->rowCount(), 5);
  EXPECT_EQ(View().StationModel()->CellText(0, 6), "KP20");
}

// Each route (main menu, key, Stations menu) is judged by the objectName of the modal dialog it
// opens.
TEST_F(StationCommandsTest, MenusTheStationsMenuAndKeysOpenTheirWindows) {
  Start();
  ASSERT_TRUE(m_started);
  Frame().activateWindow();
  // The zero timer is armed before the command, so it fires inside the dialog's modal loop; it
  // records the active modal widget's name and closes it so the command returns. With no modal
  // window the result is "".
  const auto opens = [this](const std::function<void()>& command) -> QString {
    // Keys reach the frame's shortcuts only while it is the active window
    // again after the last dialog.
    Frame().activateWindow();
    // Fails the expectation if the frame is not active before the wait times out.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    QString name;
    QTimer::singleShot(0, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        name = w->objectName();
        w->close();
      }
    });
    command();
    QApplication::processEvents();
    return name;
  };
  // Returns a closure, so opens can run it after arming its timer.
  const auto menu = [this](const char* caption) { return [this, caption] { Frame().MenuAction(caption)->trigger(); }; };
  EXPECT_EQ(opens(menu("Station &Edit")), "stationEditDlg");
  EXPECT_EQ(opens(menu("&Partial Find")), "partialFindDlg");
  EXPECT_EQ(opens(menu("&Country Info")), "countryInfoDlg");

  const auto key = [this](Qt::Key k, Qt::KeyboardModifier m) {
    return [this, k, m] {
      // The key goes to the focused station list, so the frame's shortcuts are reached from a
      // child window.
      View().StationList()->setFocus();
      QTest::keyClick(View().StationList(), k, m);
    };
  };
  EXPECT_EQ(opens(key(Qt::Key_E, Qt::ControlModifier)), "stationEditDlg");
  EXPECT_EQ(opens(key(Qt::Key_P, Qt::ControlModifier)), "partialFindDlg");
  EXPECT_EQ(opens(key(Qt::Key_O, Qt::ControlModifier)), "powerFilterDlg");
  EXPECT_EQ(opens(key(Qt::Key_C, Qt::AltModifier)), "countryInfoDlg");

  // Triggers every action whose text equals the caption exactly, ampersand included, after
  // checking it is enabled, then deletes the menu; a caption that matches nothing triggers nothing
  // and opens returns "".
  const auto stations = [this](const char* caption) {
    return [this, caption] {
      QMenu* m = View().StationsMenu();
      for (QAction* a : m->actions()) {
        if (a->text() == QLatin1String(caption)) {
          EXPECT_TRUE(a->isEnabled()) << caption;
          a->trigger();
        }
      }
      delete m;
    };
  };
  EXPECT_EQ(opens(stations("&Partial Find")), "partialFindDlg");
  // Here the caption has no ampersand, unlike the main menu's "Station &Edit", and the match is
  // exact.
  EXPECT_EQ(opens(stations("Station Edit")), "stationEditDlg");
  EXPECT_EQ(opens(stations("Po&wer Filter")), "powerFilterDlg");

  // Alt+S opens the file dialog of Open Station List.
  bool chooserOpened = false;
  // The chooser only records that Alt+S reached it and returns an empty name, so no file is
  // opened.
  m_prompts.openFile = [&](QWidget*, const QString&, const QString&, const QString&) {
    chooserOpened = true;
    return QString();
  };
  // The file chooser goes through the prompts, not a modal widget, so opens sees no dialog and
  // returns "".
  EXPECT_EQ(opens(key(Qt::Key_S, Qt::AltModifier)), "");
  EXPECT_TRUE(chooserOpened);
}

TEST_F(StationCommandsTest, PowerFilterOkUpdatesTheDocumentAndCancelNothing) {
  Start();
  ASSERT_TRUE(m_started);
  const int writes = m_store.WriteCount();
  // WithDialog is true only when a CPowerFilterDlg became the active modal; here range 12 is
  // picked and then rejected.
  EXPECT_TRUE(WithDialog<CPowerFilterDlg>([this] { Commands().PowerFilter(); },
                                          [](CPowerFilterDlg& dlg) {
                                            dlg.findChild<QRadioButton*>("radioRange12")->click();
                                            dlg.reject();
                                          }));
  EXPECT_EQ(m_store.WriteCount(), writes);
  EXPECT_TRUE(WithDialog<CPowerFilterDlg>([this] { Commands().PowerFilter(); },
                                          [](CPowerFilterDlg& dlg) {
                                            dlg.findChild<QRadioButton*>("radioRange12")->click();
                                            dlg.accept();
                                          }));
  // Accept stores index 12 in the document settings and in the config.
  EXPECT_EQ(m_app->Doc().Settings().powerFilter.rangeIndex, 12);
  EXPECT_EQ(m_app->Config().ReadIntSetting(setting::PwrFilterNbr), 12);
}

}  // namespace
}  // namespace farlo

namespace farlo {
namespace {

TEST_F(StationCommandsTest, TheFinderPageOpensThePowerFilterDialogOnItsCopy) {
  Start();
  ASSERT_TRUE(m_started);
  // runModal takes over the dialog's run: any other dialog is rejected, and the power filter gets
  // the sixth of its radio buttons, in findChildren order, clicked and is accepted.
  m_prompts.runModal = [](QDialog& dialog) {
    auto* dlg = dynamic_cast<CPowerFilterDlg*>(&dialog);
    if (dlg == nullptr) return static_cast<int>(QDialog::Rejected);
    dlg->findChildren<QRadioButton*>().at(5)->click();
    dlg->accept();
    return static_cast<int>(QDialog::Accepted);
  };
  PowerFilterSettings copy;
  // The frame's host runs the dialog on the caller's copy and is true on accept; the copy and the
  // stored config get the same index.
  EXPECT_TRUE(Frame().Host().OpenPowerFilter(&View(), copy));
  EXPECT_EQ(copy.rangeIndex, m_app->Config().ReadIntSetting(setting::PwrFilterNbr));
  EXPECT_EQ(copy.rangeIndex, 5);
  // Later dialogs run their own event loop again.
  m_prompts.runModal = nullptr;
}

}  // namespace
}  // namespace farlo

namespace farlo {
namespace {

// The station commands need no running program: a main window of the test's
// own and the core objects on a fresh folder with two lists.
TEST(StationCommandsOnAHost, PartialFindShowsAndFocusesTheFoundStationThroughTheHost) {
  // Owns the core objects on a temporary folder, which is removed when the test ends.
  test::FakeWindowContext context;
  std::filesystem::create_directories(context.Folder() / "ListFiles");
  std::ofstream(context.Folder() / "ListFiles/FIN.lst.txt", std::ios::binary) << test::kFinList;
  std::ofstream(context.Folder() / "ListFiles/SWE.lst.txt", std::ios::binary) << test::kSweList;
  // The lists are loaded before the commands are made, so the search has stations to find.
  context.Stations().LoadStationLists();
  test::CFakeWindowHost host;
  // The constructor binds its handlers through host.BindCommand; Run is false, and the test stops,
  // if kPartialFind was not bound.
  CStationCommands commands(context.Context(), host, nullptr);

  QWidget* parent = nullptr;
  // Fires inside the dialog's modal loop; with no CPartialFindDlg active it does nothing, and the
  // expectations below fail.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CPartialFindDlg*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    parent = dlg->parentWidget();
    // The lower-case text is expected to find "Kaiku Klassinen,Espoo".
    dlg->findChild<QLineEdit*>("editText")->setText("klassi");
    dlg->accept();
  });
  ASSERT_TRUE(host.Run(Command::kPartialFind));

  EXPECT_EQ(parent, &host.window) << "the dialog opens over the host's window";
  EXPECT_TRUE(host.prompts.messages.empty());
  ASSERT_EQ(host.shownResults.size(), 1u);
  // The row recorded by ShowSearchResult indexes the database's current results, which
  // GetResultEntry reads.
  const int row = host.shownResults[0].select;
  ASSERT_GE(row, 0);
  EXPECT_EQ(EntryField(context.Stations().GetResultEntry(row), field::kStationText), "Kaiku Klassinen,Espoo");
  // focused counts FocusStationList calls; exactly one is expected.
  EXPECT_EQ(host.focused, 1) << "the station list has the focus after the search";
}

}  // namespace
}  // namespace farlo
