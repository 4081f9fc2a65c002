#pragma once
// What a confirmed "Properties" sheet writes: each page's part of the
// settings record, corrected by the page's clamps, written key by key in the
// page's fixed order. The sheet runs them page by page (RDS, Finder, Remote,
// Alarms, Logging, Own locator) before the record goes back to the document.

#include <array>

#include "config/DocumentSettings.h"

namespace farlo {

class CConfig;

// Clamps ValidityOn, ValidityOff and QualityInterval, then writes RBDS,
// ValidityOn, ValidityOff, FullPS, Underline_PS, ShowCR, ShowLF,
// Underline_EONPS, QualityInterval, CountryString, QualityAvgOn, DST.
void StoreRdsPage(CConfig& config, RdsSettings& rds);

// Writes the ten CountryListName, the ten CountryList, InitCountry,
// ActiveList, the four check boxes, all 600 quick keys (slot outer, set
// inner), then the power filter's PwrFilterNbr, PwrFilterNoPwr, CountryList.
void StoreFinderPage(CConfig& config, const FinderSettings& finder, const PowerFilterSettings& powerFilter);

// Clamps the on-frequency delay, trims the antenna labels, then writes
// TunerType, OnFreqTimer, KeepRDS, KeepRDSfreqDiff, ShowAntenna,
// ShowAttenuator, ShowFilter, ShowFMmode, AntA, AntB.
void StoreRemotePage(CConfig& config, TunerRecord& tuner);

// Takes the barring list as the "PI barring" dialog left it in the store,
// then writes NoteReminder, SidetoneOn, SidetoneFreq, SidetoneSpeed.
void StoreAlarmPage(CConfig& config, AlarmSettings& alarms);

// Takes both barring lists from the store, then writes AutoLog, FreqCheck,
// PIcheck, AutoDump, ScreenDumpNotification.
void StoreLoggingPage(CConfig& config, LoggingSettings& logging);

// Computes each location's locator, sets the active index (the selected row
// when its place is valid, else -1), then writes OwnCoords1..5,
// OwnDescription1..5 and Active.
void StoreLocatorPage(CConfig& config, std::array<OwnLocation, setting::OwnLocationCount>& locations, int selectedRow,
                      int& activeLocation);

// Writes the active list alone (the list-cycling command) and returns it.
int StoreActiveList(CConfig& config, FinderSettings& finder, int activeList);

}  // namespace farlo
