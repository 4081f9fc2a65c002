/*
 * Checks LoadDocumentSettings, which reads the settings through CConfig into one DocumentSettings
 * value, replacing values that fail range or form checks with defaults, trimming and upper-casing
 * text and splitting lists. It also covers the main window placement helpers and
 * NormaliseSearchArea. Each test gets a fresh memory store; its write counter and Contains show
 * when loading changes the store, which these tests see for the automatic logging checks, the
 * search area and a placement of the wrong length.
 */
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
  // config is declared after store and members are built in declaration order, so it receives a
  // store that already exists.
  CConfig config{store};
};

TEST_F(LoadSettings, AFreshProfileStartsWithEveryDefaultAndWritesNothing) {
  const DocumentSettings d = LoadDocumentSettings(config);
  // Loading from an empty store does not write the defaults back.
  EXPECT_EQ(store.WriteCount(), 0);

  EXPECT_EQ(d.searchArea, 1);
  EXPECT_EQ(d.tunerState.frequencyText, " 87.50");
  EXPECT_EQ(d.ownLocations[0].coordinates, "60 45N  24 10E");
  EXPECT_EQ(d.ownLocations[0].description, "Kestila");
  // A row with coordinates gets a locator and an empty row gets none.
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
  // The placement packs the show state and the window position into fixed columns; here state 2
  // reads as Normal, with width 1024 and height 736.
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
  // OnFreqTimer is clamped to 100 through 9999: 50 and -5 rise to 100, 20000 drops to 9999, and
  // both limits are kept.
  for (const Case c : {Case{50, 100}, Case{20000, 9999}, Case{100, 100}, Case{9999, 9999}, Case{-5, 100}}) {
    store.WriteInt("Remote", "OnFreqTimer", c.stored);
    EXPECT_EQ(LoadDocumentSettings(config).tuner.onFrequencyDelayMs, c.used) << c.stored;
  }

  store.WriteString("Remote", "AntA", "  Loop \t");
  store.WriteString("Finder\\Files", "QuickKey3_0", "SWE");  // slot 0 is never read
  store.WriteString("Finder\\Files", "QuickKey3_1", "swe");
  store.WriteString("Finder\\Files", "InitCountry", "nor");
  const DocumentSettings d = LoadDocumentSettings(config);
  EXPECT_EQ(d.tuner.antennaALabel, "Loop");
  EXPECT_EQ(d.finder.initCountry, "NOR");
  EXPECT_EQ(d.finder.quickKeys[3][1], "SWE");
  // Slot 0 of every set holds the initial country, NOR after upper-casing, whatever the set's slot
  // 0 key stores.
  for (const auto& set : d.finder.quickKeys) EXPECT_EQ(set[0], "NOR");
}

