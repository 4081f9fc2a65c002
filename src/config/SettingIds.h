#pragma once
// Setting identifiers. Integer and string settings have separate identifier
// spaces (integer 30 and string 230 are unrelated); identifiers are grouped
// by tens per section. Numbered families are addressed as base + index.

namespace farlo::setting {

// ---- integer settings ----
// Settings
inline constexpr int AreaSize = 10;
inline constexpr int LastFMmode = 11;
inline constexpr int LastAntenna = 12;
inline constexpr int LastAttenuator = 13;
inline constexpr int LastFilter = 14;
// RDS
inline constexpr int RBDS = 20;
inline constexpr int ValidityOn = 21;
inline constexpr int ValidityOff = 22;
inline constexpr int Underline_PS = 23;
inline constexpr int FullPS = 24;
inline constexpr int ShowCR = 25;
inline constexpr int ShowLF = 26;
inline constexpr int Underline_EONPS = 27;
inline constexpr int QualityInterval = 28;
inline constexpr int QualityAvgOn = 29;
inline constexpr int DST = 30;
// Finder
inline constexpr int ActiveList = 40;
inline constexpr int CountOfMatches = 41;
inline constexpr int ShowBearingAndDistance = 42;
inline constexpr int FindAFsAllLists = 43;
inline constexpr int FindStnAllLists = 44;
// Remote
inline constexpr int OnFreqTimer = 50;
inline constexpr int KeepRDS = 51;
inline constexpr int KeepRDSfreqDiff = 52;
inline constexpr int ShowFMmode = 53;
inline constexpr int ShowAntenna = 54;
inline constexpr int ShowFilter = 55;
inline constexpr int ShowAttenuator = 56;
// PwrFilter
inline constexpr int PwrFilterNbr = 151;
inline constexpr int PwrFilterNoPwr = 152;
// Logging
inline constexpr int AutoLog = 160;
inline constexpr int FreqCheck = 161;
inline constexpr int PIcheck = 162;
inline constexpr int AutoDump = 163;
inline constexpr int ScreenDumpNotification = 164;
// Alarms
inline constexpr int SidetoneOn = 170;
inline constexpr int SidetoneSpeed = 171;
inline constexpr int SidetoneFreq = 172;
inline constexpr int NoteReminder = 173;
// ScreenDumpArchive
inline constexpr int SortBy = 180;
// Locator
inline constexpr int Active = 270;

// ---- string settings ----
// Display
inline constexpr int MainWndRect = 200;
inline constexpr int EONlbCols = 201;
inline constexpr int StnsLbCols = 202;
inline constexpr int CountryInfoLbCols = 203;
inline constexpr int StationLogLbCols = 204;
inline constexpr int RThistoryLbCols = 206;
inline constexpr int RemoteTestCols = 207;
inline constexpr int ScreenDumpArchiveCols = 208;
// Ostrin
inline constexpr int COMport = 210;
// Remote
inline constexpr int TunerType = 220;
inline constexpr int AntA = 221;
inline constexpr int AntB = 222;
// Locator: own location i (0..4)
inline constexpr int OwnCoords1 = 250;
inline constexpr int OwnDescription1 = 260;
constexpr int OwnCoords(int i) { return OwnCoords1 + i; }
constexpr int OwnDescription(int i) { return OwnDescription1 + i; }
inline constexpr int OwnLocationCount = 5;
// Direct
inline constexpr int InitFreq = 280;
// RDS
inline constexpr int CountryString = 281;
// Map: stored selection i (0..10)
inline constexpr int MapArea = 290;
constexpr int MapList(int i) { return 291 + i; }
constexpr int MapListName(int i) { return 305 + i; }
inline constexpr int MapListCount = 11;
// Finder: country list i (0..9)
constexpr int CountryList(int i) { return 320 + i; }
constexpr int CountryListName(int i) { return 330 + i; }
inline constexpr int CountryListCount = 10;
// PwrFilter
inline constexpr int PwrFilterCountryList = 340;
// Finder\Files
inline constexpr int InitCountry = 345;
// Quick key k (0..59) of set s (0..9).
constexpr int QuickKey(int set, int slot) { return 350 + 60 * set + slot; }
inline constexpr int QuickKeySets = 10;
inline constexpr int QuickKeySlots = 60;
// PI barring lists
inline constexpr int AlarmPIbarring = 970;
inline constexpr int AutoLogPIbarring = 971;
inline constexpr int AutoDumpPIbarring = 972;

}  // namespace farlo::setting
