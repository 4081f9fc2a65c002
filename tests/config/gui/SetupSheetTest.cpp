/*
 * Drives the whole Properties sheet of a started program through its widgets, then checks the
 * settings store, the document, the decoder, the view panels and the status panes. SheetFixture
 * starts the program on an in-memory store and collects prompts. Before each click that opens a
 * nested dialog, a test sets driveDialog to answer it, and Confirm reports whether the sheet took
 * OK. Widgets are found by object name, and Page gives each page's tab index. One test builds a
 * sheet without the fixture, on a gated tone player, to show that an alarm test outlives the
 * sheet.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

#include <condition_variable>
#include <mutex>

#include "support/Eventually.h"
#include "SheetFixture.h"
#include "config/gui/SetupAlarm.h"
#include "config/gui/SetupDialogs.h"
#include "logbook/Sidetone.h"
#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "config/SourceSetting.h"
#include "geo/Coordinates.h"
#include "logbook/gui/PiBarringDlg.h"
#include "geo/CountryTable.h"
#include "stations/gui/SelectCountriesDlg.h"
#include "tuner/TunerMonitor.h"
#include "tuner/gui/QuickKeysDlg.h"
#include "tuner/gui/RemoteTestDlg.h"
#include "tuner/gui/SelectQuickKeyDlg.h"
#include "ui/FarloDoc.h"
#include "ui/StationListModel.h"
#include "ui/StatusPanes.h"

namespace farlo {
namespace {

namespace s = setting;
using test::SheetFixture;

// The pages are listed in tab order, so each value is the page's tab index, which the tests
// compare with currentIndex.
enum Page { kRds, kFinder, kRemote, kAlarms, kLogging, kLocator };

// Makes the row current and selected in the station list, as a click would, so the view's panels
// show that station.
void SelectRow(CFarloView& view, int row) {
  view.StationList()->selectionModel()->setCurrentIndex(
      view.StationModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TEST_F(SheetFixture, PropertiesOpensTheSixPagesAndCancelWritesNothing) {
  Start();
  // The write count is taken after the start and before the sheet opens, so only the sheet's own
  // writes would change it.
  const int writes = m_store.WriteCount();
  CSetupSheet& sheet = OpenSheet();
  EXPECT_EQ(sheet.windowTitle(), "Properties");
  ASSERT_EQ(sheet.Tabs()->count(), 6);
  const QStringList captions = {"RDS", "Finder", "Remote", "Alarms", "Logging", "Own locator"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sheet.Tabs()->tabText(i), captions[i]);

  // A typed number and a clicked box on another page must both be undone by Cancel. The document
  // stays equal to its copy, and the decoder keeps On at 3.
  Type(Find<QLineEdit>(sheet, "edit1013"), "7");
  Click(sheet, kLogging, "check1022");
  const DocumentSettings before = m_app->Doc().Settings();
  SheetButton(sheet, QDialogButtonBox::Cancel)->click();
  QApplication::processEvents();
  EXPECT_EQ(m_store.WriteCount(), writes);
  EXPECT_TRUE(m_app->Doc().Settings() == before);
  EXPECT_EQ(m_app->Decoder().Settings().validityOn, 3);
}

TEST_F(SheetFixture, RdsNumbersAreClampedAndTheDecoderAndStatusPaneFollowAtOnce) {
  m_store.WriteInt("RDS", "QualityInterval", 20000);  // edited by hand
  Start();
  CSetupSheet& sheet = OpenSheet();
  EXPECT_EQ(Find<QLineEdit>(sheet, "edit1018")->text(), "1000") << "a stored value out of range reads as the default";
  QLineEdit* on = Find<QLineEdit>(sheet, "edit1013");
  Type(on, "99");
  // The clamped value appears when the field emits editingFinished, not while typing.
  Q_EMIT on->editingFinished();
  EXPECT_EQ(on->text(), "60") << "leaving the field shows what will be stored";
  // The note under OFF says what the typed value does.
  auto* offNote = Find<QLabel>(sheet, "validityOffNote");
  EXPECT_EQ(offNote->text(), "60 seconds: the data is kept");
  Type(Find<QLineEdit>(sheet, "edit1014"), "12");
  EXPECT_EQ(offNote->text(), "Data discarded 12 s after the station is lost; 60 keeps it");
  Type(Find<QLineEdit>(sheet, "edit1014"), "0");
  // OFF typed as 0 is described as 1 second, the value it will be clamped to.
  EXPECT_EQ(offNote->text(), "Data discarded 1 s after the station is lost; 60 keeps it");
  Type(Find<QLineEdit>(sheet, "edit1018"), "50");
  // These two boxes account for the RBDS value and the visible quality-average group checked
  // below.
  Click(sheet, kRds, "check1009");
  Click(sheet, kRds, "check1188");
  ASSERT_TRUE(Confirm(sheet));

  EXPECT_EQ(ReadInt(s::ValidityOn), 60);
  EXPECT_EQ(ReadInt(s::ValidityOff), 1);
  EXPECT_EQ(ReadInt(s::QualityInterval), 100);
  EXPECT_EQ(ReadInt(s::RBDS), 1);
  // OK reaches the running decoder and the validity pane at once, with no restart.
  EXPECT_EQ(m_app->Decoder().Settings().validityOn, 60);
  EXPECT_EQ(m_app->Decoder().Settings().rbds, 1);
  EXPECT_EQ(Frame().PaneText(kPaneValidity), "Validity On: 60  Off: 1");
  EXPECT_TRUE(View().findChild<QGroupBox*>(QStringLiteral("group%1").arg(ctl::kQualityAvgGroup))->isVisibleTo(&View()));
}

TEST_F(SheetFixture, AnInvalidEntryGetsItsMessageAndNothingIsStored) {
  Start();
  struct Case {
    Page page;
    const char* edit;
    const char* typed;
    const char* message;
  };
  // Each case names the page, the field, the typed text and the exact message. An empty field gets
  // the enter-a-number message instead of a range message.
  const Case cases[] = {
      {kAlarms, "edit1005", "0", "\n\n  Speed: at least 1 chars / min  \n\n"},
      {kRemote, "edit1093", "", "\n\n  On Freq: enter a number  \n\n"},
      {kLocator, "edit1512", "75", "\n\n  Own location 2: latitude minutes must be 0 to 59  \n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    m_prompts.messages.clear();
    const int writes = m_store.WriteCount();
    CSetupSheet& sheet = OpenSheet();
    if (c.page == kLocator) {
      // A full second row whose minutes are out of range.
      for (const auto& [name, text] : {std::pair{"edit1502", "60"},
                                       {"edit1522", "N"},
                                       {"edit1532", "24"},
                                       {"edit1542", "10"},
                                       {"edit1552", "E"}}) {
        Type(Find<QLineEdit>(sheet, name), text);
      }
    }
    Type(Find<QLineEdit>(sheet, c.edit), c.typed);
    // A refused OK shows exactly one message, switches to the page with the problem and writes
    // nothing. Cancel then closes the sheet before the next case opens a fresh one.
    EXPECT_FALSE(Confirm(sheet));
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_EQ(m_prompts.messages[0].toStdString(), c.message);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), c.page) << "the page with the problem is shown";
    EXPECT_EQ(m_store.WriteCount(), writes);
    SheetButton(sheet, QDialogButtonBox::Cancel)->click();
    QApplication::processEvents();
  }
}

TEST_F(SheetFixture, FinderPageStoresListsQuickKeysAndSwitches) {
  Start();
  SelectRow(View(), 0);
  CSetupSheet& sheet = OpenSheet();
  sheet.Tabs()->setCurrentIndex(kFinder);
  // "Initial list": Sweden becomes quick key 0 of every set.
  QComboBox* initial = Find<QComboBox>(sheet, "combo1002");
  // A fresh store starts with Finland as the initial country.
  EXPECT_EQ(initial->currentText(), "Finland (FIN)");
  const int swe = initial->findText("Sweden (SWE)");
  initial->setCurrentIndex(swe);
  // Setting the index does not emit activated, so the signal is emitted by hand, as a user's pick
  // would.
  Q_EMIT initial->activated(swe);
  // List 3 in use, renamed, with only Sweden.
  Click(sheet, kFinder, "radio1122");
  Type(Find<QLineEdit>(sheet, "edit1082"), "Nordic");
  // The callback answers the country dialog that button1142 opens. Its title carries the list name
  // just typed, which the sheet has not stored yet.
  driveDialog = [](QDialog& dialog) {
    auto* countries = qobject_cast<CSelectCountriesDlg*>(&dialog);
    EXPECT_NE(countries, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Setup Nordic");
    dialog.findChild<QPushButton*>("button3")->click();  // "Clear all"
    dialog.findChild<QListWidget*>("list1080")->item(FindCountryRow("SWE"))->setCheckState(Qt::Checked);
    dialog.accept();
    return static_cast<int>(dialog.result());
  };
  Click(sheet, kFinder, "button1142");
  // Quick key 6 of set 3 emptied with Ctrl, key 7 set to Norway.
  driveDialog = [this](QDialog& dialog) {
    auto* keys = qobject_cast<CQuickKeysDlg*>(&dialog);
    EXPECT_NE(keys, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Nordic");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("button1700")->isEnabled());
    EXPECT_EQ(dialog.findChild<QPushButton*>("button1700")->text(), "SWE");
    QTest::mouseClick(dialog.findChild<QPushButton*>("button1705"), Qt::LeftButton, Qt::ControlModifier);
    driveDialog = [](QDialog& select) {
      auto* list = select.findChild<QListWidget*>("list1082");
      // The picker opens on the code the key held before, AZE in this fresh set.
      EXPECT_TRUE(list->currentItem()->text().endsWith("(AZE)")) << "the key's code is chosen";
      list->setCurrentRow(FindCountryRow("NOR"));
      select.accept();
      return static_cast<int>(select.result());
    };
    dialog.findChild<QPushButton*>("button1706")->click();
    dialog.accept();
    return static_cast<int>(dialog.result());
  };
  Click(sheet, kFinder, "button1162");
  Click(sheet, kFinder, "check1046");  // bearing and distance off
  ASSERT_TRUE(Confirm(sheet));

  EXPECT_EQ(ReadString(s::InitCountry), "SWE");
  for (int set = 0; set < s::QuickKeySets; ++set) EXPECT_EQ(ReadString(s::QuickKey(set, 0)), "SWE");
  // Buttons 1705 and 1706 are indexes 5 and 6 of set 2; set 1 still holds AZE at index 6.
  EXPECT_EQ(ReadString(s::QuickKey(2, 5)), "");
  EXPECT_EQ(ReadString(s::QuickKey(2, 6)), "NOR");
  EXPECT_EQ(ReadString(s::QuickKey(1, 6)), "AZE");
  EXPECT_EQ(ReadInt(s::ActiveList), 2);
  EXPECT_EQ(ReadString(s::CountryListName(2)), "Nordic");
  const std::string flags = ReadString(s::CountryList(2));
  // A country list is a string of one flag per country, with '1' for a chosen one, and only Sweden
  // is set.
  EXPECT_EQ(std::count(flags.begin(), flags.end(), '1'), 1);
  EXPECT_EQ(ReadInt(s::ShowBearingAndDistance), 0);
  EXPECT_FALSE(View().findChild<QGroupBox*>(QStringLiteral("group%1").arg(ctl::kBearingGroup))->isVisibleTo(&View()));
  // The pane shows the active list by the name typed on the page.
  EXPECT_EQ(Frame().PaneText(kPaneActiveList), "Lists: Nordic");
  // The quick keys of list 3: Finnish stations are no longer active.
  auto* key0 = View().findChild<QPushButton*>(QStringLiteral("button%1").arg(ctl::kQuickKey0));
  EXPECT_EQ(key0->text(), "SWE");
  EXPECT_TRUE(key0->isEnabled());
  EXPECT_FALSE(View().findChild<QPushButton*>(QStringLiteral("button%1").arg(ctl::kQuickKey0 + 1))->isEnabled());
}

TEST_F(SheetFixture, PowerFilterButtonGoesThroughItsOpenerOnTheSheetsCopy) {
  Start();
  // Sheets on the program's settings with services of the test's own: the
  // program's own opener is the main window's.
  SetupServices services;
  services.config = &m_app->Config();
  {
    // With no openPowerFilter service, the Power filter button only reports
    // kPowerFilterMissingMessage.
    CSetupSheet sheet(m_app->Doc().Settings(), services, m_prompts, &Frame());
    sheet.show();
    Click(sheet, kFinder, "button1200");
    ASSERT_EQ(m_prompts.messages.size(), 1u) << "without an opener the button says so";
    EXPECT_EQ(m_prompts.messages[0], kPowerFilterMissingMessage);
  }
  // The opener edits the sheet's copy of the filter and returns true, and OK then writes what it
  // set.
  services.openPowerFilter = [](QWidget*, PowerFilterSettings& filter) {
    filter.rangeIndex = 9;
    filter.showNoPower = 1;
    return true;
  };
  CSetupSheet sheet(m_app->Doc().Settings(), services, m_prompts, &Frame());
  sheet.show();
  Click(sheet, kFinder, "button1200");
  ASSERT_TRUE(Confirm(sheet));
  EXPECT_EQ(ReadInt(s::PwrFilterNbr), 9);
  EXPECT_EQ(ReadInt(s::PwrFilterNoPwr), 1);
}

TEST_F(SheetFixture, RemotePageEnablesByTunerTypeAndStoresDisabledValuesToo) {
  Start();
  CSetupSheet& sheet = OpenSheet();
  sheet.Tabs()->setCurrentIndex(kRemote);
  QComboBox* type = Find<QComboBox>(sheet, "combo1091");
  auto* antenna = Find<QCheckBox>(sheet, "check1175");
  EXPECT_EQ(type->currentText(), "None");
  EXPECT_FALSE(Find<QCheckBox>(sheet, "check1171")->isEnabled());
  // Changing the tuner type re-enables the groups at once. Controls that become disabled keep
  // their values, and those values are still stored.
  type->setCurrentIndex(type->findText("Sony ST-SE700"));
  EXPECT_TRUE(antenna->isEnabled());
  Click(sheet, kRemote, "check1175");  // off
  // The label is typed with spaces around it and stored trimmed.
  Type(Find<QLineEdit>(sheet, "edit1176"), "  Roof ");
  type->setCurrentIndex(type->findText("Sony ST-SE520"));
  EXPECT_FALSE(antenna->isEnabled());
  EXPECT_FALSE(antenna->isChecked()) << "a disabled box keeps its value";
  EXPECT_TRUE(Find<QGroupBox>(sheet, "group1180")->isEnabled());
  EXPECT_FALSE(Find<QGroupBox>(sheet, "group1172")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>(sheet, "check1171")->isEnabled());
  Type(Find<QLineEdit>(sheet, "edit1093"), "50");
  // On Freq typed as 50 is raised to 100, and the entry at index 3 of the keep-RDS list stores 3.
  Find<QComboBox>(sheet, "combo1092")->setCurrentIndex(3);
  ASSERT_TRUE(Confirm(sheet));

  EXPECT_EQ(ReadString(s::TunerType), "Sony ST-SE520");
  EXPECT_EQ(ReadInt(s::ShowAntenna), 0);
  EXPECT_EQ(ReadString(s::AntA), "Roof");
  EXPECT_EQ(ReadInt(s::OnFreqTimer), 100);
  EXPECT_EQ(ReadInt(s::KeepRDSfreqDiff), 3);
  // The document's tuner takes the new model and timer right after OK, and the FM mode panel
  // appears in the view.
  EXPECT_EQ(m_app->Doc().Tuner().Model(), TunerModel::kSonySe520);
  EXPECT_EQ(m_app->Doc().Tuner().Record().onFrequencyDelayMs, 100);
  EXPECT_TRUE(View().findChild<QWidget*>(QStringLiteral("panel%1").arg(ctl::kFmMode))->isVisibleTo(&View()));
}

TEST_F(SheetFixture, RemotePageKeepsTheXdrSourceAcrossARestart) {
  Start();
  {
    CSetupSheet& sheet = OpenSheet();
    sheet.Tabs()->setCurrentIndex(kRemote);
    auto* edit = Find<QLineEdit>(sheet, "editXdrSource");
    EXPECT_TRUE(edit->text().isEmpty());
    Type(edit, "xdr://secret@");
    // A password followed by no host is refused, and the message starts with the field's name.
    EXPECT_FALSE(Confirm(sheet)) << "an address without a host is not kept";
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    EXPECT_TRUE(m_prompts.messages[0].contains("XDR source: ")) << m_prompts.messages[0].toStdString();
    // Spaces around the text are dropped before it is checked and stored.
    Type(edit, " xdr://secret@192.168.1.20:7373 ");
    ASSERT_TRUE(Confirm(sheet));
  }
  EXPECT_EQ(m_store.ReadString("Source", "Kind"), "xdr");
  // The password is kept apart from the address, never in the settings.
  EXPECT_EQ(m_store.ReadString("Source", "Address"), "192.168.1.20:7373");
  EXPECT_EQ(m_store.ReadSecret(kSourcePasswordSecret), "secret");
  // The next start reads it back into the page and the frame.
  Frame().close();
  m_app.reset();
  Start();
  EXPECT_EQ(Frame().ChosenSource(), "xdr://secret@192.168.1.20:7373");
  CSetupSheet& sheet = OpenSheet();
  // The source field shows the address without the password, which has its own masked field.
  EXPECT_EQ(Find<QLineEdit>(sheet, "editXdrSource")->text(), "xdr://192.168.1.20:7373");
  auto* password = Find<QLineEdit>(sheet, "editXdrPassword");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(password->text(), "secret");
  // A new password typed into its own field reaches the next connection.
  Type(password, "other");
  ASSERT_TRUE(Confirm(sheet));
  // The address in the store stays the same; only the kept password changes.
  EXPECT_EQ(Frame().ChosenSource(), "xdr://other@192.168.1.20:7373");
  EXPECT_EQ(m_store.ReadString("Source", "Address"), "192.168.1.20:7373");
  // Emptied: the choice is forgotten, its password too.
  CSetupSheet& again = OpenSheet();
  Type(Find<QLineEdit>(again, "editXdrSource"), "");
  ASSERT_TRUE(Confirm(again));
  EXPECT_EQ(Frame().ChosenSource(), "");
  EXPECT_EQ(m_store.ReadSecret(kSourcePasswordSecret), std::nullopt);
}

TEST_F(SheetFixture, PllTestRecordsTheTunerWordsWhileItIsOpen) {
  Start();
  CTunerRecorder& recorder = m_app->Doc().Tuner().Recorder();
  CSetupSheet& sheet = OpenSheet();
  // The callback runs while the remote test dialog is open, so the recorder must be started by
  // then. The added row is waited for because it reaches the list later.
  driveDialog = [&recorder](QDialog& dialog) {
    auto* test = qobject_cast<CRemoteTestDlg*>(&dialog);
    EXPECT_NE(test, nullptr);
    if (test == nullptr) return static_cast<int>(QDialog::Rejected);
    EXPECT_TRUE(recorder.IsStarted());
    const std::uint8_t chunk[8] = {0x14, 0x55, 0x00, 0x00, 0, 0, 0, 0};
    recorder.AddRow(chunk, 8);
    EXPECT_TRUE(QTest::qWaitFor([test] { return test->List()->topLevelItemCount() == 1; }));
    dialog.accept();
    return static_cast<int>(dialog.result());
  };
  Click(sheet, kRemote, "button1102");
  // Exactly one nested dialog was run by the click.
  EXPECT_EQ(dialogsRun, 1);
  EXPECT_FALSE(recorder.IsStarted()) << "closing the test stops the recorder";
  // Closing the test saves the default widths, three characters each: 40, 120 and 366.
  EXPECT_EQ(ReadString(s::RemoteTestCols), " 40120366");
  SheetButton(sheet, QDialogButtonBox::Cancel)->click();
}

TEST_F(SheetFixture, AlarmPageTestsTheTypedToneAndStoresItsBarringList) {
  Start();
  CSetupSheet& sheet = OpenSheet();
  sheet.Tabs()->setCurrentIndex(kAlarms);
  Type(Find<QLineEdit>(sheet, "edit1005"), "120");
  // The test button uses the speed typed on the page, before anything is stored.
  Click(sheet, kAlarms, "button1008");
  driveDialog = [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "PI barring for Audible Alarm");
    QTest::keyClicks(dialog.findChild<QPlainTextEdit*>("edit1048"), "d3c1, 6201");
    dialog.accept();
    return static_cast<int>(dialog.result());
  };
  Click(sheet, kAlarms, "button1045");
  // This is the only alarm box clicked, and it accounts for SidetoneOn being 1.
  Click(sheet, kAlarms, "check1006");
  ASSERT_TRUE(Confirm(sheet));
  // The test plays to its end on its own.
  EXPECT_TRUE(test::Eventually([this] { return !m_app->Sidetone().IsPlaying(); }));
  EXPECT_EQ(ReadString(s::AlarmPIbarring), "D3C1 6201 ");
  EXPECT_EQ(ReadInt(s::SidetoneSpeed), 120);
  EXPECT_EQ(ReadInt(s::SidetoneOn), 1);
  // OK reads the list written by the barring dialog into the document, split into entries.
  EXPECT_EQ(m_app->Doc().Settings().alarms.piBarring[1], "6201");
  EXPECT_EQ(Frame().PaneText(kPaneAlarm), "Audible Alarm");
}

TEST_F(SheetFixture, CancelUndoesWhatThePiBarringDialogsConfirmed) {
  // A logging list stored before the start, which Cancel must bring back after a dialog has
  // replaced it.
  m_store.WriteString("Logging", "AutoLogPIbarring", "6201 ");
  Start();
  const auto typeInto = [this](const char* text) {
    driveDialog = [text](QDialog& dialog) {
      auto* edit = dialog.findChild<QPlainTextEdit*>("edit1048");
      edit->clear();
      QTest::keyClicks(edit, text);
      dialog.accept();
      return static_cast<int>(dialog.result());
    };
  };
  CSetupSheet& sheet = OpenSheet();
  typeInto("d3c1");
  Click(sheet, kAlarms, "button1045");
  typeInto("e203");
  // Each barring dialog writes the store when confirmed. Cancel on the sheet must therefore put
  // both lists back as they were when the sheet opened: the alarm list empty and the logging list
  // as stored.
  Click(sheet, kLogging, "button1049");
  // Opened again on the same sheet, the dialog shows what it confirmed.
  driveDialog = [](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("edit1048")->toPlainText(), "E203 ");
    return static_cast<int>(QDialog::Rejected);
  };
  Click(sheet, kLogging, "button1049");
  SheetButton(sheet, QDialogButtonBox::Cancel)->click();
  QApplication::processEvents();
  EXPECT_EQ(ReadString(s::AlarmPIbarring), "");
  EXPECT_EQ(ReadString(s::AutoLogPIbarring), "6201 ");

  // A new sheet that takes the same dialog result through to OK keeps the list and reads it into
  // the document.
  CSetupSheet& again = OpenSheet();
  typeInto("e203");
  Click(again, kLogging, "button1049");
  ASSERT_TRUE(Confirm(again));
  EXPECT_EQ(ReadString(s::AutoLogPIbarring), "E203 ");
  EXPECT_EQ(m_app->Doc().Settings().logging.autoLogPiBarring[0], "E203");
}

// Holds every tone until it is let go; no sound output.
class CGatedPlayer final : public ITonePlayer {
 public:
  // Counts the tone, then blocks the playing thread on m_changed until Open has been called or the
  // stop signal is seen as set. While a tone is held, the sidetone stays busy.
  void Tone(int /*frequencyHz*/, int /*milliseconds*/, const CStopSignal& stop) override {
    std::unique_lock lock(m_mutex);
    ++m_tones;
    m_changed.wait(lock, [&] { return m_open || stop.IsSet(); });
  }
  void Silence(int /*milliseconds*/, const CStopSignal& /*stop*/) override {}
  bool HasOutput() const override { return false; }
  // Sets the flag under the lock and notifies after the lock is released. This wakes every held
  // tone, and later tones return at once.
  void Open() {
    {
      const std::lock_guard lock(m_mutex);
      m_open = true;
    }
    m_changed.notify_all();
  }
  // Read under the same mutex, because Tone increments the count on the player's thread while the
  // test thread reads it.
  int Tones() {
    const std::lock_guard lock(m_mutex);
    return m_tones;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = false;
  int m_tones = 0;
};

