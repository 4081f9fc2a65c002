#include "config/DocumentSettings.h"

#include <algorithm>

#include "common/FixedColumns.h"
#include "config/Config.h"
#include "geo/Coordinates.h"

namespace farlo {

namespace {
constexpr int kMapArea = 6;  // the "Map" choice of the search-area buttons
}  // namespace

DocumentSettings LoadDocumentSettings(CConfig& config) {
  namespace s = setting;
  DocumentSettings d;
  auto readInt = [&](int id) { return config.ReadIntSetting(id); };
  auto readString = [&](int id) { return config.ReadStringSetting(id); };

  // 1. Search area and the frequency the tuner was left on.
  d.searchArea = readInt(s::AreaSize);
  d.tunerState.frequencyText = readString(s::InitFreq);

  // 2. Own locations, each with its locator, then the one in use.
  for (int i = 0; i < s::OwnLocationCount; ++i) {
    auto& loc = d.ownLocations[static_cast<std::size_t>(i)];
    loc.coordinates = readString(s::OwnCoords(i));
    loc.description = readString(s::OwnDescription(i));
    loc.locator = CoordinatesToLocator(loc.coordinates);
  }
  d.activeLocation = readInt(s::Active);

  // 3. RDS settings record with the port name.
  d.rds.rbds = readInt(s::RBDS);
  d.rds.validityOn = readInt(s::ValidityOn);
  d.rds.validityOff = readInt(s::ValidityOff);
  d.rds.underlinePs = readInt(s::Underline_PS);
  d.rds.underlineEonPs = readInt(s::Underline_EONPS);
  d.rds.fullPs = readInt(s::FullPS);
  d.rds.showCr = readInt(s::ShowCR);
  d.rds.showLf = readInt(s::ShowLF);
  d.rds.dst = readInt(s::DST);
  d.rds.qualityInterval = readInt(s::QualityInterval);
  d.rds.qualityAvgOn = readInt(s::QualityAvgOn);
  d.rds.portName = readString(s::COMport);
  d.rds.countryString = readString(s::CountryString);

  // 4. Tuner record.
  d.tuner.tunerType = readString(s::TunerType);
  d.tuner.keepRds = readInt(s::KeepRDS) != 0;
  d.tuner.keepRdsWindowIndex = readInt(s::KeepRDSfreqDiff);
  d.tuner.antennaALabel = std::string(Trim(readString(s::AntA)));
  d.tuner.antennaBLabel = std::string(Trim(readString(s::AntB)));
  d.tuner.showFmMode = readInt(s::ShowFMmode) != 0;
  d.tuner.showAntenna = readInt(s::ShowAntenna) != 0;
  d.tuner.showFilter = readInt(s::ShowFilter) != 0;
  d.tuner.showAttenuator = readInt(s::ShowAttenuator) != 0;
  d.tuner.onFrequencyDelayMs = std::clamp(readInt(s::OnFreqTimer), 100, 9999);

  // 5. Tuner state as it was left.
  d.tunerState.antenna = readInt(s::LastAntenna);
  d.tunerState.attenuator = readInt(s::LastAttenuator);
  d.tunerState.filter = readInt(s::LastFilter);
  d.tunerState.fmMode = readInt(s::LastFMmode);

  // 6. Finder settings and the country lists.
  d.finder.countOfMatches = readInt(s::CountOfMatches);
  d.finder.showBearingAndDistance = readInt(s::ShowBearingAndDistance);
  d.finder.findAfsAllLists = readInt(s::FindAFsAllLists);
  d.finder.findStnAllLists = readInt(s::FindStnAllLists);
  d.finder.initCountry = readString(s::InitCountry);
  d.finder.activeList = readInt(s::ActiveList);
  for (int i = 0; i < s::CountryListCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    d.finder.countryListNames[k] = readString(s::CountryListName(i));
    d.finder.countryLists[k] = readString(s::CountryList(i));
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
          readString(s::QuickKey(set, slot));
    }
  }
  d.finder.initCountry = ToUpperAscii(d.finder.initCountry);
  for (auto& set : d.finder.quickKeys) {
    for (auto& code : set) code = ToUpperAscii(code);
  }

  // 9. Power filter.
  d.powerFilter.rangeIndex = readInt(s::PwrFilterNbr);
  d.powerFilter.showNoPower = readInt(s::PwrFilterNoPwr);
  d.powerFilter.countryList = readString(s::PwrFilterCountryList);

  // 10. Alarm and logging settings.
  d.alarms.sidetoneOn = readInt(s::SidetoneOn);
  d.alarms.sidetoneSpeed = readInt(s::SidetoneSpeed);
  d.alarms.sidetoneFreq = readInt(s::SidetoneFreq);
  d.alarms.noteReminder = readInt(s::NoteReminder);
  d.logging.autoLog = readInt(s::AutoLog);
  d.logging.freqCheck = readInt(s::FreqCheck);
  d.logging.piCheck = readInt(s::PIcheck);
  d.logging.autoDump = readInt(s::AutoDump);
  d.logging.screenDumpNotification = readInt(s::ScreenDumpNotification);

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
