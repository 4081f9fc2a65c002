/*
 * Drives the small dialogs opened from the setup pages with Qt's test helpers: the PI barring
 * editor, the quick key country picker and the remote test list fed by a tuner recorder. The
 * fixture provides an in-memory store behind CConfig and fake prompts that collect messages
 * instead of showing them. Tests type text, press OK or Cancel, and then check the edit contents,
 * the collected messages and the stored settings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "config/Config.h"
#include "config/SettingIds.h"
#include "logbook/gui/PiBarringDlg.h"
#include "geo/CountryTable.h"
#include "tuner/TunerRecorder.h"
#include "tuner/gui/RemoteTestDlg.h"
#include "tuner/gui/SelectQuickKeyDlg.h"
#include "ui/AppFixture.h"

namespace farlo {
namespace {

class Dialogs : public ::testing::Test {
 protected:
  CMemorySettingsStore store;
  CConfig config{store};
  test::CFakePrompts prompts;
};

TEST_F(Dialogs, PiBarringTakesEveryRunOfFourHexDigitsAndOnlyOkWrites) {
  // The dialog opens on the text as stored, trailing space included.
  config.WriteStringSetting(setting::AutoLogPIbarring, "6201 ");
  {
    CPiBarringDlg dlg(PiBarringKind::kAutomaticLogging, config, prompts);
    EXPECT_EQ(dlg.windowTitle(), "PI barring for Automatic Logging");
    QPlainTextEdit* edit = dlg.Edit();
    EXPECT_EQ(edit->toPlainText().toStdString(), "6201 ");
    edit->clear();
    // Letters are upper-cased as they are typed. Every run of four hex digits is taken: D3C1, 6201
    // and the first four digits of 12345. That leaves X and the final 5 as the text that was not
    // taken.
    QTest::keyClicks(edit, "d3c1, 6201 x 12345");
    EXPECT_EQ(edit->toPlainText(), "D3C1, 6201 X 12345") << "typed letters become upper case";
    dlg.reject();
    // Cancel leaves the stored list as it was.
    EXPECT_EQ(config.ReadStringSetting(setting::AutoLogPIbarring), "6201 ");
    // What was not taken is named first; OK again on the same text stores.
    dlg.accept();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("X 5"))) << prompts.messages[0].toStdString();
    EXPECT_EQ(config.ReadStringSetting(setting::AutoLogPIbarring), "6201 ");
    // The second OK on unchanged text stores without another message.
    dlg.accept();
    EXPECT_EQ(prompts.messages.size(), 1u);
  }
  // Each taken entry is stored followed by a space, in the order typed.
  EXPECT_EQ(config.ReadStringSetting(setting::AutoLogPIbarring), "D3C1 6201 1234 ");
}

TEST_F(Dialogs, PiBarringNamesJunkAndTakesAChangedTextWithoutAsking) {
  CPiBarringDlg dlg(PiBarringKind::kAudibleAlarm, config, prompts);
  QTest::keyClicks(dlg.Edit(), "6201 xyz1 junk");
  // The first OK on text with junk names the junk and keeps the dialog open. After the text is
  // changed, OK stores at once without a second message.
  dlg.accept();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("XYZ1 JUNK"))) << prompts.messages[0].toStdString();
  EXPECT_EQ(dlg.result(), QDialog::Rejected) << "the dialog stays open";
  dlg.Edit()->setPlainText(QStringLiteral("6201 E203"));
  dlg.accept();
  EXPECT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(config.ReadStringSetting(setting::AlarmPIbarring), "6201 E203 ");
}

TEST_F(Dialogs, PiBarringShowsTenPerLineAndABrokenListEmpty) {
  std::string eleven;
  // Eleven entries, 6210 to 6220, are shown ten to a line, with a line break after the tenth.
  for (int i = 0; i < 11; ++i) eleven += "62" + std::to_string(10 + i) + " ";
  config.WriteStringSetting(setting::AutoDumpPIbarring, eleven);
  // A stored list that ends in a partial entry is shown as empty, not in part.
  config.WriteStringSetting(setting::AlarmPIbarring, "6201 62");
  CPiBarringDlg dump(PiBarringKind::kAutomaticScreenDump, config, prompts);
  EXPECT_EQ(dump.Edit()->toPlainText().toStdString(), "6210 6211 6212 6213 6214 6215 6216 6217 6218 6219\n6220 ");
  CPiBarringDlg alarm(PiBarringKind::kAudibleAlarm, config, prompts);
  EXPECT_EQ(alarm.Edit()->toPlainText(), "");
  // The field stops at 510 characters.
  QTest::keyClicks(alarm.Edit(), QString(600, QLatin1Char('A')));
  EXPECT_EQ(alarm.Edit()->toPlainText().size(), 510);
}

TEST_F(Dialogs, SelectQuickKeyShowsTheCurrentCodeAndOffersAnEmptyChoice) {
  CSelectQuickKeyDlg dlg("SWE");
  // The list holds each country plus one final empty choice, and it opens on the row of the code
  // it was given.
  auto* list = dlg.findChild<QListWidget*>("list1082");
  ASSERT_EQ(list->count(), kCountryCount + 1);
  EXPECT_EQ(list->currentRow(), FindCountryRow("SWE"));
  EXPECT_EQ(list->item(kCountryCount)->text(), "Empty selection (   )");
  // Choosing the empty row gives three spaces, the width of a country code.
  list->setCurrentRow(kCountryCount);
  dlg.accept();
  EXPECT_EQ(dlg.Code(), "   ");

  CSelectQuickKeyDlg doubleClicked("FIN");
  auto* other = doubleClicked.findChild<QListWidget*>("list1082");
  other->setCurrentRow(FindCountryRow("NOR"));
  // A double click accepts the dialog with the clicked country.
  Q_EMIT other->itemDoubleClicked(other->currentItem());
  EXPECT_EQ(doubleClicked.result(), QDialog::Accepted);
  EXPECT_EQ(doubleClicked.Code(), "NOR");
}

TEST_F(Dialogs, RemoteTestShowsRowsAsTheyArriveAndStopsTheRecorderWhenClosed) {
  CTunerRecorder recorder;
  std::vector<bool> requests;
  // The callback records each start or stop request before passing it on to the recorder, so the
  // test can check the order in which the dialog asks.
  auto tunerTest = [&](bool start) {
    requests.push_back(start);
    start ? recorder.Start() : recorder.Stop();
  };
  {
    CRemoteTestDlg dlg(recorder, config, tunerTest);
    EXPECT_EQ(dlg.windowTitle(), "Remote test");
    // Opening the dialog asks for exactly one start.
    ASSERT_EQ(requests, std::vector<bool>{true});
    QTreeWidget* list = dlg.List();
    EXPECT_EQ(list->headerItem()->text(0), " Nr");
    EXPECT_EQ(list->columnWidth(1), 120);
    const std::uint8_t chunk[4] = {0x94, 0x18, 0x00, 0x00};
    recorder.AddRow(chunk, 4);
    recorder.AddRow(chunk, 4);
    // Rows reach the list only after events are processed, so the test waits for them. Rows are
    // numbered from 1, and the data shows each byte as two hex digits and a space, then all the
    // bytes as bits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 2; }, 5000))
        << "list->topLevelItemCount() == 2";
    EXPECT_EQ(list->topLevelItem(1)->text(0), "2");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "94 18 00 00 ");
    EXPECT_EQ(list->topLevelItem(1)->text(2), "10010100000110000000000000000000");

    // Clear data empties the list and restarts the recording with a stop and then a start, so
    // numbering begins again at 1.
    dlg.findChild<QPushButton*>("buttonClearData")->click();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(requests, (std::vector<bool>{true, false, true}));
    recorder.AddRow(chunk, 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 1; }, 5000))
        << "list->topLevelItemCount() == 1";
    EXPECT_EQ(list->topLevelItem(0)->text(0), "1");
    list->setColumnWidth(0, 55);
    dlg.accept();
  }
  EXPECT_EQ(requests.back(), false);
  EXPECT_EQ(requests.size(), 4u) << "closing stops once";
  EXPECT_FALSE(recorder.IsStarted());
  // Closing stops the recorder and saves the three column widths as three-character fields. The
  // first column, changed to 55, is stored as " 55".
  EXPECT_EQ(config.ReadStringSetting(setting::RemoteTestCols), " 55120366");
}

}  // namespace
}  // namespace farlo
