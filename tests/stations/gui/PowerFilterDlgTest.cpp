// "Power filter": the ranges, the no-power switch and the countries, stored
// together by OK and not at all by Cancel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SettingsStore.h"
#include "geo/CountryTable.h"
#include "stations/PowerFilter.h"
#include "stations/gui/PowerFilterDlg.h"
#include "stations/gui/SelectCountriesDlg.h"
#include "support/FakePrompts.h"

namespace farlo {
namespace {

class PowerFilterDlgTest : public ::testing::Test {
 protected:
  // Every test starts with range 9 stored and the no-power switch on.
  PowerFilterDlgTest() {
    config.WriteIntSetting(setting::PwrFilterNbr, 9);
    config.WriteIntSetting(setting::PwrFilterNoPwr, 1);
  }
  // Finds the radio button named radioRange<i>, giving null when no such button exists.
  QRadioButton* Range(CPowerFilterDlg& dlg, int i) {
    return dlg.findChild<QRadioButton*>(QStringLiteral("radioRange%1").arg(i));
  }
  // Clicks "Set countries" and, in the dialog it opens, clears every
  // country and ticks the first; `ok` decides how that dialog ends.
  void SetCountries(CPowerFilterDlg& dlg, bool ok) {
    bool opened = false;
    // The zero-delay timer fires inside the country dialog's modal loop, so activeModalWidget
    // finds that dialog; if none is open, opened stays false.
    QTimer::singleShot(0, [&] {
      auto* select = qobject_cast<CSelectCountriesDlg*>(QApplication::activeModalWidget());
      if (select == nullptr) return;
      opened = true;
      EXPECT_EQ(select->windowTitle(), "Setup Power filtered countries");
      // button3 sets every flag to '0', as the all-zero flags checked after an accepted choice
      // show.
      select->findChild<QPushButton*>(QStringLiteral("button3"))->click();
      ok ? select->accept() : select->reject();
    });
    // The click returns only after the country dialog has ended, so opened can be checked on the
    // next line.
    dlg.findChild<QPushButton*>(QStringLiteral("buttonSetCountries"))->click();
    EXPECT_TRUE(opened);
  }

  CMemorySettingsStore store;
  CConfig config{store};
  test::CFakePrompts prompts;
};

TEST_F(PowerFilterDlgTest, ShowsTheTwentyTwoRangesAndTheStoredChoice) {
  CPowerFilterDlg dlg(config, prompts);
  EXPECT_EQ(dlg.windowTitle(), "Power filter");
  for (int i = 0; i < kPowerRangeCount; ++i) {
    ASSERT_NE(Range(dlg, i), nullptr) << i;
    EXPECT_EQ(Range(dlg, i)->text(), QString::fromLatin1(GetPowerRange(i).caption));
    EXPECT_EQ(Range(dlg, i)->isChecked(), i == 9);
  }
  // Range indexes run from 0 to 21, so index 22 has no button.
  EXPECT_EQ(Range(dlg, 22), nullptr);
  auto* noPower = dlg.findChild<QCheckBox*>(QStringLiteral("checkNoPower"));
  EXPECT_EQ(noPower->text(), "Display stations having no listed power");
  EXPECT_TRUE(noPower->isChecked());
  EXPECT_EQ(dlg.Countries(), AllCountriesFlags());

  // A stored index outside the ranges shows the first.
  config.WriteIntSetting(setting::PwrFilterNbr, 40);
  CPowerFilterDlg odd(config, prompts);
  EXPECT_TRUE(Range(odd, 0)->isChecked());
}

TEST_F(PowerFilterDlgTest, OkStoresRangeSwitchAndCountriesTogether) {
  CPowerFilterDlg dlg(config, prompts);
  Range(dlg, 17)->click();
  // The click turns the stored switch from 1 to 0, which OK then stores as 0.
  dlg.findChild<QCheckBox*>(QStringLiteral("checkNoPower"))->click();
  SetCountries(dlg, false);
  EXPECT_EQ(dlg.Countries(), AllCountriesFlags()) << "a cancelled country choice keeps the countries";
  SetCountries(dlg, true);
  EXPECT_EQ(dlg.Countries(), std::string(kCountryCount, '0'));
  EXPECT_EQ(config.ReadIntSetting(setting::PwrFilterNbr), 9) << "nothing is stored before OK";
  dlg.accept();
  EXPECT_EQ(config.ReadIntSetting(setting::PwrFilterNbr), 17);
  EXPECT_EQ(config.ReadIntSetting(setting::PwrFilterNoPwr), 0);
  EXPECT_EQ(config.ReadStringSetting(setting::PwrFilterCountryList), std::string(kCountryCount, '0'));
  EXPECT_EQ(dlg.Settings().rangeIndex, 17);
}

TEST_F(PowerFilterDlgTest, CancelStoresNothingEvenAfterSettingCountries) {
  const int writes = store.WriteCount();
  CPowerFilterDlg dlg(config, prompts);
  Range(dlg, 3)->click();
  SetCountries(dlg, true);
  dlg.reject();
  // Neither the range click nor an accepted country choice writes to the store once the dialog is
  // cancelled.
  EXPECT_EQ(store.WriteCount(), writes);
  EXPECT_EQ(config.ReadIntSetting(setting::PwrFilterNbr), 9);
  EXPECT_EQ(config.ReadStringSetting(setting::PwrFilterCountryList), AllCountriesFlags());
}

}  // namespace
}  // namespace farlo