TEST(AlarmTest, PlaysToItsEndAfterTheSheetClosesAndSaysWhenNothingIsHeard) {
  // Runs once closing the sheet with OK and once with Cancel.
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    CMemorySettingsStore store;
    CConfig config(store);
    const DocumentSettings settings;
    CGatedPlayer player;
    CSidetone sidetone(player);
    sidetone.SetDocument(&settings.alarms);
    SetupServices services;
    services.config = &config;
    // The services send the test button to a sidetone on the gated player. Its HasOutput returns
    // false, so the button starts a test and also reports that nothing will be heard.
    services.testAlarm = [&](int speed, int frequency) { return sidetone.TestAlarm(speed, frequency); };
    services.hasAudioOutput = [&] { return sidetone.HasOutput(); };
    test::CFakePrompts prompts;
    {
      CSetupSheet sheet(settings, services, prompts);
      sheet.show();
      sheet.Tabs()->setCurrentIndex(kAlarms);
      sheet.findChild<QPushButton*>(QStringLiteral("button1008"))->click();
      ASSERT_EQ(prompts.messages.size(), 1u);
      EXPECT_EQ(prompts.messages[0], QString::fromLatin1(kNoAudioOutputMessage));
      ok ? sheet.accept() : sheet.reject();
      // The first tone is held by the player, so the test is still playing when the sheet is
      // destroyed at the end of the scope.
      EXPECT_TRUE(sidetone.IsPlaying()) << "closing the sheet does not cut the test";
    }
    player.Open();
    // Once the player is opened, the held sequence runs to its end and IsPlaying turns false.
    EXPECT_TRUE(test::Eventually([&] { return !sidetone.IsPlaying(); }));
    EXPECT_EQ(player.Tones(), 14) << "every element of \"DX DX \"";
  }
}

