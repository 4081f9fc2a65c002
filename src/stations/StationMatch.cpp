#include "stations/StationMatch.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "common/FixedColumns.h"
#include "stations/StationDatabase.h"

namespace farlo {

namespace {

// The columns between the country code and the station name (PI, power,
// locator, ...) take no part in the comparison.
constexpr std::size_t kFirstIgnored = 11;
constexpr std::size_t kLastIgnored = 35;

char Compared(std::string_view text, std::size_t c) {
  return c >= kFirstIgnored && c <= kLastIgnored ? ' ' : text[c];
}

// FNV-1a of the text as compared.
std::uint64_t ComparedHash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t c = 0; c < text.size(); ++c) {
    h ^= static_cast<unsigned char>(Compared(text, c));
    h *= 1099511628211ull;
  }
  return h;
}

bool ComparedEqual(std::string_view trimmedEntry, std::string_view key) {
  if (trimmedEntry.size() != key.size()) return false;
  for (std::size_t c = 0; c < key.size(); ++c) {
    if (Compared(trimmedEntry, c) != key[c]) return false;
  }
  return true;
}

void AppendRightCut(std::string& out, std::string_view text, std::size_t width) {
  text = text.substr(0, width);
  out.append(width - text.size(), ' ');
  out.append(text);
}

bool SlotLess(std::uint64_t ha, std::uint32_t fa, std::uint32_t ea, std::uint64_t hb, std::uint32_t fb,
              std::uint32_t eb) {
  return std::tie(ha, fa, ea) < std::tie(hb, fb, eb);
}

}  // namespace

CStationMatchIndex::CStationMatchIndex(const CStationDatabase& stations) : m_stations(stations) {
  std::size_t total = 0;
  for (int f = 0; f < stations.GetFileCount(); ++f) total += static_cast<std::size_t>(stations.GetFileEntryCount(f));
  m_slots.reserve(total);
  for (int f = 0; f < stations.GetFileCount(); ++f) {
    const CEntryList& entries = stations.GetFileEntries(f);
    for (int i = 0; i < entries.Size(); ++i) {
      m_slots.push_back(Slot{ComparedHash(TrimRight(entries.At(i))), static_cast<std::uint32_t>(f),
                             static_cast<std::uint32_t>(i)});
    }
  }
  std::sort(m_slots.begin(), m_slots.end(), [](const Slot& a, const Slot& b) {
    return SlotLess(a.hash, a.file, a.entry, b.hash, b.file, b.entry);
  });
}

std::string_view CStationMatchIndex::Find(std::string_view frequency, std::string_view code,
                                          std::string_view stationText) const {
  const int file = m_stations.FindFileByCode(code);
  if (file < 0) return {};
  std::string key;
  key.reserve(37 + stationText.size());
  AppendRightCut(key, frequency, 6);
  key += ' ';
  AppendRightCut(key, code, 3);
  key.append(27, ' ');
  key.append(stationText);
  const std::uint64_t hash = ComparedHash(key);
  const auto first = std::lower_bound(m_slots.begin(), m_slots.end(), hash,
                                      [](const Slot& s, std::uint64_t h) { return s.hash < h; });
  const CEntryList& entries = m_stations.GetFileEntries(file);
  for (auto it = first; it != m_slots.end() && it->hash == hash; ++it) {
    if (it->file != static_cast<std::uint32_t>(file)) continue;
    const std::string_view entry = entries.At(static_cast<int>(it->entry));
    if (ComparedEqual(TrimRight(entry), key)) return entry;
  }
  return {};
}

}  // namespace farlo
