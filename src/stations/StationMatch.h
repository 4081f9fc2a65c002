#pragma once
// Finding the list entry of many logged stations at once. FindStation scans
// the country's whole list for one station; loading a year of day files
// would repeat that scan for every entry. The index hashes each entry once
// in the form FindStation compares, so a lookup costs a few comparisons.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace farlo {

class CStationDatabase;

class CStationMatchIndex {
 public:
  // Indexes the entries loaded now; the database must not load or change
  // its files while the index is used.
  explicit CStationMatchIndex(const CStationDatabase& stations);

  // The same entry as CStationDatabase::FindStation gives (the first of the
  // code's list file whose frequency, country and station text equal the
  // given ones), or an empty text.
  std::string_view Find(std::string_view frequency, std::string_view code, std::string_view stationText) const;

  // Bytes held, for memory figures.
  std::size_t MemoryBytes() const {
    return m_slots.capacity() * sizeof(Slot) + m_directory.capacity() * sizeof(std::uint32_t);
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t file = 0;
    std::uint32_t entry = 0;
  };
  int FileOfCode(std::string_view code) const;

  const CStationDatabase& m_stations;
  std::vector<Slot> m_slots;  // ordered by hash, file and entry
  // Where the slots of each value of the hash's top bits begin, so that a
  // lookup searches a handful of slots instead of all of them.
  std::vector<std::uint32_t> m_directory;
  // The first file of each country code, ordered by code.
  std::vector<std::pair<std::string, int>> m_codes;
};

}  // namespace farlo
