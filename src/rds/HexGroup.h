#pragma once
// One RDS group as recorded or reported: four blocks, each received or lost.

#include <array>
#include <cstdint>

#include "common/Clock.h"

namespace farlo {

// One line of the hex format. Block i (0 A, 1 B, 2 C or C', 3 D) is in
// words[i] when received[i] is set.
struct HexGroup {
  std::array<std::uint16_t, 4> words{};
  std::array<bool, 4> received{};
  // A trailing "@" stamp with a full date and time: when the group was
  // logged, taken as UTC.
  bool hasTime = false;
  DateTime time;
  double timeFraction = 0.0;  // of a second, from the stamp's decimals
  // The stamp has the form of a date and time the calendar does not have
  // (2019/02/30, 25:00:00): the group is kept, the time is not.
  bool badTime = false;
};

// Which blocks of a group go to the decoder (index 0 A .. 3 D). A line is one
// group, so each received block keeps its place: B, C and D count when A was
// lost, D when C was lost, as the synchroniser delivers them from a stream
// whose groups stand where the group before them put them. Without its B a
// group's C and D say nothing (B tells what they carry), so then only A
// goes.
std::array<bool, 4> DeliveredBlocks(const HexGroup& group);

}  // namespace farlo
