/*
 * Holds the one table of every stored setting: for each identifier its type, section, key and
 * default. BuildTables fills a table of integer rows and a table of string rows, each indexed
 * directly by identifier. GetTables builds both once and keeps them for the life of the program.
 * FindIntSetting and FindStringSetting are the only way out; they look a row up by identifier and
 * return nullptr when the identifier has no row of that type.
 */
#include "config/SettingsTable.h"

#include <array>
#include <optional>

#include "config/SettingIds.h"

namespace farlo {

// The default of the RDS CountryString setting, registered in BuildTables.
const char* const kDefaultCountryString =
    "000001101000000010000100000110000000100000000000001000000010110010100110100110001001000001000000000110000110"
    "111000010000000001011011100110100010000101001000000000001010000000000110000000101110000000000000010011100000"
    "000000110000010000000000000";

// Differs from the MainWndRect default only in its first character.
const char* const kResetWindowPlacement = "0   0   01024 736";

// Indexed by quick-key slot and used for every set. Entry 0 matches the InitCountry default, in
// line with SetInitCountry, which keeps the initial country in slot 0 of each set.
const char* const kDefaultQuickKeys[60] = {
    "FIN", "ALB", "ALG", "AND", "ARS", "AUT", "AZE", "BEL", "BHR", "BIH", "BLR", "BUL", "CNR", "CVA", "CYP",
    "CZE", "DNK", "EGY", "ESP", "EST", "FRA", "FRO", "GBR", "GER", "GRC", "HNG", "HRV", "IRL", "IRN", "ISL",
    "ISR", "ITA", "KAL", "LBY", "LEB", "LIE", "LTU", "LUX", "LVA", "MCO", "MDA", "MKD", "MLT", "MON", "MRC",
    "NLD", "NOR", "POL", "POR", "ROU", "RSM", "RUS", "SCG", "SUI", "SVK", "SVN", "SWE", "TUN", "TUR", "UKR"};

namespace {

// Table sizes. An identifier must be below these bounds for its row to be stored or found.
constexpr int kMaxIntId = 300;
constexpr std::size_t kFlagCount = 243;  // one flag per country-table row
constexpr int kMaxStringId = 1000;

// One optional row per identifier in each table. An empty row means the identifier has no setting
// of that type; an identifier may have a row in both tables.
struct Tables {
  std::array<std::optional<SettingDef>, kMaxIntId> ints;
  std::array<std::optional<SettingDef>, kMaxStringId> strings;

