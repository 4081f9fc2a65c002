#pragma once
// The document's working copies of the settings, loaded once at start in a
// fixed order. Setup pages edit a copy of this record and write it back.

#include <array>
#include <string>

#include "config/SettingFormats.h"
#include "config/SettingIds.h"
#include "rds/RdsSettings.h"
#include "tuner/TunerRecord.h"

namespace farlo {

class CConfig;

struct OwnLocation {
  std::string coordinates;  // OwnCoords<i+1>, e.g. "60 45N  24 10E"
  std::string description;  // OwnDescription<i+1>
  std::string locator;      // computed from the coordinates at load

  bool operator==(const OwnLocation&) const = default;
};

struct FinderSettings {
  int countOfMatches = 0;
  int showBearingAndDistance = 1;
  int findAfsAllLists = 1;
  int findStnAllLists = 1;
  std::string initCountry = "FIN";
  int activeList = 0;  // 0..9 country lists, 10 all loaded files
  std::array<std::string, setting::CountryListCount> countryListNames;
  std::array<std::string, setting::CountryListCount> countryLists;  // country-flag strings
  // Quick-key set s belongs to country list s; slot 0 always holds InitCountry.
  std::array<std::array<std::string, setting::QuickKeySlots>, setting::QuickKeySets> quickKeys;

  bool operator==(const FinderSettings&) const = default;
};

struct MapSettings {
  std::array<std::string, setting::MapListCount> listNames;
  std::array<std::string, setting::MapListCount> lists;

  bool operator==(const MapSettings&) const = default;
};

struct PowerFilterSettings {
  int rangeIndex = 0;       // PwrFilterNbr, 0..21
  int showNoPower = 0;      // PwrFilterNoPwr
  std::string countryList;  // countries the filter applies to

  bool operator==(const PowerFilterSettings&) const = default;
};

struct AlarmSettings {
  int sidetoneOn = 0;
  int sidetoneSpeed = 60;  // characters per minute
  int sidetoneFreq = 500;  // Hz
  int noteReminder = 1;
  PiBarringList piBarring;  // AlarmPIbarring

  bool operator==(const AlarmSettings&) const = default;
};

struct LoggingSettings {
  int autoLog = 0;
  int freqCheck = 1;
  int piCheck = 1;
  int autoDump = 0;
  int screenDumpNotification = 0;
  PiBarringList autoLogPiBarring;
  PiBarringList autoDumpPiBarring;

  bool operator==(const LoggingSettings&) const = default;
};

struct DocumentSettings {
  int searchArea = 1;  // AreaSize
  std::array<OwnLocation, setting::OwnLocationCount> ownLocations;
  int activeLocation = 0;
  RdsSettings rds;
  TunerRecord tuner;
  TunerState tunerState;  // carries the current frequency text
  FinderSettings finder;
  MapSettings map;
  PowerFilterSettings powerFilter;
  AlarmSettings alarms;
  LoggingSettings logging;

  bool operator==(const DocumentSettings&) const = default;
};

// Loads every setting in the start-up order, with the clamps, trimming and
// upper-casing of the load. The only writes are the logging normalisation:
// automatic logging switches frequency cross-checking off, and automatic
// dumps switch the dump notification off, each written back at once.
DocumentSettings LoadDocumentSettings(CConfig& config);

// At the main view's start: the "Map" search area needs marked map areas;
// without any it falls back to one square and that is stored.
void NormaliseSearchArea(CConfig& config, DocumentSettings& settings);

}  // namespace farlo
