/*
 * Checks the functions that write each setup page into the configuration against
 * LoadDocumentSettings. The fixture wraps an in-memory store in a CConfig. Tests fill a
 * DocumentSettings record, store pages, and then read values back, count writes or compare with a
 * fresh load. Storing also corrects the record in place: it clamps numbers, trims labels, reads
 * the PI barring lists from the store and settles the active own location, so record and store
 * agree.
 */
#include <gtest/gtest.h>

#include "config/Config.h"
#include "config/DocumentSettings.h"
#include "config/SettingIds.h"
#include "config/SetupStore.h"

namespace farlo {
namespace {

class SetupStore : public ::testing::Test {
 protected:
  // Every page stored in the sheet's order.
  void StoreAll(DocumentSettings& d, int selectedRow) {
    StoreRdsPage(config, d.rds);
    StoreFinderPage(config, d.finder, d.powerFilter);
    StoreRemotePage(config, d.tuner);
    StoreAlarmPage(config, d.alarms);
    StoreLoggingPage(config, d.logging);
    // The locator page receives the selected row and writes the resulting active index back
    // through its last argument.
    StoreLocatorPage(config, d.ownLocations, selectedRow, d.activeLocation);
  }

  CMemorySettingsStore store;
  // config is declared after store, so it is constructed on an existing store and destroyed before
  // it.
  CConfig config{store};
};

TEST_F(SetupStore, WhatThePagesStoreLoadsBackAsTheSameRecord) {
  DocumentSettings d = LoadDocumentSettings(config);
  d.rds.validityOn = 5;
  d.rds.rbds = 1;
  d.rds.countryString = std::string(243, '0');
  d.finder.activeList = 2;
  d.finder.countryLists[2] = std::string(242, '0') + "1";
  d.finder.countryListNames[2] = "Nordic";
  d.finder.initCountry = "SWE";
  for (auto& set : d.finder.quickKeys) set[0] = "SWE";
  d.finder.quickKeys[4][17] = "NOR";
  d.powerFilter.rangeIndex = 9;
  d.tuner.tunerType = "Sony ST-SE700";
  d.tuner.keepRds = true;
  d.tuner.showAntenna = false;
  d.alarms.sidetoneOn = 1;
  d.alarms.sidetoneSpeed = 90;
  d.logging.autoLog = 1;
  d.logging.freqCheck = 0;
  d.logging.piCheck = 0;
  d.ownLocations[1].coordinates = "33 52S 151 12E";
  d.ownLocations[1].description = "Harbour";
  // Row 1 is selected, so storing makes it the active row and fills in its locator from its
  // coordinates.
  StoreAll(d, 1);

  EXPECT_EQ(d.activeLocation, 1);
  EXPECT_EQ(d.ownLocations[1].locator, "QF56OD");
  const int writes = store.WriteCount();
  const DocumentSettings loaded = LoadDocumentSettings(config);
  // A load after the pages were stored writes nothing, so the values they wrote are already in the
  // form loading expects.
  EXPECT_EQ(store.WriteCount(), writes) << "loading needs no normalisation";
  EXPECT_TRUE(loaded == d);
  EXPECT_EQ(loaded.finder.quickKeys[4][17], "NOR");
  EXPECT_EQ(loaded.rds.validityOn, 5);
}

TEST_F(SetupStore, PagesCorrectTheirNumbersAndLabelsBeforeWriting) {
  DocumentSettings d;
  // An out-of-range number and a padded antenna label are corrected before they are written, and
  // the record is corrected too.
  d.rds.validityOn = 99;
  d.rds.validityOff = 0;
  d.rds.qualityInterval = 50;
  d.tuner.onFrequencyDelayMs = 20000;
  d.tuner.antennaALabel = "  Roof ";
  StoreRdsPage(config, d.rds);
  StoreRemotePage(config, d.tuner);
  EXPECT_EQ(config.ReadIntSetting(setting::ValidityOn), 60);
  EXPECT_EQ(config.ReadIntSetting(setting::ValidityOff), 1);
  EXPECT_EQ(config.ReadIntSetting(setting::QualityInterval), 100);
  EXPECT_EQ(config.ReadIntSetting(setting::OnFreqTimer), 9999);
  EXPECT_EQ(config.ReadStringSetting(setting::AntA), "Roof");
  EXPECT_EQ(d.rds.validityOff, 1) << "the record matches what was written";
}

TEST_F(SetupStore, TheFinderPageWritesEveryQuickKeyAndThePowerFilter) {
  FinderSettings finder;
  for (auto& set : finder.quickKeys) set.fill("FIN");
  PowerFilterSettings filter;
  filter.countryList = std::string(243, '1');
  StoreFinderPage(config, finder, filter);
  // The total is a fixed count of the values the finder page writes, so changing the keys it
  // writes changes this number.
  EXPECT_EQ(store.WriteCount(), 10 + 10 + 2 + 4 + 600 + 3);
  EXPECT_TRUE(store.Contains("Finder\\Files", "QuickKey9_59"));
  EXPECT_TRUE(store.Contains("Finder\\Files", "QuickKey0_0"));
  EXPECT_TRUE(store.Contains("PwrFilter", "CountryList"));
}

TEST_F(SetupStore, BarringListsAreTakenFromTheStoreAsTheirDialogLeftThem) {
  // The barring lists are written by their own dialogs. Storing the alarm and logging pages reads
  // them from the store and splits them into entries in the record.
  config.WriteStringSetting(setting::AlarmPIbarring, "D3C1 6201 ");
  config.WriteStringSetting(setting::AutoDumpPIbarring, "E201 ");
  DocumentSettings d;
  StoreAlarmPage(config, d.alarms);
  StoreLoggingPage(config, d.logging);
  EXPECT_EQ(d.alarms.piBarring[0], "D3C1");
  EXPECT_EQ(d.alarms.piBarring[1], "6201");
  EXPECT_EQ(d.alarms.piBarring[2], "");
  EXPECT_EQ(d.logging.autoDumpPiBarring[0], "E201");
  EXPECT_EQ(d.logging.autoLogPiBarring[0], "");
}

TEST_F(SetupStore, AnActiveRowWithoutAPlaceStoresNoOwnLocation) {
  DocumentSettings d;
  d.ownLocations[0].coordinates = "60 45N  24 10E";
  // Row 3 is selected, but only row 0 has coordinates, so no row is active and -1 is stored. Rows
  // without coordinates are still written.
  StoreLocatorPage(config, d.ownLocations, 3, d.activeLocation);
  EXPECT_EQ(d.activeLocation, -1);
  EXPECT_EQ(config.ReadIntSetting(setting::Active), -1);
  EXPECT_EQ(config.ReadStringSetting(setting::OwnCoords(3)), "");
  EXPECT_TRUE(store.Contains("Locator", "OwnCoords5"));
}

TEST_F(SetupStore, TheListCommandWritesOnlyTheActiveList) {
  FinderSettings finder;
  // StoreActiveList returns the list it stored, updates the record and makes exactly one write.
  EXPECT_EQ(StoreActiveList(config, finder, 10), 10);
  EXPECT_EQ(finder.activeList, 10);
  EXPECT_EQ(store.WriteCount(), 1);
  EXPECT_EQ(config.ReadIntSetting(setting::ActiveList), 10);
}

}  // namespace
}  // namespace farlo
