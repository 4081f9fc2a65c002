// Ostrin's port dialog and About dialog, driven non-modally on the
// offscreen platform. Settings go to the throw-away XDG_CONFIG_HOME that the
// test main sets up; every test starts from an empty Quorvane/Farlo scope.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AboutDlg.h"
#include "OstrinDlg.h"
#include "OstrinPorts.h"
#include "OstrinSettings.h"
#include "config/Config.h"
#include "platform/QtSettingsStore.h"
#include "sources/PosixSerialDevice.h"

namespace {

using ostrin::CAboutDlg;
using ostrin::COstrinDlg;
using ostrin::COstrinSettings;

// Key path used by Store and Stored; its group and key are the "Ostrin" section and "COMport" key
// that CQtSettingsStore reads in OwnSettingsScopeIsFarlosScope, so a rename must happen on both
// sides.
const QString kKey = QStringLiteral("Ostrin/COMport");

// Each test gets one QSettings on the Quorvane/Farlo scope and a COstrinSettings built on it; the
// dialogs under test read and write through m_ostrinSettings, while Stored checks through a
// separate QSettings, so a value only counts once it has reached the backing store.
class OstrinDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing and syncing before each test makes an absent key the starting state, which the
    // nullopt checks below depend on.
    m_settings.clear();
    m_settings.sync();
  }

  void Store(const QString& port) {
    // Stands for a value left by an earlier run; the sync pushes it out so both the dialog and the
    // independent reader see it.
    m_settings.setValue(kKey, port);
    m_settings.sync();
  }

  // The stored value as a second, independent reader sees it.
  std::optional<QString> Stored() const {
    const QSettings reader(QStringLiteral("Quorvane"), QStringLiteral("Farlo"));
    const QVariant value = reader.value(kKey);
    // An absent key yields nullopt, so a test can tell "never written" apart from any written
    // string.
    if (!value.isValid()) return std::nullopt;
    return value.toString();
  }

  // m_ostrinSettings is built from this member, and members are initialised in declaration order,
  // so this line must stay above it.
  QSettings m_settings{QStringLiteral("Quorvane"), QStringLiteral("Farlo")};
  COstrinSettings m_ostrinSettings{m_settings};
};

// --- the value rules ---------------------------------------------------------

TEST(OstrinValueRules, StoredPortSelectsItem) {
  // Only COM1 to COM4 map to indices 0 to 3, each one below its number, so COM3 gives 2; COM0,
  // COM5 and COMx give -1.
  EXPECT_EQ(ostrin::ItemIndexForPort(QStringLiteral("COM1")), 0);
  EXPECT_EQ(ostrin::ItemIndexForPort(QStringLiteral("COM3")), 2);
  EXPECT_EQ(ostrin::ItemIndexForPort(QStringLiteral("COM4")), 3);
  EXPECT_EQ(ostrin::ItemIndexForPort(QStringLiteral("COM0")), -1);
  EXPECT_EQ(ostrin::ItemIndexForPort(QStringLiteral("COM5")), -1);
  EXPECT_EQ(ostrin::ItemIndexForPort(QStringLiteral("COMx")), -1);
  // Unlike COM5 or COMx, the strings COM10, empty and bare COM select the first item rather than
  // -1.
  EXPECT_EQ(ostrin::ItemIndexForPort(QStringLiteral("COM10")), 0);
  EXPECT_EQ(ostrin::ItemIndexForPort(QStringLiteral("")), 0);
  EXPECT_EQ(ostrin::ItemIndexForPort(QStringLiteral("COM")), 0);
}

TEST(OstrinValueRules, ItemGivesPort) {
  // The inverse of ItemIndexForPort for 0 to 3; the out-of-range indices -1 and 4 fall back to
  // COM1.
  EXPECT_EQ(ostrin::PortForItemIndex(0), QStringLiteral("COM1"));
  EXPECT_EQ(ostrin::PortForItemIndex(1), QStringLiteral("COM2"));
  EXPECT_EQ(ostrin::PortForItemIndex(3), QStringLiteral("COM4"));
  EXPECT_EQ(ostrin::PortForItemIndex(-1), QStringLiteral("COM1"));
  EXPECT_EQ(ostrin::PortForItemIndex(4), QStringLiteral("COM1"));
}

