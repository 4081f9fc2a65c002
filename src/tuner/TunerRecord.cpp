/*
 * Maps tuner type names to models by their position in kTunerTypeNames, and gives the panel texts
 * and the rules deciding which state panels the configured model shows.
 */
#include "tuner/TunerRecord.h"

namespace farlo {

// The index in kTunerTypeNames is the enumerator value; the match is exact and case-sensitive, and
// an unknown name gives kNone.
TunerModel TunerModelFromName(std::string_view name) {
  for (std::size_t i = 0; i < kTunerTypeNames.size(); ++i) {
    if (kTunerTypeNames[i] == name) return static_cast<TunerModel>(i);
  }
  return TunerModel::kNone;
}

std::string_view TunerTypeName(TunerModel model) {
  const auto i = static_cast<std::size_t>(model);
  // An out-of-range model value gives the first name rather than reading past the table.
  return i < kTunerTypeNames.size() ? kTunerTypeNames[i] : kTunerTypeNames[0];
}

// The ST-SE520 counts as Sony but lacks the status lines of the other three.
bool IsSony(TunerModel model) { return model == TunerModel::kSonySe520 || HasSonyStatusLines(model); }

bool HasSonyStatusLines(TunerModel model) {
  return model == TunerModel::kSonySe700 || model == TunerModel::kSonySa3es || model == TunerModel::kSonySa5es;
}

std::string_view FmModeText(int fmMode) { return fmMode == 0 ? "Mono" : "Stereo"; }

std::string AntennaText(const TunerRecord& record, int antenna) {
  return antenna == 0 ? record.antennaALabel : record.antennaBLabel;
}

std::string_view FilterText(int filter) { return filter == 0 ? "Narrow" : "Wide"; }

// Value 0 shows "On", the reverse of the other panels' ordering.
std::string_view AttenuatorText(int attenuator) { return attenuator == 0 ? "On" : "Off"; }

// A panel needs both its record flag and a model that reports the value; an ST-SE520 shows FM mode
// but never antenna, filter or attenuator.
bool FmModeShown(const TunerRecord& record) {
  return record.showFmMode && IsSony(TunerModelFromName(record.tunerType));
}

bool AntennaShown(const TunerRecord& record) {
  return record.showAntenna && HasSonyStatusLines(TunerModelFromName(record.tunerType));
}

bool FilterShown(const TunerRecord& record) {
  return record.showFilter && HasSonyStatusLines(TunerModelFromName(record.tunerType));
}

bool AttenuatorShown(const TunerRecord& record) {
  return record.showAttenuator && HasSonyStatusLines(TunerModelFromName(record.tunerType));
}

}  // namespace farlo
