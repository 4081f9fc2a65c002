/*
 * Drives the map window through the main frame and checks what the settings store holds
 * afterwards. Each MapFixture test copies the shipped world picture into the program folder,
 * starts the application, selects a station row and registers a callback with OnMap. It then opens
 * the map from a menu item, a shortcut, the context menu or the host. The fixture's runModal hook
 * hands the map or the "Heard locators" window to that callback instead of running it modally, so
 * the callback must end with accept, reject or a closing button. Further tests cover the
 * heard-locators grid, demo folder preparation, each load failure's message, timing and optional
 * screenshots.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "geo/gui/HeardLocatorsDlg.h"
#include "map/gui/MapCommands.h"
#include "map/gui/MapWindow.h"
#include "ui/FrameHost.h"
#include "ui/AppFixture.h"
#include "ui/Launch.h"
#include "ui/MainFrame.h"
#include "ui/StationListModel.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;

// The program folder of AppFixture with the shipped world picture in "Maps".
class MapFixture : public test::AppFixture {
 protected:
  MapFixture() {
    // The shipped picture is copied so that Commands().WorldMap() finds a loadable file in every
    // fixture test; MapFailureTest removes or damages it again per case.
    fs::create_directories(Folder() / "Maps");
    fs::copy_file(fs::path(FARLO_DATA_DIR) / "Maps" / "World.bmp", Folder() / "Maps" / "World.bmp");
    // The map and the "Heard locators" window are driven by the test
    // instead of running modally.
    m_prompts.runModal = [this](QDialog& dialog) {
      // qobject_cast yields null for any other dialog type, so only a map with m_onMap set, or a
      // heard-locators window with m_onHeard set, is driven by the test.
      if (auto* map = qobject_cast<CMapWindow*>(&dialog); map != nullptr && m_onMap) {
        m_onMap(*map);
      } else if (auto* heard = qobject_cast<CHeardLocatorsDlg*>(&dialog); heard != nullptr && m_onHeard) {
        m_onHeard(*heard);
      } else {
        // With no callback registered, the dialog runs its own modal loop, which would wait for a
        // user.
        return dialog.exec();
      }
      // The callback closes the window by accept, reject or a button, and that result is passed
      // back as if exec had returned it.
      return dialog.result();
    };
  }

  // The view's top-level window is the main frame; the cast result is dereferenced unchecked.
  CMainFrame& Frame() { return *qobject_cast<CMainFrame*>(View().window()); }
  // Looked up by object name and dereferenced without a null check, so the frame must have created
  // its map commands before any test calls this.
  CMapCommands& Commands() { return *Frame().findChild<CMapCommands*>(QStringLiteral("mapCommands")); }
  // The caption must match the menu text exactly, mnemonic ampersand included, as in "&Show on
  // map".
  void Trigger(const char* caption) { Frame().MenuAction(QString::fromLatin1(caption))->trigger(); }
  // A missing key reads as an empty string, so this cannot tell absent from empty; the
  // heard-locators test reads the store directly for that.
  std::string Stored(const char* key) { return m_store.ReadString("Map", key).value_or(""); }
  // Column 6 of the station list holds the four-character square. Making that row current is what
  // the map opening starts from. If no row matches, the test is marked failed but goes on.
  void SelectRowWithSquare(const QString& square) {
    CStationListModel& model = *View().StationModel();
    for (int r = 0; r < model.rowCount(); ++r) {
      if (model.CellText(r, 6) == square) {
        View().StationList()->selectionModel()->setCurrentIndex(
            model.index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
      }
    }
    ADD_FAILURE() << "no row in " << square.toStdString();
  }
  // Runs `drive` on the map window the next opening prepares; counts openings.
  void OnMap(std::function<void(CMapWindow&)> drive) {
    // drive is copied into the stored callback, so it outlives the caller's lambda; m_mapsShown
    // lets tests prove a window opened exactly once or, on failures, never.
    m_onMap = [this, drive](CMapWindow& w) {
      ++m_mapsShown;
      w.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
      // Activation repaints the whole window; it is over before the test acts.
      w.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
      // The test acts only after the first paint, so paint counts and painted regions it checks
      // come from its own clicks.
      EXPECT_TRUE(QTest::qWaitFor([&] { return w.PaintCount() > 0; }, 5000));
      QApplication::processEvents();
      drive(w);
    };
  }
  // Converts the square's corner into client pixels and steps 12 right and 6 up, so a click lands
  // inside that square rather than on its corner.
  static QPoint InSquare(const CMapWindow& w, const char* square) {
    const ClientPoint corner = ToClient(w.View(), *SquareCorner(square));
    return QPoint(corner.x + 12, corner.y - 6);
  }

  int m_mapsShown = 0;
  std::function<void(CMapWindow&)> m_onMap;
  std::function<void(CHeardLocatorsDlg&)> m_onHeard;
};

// Uses EXPECT rather than ASSERT, so a missing widget is reported by name and null is returned;
// the caller then dereferences it.
template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* widget = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Marks two squares in area selection mode, closes with OK and then uses the stored squares as the
// search area.
TEST_F(MapFixture, AreaSelectionMarksSquaresThatTheMapSearchAreaThenUses) {
  Start();
  ASSERT_TRUE(Commands().WorldMap().IsUsable());
  SelectRowWithSquare("KP20");
  OnMap([](CMapWindow& w) {
    EXPECT_EQ(w.Mode(), MapMode::kAreaSelection);
    EXPECT_EQ(w.windowTitle(), "Map");
    // A target pixel is set because a station row was selected before opening.
    EXPECT_NE(w.TargetPixelNow(), ClientPoint{});
    EXPECT_FALSE(Child<QGroupBox>(w, "group1235")->isVisible());
    // button1162 starts disabled with nothing marked and is enabled once a square is marked.
    EXPECT_FALSE(Child<QPushButton>(w, "button1162")->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.PaintCount() > 0; }, 5000));
    // Only the map section is compared, so repaints of the surrounding controls do not count.
    const QRect section(kMapLeftEdge, kMapTopEdge, kSectionWidth, kSectionHeight);
    for (const char* square : {"KP20", "KP30"}) {
      const QRect rect = CMapWindow::SquareRect(w.View(), *SquareCorner(square));
      w.ResetPaintedRegion();
      QTest::mouseClick(&w, Qt::LeftButton, {}, InSquare(w, square));
      // Of the map, only the marked square is painted again.
      EXPECT_TRUE(QTest::qWaitFor([&] { return w.PaintedRegion().contains(rect); }, 5000));
      // Equality with the single square's rectangle proves that no other part of the map was
      // repainted by the click.
      EXPECT_EQ(w.PaintedRegion().intersected(section), QRegion(rect)) << square;
    }
    EXPECT_TRUE(Child<QPushButton>(w, "button1162")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(w, "button1"), Qt::LeftButton);
  });
  Trigger("&Show on map");
  EXPECT_EQ(m_mapsShown, 1);
  // Marked squares are stored as four-character names, each followed by one blank.
  EXPECT_EQ(Stored("MapArea"), "KP20 KP30 ");
  EXPECT_EQ(Stored("MapListName0"), "List1");

  // Choosing radio1126 switches the search to the marked area and stores AreaSize 6.
  auto* mapArea = Child<QAbstractButton>(View(), "radio1126");
  QTest::mouseClick(mapArea, Qt::LeftButton);
  EXPECT_TRUE(mapArea->isChecked());
  EXPECT_EQ(m_store.ReadInt("Settings", "AreaSize"), 6);
  // The "Area" header searches the marked squares.
  SelectRowWithSquare("KP34");
  // Emitting the header signal for column 6 searches the area. Although the selected row is in
  // KP34, every resulting row lies in KP20 or KP30.
  View().StationList()->horizontalHeader()->sectionClicked(6);
  CStationListModel& model = *View().StationModel();
  ASSERT_GE(model.rowCount(), 2);
  QStringList squares;
  for (int r = 0; r < model.rowCount(); ++r) squares << model.CellText(r, 6);
  squares.removeDuplicates();
  squares.sort();
  EXPECT_EQ(squares, QStringList({"KP20", "KP30"}));
  EXPECT_TRUE(m_prompts.messages.empty());
}

// Clears the single stored square with button1162 and accepts with Return; the area is removed and
// the search falls back to one square.
TEST_F(MapFixture, ClosingWithNoSquaresTakesTheSearchAreaBackToOneSquare) {
  m_store.WriteString("Map", "MapArea", "KP20 ");
  m_store.WriteInt("Settings", "AreaSize", 6);
  Start();
  // A stored area with AreaSize 6 makes radio1126 checked at start.
  EXPECT_TRUE(Child<QAbstractButton>(View(), "radio1126")->isChecked());
  SelectRowWithSquare("KP20");
  OnMap([](CMapWindow& w) {
    ASSERT_EQ(w.Selection().Write(), "KP20 ");
    QTest::mouseClick(Child<QPushButton>(w, "button1162"), Qt::LeftButton);
    EXPECT_TRUE(w.Selection().Empty());
    EXPECT_FALSE(Child<QPushButton>(w, "button1162")->isEnabled());
    QTest::keyClick(&w, Qt::Key_Return);
  });
  // Ctrl+M, as the menu.
  QTest::keyClick(&Frame(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(m_mapsShown, 1);
  EXPECT_EQ(Stored("MapArea"), "");
  // Emptying the area also resets AreaSize to 0 and checks radio1120.
  EXPECT_EQ(m_store.ReadInt("Settings", "AreaSize"), 0);
  EXPECT_TRUE(Child<QAbstractButton>(View(), "radio1120")->isChecked());
}

// Saves the marked squares as a named list, refuses an overwrite and loads the list back.
TEST_F(MapFixture, StoredListsSaveLoadAndAskBeforeOverwriting) {
  Start();
  SelectRowWithSquare("KP20");
  std::vector<QString> questions;
  // Every question is recorded and answered No.
  m_prompts.answerer = [&questions](QWidget*, const QString& text) {
    questions.push_back(text);
    return false;
  };
  OnMap([this, &questions](CMapWindow& w) {
    auto* load = Child<QPushButton>(w, "button1104");
    auto* save = Child<QPushButton>(w, "button1103");
    // Load is disabled while the chosen slot holds no list.
    EXPECT_FALSE(load->isEnabled());
    QTest::mouseClick(&w, Qt::LeftButton, {}, InSquare(w, "KP11"));
    // In this test radio1152 selects the slot stored under MapList2.
    QTest::mouseClick(Child<QRadioButton>(w, "radio1152"), Qt::LeftButton);
    EXPECT_TRUE(save->isEnabled());
    Child<QLineEdit>(w, "edit1202")->setText("South");
    QTest::mouseClick(save, Qt::LeftButton);
    // Saving writes the list immediately, before the window is closed.
    EXPECT_EQ(Stored("MapList2"), "KP11 ");
    EXPECT_TRUE(questions.empty());
    // A second save over a stored list asks; No keeps the list.
    QTest::mouseClick(&w, Qt::LeftButton, {}, InSquare(w, "KP20"));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "South not empty\n\n    Overwrite?");
    // The overwrite question is shown with Yes as the preset answer, even though the answerer
    // replies No.
    EXPECT_EQ(m_prompts.questions[0].preset, DefaultAnswer::kYes);
    EXPECT_EQ(Stored("MapList2"), "KP11 ");
    // Load brings the stored list back.
    QTest::mouseClick(load, Qt::LeftButton);
    EXPECT_EQ(w.Selection().Write(), "KP11 ");
    QTest::mouseClick(Child<QPushButton>(w, "button1"), Qt::LeftButton);
  });
  Trigger("&Show on map");
  // The list name typed in edit1202 is stored as MapListName2 once the window is closed with OK.
  EXPECT_EQ(Stored("MapListName2"), "South");
  EXPECT_EQ(Stored("MapArea"), "KP11 ");
}

// The stored area ends with an incomplete name. The whole area is therefore rejected, nothing is
// marked and one message is shown.
TEST_F(MapFixture, ACorruptedMapAreaIsReportedOnceAndMarksNothing) {
  m_store.WriteString("Map", "MapArea", "KP20 KP21 KP");
  Start();
  SelectRowWithSquare("KP20");
  OnMap([this](CMapWindow& w) {
    EXPECT_TRUE(w.Selection().Empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_prompts.messages.size() == std::size_t{1}; }, 5000))
        << "m_prompts.messages.size() == std::size_t{1}";
    // A forced second paint must not report the corruption again.
    w.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.PaintCount() > 1; }, 5000));
    QApplication::processEvents();
    w.reject();
  });
  Trigger("&Show on map");
  ASSERT_EQ(m_prompts.messages.size(), 1u);
  EXPECT_EQ(m_prompts.messages[0], "     Selected areas corrupted     ");
  // Rejecting leaves the bad value in the store.
  EXPECT_EQ(Stored("MapArea"), "KP20 KP21 KP") << "nothing stored without OK";
}

// Moves the visible section with arrow keys and buttons, and walks the square cursor with Shift.
TEST_F(MapFixture, ArrowKeysAndTheMoveButtonsMoveTheSection) {
  Start();
  SelectRowWithSquare("KP20");
  OnMap([](CMapWindow& w) {
    const ViewWindow start = w.View();  // -10..50, 80..40 around Finland
    Child<QPushButton>(w, "button1")->setFocus();
    QTest::keyClick(Child<QPushButton>(w, "button1"), Qt::Key_Left);
    // One Left press moves the section 2 degrees west, even while a button has focus.
    EXPECT_EQ(w.View().west, start.west - 2);
    QTest::keyClick(&w, Qt::Key_Up);
    // The section starts at the top edge, so Up leaves north at 80.
    EXPECT_EQ(w.View().north, 80) << "never beyond the top of the picture";
    QTest::mouseClick(Child<QPushButton>(w, "button1228"), Qt::LeftButton);  // S
    QTest::mouseClick(Child<QPushButton>(w, "button1230"), Qt::LeftButton);  // E
    // Left followed by E cancels out and S moves two degrees, so only north and south change.
    EXPECT_EQ(w.View(), (ViewWindow{start.west, start.east, start.north - 2, start.south - 2}));
    // Shift walks a square cursor from the station's square; Insert marks it.
    QTest::keyClick(Child<QPushButton>(w, "button1"), Qt::Key_Right, Qt::ShiftModifier);
    // The first Shift+Right puts the cursor on the station's square without moving it; the second
    // moves it one square east, to KP30.
    EXPECT_EQ(w.Cursor(), *SquareCorner("KP20"));
    QTest::keyClick(Child<QPushButton>(w, "button1"), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Child<QPushButton>(w, "button1"), Qt::Key_Insert);
    EXPECT_EQ(w.Selection().Write(), "KP30 ");
    // A second Insert on the same square unmarks it.
    QTest::keyClick(&w, Qt::Key_Insert);
    EXPECT_TRUE(w.Selection().Empty());
    w.reject();
  });
  Trigger("&Show on map");
  EXPECT_EQ(m_mapsShown, 1);
}

// Counts heard squares from a list file and opens the station-count map from the locators window.
TEST_F(MapFixture, HeardLocatorsOpensTheMapByNumberOfStations) {
  // Status "x" marks a heard station (column 29 of a list line).
  WriteFile("ListFiles/FIN.lst.txt",
            " 87.90 H 6201  60.000 KP20LE x   Kaiku Klassinen,Espoo\n"
            " 94.00 H 6202  10.000 KP11AB x   Kaiku Puhe,Tampere\n"
            " 97.50 V 6301   1.000 KP11       Satama FM,Pori\n"
            "101.10 H 6203  30.000 KP11   x   Kaiku Pop,Tampere\n");
  Start();
  int dialogs = 0;
  m_onHeard = [&dialogs](CHeardLocatorsDlg& dlg) {
    ++dialogs;
    EXPECT_EQ(dlg.LabelText(), "2 locators");
    EXPECT_EQ(dlg.Cell(0, 0), "KP11");
    EXPECT_EQ(dlg.Cell(0, 1), "KP20");
    EXPECT_EQ(dlg.Cell(0, 2), "");
    // buttonMap opens the map while this window is open; button1 then closes it.
    QTest::mouseClick(Child<QPushButton>(dlg, "buttonMap"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dlg, "button1"), Qt::LeftButton);
  };
  OnMap([](CMapWindow& w) {
    EXPECT_EQ(w.Mode(), MapMode::kStationCount);
    EXPECT_EQ(w.windowTitle(), "Number of stations");
    EXPECT_FALSE(Child<QGroupBox>(w, "group1232")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(w, "button1162")->isVisible());
    EXPECT_TRUE(Child<QGroupBox>(w, "group1235")->isVisible());
    auto* colour = Child<QPushButton>(w, "button1197");
    // The doubled ampersand shows a single "&" on the button.
    EXPECT_EQ(colour->text(), "B && W");
    QTest::mouseClick(colour, Qt::LeftButton);
    EXPECT_FALSE(w.ColourMarks());
    EXPECT_EQ(colour->text(), "Colour");
    // Clicks mark nothing here.
    QTest::mouseClick(&w, Qt::LeftButton, {}, InSquare(w, "KP20"));
    EXPECT_TRUE(w.Selection().Empty());
    QTest::mouseClick(Child<QPushButton>(w, "button1"), Qt::LeftButton);
  });
  Trigger("Heard locators");
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(m_mapsShown, 1);
  // This map mode writes nothing to MapArea.
  EXPECT_FALSE(m_store.ReadString("Map", "MapArea").has_value()) << "only the area selection stores";
}

TEST_F(MapFixture, OtherWindowsOpenTheLoggingCountThroughTheHost) {
  Start();
  OnMap([](CMapWindow& w) {
    EXPECT_EQ(w.windowTitle(), "Number of loggings");
    auto* colour = Child<QPushButton>(w, "button1197");
    EXPECT_EQ(colour->text(), "Red");
    QTest::mouseClick(colour, Qt::LeftButton);
    EXPECT_EQ(colour->text(), "Multicolour");
    w.accept();
  });
  // Entries pair a count with a locator of four or six characters. The host opens the map for any
  // view without going through a menu.
  const int result = Frame().Host().OpenMap(MapMode::kLoggingCount, {{3, "KP20LE"}, {1, "JO99"}}, &View());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(m_mapsShown, 1);
}

TEST_F(MapFixture, TheContextMenuOpensTheMapToo) {
  Start();
  SelectRowWithSquare("KP30");
  OnMap([](CMapWindow& w) { w.reject(); });
  // The test deletes the menu afterwards, so it owns what StationsMenu returns.
  QMenu* menu = View().StationsMenu();
  for (QAction* a : menu->actions()) {
    if (a->text() == "Show on map") a->trigger();
  }
  delete menu;
  EXPECT_EQ(m_mapsShown, 1);
}

// Checks the locator grid with no squares and with thirteen squares.
TEST(HeardLocatorsDlg, WithoutHeardSquaresTheLabelStaysEmpty) {
  CHeardLocatorsDlg none({}, nullptr);
  EXPECT_EQ(none.LabelText(), "");
  EXPECT_EQ(none.Cell(0, 0), "");
  std::vector<HeardSquare> many;
  // Builds KP10 to KP22. Index 11 is KP21, the last cell of row 0. Index 12, KP22, starts row 1.
  for (int i = 0; i < 13; ++i) many.push_back({1, "KP" + std::to_string(10 + i)});
  CHeardLocatorsDlg dlg(many, nullptr);
  EXPECT_EQ(dlg.LabelText(), "13 locators");
  EXPECT_EQ(dlg.Cell(0, 11), "KP21");
  EXPECT_EQ(dlg.Cell(1, 0), "KP22") << "twelve to a row";
}

// A stale text file stands where the picture goes. Load succeeds only if PrepareDemo replaced it
// with the shipped picture.
TEST(MapDemo, TheDemoFolderGetsTheWorldPictureAndANewerOneReplacesItsCopy) {
  QTemporaryDir dir;
  const fs::path demo = fs::path(dir.path().toStdString()) / "demo";
  fs::create_directories(demo / "Maps");
  std::ofstream(demo / "Maps" / "World.bmp") << "an older picture";
  ASSERT_EQ(PrepareDemo(FARLO_DATA_DIR, demo).error, "");
  CWorldMap map;
  EXPECT_EQ(map.Load(demo / "Maps"), mapresult::kOk);
}

// Every failure: its message, no window, nothing stored.
class MapFailureTest : public MapFixture {};

// Checks each case: the message shown, no window and the stored area kept.
TEST_F(MapFailureTest, EachFailureIsReportedAndShowsNoWindow) {
  struct Case {
    const char* name;
    const char* file;     // the picture: "shipped", "missing", "changed", "text"
    const char* own;      // own coordinates
    const char* station;  // locator of the selected station
    const char* message;
    int active;  // own location in use, -1 none
  };
  const Case cases[] = {
      {"missing picture", "missing", "60 45N  24 10E", "KP20LE", "Unable to create handle for map bitmap", 0},
      {"changed picture", "changed", "60 45N  24 10E", "KP20LE", "Map corrupted or changed", 0},
      {"no picture", "text", "60 45N  24 10E", "KP20LE", "Error in picture loading (Map)", 0},
      {"own place unknown", "shipped", "", "KP20LE", "\n\n   Own location (Maidenhead) unknown   \n\n", 0},
      // Location 1 is filled in but not in use: it must not stand in.
      {"no own location in use", "shipped", "60 45N  24 10E", "KP20LE",
       "\n\n   Own location (Maidenhead) unknown   \n\n", -1},
      {"station without locator", "shipped", "60 45N  24 10E", "      ", "\n\n        Unknown location       \n\n", 0},
      {"station at 85N", "shipped", "60 45N  24 10E", "KR05AA", "\n\n         Map not exists        \n\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous application is torn down so that Start reads this case's store and files
    // afresh.
    m_app.reset();
    m_prompts.messages.clear();
    m_mapsShown = 0;
    const fs::path picture = Folder() / "Maps" / "World.bmp";
    fs::remove(picture);
    // "missing" leaves no file at all, "changed" alters one byte of the shipped copy and "text"
    // writes a non-picture.
    if (std::string(c.file) == "shipped" || std::string(c.file) == "changed") {
      fs::copy_file(fs::path(FARLO_DATA_DIR) / "Maps" / "World.bmp", picture);
      if (std::string(c.file) == "changed") {
        std::fstream f(picture, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(5000);
        const char byte = static_cast<char>(f.get());
        f.seekp(5000);
        // Flipping the two lowest bits of the byte at offset 5000 keeps the file a picture while
        // making its content differ.
        f.put(static_cast<char>(byte ^ 0x03));
      }
    } else if (std::string(c.file) == "text") {
      WriteFile("Maps/World.bmp", "not a picture at all");
    }
    // The locator sits at the fixed column of a list line, so the blank case gives a station
    // without a square.
    WriteFile("ListFiles/FIN.lst.txt", std::string(" 87.90 H 6201  60.000 ") + c.station + "     Kaiku,Espoo\n");
    m_store.WriteString("Locator", "OwnCoords1", c.own);
    m_store.WriteInt("Locator", "Active", c.active);
    // This area must still be stored after every failure.
    m_store.WriteString("Map", "MapArea", "JO99 ");
    // If the map opened despite the failure, it would be accepted and the count checked below
    // would be 1.
    OnMap([](CMapWindow& w) { w.accept(); });
    Start();
    // The row is found by the first four characters of the station's locator.
    SelectRowWithSquare(QString::fromLatin1(c.station).left(4));
    Trigger("&Show on map");
    EXPECT_EQ(m_mapsShown, 0);
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    const std::string shown = m_prompts.messages[0].toStdString();
    const std::string maps = (Folder() / "Maps").make_preferred().string();
    // Messages framed by newlines are compared whole. Picture messages instead start with the
    // reason and a blank line, then name the Maps folder in native form.
    if (std::string(c.message).starts_with("\n")) {
      EXPECT_EQ(shown, c.message);
    } else {
      // A picture that cannot be loaded is named with where it is looked for.
      EXPECT_TRUE(shown.starts_with(std::string(c.message) + "\n\n")) << shown;
      EXPECT_NE(shown.find(maps), std::string::npos) << shown;
      if (std::string(c.file) == "missing") {
        EXPECT_NE(shown.find("World.bmp is looked for in the folder\n" + maps), std::string::npos) << shown;
      }
    }
    EXPECT_EQ(Stored("MapArea"), "JO99 ");
  }
}

// Measures loading, opening up to the first paint and the repaint after a mark.
TEST_F(MapFixture, LoadingOpeningAndFirstPaintAreQuick) {
  Start();
  // The load time is the one recorded by the map commands when the application started.
  const auto load = std::chrono::duration_cast<std::chrono::milliseconds>(Commands().LoadTime()).count();
  SelectRowWithSquare("KP20");
  qint64 firstPaint = 0;
  qint64 markPaint = 0;
  QElapsedTimer timer;
  OnMap([&](CMapWindow& w) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.PaintCount() > 0; }, 5000));
    // The timer starts just before the menu is triggered, so this includes building and showing
    // the window.
    firstPaint = timer.elapsed();
    const int paints = w.PaintCount();
    QElapsedTimer mark;
    mark.start();
    QTest::mouseClick(&w, Qt::LeftButton, {}, InSquare(w, "KP20"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.PaintCount() > paints; }, 5000));
    markPaint = mark.elapsed();
    w.reject();
  });
  timer.start();
  Trigger("&Show on map");
  // RecordProperty adds the values to Google Test's result output; markPaint is only printed.
  RecordProperty("LoadMs", static_cast<int>(load));
  RecordProperty("OpenAndFirstPaintMs", static_cast<int>(firstPaint));
  std::printf("map load and check %lld ms, opening to first paint %lld ms, marking to its paint %lld ms\n",
              static_cast<long long>(load), static_cast<long long>(firstPaint), static_cast<long long>(markPaint));
  // Generous bounds: a debug build under sanitizers on a shared machine.
  EXPECT_LT(load, 2000);
  // markPaint has no bound; only loading and the first paint are limited.
  EXPECT_LT(firstPaint, 2000);
}

}  // namespace
}  // namespace farlo

namespace farlo {
namespace {

// Pictures of the three modes for the documentation, taken only when
// FARLO_MAP_SHOTS names a folder:
//   FARLO_MAP_SHOTS=docs build/dev/tests/map/gui/mapgui_tests --gtest_filter='*Pictures*'
TEST_F(MapFixture, PicturesOfTheThreeModes) {
  // Skips unless the variable names a folder.
  const QByteArray folder = qgetenv("FARLO_MAP_SHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "FARLO_MAP_SHOTS not set";
  // Eight stored squares give the area selection picture its marks.
  m_store.WriteString("Map", "MapArea", "KP20 KP30 KP21 KP31 KO29 KO39 JO99 KP00 ");
  Start();
  const auto save = [&](const char* name) {
    // Each opening replaces m_onMap, so save must be called before each open. folder is captured
    // by reference and outlives every callback.
    OnMap([&folder, name](CMapWindow& w) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return w.PaintCount() > 0; }, 5000));
      EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(folder) + "/" + name));
      w.reject();
    });
  };
  SelectRowWithSquare("KP20");
  save("map-area-selection.png");
  Trigger("&Show on map");
  const std::vector<MapEntry> heard = {{1, "KP20"},  {2, "KP30"},  {4, "KP11"},  {7, "KO29"},  {12, "JO99"},
                                       {18, "KO48"}, {25, "KP21"}, {40, "JO89"}, {60, "KP10"}, {3, "JO65"}};
  save("map-station-count.png");
  // Open shows the counting modes directly without the heard-locators window.
  Commands().Open(MapMode::kStationCount, heard, &View());
  const std::vector<MapEntry> logged = {{1, "KP20LE"},  {2, "KP30AB"},  {5, "KO29JK"}, {9, "JO99BH"},
                                        {14, "KP11VM"}, {22, "JO65HP"}, {55, "KO48TS"}};
  save("map-logging-count.png");
  Commands().Open(MapMode::kLoggingCount, logged, &View());
  // One window per mode.
  EXPECT_EQ(m_mapsShown, 3);
}

}  // namespace
}  // namespace farlo