// --- the dialog ----------------------------------------------------------------

TEST_F(OstrinDlgTest, ShowsItsControls) {
  // An empty device list leaves only the four COM items that the count check below expects.
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ostrin"));
  EXPECT_EQ(dlg.OkButton()->text(), QStringLiteral("OK"));
  EXPECT_EQ(dlg.CancelButton()->text(), QStringLiteral("Cancel"));
  EXPECT_TRUE(dlg.OkButton()->isDefault());
  ASSERT_NE(dlg.Frame(), nullptr);
  EXPECT_TRUE(dlg.Frame()->isVisible());
#ifdef _WIN32
  const QString where = QStringLiteral("into Windows registry.");
#else
  // Elsewhere the value is in a file, named with its path.
  const QString where = QStringLiteral("into the file\n       ") + QDir::toNativeSeparators(m_settings.fileName());
  // Off Windows the label must name the settings file's path and never mention the registry.
  EXPECT_FALSE(dlg.TextLabel()->text().contains(QStringLiteral("registry")));
#endif
  // The expected text is fixed parts around where, so a change to the label's wording or to the
  // settings location on either platform must be matched here.
  EXPECT_EQ(dlg.TextLabel()->text(), QStringLiteral("Select COM port to be used in Farlo application.\n\n"
                                                    "       This value is written ") +
                                         where +
                                         QStringLiteral("\n\n"
                                                        "Farlo is initially using COM1 as RDS decoder port."));
  // With Qt::PlainText the characters of the file path are shown as they are and never parsed as
  // markup.
  EXPECT_EQ(dlg.TextLabel()->textFormat(), Qt::PlainText);
  // The layout gives the text all the room it asks for.
  EXPECT_GE(dlg.TextLabel()->width(), dlg.TextLabel()->sizeHint().width());
  EXPECT_GE(dlg.TextLabel()->height(), dlg.TextLabel()->sizeHint().height());

  QComboBox* combo = dlg.PortCombo();
  // Editable, so the user can type a port; the typing tests below need lineEdit() to be non-null.
  EXPECT_TRUE(combo->isEditable());
  // ASSERT rather than EXPECT, so the itemText calls below never index past the list.
  ASSERT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("COM1"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("COM2"));
  EXPECT_EQ(combo->itemText(2), QStringLiteral("COM3"));
  EXPECT_EQ(combo->itemText(3), QStringLiteral("COM4"));
  EXPECT_FALSE(dlg.windowIcon().isNull());
  dlg.reject();
}

TEST_F(OstrinDlgTest, NoStoredValueShowsCom1AndCancelStoresCom1) {
  // The settings are still empty here, so this dialog shows the default choice.
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  EXPECT_EQ(dlg.PortCombo()->currentIndex(), 0);
  EXPECT_EQ(dlg.PortCombo()->currentText(), QStringLiteral("COM1"));
  EXPECT_EQ(Stored(), std::nullopt) << "opening writes nothing";

  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // Cancel still writes: the shown choice, COM1, reaches the store although the dialog was
  // rejected.
  EXPECT_EQ(Stored(), QStringLiteral("COM1"));
}

TEST_F(OstrinDlgTest, StoredCom4ShowsFourthItemAndCancelStoresTheChoice) {
  // COM4 maps to index 3, the last built-in item.
  Store(QStringLiteral("COM4"));
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  EXPECT_EQ(dlg.PortCombo()->currentIndex(), 3);
  EXPECT_EQ(dlg.PortCombo()->currentText(), QStringLiteral("COM4"));

  // Changing the selection and then cancelling stores COM2, so Cancel saves the current choice and
  // does not restore the COM4 read at opening.
  dlg.PortCombo()->setCurrentIndex(1);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(Stored(), QStringLiteral("COM2"));

  // Farlo's own settings accessor reads what Ostrin wrote (setting 210).
  farlo::CQtSettingsStore store;
  farlo::CConfig config(store);
  // If kKey or the store's section and key names change on one side only, this read no longer
  // finds the value.
  EXPECT_EQ(config.ReadStringSetting(210), "COM2");
}