TEST_F(SheetFixture, LoggingChecksExcludeEachOtherAndAutoLogShowsInItsPane) {
  Start();
  CSetupSheet& sheet = OpenSheet();
  auto* freq = Find<QCheckBox>(sheet, "check1023");
  // The frequency check starts on, so clicking automatic logging visibly clears it, and the PI
  // check with it.
  EXPECT_TRUE(freq->isChecked());
  Click(sheet, kLogging, "check1022");
  EXPECT_FALSE(freq->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(sheet, "check1025")->isChecked());
  // The page says what the click switched off and why.
  EXPECT_EQ(Find<QLabel>(sheet, "loggingNote")->text(),
            "Cross-checking switched off: an automatic log cannot stop to ask");
  Click(sheet, kLogging, "check1183");  // notification on
  Click(sheet, kLogging, "check1024");  // automatic dump clears it
  EXPECT_FALSE(Find<QCheckBox>(sheet, "check1183")->isChecked());
  ASSERT_TRUE(Confirm(sheet));
  EXPECT_EQ(ReadInt(s::AutoLog), 1);
  EXPECT_EQ(ReadInt(s::FreqCheck), 0);
  EXPECT_EQ(ReadInt(s::PIcheck), 0);
  EXPECT_EQ(ReadInt(s::AutoDump), 1);
  EXPECT_EQ(ReadInt(s::ScreenDumpNotification), 0);
  // OK shows automatic logging and automatic dump in their panes at once.
  EXPECT_EQ(Frame().PaneText(kPaneAutoLog), "AutoLog");
  EXPECT_EQ(Frame().PaneText(kPaneAutoDump), "AutoDump");
}

