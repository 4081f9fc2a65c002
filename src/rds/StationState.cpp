/*
 * Implements the bounded AF code lists, the reset of EON entries and of the whole station state,
 * and the newest-first histories. RdsAfCodes keeps codes in a fixed array whose unused slots hold
 * kNoAfCode. Add only appends, so ascending order holds only after Sort is called. Clear puts
 * every raw value back to its unknown marker and empties texts and vectors without releasing
 * capacity, so the constructor's reservation of both histories lasts.
 */
#include "rds/StationState.h"

#include <algorithm>

namespace farlo {

bool RdsAfCodes::Contains(std::uint32_t code) const {
  for (std::uint32_t i = 0; i < count; ++i) {
    if (codes[i] == code) return true;
  }
  return false;
}

// Rejects a duplicate, or any code once 60 are held, so count never passes codes.size(). The false
// return lets the caller tell whether the list changed.
bool RdsAfCodes::Add(std::uint32_t code) {
  if (count >= codes.size() || Contains(code)) return false;
  codes[count++] = code;
  return true;
}

// Sorts only the used prefix; the kNoAfCode fillers past count are left untouched.
void RdsAfCodes::Sort() { std::sort(codes.begin(), codes.begin() + count); }

void RdsAfCodes::Clear() {
  codes.fill(kNoAfCode);
  count = 0;
}

void RdsEonEntry::Clear() {
  mappedCodes.fill(kNoAfCode);
  for (auto& t : mappedTexts) t.clear();
  pi = 255;
  piText.clear();
  ps.fill(255);
  psText.clear();
  pty = 255;
  ptyName.clear();
  tp = 255;
  tpText.clear();
  ta = 255;
  taText.clear();
  pinDay = pinHour = pinMinute = 255;
  pinText.clear();
}

RdsStationState::RdsStationState() {
  psHistory.reserve(kHistoryCapacity);
  rtHistory.reserve(kHistoryCapacity);
  Clear();
}

void RdsStationState::Clear() {
  pi = kNoPi;
  piText.clear();
  lastPi = kNoPi;
  repeatCount = 0;
  frequencyAtPi = 0;
  identificationLevel = 0;
  countryText.clear();
  basedOn.clear();

  afChangeBits = 0;
  tuningFrequency = kNoAfCode;
  afMethod = kNoAfMethod;
  afCodes.Clear();
  afText.clear();
  for (auto& list : afLists) {
    list.tuningFrequency = kNoAfCode;
    list.codes.Clear();
    list.text.clear();
  }
  afGroups.fill(0);
  afHeadGroups.fill(0);
  afPairsOnce.reset();
  afPairsTwice.reset();

  ctHour = ctMinute = 255;
  ctSign = kNoCtSign;
  ctOffset = 255;
  ctText.clear();

  di.fill(255);
  diText.clear();
  ecc = 255;
  eccText.clear();
  lic = 255;
  languageText.clear();
  ms = 255;
  msText.clear();
  ta = 255;
  taText.clear();
  tp = 255;
  tpText.clear();
  pty = 255;
  ptyName.clear();
  pinDay = pinHour = pinMinute = 255;
  pinText.clear();

  ps.fill(255);
  psTime.clear();
  psText.clear();
  psHistory.clear();

  rtAbFlag = 255;
  rtVersion = 255;
  rt.fill(255);
  rtTime.clear();
  rtText.clear();
  rtHistory.clear();

  eonLastIndex = 0;
  eonChangeBits = 0;
  eonCount = 0;
  eonTuningCodes.fill(kNoAfCode);
  for (auto& t : eonTuningTexts) t.clear();
  for (auto& e : eon) e.Clear();
  extras.Clear();
}

void RdsStationState::PushHistory(std::vector<RdsHistoryEntry>& history, const std::string& time,
                                  const std::string& text, const std::string& rtPlus) {
  if (history.size() < kHistoryCapacity) history.emplace_back();
  // The last entry (new, or the oldest of a full history) moves to the front
  // and takes the new pair; its strings keep their storage.
  std::rotate(history.rbegin(), history.rbegin() + 1, history.rend());
  // When the history is full, no entry is added, so the rotate recycles the oldest. For example,
  // with three entries [a, b, c] the vector becomes [c, a, b], and c's strings then receive the
  // new time, text and RT+ line.
  history.front().time = time;
  history.front().text = text;
  history.front().rtPlus = rtPlus;
}

}  // namespace farlo
