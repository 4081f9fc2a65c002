#pragma once
// The PS and RT histories as the "PS & RT history" window lists them: the
// current entry first, then at most 199 earlier ones, newest first. Works on
// the station state, so it lists the stored histories while a screen dump is
// shown.
//
// Texts are given as shown (one '&' where the state holds "&&"): list and
// table cells show every character as it is.

#include <cstddef>
#include <string>
#include <vector>

#include "rds/StationState.h"

namespace farlo {

inline constexpr std::size_t kHistoryListEarlier = 199;

// The drop-down list: "<time>: <PS>" per item. The current PS comes first
// when it has a text; earlier ones follow up to the first empty text.
std::vector<std::string> PsHistoryItems(const RdsStationState& state);

// The RT table: (" UTC", "RT", "RT+") per row, the same way; "RT+" is the
// RT+ line the text had, empty for none.
std::vector<RdsHistoryEntry> RtHistoryRows(const RdsStationState& state);

// Whether the PS history holds an earlier entry; the window fills its list
// again from the state when the list gets the focus and this is true.
bool HasEarlierPs(const RdsStationState& state);

}  // namespace farlo