// A value that the setup sheet would not accept is read as the setting's
// default; a value it accepts is read as stored.
TEST_F(LoadSettings, StoredValuesOutsideTheSheetsChecksReadAsTheDefault) {
  struct Case {
    const char* section;
    const char* key;
    int stored;
    int (*used)(const DocumentSettings&);
    int expected;
  };
  // These values are not clamped: an out-of-range value reads as the default, so ValidityOn keeps
  // 0 but -3 and 61 give 3, and ActiveList keeps 10 but 11 gives 0.
  const Case ints[] = {
      {"RDS", "ValidityOn", -3, [](const DocumentSettings& d) { return d.rds.validityOn; }, 3},
      {"RDS", "ValidityOn", 61, [](const DocumentSettings& d) { return d.rds.validityOn; }, 3},
      {"RDS", "ValidityOn", 0, [](const DocumentSettings& d) { return d.rds.validityOn; }, 0},
      {"RDS", "ValidityOff", 0, [](const DocumentSettings& d) { return d.rds.validityOff; }, 60},
      {"RDS", "ValidityOff", 12, [](const DocumentSettings& d) { return d.rds.validityOff; }, 12},
      {"RDS", "QualityInterval", 50, [](const DocumentSettings& d) { return d.rds.qualityInterval; }, 1000},
      {"RDS", "QualityInterval", 9999, [](const DocumentSettings& d) { return d.rds.qualityInterval; }, 9999},
      {"RDS", "RBDS", 2, [](const DocumentSettings& d) { return d.rds.rbds; }, 0},
      {"RDS", "ShowCR", -1, [](const DocumentSettings& d) { return d.rds.showCr; }, 1},
      {"Settings", "AreaSize", 7, [](const DocumentSettings& d) { return d.searchArea; }, 1},
      {"Settings", "LastAttenuator", 5, [](const DocumentSettings& d) { return d.tunerState.attenuator; }, 1},
      {"Finder", "ActiveList", 11, [](const DocumentSettings& d) { return d.finder.activeList; }, 0},
      {"Finder", "ActiveList", 10, [](const DocumentSettings& d) { return d.finder.activeList; }, 10},
      {"Remote", "KeepRDSfreqDiff", 4, [](const DocumentSettings& d) { return d.tuner.keepRdsWindowIndex; }, 1},
      {"PwrFilter", "PwrFilterNbr", 22, [](const DocumentSettings& d) { return d.powerFilter.rangeIndex; }, 0},
      {"Alarms", "SidetoneSpeed", 0, [](const DocumentSettings& d) { return d.alarms.sidetoneSpeed; }, 60},
      {"Alarms", "SidetoneFreq", 100000, [](const DocumentSettings& d) { return d.alarms.sidetoneFreq; }, 500},
      {"Logging", "PIcheck", 7, [](const DocumentSettings& d) { return d.logging.piCheck; }, 1},
      {"Locator", "Active", 5, [](const DocumentSettings& d) { return d.activeLocation; }, 0},
      {"Locator", "Active", -2, [](const DocumentSettings& d) { return d.activeLocation; }, 0},
      {"Locator", "Active", -1, [](const DocumentSettings& d) { return d.activeLocation; }, -1},
      // A row without a place cannot be in use.
      {"Locator", "Active", 2, [](const DocumentSettings& d) { return d.activeLocation; }, -1},
  };
  // Clearing before each case keeps one stored value from affecting the next.
  for (const Case& c : ints) {
    store.Clear();
    store.WriteInt(c.section, c.key, c.stored);
    EXPECT_EQ(c.used(LoadDocumentSettings(config)), c.expected) << c.key << " " << c.stored;
  }

  struct TextCase {
    const char* section;
    const char* key;
    const char* stored;
    std::string (*used)(const DocumentSettings&);
    const char* expected;
  };
  // 999.99 and abc both fall back to the default frequency, a country code with slashes or one
  // that is not known falls back, a bad quick key gets its default ALG, while three blanks are
  // kept as stored.
  const TextCase texts[] = {
      {"Direct", "InitFreq", "999.99", [](const DocumentSettings& d) { return d.tunerState.frequencyText; }, " 87.50"},
      {"Direct", "InitFreq", "abc", [](const DocumentSettings& d) { return d.tunerState.frequencyText; }, " 87.50"},
      {"Direct", "InitFreq", "101.10", [](const DocumentSettings& d) { return d.tunerState.frequencyText; }, "101.10"},
      {"Finder\\Files", "InitCountry", "../../../etc/passwd",
       [](const DocumentSettings& d) { return d.finder.initCountry; }, "FIN"},
      {"Finder\\Files", "InitCountry", "XYZ", [](const DocumentSettings& d) { return d.finder.initCountry; }, "FIN"},
      {"Finder\\Files", "QuickKey0_2", "../x", [](const DocumentSettings& d) { return d.finder.quickKeys[0][2]; },
       "ALG"},
      {"Finder\\Files", "QuickKey0_2", "   ", [](const DocumentSettings& d) { return d.finder.quickKeys[0][2]; },
       "   "},
      {"Remote", "TunerType", "Sony", [](const DocumentSettings& d) { return d.tuner.tunerType; }, "None"},
      {"Locator", "OwnCoords1", "99 99X 999 99Y",
       [](const DocumentSettings& d) { return d.ownLocations[0].coordinates; }, "60 45N  24 10E"},
      {"Locator", "OwnCoords2", "59 20N  18 03E",
       [](const DocumentSettings& d) { return d.ownLocations[1].coordinates; }, "59 20N  18 03E"},
      {"PwrFilter", "CountryList", "0101", [](const DocumentSettings& d) { return d.powerFilter.countryList; },
       "" /* all countries, below */},
  };
  for (const TextCase& c : texts) {
    store.Clear();
    store.WriteString(c.section, c.key, c.stored);
    const std::string used = c.used(LoadDocumentSettings(config));
    // An empty expected text means the result must be the 243-character all-'1' list, so the short
    // list 0101 is rejected.
    if (*c.expected == '\0') {
      EXPECT_EQ(used, std::string(243, '1')) << c.key << " " << c.stored;
    } else {
      EXPECT_EQ(used, c.expected) << c.key << " " << c.stored;
    }
  }
}

TEST_F(LoadSettings, AutomaticFunctionsSwitchOffTheirChecksInTheStore) {
  store.WriteInt("Logging", "AutoLog", 1);
  store.WriteInt("Logging", "FreqCheck", 1);
  store.WriteInt("Logging", "AutoDump", 1);
  store.WriteInt("Logging", "ScreenDumpNotification", 1);
  // Counting from here leaves out the four writes of the setup, so only writes made while loading
  // are compared.
  const int before = store.WriteCount();
  const DocumentSettings d = LoadDocumentSettings(config);
  EXPECT_EQ(d.logging.freqCheck, 0);
  EXPECT_EQ(d.logging.screenDumpNotification, 0);
  EXPECT_EQ(store.ReadInt("Logging", "FreqCheck"), 0);
  EXPECT_EQ(store.ReadInt("Logging", "ScreenDumpNotification"), 0);
  // Loading writes both switched-off checks back to the store, one write each.
  EXPECT_EQ(store.WriteCount() - before, 2);

  // Without automatic logging the check stays as the user set it.
  store.Clear();
  store.WriteInt("Logging", "AutoLog", 0);
  EXPECT_EQ(LoadDocumentSettings(config).logging.freqCheck, 1);
  // Without automatic logging, the check keeps its default and nothing is written.
  EXPECT_FALSE(store.Contains("Logging", "FreqCheck"));
}

TEST_F(LoadSettings, PiBarringListsAreSplitAtLoad) {
  // The stored list is separated by blanks; each code goes into its own slot and the slots after
  // it stay empty.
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
  // With no marked areas in MapArea, NormaliseSearchArea lowers area size 6 to 0 and stores the 0;
  // once MapArea holds KP, 6 stays.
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
  // The default has 17 characters; this 18-character value is replaced by a default with show
  // state 0, read as Minimised, and that default is written back.
  store.WriteString("Display", "MainWndRect", "2-1000   01024 736");  // 18 characters
  const std::string text = ReadMainWindowPlacement(config);
  EXPECT_EQ(text, "0   0   01024 736");
  EXPECT_EQ(store.ReadString("Display", "MainWndRect"), "0   0   01024 736");
  EXPECT_EQ(ShowStateOf(text), WindowShow::Minimised);
}

}  // namespace
}  // namespace farlo
