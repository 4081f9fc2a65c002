#include <gtest/gtest.h>

#include <string>

#include "config/Config.h"
#include "config/DocumentSettings.h"
#include "config/SettingFormats.h"
#include "config/SettingIds.h"

namespace farlo {
namespace {

class LoadSettings : public ::testing::Test {
 protected:
  CMemorySettingsStore store;
  CConfig config{store};
};

TEST_F(LoadSettings, AFreshProfileStartsWithEveryDefaultAndWritesNothing) {
  const DocumentSettings d = LoadDocumentSettings(config);
  EXPECT_EQ(store.WriteCount(), 0);

  EXPECT_EQ(d.searchArea, 1);
  EXPECT_EQ(d.tunerState.frequencyText, " 87.50");
  EXPECT_EQ(d.ownLocations[0].coordinates, "60 45N  24 10E");
  EXPECT_EQ(d.ownLocations[0].description, "Kestila");
  EXPECT_EQ(d.ownLocations[0].locator, "KP20CS");
  EXPECT_EQ(d.ownLocations[1].locator, "");
  EXPECT_EQ(d.ownLocations[4].coordinates, "");
  EXPECT_EQ(d.rds.validityOn, 3);
  EXPECT_EQ(d.rds.validityOff, 60);
  EXPECT_EQ(d.rds.showCr, 1);
  EXPECT_EQ(d.rds.qualityInterval, 1000);
  EXPECT_EQ(d.rds.portName, "COM1");
  EXPECT_EQ(d.rds.countryString.size(), 243u);
  EXPECT_EQ(d.tuner.tunerType, "None");
  EXPECT_EQ(d.tuner.onFrequencyDelayMs, 500);
  EXPECT_EQ(d.tuner.antennaALabel, "H");
  EXPECT_EQ(d.tunerState.attenuator, 1);
  EXPECT_EQ(d.tunerState.filter, 1);
  for (const auto& list : d.finder.countryLists) EXPECT_EQ(list, std::string(243, '1'));
  EXPECT_EQ(d.powerFilter.countryList, std::string(243, '1'));
  EXPECT_EQ(d.finder.countryListNames[9], "All countries");
  EXPECT_EQ(d.finder.quickKeys[5][0], "FIN");
  EXPECT_EQ(d.finder.quickKeys[9][59], "UKR");
  EXPECT_EQ(d.map.listNames[10], "List11");
  EXPECT_EQ(d.logging.freqCheck, 1);
  EXPECT_EQ(d.alarms.sidetoneSpeed, 60);
  EXPECT_EQ(d.alarms.piBarring[0], "");

  const std::string placement = ReadMainWindowPlacement(config);
  EXPECT_EQ(placement, "2   0   01024 736");
  EXPECT_EQ(ShowStateOf(placement), WindowShow::Normal);
  const WindowPlacement p = ParsePlacement(placement);
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 0);
  EXPECT_EQ(p.width, 1024);
  EXPECT_EQ(p.height, 736);
  EXPECT_EQ(store.WriteCount(), 0);
}

TEST_F(LoadSettings, ClampsTrimmingAndUpperCasing) {
  struct Case {
    int stored;
    int used;
  };
  for (const Case c : {Case{50, 100}, Case{20000, 9999}, Case{100, 100}, Case{9999, 9999}, Case{-5, 100}}) {
    store.WriteInt("Remote", "OnFreqTimer", c.stored);
    EXPECT_EQ(LoadDocumentSettings(config).tuner.onFrequencyDelayMs, c.used) << c.stored;
  }

  store.WriteString("Remote", "AntA", "  Loop \t");
  store.WriteString("Finder\\Files", "QuickKey3_0", "SWE");   // slot 0 is never read
  store.WriteString("Finder\\Files", "QuickKey3_1", "swe");
  store.WriteString("Finder\\Files", "InitCountry", "nor");
  const DocumentSettings d = LoadDocumentSettings(config);
  EXPECT_EQ(d.tuner.antennaALabel, "Loop");
  EXPECT_EQ(d.finder.initCountry, "NOR");
  EXPECT_EQ(d.finder.quickKeys[3][1], "SWE");
  for (const auto& set : d.finder.quickKeys) EXPECT_EQ(set[0], "NOR");
}

TEST_F(LoadSettings, AutomaticFunctionsSwitchOffTheirChecksInTheStore) {
  store.WriteInt("Logging", "AutoLog", 1);
  store.WriteInt("Logging", "FreqCheck", 1);
  store.WriteInt("Logging", "AutoDump", 1);
  store.WriteInt("Logging", "ScreenDumpNotification", 1);
  const int before = store.WriteCount();
  const DocumentSettings d = LoadDocumentSettings(config);
  EXPECT_EQ(d.logging.freqCheck, 0);
  EXPECT_EQ(d.logging.screenDumpNotification, 0);
  EXPECT_EQ(store.ReadInt("Logging", "FreqCheck"), 0);
  EXPECT_EQ(store.ReadInt("Logging", "ScreenDumpNotification"), 0);
  EXPECT_EQ(store.WriteCount() - before, 2);

  // Without automatic logging the check stays as the user set it.
  store.Clear();
  store.WriteInt("Logging", "AutoLog", 0);
  EXPECT_EQ(LoadDocumentSettings(config).logging.freqCheck, 1);
  EXPECT_FALSE(store.Contains("Logging", "FreqCheck"));
}

TEST_F(LoadSettings, PiBarringListsAreSplitAtLoad) {
  store.WriteString("Alarms", "AlarmPIbarring", "6201 62C1 AB");
  const DocumentSettings d = LoadDocumentSettings(config);
  EXPECT_EQ(d.alarms.piBarring[0], "6201");
  EXPECT_EQ(d.alarms.piBarring[1], "62C1");
  EXPECT_EQ(d.alarms.piBarring[2], "AB");
  EXPECT_EQ(d.alarms.piBarring[3], "");
}

TEST_F(LoadSettings, MapSearchAreaWithoutMarkedAreasFallsBackToOneSquare) {
  store.WriteInt("Settings", "AreaSize", 6);
  DocumentSettings d = LoadDocumentSettings(config);
  NormaliseSearchArea(config, d);
  EXPECT_EQ(d.searchArea, 0);
  EXPECT_EQ(store.ReadInt("Settings", "AreaSize"), 0);

  store.WriteInt("Settings", "AreaSize", 6);
  store.WriteString("Map", "MapArea", "KP");
  d = LoadDocumentSettings(config);
  NormaliseSearchArea(config, d);
  EXPECT_EQ(d.searchArea, 6);
}

TEST_F(LoadSettings, AWindowPlacementOfTheWrongLengthIsResetAndStored) {
  store.WriteString("Display", "MainWndRect", "2-1000   01024 736");  // 18 characters
  const std::string text = ReadMainWindowPlacement(config);
  EXPECT_EQ(text, "0   0   01024 736");
  EXPECT_EQ(store.ReadString("Display", "MainWndRect"), "0   0   01024 736");
  EXPECT_EQ(ShowStateOf(text), WindowShow::Minimised);
}

}  // namespace
}  // namespace farlo