TEST_F(SheetFixture, ANewOwnLocationMovesTheBearingAtOnce) {
  Start();
  SelectRow(View(), 3);  // KP30, east of the default own location
  const QString bearing = Panel(ctl::kBearing);
  ASSERT_FALSE(bearing.isEmpty());
  CSetupSheet& sheet = OpenSheet();
  sheet.Tabs()->setCurrentIndex(kLocator);
  // The sheet opens with the first row's locator filled in and the first row active.
  EXPECT_EQ(Find<QLineEdit>(sheet, "edit1561")->text(), "KP20CS");
  EXPECT_TRUE(Find<QRadioButton>(sheet, "radio1226")->isChecked());
  // Own location 2, in Lapland: the station now lies to the south.
  for (const auto& [name, text] : {std::pair{"edit1502", "68"},
                                   {"edit1512", "0"},
                                   {"edit1522", "n"},
                                   {"edit1532", "27"},
                                   {"edit1542", "0"},
                                   {"edit1552", "e"}}) {
    Type(Find<QLineEdit>(sheet, name), text);
  }
  Type(Find<QLineEdit>(sheet, "edit1557"), "Cabin");
  // button3 computes the row's locator from the typed fields. The stored text "68  0N  27  0E"
  // shows that lower-case letters are upper-cased and single digits are padded to the layout.
  Click(sheet, kLocator, "button3");
  EXPECT_EQ(Find<QLineEdit>(sheet, "edit1562")->text().toStdString(), CoordinatesToLocator("68  0N  27  0E"));
  // radio1227 makes the second row active.
  Click(sheet, kLocator, "radio1227");
  ASSERT_TRUE(Confirm(sheet));

  EXPECT_EQ(ReadString(s::OwnCoords(1)), "68  0N  27  0E");
  EXPECT_EQ(ReadString(s::OwnDescription(1)), "Cabin");
  EXPECT_EQ(ReadInt(s::Active), 1);
  EXPECT_EQ(ReadString(s::OwnCoords(2)), "") << "an untouched row stays empty";
  // OK moves the bearing and distance of the selected station at once.
  EXPECT_NE(Panel(ctl::kBearing), bearing);
  EXPECT_FALSE(Panel(ctl::kDistance).isEmpty());

  // An active row without a place: no own location, and no bearing at all.
  CSetupSheet& again = OpenSheet();
  // radio1228 makes the empty third row active. Storing turns that into -1, and the bearing panel
  // empties instead of falling back to another row.
  Click(again, kLocator, "radio1228");
  ASSERT_TRUE(Confirm(again));
  EXPECT_EQ(ReadInt(s::Active), -1);
  EXPECT_EQ(Panel(ctl::kBearing), "");
}