  // Indexes without a bounds check, so `id` must lie in 0..kMaxIntId-1. Registering the same
  // identifier twice keeps only the later row; this holds for Str as well.
  void Int(int id, const char* section, const char* key, int def) {
    ints[static_cast<std::size_t>(id)] = SettingDef{id, SettingType::Int, section, key, def, {}};
  }
  void Str(int id, const char* section, std::string key, std::string def) {
    strings[static_cast<std::size_t>(id)] =
        SettingDef{id, SettingType::String, section, std::move(key), 0, std::move(def)};
  }
};

// Fills the rows section by section. The order of calls matters only when two calls share an
// identifier, because the later call wins.
Tables BuildTables() {
  namespace s = setting;
  Tables t;
  // Every flag set: the default of each Finder country list and of the power filter's list.
  const std::string allCountries(kFlagCount, '1');

  // Fixed-width column texts, kept exactly as given, spaces included.
  t.Str(s::MainWndRect, "Display", "MainWndRect", "2   0   01024 736");
  t.Str(s::EONlbCols, "Display", "EONlbCols", " 40 40 78 70 62 26 26");
  t.Str(s::StnsLbCols, "Display", "StnsLbCols", " 42 27 42 38324 53 41 26 25 24");
  t.Str(s::CountryInfoLbCols, "Display", "CountryInfoLbCols", " 36135 95 36 44");
  t.Str(s::StationLogLbCols, "Display", "StationLogLbCols", " 40 38256 70 54 42 82 50218  0");
  t.Str(s::RThistoryLbCols, "Display", "RThistoryLbCols", " 60379");
  t.Str(s::RemoteTestCols, "Display", "RemoteTestCols", " 40120366");
  t.Str(s::ScreenDumpArchiveCols, "Display", "ScreenDumpArchiveCols", " 42223 46123120");

  t.Str(s::COMport, "Ostrin", "COMport", "COM1");

  t.Int(s::AreaSize, "Settings", "AreaSize", 1);
  t.Int(s::LastFMmode, "Settings", "LastFMmode", 0);
  t.Int(s::LastAntenna, "Settings", "LastAntenna", 0);
  t.Int(s::LastAttenuator, "Settings", "LastAttenuator", 1);
  t.Int(s::LastFilter, "Settings", "LastFilter", 1);

  t.Int(s::RBDS, "RDS", "RBDS", 0);
  t.Int(s::ValidityOn, "RDS", "ValidityOn", 3);
  t.Int(s::ValidityOff, "RDS", "ValidityOff", 60);
  t.Int(s::Underline_PS, "RDS", "Underline_PS", 0);
  t.Int(s::FullPS, "RDS", "FullPS", 0);
  t.Int(s::ShowCR, "RDS", "ShowCR", 1);
  t.Int(s::ShowLF, "RDS", "ShowLF", 1);
  t.Int(s::Underline_EONPS, "RDS", "Underline_EONPS", 0);
  t.Int(s::QualityInterval, "RDS", "QualityInterval", 1000);
  t.Int(s::QualityAvgOn, "RDS", "QualityAvgOn", 0);
  t.Int(s::DST, "RDS", "DST", 0);
  t.Str(s::CountryString, "RDS", "CountryString", kDefaultCountryString);

  t.Int(s::ActiveList, "Finder", "ActiveList", 0);
  t.Int(s::CountOfMatches, "Finder", "CountOfMatches", 0);
  t.Int(s::ShowBearingAndDistance, "Finder", "ShowBearingAndDistance", 1);
  t.Int(s::FindAFsAllLists, "Finder", "FindAFsAllLists", 1);
  t.Int(s::FindStnAllLists, "Finder", "FindStnAllLists", 1);
  // Sized by CountryListCount, so the loop below reads one name per list.
  static const char* const listNames[s::CountryListCount] = {"List1", "List2", "List3", "List4",  "List5",
                                                             "List6", "List7", "List8", "List 9", "All countries"};
  for (int i = 0; i < s::CountryListCount; ++i) {
    // Keys are numbered from 0: list 0 is stored under "CountryList0".
    t.Str(s::CountryList(i), "Finder", "CountryList" + std::to_string(i), allCountries);
    t.Str(s::CountryListName(i), "Finder", "CountryListName" + std::to_string(i), listNames[i]);
  }

  t.Str(s::InitCountry, "Finder\\Files", "InitCountry", "FIN");
  for (int set = 0; set < s::QuickKeySets; ++set) {
    for (int slot = 0; slot < s::QuickKeySlots; ++slot) {
      // The key joins set and slot, so set 2, slot 5 is "QuickKey2_5". The default is picked by
      // slot alone, so QuickKeySlots must not exceed the 60 entries of kDefaultQuickKeys.
      t.Str(s::QuickKey(set, slot), "Finder\\Files", "QuickKey" + std::to_string(set) + "_" + std::to_string(slot),
            kDefaultQuickKeys[slot]);
    }
  }

  t.Str(s::TunerType, "Remote", "TunerType", "None");
  t.Str(s::AntA, "Remote", "AntA", "H");
  t.Str(s::AntB, "Remote", "AntB", "V");
  t.Int(s::OnFreqTimer, "Remote", "OnFreqTimer", 500);
  t.Int(s::KeepRDS, "Remote", "KeepRDS", 0);
  t.Int(s::KeepRDSfreqDiff, "Remote", "KeepRDSfreqDiff", 1);
  t.Int(s::ShowFMmode, "Remote", "ShowFMmode", 1);
  t.Int(s::ShowAntenna, "Remote", "ShowAntenna", 1);
  t.Int(s::ShowFilter, "Remote", "ShowFilter", 1);
  t.Int(s::ShowAttenuator, "Remote", "ShowAttenuator", 1);

  t.Str(s::InitFreq, "Direct", "InitFreq", " 87.50");

  for (int i = 0; i < s::OwnLocationCount; ++i) {
    // Keys are numbered from 1: index 0 is "OwnCoords1". Only the first location has a default
    // place and description; the others start empty.
    t.Str(s::OwnCoords(i), "Locator", "OwnCoords" + std::to_string(i + 1), i == 0 ? "60 45N  24 10E" : "");
    t.Str(s::OwnDescription(i), "Locator", "OwnDescription" + std::to_string(i + 1), i == 0 ? "Kestila" : "");
  }
  t.Int(s::Active, "Locator", "Active", 0);

  t.Str(s::MapArea, "Map", "MapArea", "");
  for (int i = 0; i < s::MapListCount; ++i) {
    t.Str(s::MapList(i), "Map", "MapList" + std::to_string(i), "");
    // The default name counts from 1, so list 0 is named "List1".
    t.Str(s::MapListName(i), "Map", "MapListName" + std::to_string(i), "List" + std::to_string(i + 1));
  }

  t.Int(s::PwrFilterNbr, "PwrFilter", "PwrFilterNbr", 0);
  t.Int(s::PwrFilterNoPwr, "PwrFilter", "PwrFilterNoPwr", 0);
  // The same key name as the Finder lists, but in the PwrFilter section and without a number, so
  // the two never collide.
  t.Str(s::PwrFilterCountryList, "PwrFilter", "CountryList", allCountries);

  t.Int(s::AutoLog, "Logging", "AutoLog", 0);
  t.Int(s::FreqCheck, "Logging", "FreqCheck", 1);
  t.Int(s::PIcheck, "Logging", "PIcheck", 1);
  t.Int(s::AutoDump, "Logging", "AutoDump", 0);
  t.Int(s::ScreenDumpNotification, "Logging", "ScreenDumpNotification", 0);
  t.Str(s::AutoLogPIbarring, "Logging", "AutoLogPIbarring", "");
  t.Str(s::AutoDumpPIbarring, "Logging", "AutoDumpPIbarring", "");

  t.Int(s::SidetoneOn, "Alarms", "SidetoneOn", 0);
  t.Int(s::SidetoneSpeed, "Alarms", "SidetoneSpeed", 60);
  t.Int(s::SidetoneFreq, "Alarms", "SidetoneFreq", 500);
  t.Int(s::NoteReminder, "Alarms", "NoteReminder", 1);
  t.Str(s::AlarmPIbarring, "Alarms", "AlarmPIbarring", "");

  t.Int(s::SortBy, "ScreenDumpArchive", "SortBy", 0);
  return t;
}

// A function-local static, built on the first call only. The language makes that initialization
// run once even when first calls come in concurrently.
const Tables& GetTables() {
  static const Tables tables = BuildTables();
  return tables;
}

}  // namespace

// The range check comes before indexing. The pointer refers into the static table and stays valid
// for the life of the program.
const SettingDef* FindIntSetting(int id) {
  if (id < 0 || id >= kMaxIntId) return nullptr;
  const auto& row = GetTables().ints[static_cast<std::size_t>(id)];
  return row ? &*row : nullptr;
}

// String identifiers are checked against their own bound and table, so an integer row with the
// same identifier is never returned here.
const SettingDef* FindStringSetting(int id) {
  if (id < 0 || id >= kMaxStringId) return nullptr;
  const auto& row = GetTables().strings[static_cast<std::size_t>(id)];
  return row ? &*row : nullptr;
}

}  // namespace farlo
