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

// How many blocks of a group the synchroniser would deliver: from block A on,
// up to the first one that was lost. A block after a lost one would be
// decoded with the block B of an earlier group, so it is never used.
int DeliveredBlocks(const HexGroup& group);

}  // namespace farlo