TEST_F(SheetFixture, CtrlUMovesToTheNextListAndWrapsAfterAllFiles) {
  Start();
  // The window is activated and the list focused so that the key click reaches the program as a
  // user's would.
  Frame().activateWindow();
  View().StationList()->setFocus();
  QTest::keyClick(View().StationList(), Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(ReadInt(s::ActiveList), 1);
  EXPECT_EQ(Frame().PaneText(kPaneActiveList), "Lists: List2");
  m_app->Config().WriteIntSetting(s::ActiveList, 10);  // a search switched to all files
  QTest::keyClick(View().StationList(), Qt::Key_U, Qt::ControlModifier);
  // From 10 the next list wraps to 0, which the pane shows as List1.
  EXPECT_EQ(ReadInt(s::ActiveList), 0);
  EXPECT_EQ(Frame().PaneText(kPaneActiveList), "Lists: List1");
}

TEST_F(SheetFixture, AProfileSetUpThroughTheSheetStartsAsTheSameSettingsWrittenByHand) {
  Start();
  CSetupSheet& sheet = OpenSheet();
  sheet.Tabs()->setCurrentIndex(kRemote);
  QComboBox* type = Find<QComboBox>(sheet, "combo1091");
  type->setCurrentIndex(type->findText("Kenwood KT-6040"));
  // A Kenwood tuner, a first own location, the second list with Finland and Sweden, and automatic
  // logging are all set through the pages.
  for (const auto& [name, text] : {std::pair{"edit1501", "61"},
                                   {"edit1511", "30"},
                                   {"edit1521", "N"},
                                   {"edit1531", "23"},
                                   {"edit1541", "45"},
                                   {"edit1551", "E"}}) {
    Type(Find<QLineEdit>(sheet, name), text);
  }
  Type(Find<QLineEdit>(sheet, "edit1556"), "Tampere");
  Click(sheet, kFinder, "radio1121");
  driveDialog = [](QDialog& dialog) {
    dialog.findChild<QPushButton*>("button3")->click();
    for (const char* code : {"FIN", "SWE"}) {
      dialog.findChild<QListWidget*>("list1080")->item(FindCountryRow(code))->setCheckState(Qt::Checked);
    }
    dialog.accept();
    return static_cast<int>(dialog.result());
  };
  Click(sheet, kFinder, "button1141");
  Click(sheet, kLogging, "check1022");
  ASSERT_TRUE(Confirm(sheet));

  // A second store holds only values written by hand. Loading both must give equal records, so
  // anything else the sheet wrote must match what loading fills in.
  CMemorySettingsStore byHand;
  byHand.WriteString("Direct", "InitFreq", " 94.00");
  byHand.WriteString("Remote", "TunerType", "Kenwood KT-6040");
  byHand.WriteString("Locator", "OwnCoords1", "61 30N  23 45E");
  byHand.WriteString("Locator", "OwnDescription1", "Tampere");
  byHand.WriteInt("Finder", "ActiveList", 1);
  std::string flags(kCountryCount, '0');
  flags[static_cast<std::size_t>(FindCountryRow("SWE"))] = '1';
  flags[static_cast<std::size_t>(FindCountryRow("FIN"))] = '1';
  byHand.WriteString("Finder", "CountryList1", flags);
  byHand.WriteInt("Logging", "AutoLog", 1);
  byHand.WriteInt("Logging", "FreqCheck", 0);
  byHand.WriteInt("Logging", "PIcheck", 0);

  CConfig sheetConfig(m_store);
  CConfig handConfig(byHand);
  EXPECT_TRUE(LoadDocumentSettings(sheetConfig) == LoadDocumentSettings(handConfig));

  // And the program started on either shows the same.
  const auto startOn = [this](ISettingsStore& store) {
    m_app.reset();
    LaunchOptions options;
    options.openPort = false;
    options.tonePlayer = &m_player;
    m_app = std::make_unique<CFarloApp>(store, CProgramFolder(Folder()), options, &m_prompts);
    EXPECT_TRUE(m_app->InitInstance());
    QApplication::processEvents();
    SelectRow(View(), 0);
    std::vector<QString> shown;
    for (int pane = 0; pane < kPaneCount; ++pane) shown.push_back(Frame().PaneText(static_cast<StatusPane>(pane)));
    shown.push_back(Panel(ctl::kBearing));
    shown.push_back(Panel(ctl::kDistance));
    return shown;
  };
  const auto fromSheet = startOn(m_store);
  const auto fromHand = startOn(byHand);
  EXPECT_EQ(fromSheet, fromHand);
  EXPECT_EQ(fromHand[kPaneAutoLog], "AutoLog");
  EXPECT_EQ(fromHand[kPaneActiveList], "Lists: List2");
  EXPECT_FALSE(fromHand[kPaneCount].isEmpty()) << "a bearing from the new own location";
  // The program is reset before the test ends, because the last instance runs on byHand, a local
  // store that is about to go out of scope.
  m_app.reset();
}

}  // namespace
}  // namespace farlo