TEST_F(OstrinDlgTest, ChoosingWithTheKeyboardAndOk) {
  Store(QStringLiteral("COM2"));
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  // From index 1 (COM2), one Key_Down moves to index 2, COM3.
  ASSERT_EQ(dlg.PortCombo()->currentIndex(), 1);
  QTest::keyClick(dlg.PortCombo(), Qt::Key_Down);
  EXPECT_EQ(dlg.PortCombo()->currentText(), QStringLiteral("COM3"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Stored(), QStringLiteral("COM3"));
}

TEST_F(OstrinDlgTest, StoredCom10SelectsTheFirstItem) {
  Store(QStringLiteral("COM10"));
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  // COM10 follows the ItemIndexForPort rule: index 0, not -1, so OK stores COM1 rather than
  // keeping COM10.
  EXPECT_EQ(dlg.PortCombo()->currentIndex(), 0);
  EXPECT_EQ(dlg.PortCombo()->currentText(), QStringLiteral("COM1"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(Stored(), QStringLiteral("COM1"));
}

TEST_F(OstrinDlgTest, StoredCom7SelectsNothingAndClosesAsCom1) {
  Store(QStringLiteral("COM7"));
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  // COM7 has no item, so nothing is selected and the edit text is empty; closing then falls back
  // to COM1.
  EXPECT_EQ(dlg.PortCombo()->currentIndex(), -1);
  EXPECT_EQ(dlg.PortCombo()->currentText(), QString());
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(Stored(), QStringLiteral("COM1"));
}

TEST_F(OstrinDlgTest, TypedTextThatMatchesNoItemClosesAsCom1) {
  Store(QStringLiteral("COM3"));
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  QLineEdit* edit = dlg.PortCombo()->lineEdit();
  ASSERT_NE(edit, nullptr);
  // Selecting all first makes the typed text replace the shown item text instead of appending to
  // it.
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("COM9"));
  EXPECT_EQ(dlg.PortCombo()->currentText(), QStringLiteral("COM9"));
  EXPECT_EQ(dlg.PortCombo()->count(), 4) << "typing adds no item";
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  // The typed COM9 is shown but not stored: text that names no item falls back to COM1.
  EXPECT_EQ(Stored(), QStringLiteral("COM1"));
}

TEST_F(OstrinDlgTest, TypedTextThatNamesAnItemSelectsIt) {
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  QLineEdit* edit = dlg.PortCombo()->lineEdit();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("COM4"));
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  // Typing an item's exact text selects it, so even Cancel stores COM4.
  EXPECT_EQ(Stored(), QStringLiteral("COM4"));
}

TEST_F(OstrinDlgTest, EnterInTheBoxPressesOk) {
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  QLineEdit* edit = dlg.PortCombo()->lineEdit();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("COM9"));
  // Return in the line edit reaches OK, the default button, so the dialog closes as Accepted.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.PortCombo()->count(), 4) << "Enter adds no item";
  // The same fallback as typed COM9 with a click on OK: COM1.
  EXPECT_EQ(Stored(), QStringLiteral("COM1"));
}

