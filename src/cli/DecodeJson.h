#pragma once
// farlo-cli decode --format json: one JSON object per input group, one per
// line, with what the group carried and what it changed in the station
// state. Field names follow the JSON of common RDS tools where the meaning
// is the same ("pi", "group", "tp", "prog_type", "ps", "radiotext",
// "alt_frequencies", "clock_time", "radiotext_plus", "pty_name", "long_ps",
// "enhanced_radiotext", "ecc", "language", "prog_item_started",
// "other_network", "open_data_app", "bler"...), so scripts written for them
// read it. Texts are UTF-8.

#include <cstdint>
#include <string>

#include "rds/HexGroup.h"
#include "rds/StationState.h"

namespace farlo::cli {

// The line of one group (without the line break): `flags` are the
// decoder's change flags of its blocks, `state` the state after it.
std::string GroupJsonLine(const HexGroup& group, std::uint32_t flags, const RdsStationState& state, bool rbds);

}  // namespace farlo::cli
