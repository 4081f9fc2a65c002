#include "config/DocumentSettings.h"

#include <algorithm>
#include <climits>

#include "common/FixedColumns.h"
#include "config/Config.h"
#include "config/SettingsTable.h"
#include "config/SetupRules.h"
#include "geo/Coordinates.h"
#include "geo/CountryTable.h"
#include "stations/PowerFilter.h"
#include "rds/FrequencyText.h"

namespace farlo {

namespace {
constexpr int kMapArea = 6;  // the "Map" choice of the search-area buttons

int IntDefault(int id) { return FindIntSetting(id)->intDefault; }
std::string StringDefault(int id) { return FindStringSetting(id)->stringDefault; }

bool IsFlagString(std::string_view text) {
  return text.size() == static_cast<std::size_t>(kCountryCount) &&
         std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}

bool IsCountryCode(std::string_view code) {
  const int row = FindCountryRow(code);
  return code.size() == 3 && row >= 0 && row < kCountryCount;
}

// Every value goes through the checks the setup sheet applies to what is
// typed; a stored value that does not pass is replaced by the setting's
// default (a hand-edited or damaged store must not show an impossible
// frequency, a negative validity or a file path as a country code).
int ReadCheckedInt(const CConfig& config, int id, int low, int high) {
  const int value = config.ReadIntSetting(id);
  return value >= low && value <= high ? value : IntDefault(id);
}

std::string ReadCheckedString(const CConfig& config, int id, bool (*acceptable)(std::string_view)) {
  std::string value = config.ReadStringSetting(id);
  return acceptable(value) ? value : StringDefault(id);
}

}  // namespace

DocumentSettings LoadDocumentSettings(CConfig& config) {
  namespace s = setting;
  DocumentSettings d;
  auto readInt = [&](int id, int low, int high) { return ReadCheckedInt(config, id, low, high); };
  auto readFlag = [&](int id) { return ReadCheckedInt(config, id, 0, 1); };
  auto readString = [&](int id) { return config.ReadStringSetting(id); };
  auto readFlags = [&](int id) { return ReadCheckedString(config, id, IsFlagString); };
  // Codes are upper-cased before their check, as they always were.
  auto readCode = [&](int id, const std::string& fallback) {
    const std::string code = ToUpperAscii(readString(id));
    return IsCountryCode(code) || code == "   " ? code : fallback;
  };

  // 1. Search area and the frequency the tuner was left on.
  d.searchArea = readInt(s::AreaSize, 0, kMapArea);
  const FrequencyCheck frequency = CheckFrequencyText(readString(s::InitFreq));
  d.tunerState.frequencyText = frequency.ok ? frequency.text : StringDefault(s::InitFreq);

  // 2. Own locations, each with its locator, then the one in use.
  for (int i = 0; i < s::OwnLocationCount; ++i) {
    auto& loc = d.ownLocations[static_cast<std::size_t>(i)];
    loc.coordinates = readString(s::OwnCoords(i));
    if (!CheckOwnLocation(i + 1, SplitOwnCoordinates(loc.coordinates)).empty()) {
      loc.coordinates = StringDefault(s::OwnCoords(i));
    }
    loc.description = readString(s::OwnDescription(i));
    loc.locator = CoordinatesToLocator(loc.coordinates);
  }
  d.activeLocation = readInt(s::Active, -1, s::OwnLocationCount - 1);
  if (d.activeLocation >= 0) d.activeLocation = ActiveAfterStore(d.activeLocation, d.ownLocations);

  // 3. RDS settings record with the port name.
  d.rds.rbds = readFlag(s::RBDS);
  d.rds.validityOn = readInt(s::ValidityOn, ClampValidityOn(INT_MIN), ClampValidityOn(INT_MAX));
  d.rds.validityOff = readInt(s::ValidityOff, ClampValidityOff(INT_MIN), ClampValidityOff(INT_MAX));
  d.rds.underlinePs = readFlag(s::Underline_PS);
  d.rds.underlineEonPs = readFlag(s::Underline_EONPS);
  d.rds.fullPs = readFlag(s::FullPS);
  d.rds.showCr = readFlag(s::ShowCR);
  d.rds.showLf = readFlag(s::ShowLF);
  d.rds.dst = readFlag(s::DST);
  d.rds.qualityInterval = readInt(s::QualityInterval, ClampQualityInterval(INT_MIN), ClampQualityInterval(INT_MAX));
  d.rds.qualityAvgOn = readFlag(s::QualityAvgOn);
  d.rds.portName = readString(s::COMport);
  d.rds.countryString = readFlags(s::CountryString);

  // 4. Tuner record.
  d.tuner.tunerType = kTunerTypeNames[static_cast<std::size_t>(TunerTypeIndex(readString(s::TunerType)))];
  d.tuner.keepRds = readFlag(s::KeepRDS) != 0;
  d.tuner.keepRdsWindowIndex = readInt(s::KeepRDSfreqDiff, 0, static_cast<int>(kKeepRdsWindowTexts.size()) - 1);
  d.tuner.antennaALabel = std::string(Trim(readString(s::AntA)));
  d.tuner.antennaBLabel = std::string(Trim(readString(s::AntB)));
  d.tuner.showFmMode = readFlag(s::ShowFMmode) != 0;
  d.tuner.showAntenna = readFlag(s::ShowAntenna) != 0;
  d.tuner.showFilter = readFlag(s::ShowFilter) != 0;
  d.tuner.showAttenuator = readFlag(s::ShowAttenuator) != 0;
  // This one is clamped rather than reset, as it always was at load.
  d.tuner.onFrequencyDelayMs = ClampOnFreqTimer(config.ReadIntSetting(s::OnFreqTimer));

  // 5. Tuner state as it was left.
  d.tunerState.antenna = readFlag(s::LastAntenna);
  d.tunerState.attenuator = readFlag(s::LastAttenuator);
  d.tunerState.filter = readFlag(s::LastFilter);
  d.tunerState.fmMode = readFlag(s::LastFMmode);

  // 6. Finder settings and the country lists.
  d.finder.countOfMatches = readFlag(s::CountOfMatches);
  d.finder.showBearingAndDistance = readFlag(s::ShowBearingAndDistance);
  d.finder.findAfsAllLists = readFlag(s::FindAFsAllLists);
  d.finder.findStnAllLists = readFlag(s::FindStnAllLists);
  d.finder.initCountry = ToUpperAscii(readString(s::InitCountry));
  if (!IsCountryCode(d.finder.initCountry)) d.finder.initCountry = StringDefault(s::InitCountry);
  d.finder.activeList = readInt(s::ActiveList, 0, 10);
  for (int i = 0; i < s::CountryListCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    d.finder.countryListNames[k] = readString(s::CountryListName(i));
    d.finder.countryLists[k] = readFlags(s::CountryList(i));
    d.finder.quickKeys[k][0] = d.finder.initCountry;
  }

  // 7. Stored map selections.
  for (int i = 0; i < s::MapListCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    d.map.listNames[k] = readString(s::MapListName(i));
    d.map.lists[k] = readString(s::MapList(i));
  }

  // 8. Quick keys; slot 0 is never read: it follows the initial country.
  for (int slot = 1; slot < s::QuickKeySlots; ++slot) {
    for (int set = 0; set < s::QuickKeySets; ++set) {
      d.finder.quickKeys[static_cast<std::size_t>(set)][static_cast<std::size_t>(slot)] =
          readCode(s::QuickKey(set, slot), StringDefault(s::QuickKey(set, slot)));
    }
  }

  // 9. Power filter.
  d.powerFilter.rangeIndex = readInt(s::PwrFilterNbr, 0, kPowerRangeCount - 1);
  d.powerFilter.showNoPower = readFlag(s::PwrFilterNoPwr);
  d.powerFilter.countryList = readFlags(s::PwrFilterCountryList);

  // 10. Alarm and logging settings.
  d.alarms.sidetoneOn = readFlag(s::SidetoneOn);
  // The page's fields hold 4 and 5 digits; a speed of 0 would stall the player.
  d.alarms.sidetoneSpeed = readInt(s::SidetoneSpeed, 1, 9999);
  d.alarms.sidetoneFreq = readInt(s::SidetoneFreq, 0, 99999);
  d.alarms.noteReminder = readFlag(s::NoteReminder);
  d.logging.autoLog = readFlag(s::AutoLog);
  d.logging.freqCheck = readFlag(s::FreqCheck);
  d.logging.piCheck = readFlag(s::PIcheck);
  d.logging.autoDump = readFlag(s::AutoDump);
  d.logging.screenDumpNotification = readFlag(s::ScreenDumpNotification);

  // 11. An automatic log cannot stop to ask about a frequency mismatch, and an
  // automatic dump cannot stop for a notice: switch those off for good.
  if (d.logging.autoLog == 1 && d.logging.freqCheck == 1) {
    d.logging.freqCheck = 0;
    config.WriteIntSetting(s::FreqCheck, 0);
  }
  if (d.logging.autoDump == 1 && d.logging.screenDumpNotification == 1) {
    d.logging.screenDumpNotification = 0;
    config.WriteIntSetting(s::ScreenDumpNotification, 0);
  }

  // 12. PI barring lists.
  // Split as stored: an entry that is no PI code never matches a PI, and
  // the dialog shows a list of a broken length empty.
  d.alarms.piBarring = SplitPiBarringList(readString(s::AlarmPIbarring));
  d.logging.autoLogPiBarring = SplitPiBarringList(readString(s::AutoLogPIbarring));
  d.logging.autoDumpPiBarring = SplitPiBarringList(readString(s::AutoDumpPIbarring));
  return d;
}

void NormaliseSearchArea(CConfig& config, DocumentSettings& settings) {
  if (settings.searchArea == kMapArea && config.ReadStringSetting(setting::MapArea).empty()) {
    settings.searchArea = 0;
    config.WriteIntSetting(setting::AreaSize, 0);
  }
}

}  // namespace farlo
