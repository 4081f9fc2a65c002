/*
 * Starts the whole program through CFarloApp with the fixture's settings store, prompt recorder
 * and tone player, then checks what the main frame shows: title, default size and placement,
 * menus, status panes and the HotKeys and About dialogs. The FarloStart fixture empties the store
 * first, so each test begins from a fresh profile unless it writes settings before starting. Start
 * builds the app, runs InitInstance and lets queued events run before anything is read. Several
 * tests close the frame so that the app writes its settings back, then read the store to check the
 * stored text field by field.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QTimer>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <set>

#include "common/CommandTable.h"
#include "config/SettingIds.h"
#include "stations/StationSearch.h"
#include "ui/AboutDlg.h"
#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"
#include "ui/MainFrame.h"
#include "AppFixture.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;

// Fixture whose Start builds a full CFarloApp on the fixture's program folder and store; tests
// that need other launch options build the app themselves.
class FarloStart : public test::AppFixture {
 protected:
  // Emptying the store makes WriteCount and every ReadString reflect only what the app itself
  // writes during the test.
  FarloStart() { m_store.Clear(); }
  std::unique_ptr<CFarloApp> Start() {
    // EXPECT_TRUE is used below because gtest's ASSERT macros can only appear in functions
    // returning void, and this one returns the app.
    auto app = std::make_unique<CFarloApp>(m_store, CProgramFolder(Folder()),
                                           LaunchOptions{{}, false, false, &m_player}, &m_prompts);
    EXPECT_TRUE(app->InitInstance());
    // Lets work queued during start-up run, so the frame's panes and geometry are settled before
    // the test reads them.
    QApplication::processEvents();
    return app;
  }
};

TEST_F(FarloStart, AFreshProfileStartsWithDefaultsAndWritesOnlyAtClose) {
  auto app = Start();
  CMainFrame& frame = *app->Frame();
  EXPECT_EQ(frame.windowTitle(), "Farlo");
  // Start-up only reads the store; nothing is written until the frame closes.
  EXPECT_EQ(m_store.WriteCount(), 0);
  // Start-up creates these working folders inside the program folder when they are missing.
  for (auto name : {"Loggings", "ScreenDumps", "Maps", "Notes"}) EXPECT_TRUE(fs::is_directory(Folder() / name));

  EXPECT_FALSE(frame.isMinimized());
  EXPECT_FALSE(frame.isMaximized());
  // With no stored placement the frame opens at this default size, neither minimised nor
  // maximised.
  EXPECT_EQ(frame.size(), QSize(1024, 736));

  EXPECT_EQ(frame.PaneText(kPaneDisplayType), "RDS Monitor");
  EXPECT_EQ(frame.PaneText(kPaneAlarm), "");
  EXPECT_EQ(frame.PaneText(kPaneAutoLog), "");
  EXPECT_EQ(frame.PaneText(kPaneAutoDump), "");
  // Default validity values are 3 and 60, shown with two spaces between the halves.
  EXPECT_EQ(frame.PaneText(kPaneValidity), "Validity On: 3  Off: 60");
  EXPECT_EQ(frame.PaneText(kPanePowerFilter), "PwrFilter: - kW");
  EXPECT_EQ(frame.PaneText(kPaneActiveList), "Lists: List1");

  frame.close();
  // Placement, frequency, two column-width strings and four tuner values.
  EXPECT_EQ(m_store.WriteCount(), 8);
  // The frequency is stored as fixed-width text with a leading space, as the frequency panel shows
  // it.
  EXPECT_EQ(m_store.ReadString("Direct", "InitFreq"), " 87.50");
  const auto placement = m_store.ReadString("Display", "MainWndRect");
  ASSERT_TRUE(placement);
  // The placement text is one state digit followed by four four-character right-aligned fields for
  // x, y, width and height, 17 characters in all. A normal window is stored with state 2, and from
  // index 9 the text is the size, here "1024 736".
  EXPECT_EQ(placement->size(), 17u);
  EXPECT_EQ(placement->substr(0, 1), "2");
  EXPECT_EQ(placement->substr(9), "1024 736");
}

TEST_F(FarloStart, MenusCarryTheirCaptionsAndOnlyWorkingCommandsAreEnabled) {
  auto app = Start();
  QStringList titles;
  // Collects the top-level menu captions in menu-bar order, mnemonics included.
  for (QAction* a : app->Frame()->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "&Logging", "&Options", "&Help"}));
  for (const char* caption : {"E&xit", "Print to file", "Number of displayed stations", "&Log Station", "&Screen Dump",
                              "Hot&Keys", "&Properties", "Open &Station List", "Create Location List", "Station &Edit",
                              "&Partial Find", "&Country Info", "Open Log", "Notes", "&Recent loggings",
                              "PS && RT history", "Screen Dump archive", "&Show on map", "Heard locators"}) {
    // Each caption is streamed on failure so the disabled item is named.
    EXPECT_TRUE(app->Frame()->MenuAction(caption)->isEnabled()) << caption;
  }
  EXPECT_TRUE(app->Frame()->MenuAction("&About Farlo...")->isEnabled());
}

// The menus are the command table: every item carries its caption and shows
// the key that runs it, and no command of the table is missing.
TEST_F(FarloStart, MenusShowTheCaptionsAndKeysOfTheCommandTable) {
  auto app = Start();
  std::set<Command> seen;
  for (QAction* title : app->Frame()->menuBar()->actions()) {
    for (QAction* action : title->menu()->actions()) {
      if (action->isSeparator()) continue;
      const CommandRow* row = nullptr;
      // Looks each item up in the command table by its object name, which must equal the row's
      // name.
      for (const CommandRow& r : CommandRows()) {
        if (action->objectName() == QLatin1String(r.name)) row = &r;
      }
      // A menu item with no table row fails the test at once, since the checks below need the row.
      ASSERT_NE(row, nullptr) << action->text().toStdString();
      seen.insert(row->id);
      EXPECT_EQ(action->text(), QString::fromLatin1(row->menuCaption));
      // Only a key whose scope is the window becomes the item's shortcut; a row with no key, or
      // with a key of another scope, must leave the shortcut empty.
      const QKeySequence key = row->key != nullptr && row->scope == KeyScope::kWindow
                                   ? QKeySequence::fromString(QString::fromLatin1(row->key))
                                   : QKeySequence();
      EXPECT_EQ(action->shortcut(), key) << row->name;
    }
  }
  // A row with a caption must appear in the menus exactly once; a row without one must never
  // appear.
  for (const CommandRow& row : CommandRows()) EXPECT_EQ(seen.count(row.id), row.menuCaption != nullptr ? 1u : 0u);
  // The keys as a listener reads them beside the captions.
  EXPECT_EQ(app->Frame()->MenuAction("Station &Edit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(app->Frame()->MenuAction("Hot&Keys")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_K));
}

// "HotKeys" lists every key the main window reacts to, each with its text.
TEST_F(FarloStart, TheHotKeysDialogListsEveryKeyOfTheCommandTable) {
  auto app = Start();
  std::map<QString, QString> listed;
  QString title;
  // The HotKeys command opens a modal dialog and does not return until it closes, so this
  // zero-delay timer fires inside the dialog's event loop, reads its contents and closes it so
  // that trigger can return.
  QTimer::singleShot(0, [&] {
    QWidget* dlg = QApplication::activeModalWidget();
    if (dlg == nullptr) return;
    title = dlg->windowTitle();
    for (auto* box : dlg->findChildren<QGroupBox*>()) {
      auto* grid = qobject_cast<QGridLayout*>(box->layout());
      // Each group box holds a grid with the key label in column 0 and its text in column 1;
      // keying the map by label means a repeated label overwrites and shows up in the size check
      // below.
      for (int r = 0; grid != nullptr && r < grid->rowCount(); ++r) {
        auto* key = qobject_cast<QLabel*>(grid->itemAtPosition(r, 0)->widget());
        auto* text = qobject_cast<QLabel*>(grid->itemAtPosition(r, 1)->widget());
        listed[key->text()] = text->text();
      }
    }
    dlg->close();
  });
  app->Frame()->MenuAction("Hot&Keys")->trigger();
  EXPECT_EQ(title, "HotKeys");
  std::size_t keys = 0;
  for (const CommandRow& row : CommandRows()) {
    if (row.key == nullptr) continue;
    ++keys;
    // HotKeyLabel turns the table's key into the text the dialog shows, such as "Ctrl-O".
    const QString label = QString::fromStdString(HotKeyLabel(row.key));
    ASSERT_TRUE(listed.count(label)) << row.key;
    // The dialog shows the hot-key text with its '&' mnemonics removed.
    EXPECT_EQ(listed[label], QString::fromLatin1(row.hotKeyText).remove('&'));
  }
  // An equal count means the dialog lists no key that is absent from the table.
  EXPECT_EQ(listed.size(), keys);
  EXPECT_EQ(listed["Ctrl-O"], "Power Filter");
  EXPECT_EQ(listed["Alt-C"], "Country List");
  EXPECT_EQ(listed["Space"], "Next on list (no tuner)");
}

TEST_F(FarloStart, PanesFollowTheSettingsAndTheDumpMode) {
  // Settings are written before Start so that InitInstance reads them into the panes.
  m_store.WriteInt("Alarms", "SidetoneOn", 1);
  m_store.WriteInt("Logging", "AutoLog", 1);
  m_store.WriteInt("Logging", "AutoDump", 1);
  m_store.WriteInt("RDS", "ValidityOn", 5);
  m_store.WriteInt("RDS", "ValidityOff", 12);
  m_store.WriteInt("Finder", "ActiveList", 10);
  auto app = Start();
  CMainFrame& frame = *app->Frame();
  EXPECT_EQ(frame.PaneText(kPaneAlarm), "Audible Alarm");
  EXPECT_EQ(frame.PaneText(kPaneAutoLog), "AutoLog");
  EXPECT_EQ(frame.PaneText(kPaneAutoDump), "AutoDump");
  EXPECT_EQ(frame.PaneText(kPaneValidity), "Validity On: 5  Off: 12");
  // An active-list value of 10 is shown as "All files", where the default shows "List1".
  EXPECT_EQ(frame.PaneText(kPaneActiveList), "Lists: All files");

  // Setting the dump state does not update the panes by itself; RefreshStatusPanes copies the new
  // state into them.
  app->Doc().SetDumpShown(true);
  frame.RefreshStatusPanes();
  EXPECT_EQ(frame.PaneText(kPaneDisplayType), "ScreenDump - Press Esc to exit");
  // While a dump is shown, these four panes are blank and the display-type pane carries the exit
  // hint.
  for (StatusPane p : {kPaneAlarm, kPaneAutoLog, kPaneAutoDump, kPaneValidity}) EXPECT_EQ(frame.PaneText(p), "");
}

// At the default window size every pane shows its whole text, whatever it
// says: the longest live texts, a port that did not open, the dump mode.
TEST_F(FarloStart, AtTheDefaultSizeEveryStatusPaneShowsItsWholeText) {
  // These values give the panes the texts this test measures, all at once.
  m_store.WriteInt("Alarms", "SidetoneOn", 1);
  m_store.WriteInt("Logging", "AutoLog", 1);
  m_store.WriteInt("Logging", "AutoDump", 1);
  m_store.WriteInt("RDS", "ValidityOn", 60);
  m_store.WriteInt("RDS", "ValidityOff", 60);
  m_store.WriteInt("Finder", "ActiveList", 9);
  m_store.WriteInt("PwrFilter", "PwrFilterNbr", 12);
  LaunchOptions options;
  // A source path that does not exist makes the port fail to open, so the source pane shows its
  // "not open" text.
  options.source = "/dev/ttyUSB9-not-here";
  options.tonePlayer = &m_player;
  auto app = std::make_unique<CFarloApp>(m_store, CProgramFolder(Folder()), options, &m_prompts);
  ASSERT_TRUE(app->InitInstance());
  CMainFrame& frame = *app->Frame();
  frame.showNormal();
  QApplication::processEvents();
  // Every width check below depends on the default size, so the test stops here if it was not
  // kept.
  ASSERT_EQ(frame.width(), 1024) << "the default size is kept";
  app->View()->OnStationHeader(search::kPowerFilter);
  frame.RefreshStatusPanes();

  const auto checkPanes = [&frame](const char* when) {
    SCOPED_TRACE(when);
    QApplication::processEvents();
    QStatusBar* bar = frame.statusBar();
    // Status panes are labels named "pane" followed by digits; the source pane is found by its own
    // name.
    QList<QLabel*> panes = bar->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^pane\\d+$")));
    panes.push_back(bar->findChild<QLabel*>(QStringLiteral("sourcePane")));
    int shown = 0;
    for (QLabel* pane : panes) {
      // Empty panes are skipped and not counted; the lambda returns how many panes had text.
      if (pane->text().isEmpty()) continue;
      ++shown;
      // The pixel width of the text in the pane's own font; a contents rect at least this wide
      // means the text is not cut.
      const int needed = pane->fontMetrics().horizontalAdvance(pane->text());
      EXPECT_TRUE(pane->isVisible()) << pane->text().toStdString();
      EXPECT_GE(pane->contentsRect().width(), needed) << pane->text().toStdString();
      // The pane must also end inside the status bar and overlap no other visible pane.
      EXPECT_LE(pane->geometry().right(), bar->width()) << pane->text().toStdString();
      for (QLabel* other : panes) {
        if (other != pane && other->isVisible()) {
          EXPECT_FALSE(pane->geometry().intersects(other->geometry()))
              << pane->text().toStdString() << " over " << other->text().toStdString();
        }
      }
    }
    return shown;
  };
  EXPECT_EQ(frame.SourceText(), "Source: /dev/ttyUSB9-not-here - not open");
  EXPECT_TRUE(frame.PaneText(kPanePowerFilter).startsWith("PwrFilter: "))
      << frame.PaneText(kPanePowerFilter).toStdString();
  // With every setting in use, eight panes carry text.
  EXPECT_EQ(checkPanes("live, every pane in use"), 8);

  app->Doc().SetDumpShown(true);
  frame.RefreshStatusPanes();
  // The dump mode blanks four panes, so four of the eight remain.
  EXPECT_EQ(checkPanes("a dump shown"), 4);
  app->Doc().SetDumpShown(false);
  frame.close();
}

// Builds the dialog on its own, without the application fixture.
TEST(AboutBox, ShowsItsTextAndIsWideEnoughForItsTitle) {
  CAboutDlg dlg;
  dlg.show();
  QApplication::processEvents();
  auto* text = dlg.findChild<QLabel*>(QStringLiteral("versionText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Farlo ver 4.02a");
  // The version label must be at least as wide as its size hint, so the whole text shows.
  EXPECT_GE(text->width(), text->sizeHint().width());
  QFont bold = dlg.font();
  bold.setBold(true);
  // The title beside the window icon and two title-bar buttons at the least.
  EXPECT_GE(dlg.width(), QFontMetrics(bold).horizontalAdvance(dlg.windowTitle()) + 3 * kTitleBarButtonWidth);
}

// The stored text reads state 1, x 40, y 30, width 800, height 600, and state 1 opens the window
// maximised.
TEST_F(FarloStart, AMaximisedWindowIsStoredAndRestoredMaximisedAtItsNormalPlace) {
  m_store.WriteString("Display", "MainWndRect", "1  40  30 800 600");
  {
    auto app = Start();
    EXPECT_TRUE(app->Frame()->isMaximized());
    app->Frame()->close();
  }
  const auto text = m_store.ReadString("Display", "MainWndRect");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->substr(0, 1), "1");
  // Although the window was maximised, the stored size is the normal 800 by 600, padded to " 800
  // 600".
  EXPECT_EQ(text->substr(9), " 800 600");
  // The second start reads what the first wrote and again opens maximised.
  auto again = Start();
  EXPECT_TRUE(again->Frame()->isMaximized());
}

TEST_F(FarloStart, APlacementOfTheWrongLengthIsResetAndTheWindowStartsMinimised) {
  // This text is 18 characters, one more than the placement format, so it is discarded.
  m_store.WriteString("Display", "MainWndRect", "2-1000   01024 736");
  auto app = Start();
  // The reset text keeps the default size with x and y 0 and state 0, and state 0 starts the
  // window minimised.
  EXPECT_EQ(m_store.ReadString("Display", "MainWndRect"), "0   0   01024 736");
  EXPECT_TRUE(app->Frame()->isMinimized());
}

}  // namespace
}  // namespace farlo
