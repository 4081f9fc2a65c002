/*
 * Walks every entry of each list file whose country is active and counts the entries with a
 * non-blank status under their 4-character square. The counting table is searched linearly, and it
 * is sorted by square text once all files are read.
 */
#include "geo/HeardSquares.h"

#include <algorithm>

#include "common/FixedColumns.h"

namespace farlo {

std::vector<HeardSquare> CollectHeardSquares(const IHeardStationSource& source) {
  std::vector<HeardSquare> table;
  for (int file = 0; file < source.GetFileCount(); ++file) {
    if (!source.IsCountryActive(source.GetFileCountryCode(file))) continue;
    const int count = source.GetFileEntryCount(file);
    for (int i = 0; i < count; ++i) {
      const std::string entry = source.GetFileEntry(file, i);
      const std::string_view status = Column(entry, 33, 1);
      if (status.empty() || status[0] == ' ') continue;
      const std::string_view square = Column(entry, 26, 4);
      if (Trim(square).empty()) continue;
      // Squares are matched on their four untrimmed columns, so two texts that differ only in
      // blanks count as different squares.
      auto it = std::find_if(table.begin(), table.end(), [&](const HeardSquare& h) { return h.square == square; });
      if (it == table.end()) {
        if (table.size() >= static_cast<std::size_t>(kMaxHeardSquares)) continue;
        table.push_back({0, std::string(square)});
        it = table.end() - 1;
      }
      ++it->count;
    }
  }
  // Sorted only after counting, in plain byte order, so "JO99" comes before "KP20".
  std::sort(table.begin(), table.end(), [](const HeardSquare& a, const HeardSquare& b) { return a.square < b.square; });
  return table;
}

}  // namespace farlo