// Every way of closing writes the choice, and exactly once per showing.
TEST_F(OstrinDlgTest, EveryWayOfClosingWritesOnce) {
  // Four ways of closing, each run on a fresh dialog; SCOPED_TRACE labels any failure with the
  // closer's name.
  const std::vector<std::pair<const char*, std::function<void(COstrinDlg&)>>> closers = {
      {"OK", [](COstrinDlg& d) { QTest::mouseClick(d.OkButton(), Qt::LeftButton); }},
      {"Cancel", [](COstrinDlg& d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }},
      {"Esc", [](COstrinDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"close button", [](COstrinDlg& d) { d.close(); }},
  };
  for (const auto& [name, closeIt] : closers) {
    SCOPED_TRACE(name);
    Store(QStringLiteral("COM2"));
    COstrinDlg dlg(m_ostrinSettings, QStringList());
    dlg.show();
    ASSERT_EQ(dlg.PortCombo()->currentIndex(), 1);
    // Index 3 is COM4, the value every closer must store.
    dlg.PortCombo()->setCurrentIndex(3);
    closeIt(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Stored(), QStringLiteral("COM4"));

    // Closing again without a new showing writes nothing more.
    Store(QStringLiteral("COM3"));
    // The key was just set to COM3 while the combo still holds COM4, so any further write from
    // these calls on a closed dialog would show up as COM4.
    dlg.reject();
    dlg.close();
    dlg.accept();
    EXPECT_EQ(Stored(), QStringLiteral("COM3"));

    // A new showing reads the value afresh and writes once again.
    dlg.show();
    // Index 2 shows the new showing re-read COM3 rather than keeping the COM4 left in the combo.
    EXPECT_EQ(dlg.PortCombo()->currentIndex(), 2);
    dlg.close();
    EXPECT_EQ(Stored(), QStringLiteral("COM3"));
  }
}

TEST_F(OstrinDlgTest, ADialogThatNeverOpenedWritesNothing) {
  {
    COstrinDlg dlg(m_ostrinSettings, QStringList());
    // A write happens only after a showing, so rejecting and destroying a dialog that was never
    // shown leaves the key absent.
    dlg.reject();
  }
  EXPECT_EQ(Stored(), std::nullopt);
}

TEST_F(OstrinDlgTest, OwnSettingsScopeIsFarlosScope) {
  // The default COstrinSettings opens Quorvane/Farlo itself for each access.
  COstrinSettings own;
  // Nothing is stored yet, so ReadPort gives the default COM1.
  EXPECT_EQ(own.ReadPort(), QStringLiteral("COM1"));
  own.WritePort(QStringLiteral("COM3"));
  EXPECT_EQ(Stored(), QStringLiteral("COM3"));
  EXPECT_EQ(own.ReadPort(), QStringLiteral("COM3"));
  farlo::CQtSettingsStore store;
  // The Farlo side sees the same value under section Ostrin and key COMport.
  EXPECT_EQ(store.ReadString("Ostrin", "COMport"), std::optional<std::string>("COM3"));
}

// --- serial devices (everywhere but Windows) ---------------------------------------

TEST(OstrinPorts, DevicesAreListedByFamilyInNumberOrderAfterTheComNames) {
  // FindSerialDevices is given the directory to scan, so plain empty files here play the device
  // nodes.
  QTemporaryDir dir;
  const std::filesystem::path root(dir.path().toStdString());
  for (const char* name :
       {"ttyS0", "ttyS3", "ttyS4", "ttyS10", "ttyS5", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty0", "ttyUSBx", "console"}) {
    std::ofstream(root / name) << "";
  }
  const QString d = dir.path() + "/";
  const QStringList devices = ostrin::FindSerialDevices(dir.path());
  // Order is ttyUSB, then ttyACM, then ttyS, each by number, so ttyS10 comes after ttyS5; ttyS0,
  // ttyS3, tty0, ttyUSBx and console are left out.
  EXPECT_EQ(devices,
            QStringList({d + "ttyUSB0", d + "ttyUSB1", d + "ttyACM0", d + "ttyS4", d + "ttyS5", d + "ttyS10"}));
  // PortItems keeps the four COM names first and appends the devices after them.
  EXPECT_EQ(ostrin::PortItems({"/dev/ttyUSB0"}), QStringList({"COM1", "COM2", "COM3", "COM4", "/dev/ttyUSB0"}));
  // A directory that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(ostrin::FindSerialDevices(dir.path() + "/missing").isEmpty());
}

TEST(OstrinPorts, BuiltInPortsWithoutAUartAreLeftOut) {
  QTemporaryDir dev;
  QTemporaryDir sys;
  const std::filesystem::path devRoot(dev.path().toStdString());
  const std::filesystem::path sysRoot(sys.path().toStdString());
  for (const char* name : {"ttyS4", "ttyS5", "ttyS6", "ttyUSB0"}) std::ofstream(devRoot / name) << "";
  // ttyS4 has a 16550A (type 4), ttyS5 none (type 0), ttyS6 an unreadable type.
  std::filesystem::create_directories(sysRoot / "ttyS4");
  std::filesystem::create_directories(sysRoot / "ttyS5");
  std::ofstream(sysRoot / "ttyS4" / "type") << "4\n";
  std::ofstream(sysRoot / "ttyS5" / "type") << "0\n";
  const QString d = dev.path() + "/";
  // ttyS5, whose type is 0, is dropped; ttyS6 has no type file and is kept; ttyUSB0, with no sys
  // entry, still leads as in the plain listing.
  EXPECT_EQ(ostrin::FindSerialDevices(dev.path(), sys.path()), QStringList({d + "ttyUSB0", d + "ttyS4", d + "ttyS6"}));
}

TEST(OstrinPorts, TheStoredValueForEachChoice) {
  const QStringList items = ostrin::PortItems({"/dev/ttyUSB0"});
  EXPECT_EQ(ostrin::PortForChoice(items, "COM3", true), "COM3");
  EXPECT_EQ(ostrin::PortForChoice(items, "/dev/ttyUSB0", true), "/dev/ttyUSB0");
  // Whitespace around a path is trimmed, and a path that is not among the items is still kept when
  // the last argument is true.
  EXPECT_EQ(ostrin::PortForChoice(items, " /dev/ttyACM1 ", true), "/dev/ttyACM1");  // not plugged in now
  EXPECT_EQ(ostrin::PortForChoice(items, "/dev/ttyACM1", false), "COM1");           // Windows
  // COM9 is neither an item nor a device path, so it falls back to COM1, as does a bare slash.
  EXPECT_EQ(ostrin::PortForChoice(items, "COM9", true), "COM1");
  EXPECT_EQ(ostrin::PortForChoice(items, "/", true), "COM1");
  // Device paths are found among the items (index 4), and COM10 maps to the first item, as in
  // ItemIndexForPort.
  EXPECT_EQ(ostrin::ItemIndexForStoredPort(items, "/dev/ttyUSB0"), 4);
  EXPECT_EQ(ostrin::ItemIndexForStoredPort(items, "COM2"), 1);
  EXPECT_EQ(ostrin::ItemIndexForStoredPort(items, "COM10"), 0);
}

#ifndef Q_OS_WIN
TEST_F(OstrinDlgTest, AUsbAdapterCanBeChosenAndFarloOpensIt) {
  COstrinDlg dlg(m_ostrinSettings, QStringList({"/dev/ttyUSB0", "/dev/ttyACM0"}));
  dlg.show();
  // Four COM items plus the two given devices.
  ASSERT_EQ(dlg.PortCombo()->count(), 6);
  ASSERT_NE(dlg.DeviceNote(), nullptr);
  EXPECT_TRUE(dlg.DeviceNote()->text().contains("/dev/ttyS0"));
  EXPECT_EQ(dlg.PortCombo()->currentText(), "COM1");
  // Five Down presses from COM1 pass COM2 to COM4 and /dev/ttyUSB0 and stop on the last item,
  // /dev/ttyACM0.
  for (int i = 0; i < 5; ++i) QTest::keyClick(dlg.PortCombo(), Qt::Key_Down);
  EXPECT_EQ(dlg.PortCombo()->currentText(), "/dev/ttyACM0");
  QTest::keyClick(dlg.PortCombo(), Qt::Key_Up);
  EXPECT_EQ(dlg.PortCombo()->currentText(), "/dev/ttyUSB0");
  // Cancel stores the selection too.
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(Stored(), QStringLiteral("/dev/ttyUSB0"));

  farlo::CQtSettingsStore store;
  farlo::CConfig config(store);
  const std::string port = config.ReadStringSetting(210);
  EXPECT_EQ(port, "/dev/ttyUSB0");
  // A full device path comes back unchanged, so the stored choice is the path that is opened.
  EXPECT_EQ(farlo::PosixPortPath(port), "/dev/ttyUSB0");
}

TEST_F(OstrinDlgTest, ATypedDevicePathIsStoredAndOfferedAgainWhenUnplugged) {
  {
    COstrinDlg dlg(m_ostrinSettings, QStringList());
    dlg.show();
    QLineEdit* edit = dlg.PortCombo()->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("/dev/ttyUSB3"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return accepts, and the typed path is stored although it is not in the list, by the
    // PortForChoice rule for paths.
    EXPECT_EQ(Stored(), QStringLiteral("/dev/ttyUSB3"));
  }
  // Next time the adapter is not plugged in: the choice is shown and kept.
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  // The stored path is shown although the device list passed in is empty.
  EXPECT_EQ(dlg.PortCombo()->currentText(), "/dev/ttyUSB3");
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(Stored(), QStringLiteral("/dev/ttyUSB3"));
}
#endif

// --- About ---------------------------------------------------------------------

TEST(OstrinAboutDlg, ShowsIconVersionAndOk) {
  CAboutDlg about;
  about.show();
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Ostrin"));
  EXPECT_EQ(about.VersionLabel()->text(), QStringLiteral("Ostrin Version 1.0"));
  EXPECT_EQ(about.OkButton()->text(), QStringLiteral("OK"));
  // The icon label must hold a real pixmap, not just text.
  EXPECT_FALSE(about.IconLabel()->pixmap().isNull());
  QTest::mouseClick(about.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

#ifndef Q_OS_WIN
// Closes the modal About dialog from inside its own event loop.
void CloseAboutSoon(QString* seenTitle) {
  // A zero-delay single shot runs only once an event loop spins, which here is the About dialog's
  // own loop; it records the title and clicks OK so the opening call can return.
  QTimer::singleShot(0, [seenTitle] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Only a visible CAboutDlg is closed; hidden top-level widgets are skipped.
      if (auto* about = qobject_cast<CAboutDlg*>(w); about != nullptr && about->isVisible()) {
        *seenTitle = about->windowTitle();
        QTest::mouseClick(about->OkButton(), Qt::LeftButton);
      }
    }
  });
}

TEST_F(OstrinDlgTest, ContextMenuAndF1OpenAbout) {
  COstrinDlg dlg(m_ostrinSettings, QStringList());
  dlg.show();
  QAction* about = dlg.AboutAction();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->text(), QStringLiteral("&About Ostrin..."));
  EXPECT_EQ(about->shortcut(), QKeySequence(Qt::Key_F1));
  // With ActionsContextMenu the dialog's actions, About among them, form its right-click menu.
  EXPECT_EQ(dlg.contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_TRUE(dlg.actions().contains(about));

  QString title;
  CloseAboutSoon(&title);
  // trigger returns only after the timer callback has closed About, so title is already set for
  // the next check.
  about->trigger();
  EXPECT_EQ(title, QStringLiteral("About Ostrin"));

  // F1 is a window shortcut: it needs the dialog to be the active window.
  dlg.activateWindow();
  // Waits until the offscreen platform reports the dialog active; before that the F1 window
  // shortcut may not fire.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  // Cleared so the check below sees the title from the F1 opening, not the earlier one.
  title.clear();
  CloseAboutSoon(&title);
  QTest::keyClick(&dlg, Qt::Key_F1);
  EXPECT_EQ(title, QStringLiteral("About Ostrin"));
  EXPECT_TRUE(dlg.isVisible()) << "About leaves the dialog open";
  EXPECT_EQ(Stored(), std::nullopt) << "About writes nothing";
  dlg.reject();
}
#endif

}  // namespace
