/*
 * Checks the settings table and CConfig, which maps numeric setting ids onto section and key pairs
 * with defaults and reads or writes them through a settings store. Integer and string settings
 * have separate id spaces, searched by FindIntSetting and FindStringSetting; an id unknown to one
 * gives null. CConfig runs against CMemorySettingsStore, whose write counter shows when the store
 * is touched.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SettingsTable.h"

namespace farlo {
namespace {

TEST(SettingsTable, SpotChecksOfSectionsKeysAndDefaults) {
  struct Row {
    int id;
    SettingType type;
    const char* section;
    const char* key;
    const char* stringDefault;
    int intDefault;
  };
  // A null string default leaves that default unchecked here, and int defaults are compared only
  // on integer rows. Quick keys start at 350 with 60 per set, so set 3 slot 56 is 350 + 180 + 56 =
  // 586 and set 9 slot 59 is 949.
  const Row rows[] = {
      {200, SettingType::String, "Display", "MainWndRect", "2   0   01024 736", 0},
      {202, SettingType::String, "Display", "StnsLbCols", " 42 27 42 38324 53 41 26 25 24", 0},
      {210, SettingType::String, "Ostrin", "COMport", "COM1", 0},
      {220, SettingType::String, "Remote", "TunerType", "None", 0},
      {250, SettingType::String, "Locator", "OwnCoords1", "60 45N  24 10E", 0},
      {254, SettingType::String, "Locator", "OwnCoords5", "", 0},
      {260, SettingType::String, "Locator", "OwnDescription1", "Kestila", 0},
      {280, SettingType::String, "Direct", "InitFreq", " 87.50", 0},
      {301, SettingType::String, "Map", "MapList10", "", 0},
      {315, SettingType::String, "Map", "MapListName10", "List11", 0},
      {338, SettingType::String, "Finder", "CountryListName8", "List 9", 0},
      {339, SettingType::String, "Finder", "CountryListName9", "All countries", 0},
      {345, SettingType::String, "Finder\\Files", "InitCountry", "FIN", 0},
      {350, SettingType::String, "Finder\\Files", "QuickKey0_0", "FIN", 0},
      {350 + 60 * 3 + 56, SettingType::String, "Finder\\Files", "QuickKey3_56", "SWE", 0},
      {949, SettingType::String, "Finder\\Files", "QuickKey9_59", "UKR", 0},
      {970, SettingType::String, "Alarms", "AlarmPIbarring", "", 0},
      {972, SettingType::String, "Logging", "AutoDumpPIbarring", "", 0},
      {340, SettingType::String, "PwrFilter", "CountryList", nullptr, 0},
      {10, SettingType::Int, "Settings", "AreaSize", nullptr, 1},
      {13, SettingType::Int, "Settings", "LastAttenuator", nullptr, 1},
      {22, SettingType::Int, "RDS", "ValidityOff", nullptr, 60},
      {28, SettingType::Int, "RDS", "QualityInterval", nullptr, 1000},
      {44, SettingType::Int, "Finder", "FindStnAllLists", nullptr, 1},
      {50, SettingType::Int, "Remote", "OnFreqTimer", nullptr, 500},
      {52, SettingType::Int, "Remote", "KeepRDSfreqDiff", nullptr, 1},
      {152, SettingType::Int, "PwrFilter", "PwrFilterNoPwr", nullptr, 0},
      {161, SettingType::Int, "Logging", "FreqCheck", nullptr, 1},
      {172, SettingType::Int, "Alarms", "SidetoneFreq", nullptr, 500},
      {180, SettingType::Int, "ScreenDumpArchive", "SortBy", nullptr, 0},
      {270, SettingType::Int, "Locator", "Active", nullptr, 0},
  };
  for (const auto& r : rows) {
    // The row's type picks the id space to search, since one number can name different settings in
    // each.
    const SettingDef* def = r.type == SettingType::Int ? FindIntSetting(r.id) : FindStringSetting(r.id);
    ASSERT_NE(def, nullptr) << r.id;
    EXPECT_EQ(def->section, r.section) << r.id;
    EXPECT_EQ(def->key, r.key) << r.id;
    if (r.type == SettingType::Int) {
      EXPECT_EQ(def->intDefault, r.intDefault) << r.id;
    }
    if (r.stringDefault) {
      EXPECT_EQ(def->stringDefault, r.stringDefault) << r.id;
    }
  }
  // Both 340 and 281 default to 243 characters; 340's are all '1'.
  EXPECT_EQ(FindStringSetting(340)->stringDefault, std::string(243, '1'));
  EXPECT_EQ(FindStringSetting(281)->stringDefault.size(), 243u);
}

TEST(SettingsTable, IdentifierSpacesAreSeparateAndEveryKeyIsUnique) {
  // Integer 30 (DST) and string 230 are unrelated; 270 is an integer only.
  EXPECT_NE(FindIntSetting(30), nullptr);
  EXPECT_EQ(FindStringSetting(30), nullptr);
  EXPECT_EQ(FindIntSetting(230), nullptr);
  EXPECT_NE(FindIntSetting(270), nullptr);
  EXPECT_EQ(FindStringSetting(270), nullptr);
  EXPECT_EQ(FindIntSetting(200), nullptr);

  std::set<std::pair<std::string, std::string>> keys;
  int ints = 0, strings = 0;
  // The scan starts below zero and runs past the last used id, so an entry outside the expected
  // range would still be counted.
  for (int id = -5; id < 1100; ++id) {
    for (const SettingDef* def : {FindIntSetting(id), FindStringSetting(id)}) {
      if (!def) continue;
      (def->type == SettingType::Int ? ints : strings)++;
      // A repeated section and key pair would make two ids share one stored value; insert
      // returning false flags it.
      EXPECT_TRUE(keys.insert({def->section, def->key}).second) << def->section << "\\" << def->key;
    }
  }
  EXPECT_EQ(ints, 41);
  // 8 display, COMport, 3 remote, 10 own location, InitFreq, CountryString,
  // MapArea + 22 map lists, 20 country lists, power-filter list, InitCountry,
  // 600 quick keys, 3 barring lists.
  EXPECT_EQ(strings, 8 + 1 + 3 + 10 + 1 + 1 + 23 + 20 + 1 + 1 + 600 + 3);
}

TEST(Config, MissingValuesYieldDefaultsAndWritesLandOnTheirOwnKey) {
  CMemorySettingsStore store;
  CConfig config(store);
  EXPECT_EQ(config.ReadIntSetting(setting::ValidityOn), 3);
  EXPECT_EQ(config.ReadStringSetting(setting::COMport), "COM1");

  config.WriteIntSetting(setting::ValidityOn, 7);
  config.WriteStringSetting(setting::QuickKey(3, 0), "SWE");
  // Reading the store directly shows that each write landed on the setting's own section and key;
  // QuickKey(3, 0) names QuickKey3_0.
  EXPECT_EQ(store.ReadInt("RDS", "ValidityOn"), 7);
  EXPECT_EQ(store.ReadString("Finder\\Files", "QuickKey3_0"), "SWE");
  EXPECT_EQ(config.ReadIntSetting(setting::ValidityOn), 7);
  // One store write per Write call, and none from the reads.
  EXPECT_EQ(store.WriteCount(), 2);
}

TEST(Config, UnknownIdentifiersReadNothingAndWriteNothing) {
  CMemorySettingsStore store;
  CConfig config(store);
  // Negatives, zero, gaps inside the table and ids past its end all read as 0 or empty text, and
  // their writes are dropped, as the write count of 0 confirms.
  for (int id : {-1, 0, 15, 205, 230, 999, 5000}) {
    EXPECT_EQ(config.ReadIntSetting(id), 0) << id;
    config.WriteIntSetting(id, 1);
  }
  for (int id : {-1, 0, 10, 205, 209, 302, 950, 973, 5000}) {
    EXPECT_EQ(config.ReadStringSetting(id), "") << id;
    config.WriteStringSetting(id, "x");
  }
  EXPECT_EQ(store.WriteCount(), 0);
}

TEST(Config, AccessorsDoNotCache) {
  CMemorySettingsStore store;
  CConfig config(store);
  EXPECT_EQ(config.ReadStringSetting(setting::COMport), "COM1");
  // Another program (the port selector) writes behind Farlo's back.
  store.WriteString("Ostrin", "COMport", "COM3");
  EXPECT_EQ(config.ReadStringSetting(setting::COMport), "COM3");
}

}  // namespace
}  // namespace farlo
