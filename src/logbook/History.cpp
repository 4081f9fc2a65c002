/*
 * Builds the lists of the history window from the station state. The current PS or RT comes first
 * when it has a text, then earlier entries in the state's history order. The earlier entries stop
 * at the first empty text or after kHistoryListEarlier, so each list has at most 200 entries.
 */
#include "logbook/History.h"

#include "rds/RdsTables.h"

namespace farlo {

std::vector<std::string> PsHistoryItems(const RdsStationState& state) {
  std::vector<std::string> items;
  if (!state.psText.empty()) items.push_back(state.psTime + ": " + ShownText(state.psText));
  for (std::size_t k = 0; k < state.psHistory.size() && k < kHistoryListEarlier; ++k) {
    const RdsHistoryEntry& e = state.psHistory[k];
    if (e.text.empty()) break;
    items.push_back(e.time + ": " + ShownText(e.text));
  }
  return items;
}

std::vector<RdsHistoryEntry> RtHistoryRows(const RdsStationState& state) {
  std::vector<RdsHistoryEntry> rows;
  if (!state.rtText.empty())
    rows.push_back({state.rtTime, ShownText(state.rtText), ShownText(state.extras.rtPlusText)});
  for (std::size_t k = 0; k < state.rtHistory.size() && k < kHistoryListEarlier; ++k) {
    const RdsHistoryEntry& e = state.rtHistory[k];
    if (e.text.empty()) break;
    rows.push_back({e.time, ShownText(e.text), ShownText(e.rtPlus)});
  }
  return rows;
}

// Looks only at the first earlier entry; an empty text there means no history, as the lists stop
// at the first empty text.
bool HasEarlierPs(const RdsStationState& state) {
  return !state.psHistory.empty() && !state.psHistory.front().text.empty();
}

}  // namespace farlo
