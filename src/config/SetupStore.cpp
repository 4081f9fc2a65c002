/*
 * Writes one Properties page at a time into the configuration store. Each function first corrects
 * its part of the settings record in place with the SetupRules clamps, trims or recomputations, so
 * the caller keeps exactly what was stored. It then writes the keys in a fixed order through
 * CConfig. The alarm and logging pages write no barring lists; they read the lists back from the
 * store into the record instead.
 */
#include "config/SetupStore.h"

#include "common/FixedColumns.h"
#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SetupRules.h"
#include "geo/Coordinates.h"

namespace farlo {

namespace s = setting;

// The clamps run before any write and update `rds` itself, so the record and the store agree.
void StoreRdsPage(CConfig& config, RdsSettings& rds) {
  rds.validityOn = ClampValidityOn(rds.validityOn);
  rds.validityOff = ClampValidityOff(rds.validityOff);
  rds.qualityInterval = ClampQualityInterval(rds.qualityInterval);
  config.WriteIntSetting(s::RBDS, rds.rbds);
  config.WriteIntSetting(s::ValidityOn, rds.validityOn);
  config.WriteIntSetting(s::ValidityOff, rds.validityOff);
  config.WriteIntSetting(s::FullPS, rds.fullPs);
  config.WriteIntSetting(s::Underline_PS, rds.underlinePs);
  config.WriteIntSetting(s::ShowCR, rds.showCr);
  config.WriteIntSetting(s::ShowLF, rds.showLf);
  config.WriteIntSetting(s::Underline_EONPS, rds.underlineEonPs);
  config.WriteIntSetting(s::QualityInterval, rds.qualityInterval);
  config.WriteStringSetting(s::CountryString, rds.countryString);
  config.WriteIntSetting(s::QualityAvgOn, rds.qualityAvgOn);
  config.WriteIntSetting(s::DST, rds.dst);
}

// Names go first, then lists, then the scalar Finder settings, then the quick keys and the power
// filter. Both records are only read, never corrected.
void StoreFinderPage(CConfig& config, const FinderSettings& finder, const PowerFilterSettings& powerFilter) {
  for (int i = 0; i < s::CountryListCount; ++i) {
    config.WriteStringSetting(s::CountryListName(i), finder.countryListNames[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < s::CountryListCount; ++i) {
    config.WriteStringSetting(s::CountryList(i), finder.countryLists[static_cast<std::size_t>(i)]);
  }
  config.WriteStringSetting(s::InitCountry, finder.initCountry);
  config.WriteIntSetting(s::ActiveList, finder.activeList);
  config.WriteIntSetting(s::CountOfMatches, finder.countOfMatches);
  config.WriteIntSetting(s::ShowBearingAndDistance, finder.showBearingAndDistance);
  config.WriteIntSetting(s::FindAFsAllLists, finder.findAfsAllLists);
  config.WriteIntSetting(s::FindStnAllLists, finder.findStnAllLists);
  // Slot is the outer loop and set the inner, so all sets' slot 0 keys come before any slot 1 key.
  for (int slot = 0; slot < s::QuickKeySlots; ++slot) {
    for (int set = 0; set < s::QuickKeySets; ++set) {
      config.WriteStringSetting(s::QuickKey(set, slot),
                                finder.quickKeys[static_cast<std::size_t>(set)][static_cast<std::size_t>(slot)]);
    }
  }
  config.WriteIntSetting(s::PwrFilterNbr, powerFilter.rangeIndex);
  config.WriteIntSetting(s::PwrFilterNoPwr, powerFilter.showNoPower);
  config.WriteStringSetting(s::PwrFilterCountryList, powerFilter.countryList);
}

// The clamp and the trims change `tuner` before writing, so the labels are stored and kept without
// surrounding spaces. Booleans are written as 0 or 1.
void StoreRemotePage(CConfig& config, TunerRecord& tuner) {
  tuner.onFrequencyDelayMs = ClampOnFreqTimer(tuner.onFrequencyDelayMs);
  tuner.antennaALabel = std::string(Trim(tuner.antennaALabel));
  tuner.antennaBLabel = std::string(Trim(tuner.antennaBLabel));
  config.WriteStringSetting(s::TunerType, tuner.tunerType);
  config.WriteIntSetting(s::OnFreqTimer, tuner.onFrequencyDelayMs);
  config.WriteIntSetting(s::KeepRDS, tuner.keepRds ? 1 : 0);
  config.WriteIntSetting(s::KeepRDSfreqDiff, tuner.keepRdsWindowIndex);
  config.WriteIntSetting(s::ShowAntenna, tuner.showAntenna ? 1 : 0);
  config.WriteIntSetting(s::ShowAttenuator, tuner.showAttenuator ? 1 : 0);
  config.WriteIntSetting(s::ShowFilter, tuner.showFilter ? 1 : 0);
  config.WriteIntSetting(s::ShowFMmode, tuner.showFmMode ? 1 : 0);
  config.WriteStringSetting(s::AntA, tuner.antennaALabel);
  config.WriteStringSetting(s::AntB, tuner.antennaBLabel);
}

// The barring list is only read here, as another dialog left it in the store, and copied into
// `alarms` in split form.
void StoreAlarmPage(CConfig& config, AlarmSettings& alarms) {
  alarms.piBarring = SplitPiBarringList(config.ReadStringSetting(s::AlarmPIbarring));
  config.WriteIntSetting(s::NoteReminder, alarms.noteReminder);
  config.WriteIntSetting(s::SidetoneOn, alarms.sidetoneOn);
  config.WriteIntSetting(s::SidetoneFreq, alarms.sidetoneFreq);
  config.WriteIntSetting(s::SidetoneSpeed, alarms.sidetoneSpeed);
}

// Both barring lists are read from the store into the record, and neither is written.
void StoreLoggingPage(CConfig& config, LoggingSettings& logging) {
  logging.autoLogPiBarring = SplitPiBarringList(config.ReadStringSetting(s::AutoLogPIbarring));
  logging.autoDumpPiBarring = SplitPiBarringList(config.ReadStringSetting(s::AutoDumpPIbarring));
  config.WriteIntSetting(s::AutoLog, logging.autoLog);
  config.WriteIntSetting(s::FreqCheck, logging.freqCheck);
  config.WriteIntSetting(s::PIcheck, logging.piCheck);
  config.WriteIntSetting(s::AutoDump, logging.autoDump);
  config.WriteIntSetting(s::ScreenDumpNotification, logging.screenDumpNotification);
}

// The locators are recomputed before ActiveAfterStore runs. The active index is decided from the
// coordinate texts, and `activeLocation` receives it before Active is written.
void StoreLocatorPage(CConfig& config, std::array<OwnLocation, s::OwnLocationCount>& locations, int selectedRow,
                      int& activeLocation) {
  // Recomputes every locator from its coordinate text, so the stored locators always match the
  // text being written.
  for (OwnLocation& location : locations) location.locator = CoordinatesToLocator(location.coordinates);
  activeLocation = ActiveAfterStore(selectedRow, locations);
  for (int i = 0; i < s::OwnLocationCount; ++i) {
    config.WriteStringSetting(s::OwnCoords(i), locations[static_cast<std::size_t>(i)].coordinates);
  }
  for (int i = 0; i < s::OwnLocationCount; ++i) {
    config.WriteStringSetting(s::OwnDescription(i), locations[static_cast<std::size_t>(i)].description);
  }
  config.WriteIntSetting(s::Active, activeLocation);
}

// Updates the record and the single key together, so the cycling command never leaves them out of
// step.
int StoreActiveList(CConfig& config, FinderSettings& finder, int activeList) {
  finder.activeList = activeList;
  config.WriteIntSetting(s::ActiveList, activeList);
  return activeList;
}

}  // namespace farlo
