/*
 * Answers what CStationDatabase::FindStation answers without scanning a list. The constructor
 * hashes every loaded entry with columns 11 to 35 blanked and sorts the slots by hash, file and
 * entry, then records where each value of the hash's top 16 bits begins. Find builds its key in
 * the same column form, narrows to that bucket and hash run, and confirms each candidate by a full
 * comparison, since hashes can collide. The returned view points into the database's entries.
 */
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
// Inclusive: columns 11 to 35 count as blanks, matching the blanks the key holds there.
constexpr std::size_t kLastIgnored = 35;
// 65,536 directory entries: a quarter of a megabyte, a few slots each for
// the largest station sets.
constexpr int kDirectoryBits = 16;

char Compared(std::string_view text, std::size_t c) { return c >= kFirstIgnored && c <= kLastIgnored ? ' ' : text[c]; }

// FNV-1a of the text as compared.
std::uint64_t ComparedHash(std::string_view text) {
  // The standard 64-bit FNV-1a offset basis; the multiplier below is its prime.
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t c = 0; c < text.size(); ++c) {
    h ^= static_cast<unsigned char>(Compared(text, c));
    h *= 1099511628211ull;
  }
  return h;
}

bool ComparedEqual(std::string_view trimmedEntry, std::string_view key) {
  // The key already has blanks in the ignored columns, so only the entry goes through Compared;
  // lengths must agree after trailing blanks are trimmed.
  if (trimmedEntry.size() != key.size()) return false;
  for (std::size_t c = 0; c < key.size(); ++c) {
    if (Compared(trimmedEntry, c) != key[c]) return false;
  }
  return true;
}

void AppendRightCut(std::string& out, std::string_view text, std::size_t width) {
  // Cut before padding, so each part fills exactly its width and the station text starts at column
  // 37.
  text = text.substr(0, width);
  out.append(width - text.size(), ' ');
  out.append(text);
}

bool SlotLess(std::uint64_t ha, std::uint32_t fa, std::uint32_t ea, std::uint64_t hb, std::uint32_t fb,
              std::uint32_t eb) {
  // Equal hashes fall back to file and entry, so a run of one hash is in list order and the first
  // hit is the file's first matching entry.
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
      m_slots.push_back(
          Slot{ComparedHash(TrimRight(entries.At(i))), static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(i)});
    }
  }
  std::sort(m_slots.begin(), m_slots.end(),
            [](const Slot& a, const Slot& b) { return SlotLess(a.hash, a.file, a.entry, b.hash, b.file, b.entry); });
  // One counter per bucket plus one: slot counts go into entry b+1, and after the running sum the
  // slots of bucket b lie from m_directory[b] up to m_directory[b+1].
  m_directory.assign((std::size_t{1} << kDirectoryBits) + 1, 0);
  for (const Slot& slot : m_slots) ++m_directory[(slot.hash >> (64 - kDirectoryBits)) + 1];
  for (std::size_t i = 1; i < m_directory.size(); ++i) m_directory[i] += m_directory[i - 1];
  for (int f = 0; f < stations.GetFileCount(); ++f) m_codes.emplace_back(stations.GetFileCountryCode(f), f);
  // Stable, so that of two files with one code the first stays first.
  std::stable_sort(m_codes.begin(), m_codes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

int CStationMatchIndex::FileOfCode(std::string_view code) const {
  // The stable sort puts the first file of a code first, so lower_bound finds it; -1 when no file
  // has the code.
  const auto it = std::lower_bound(m_codes.begin(), m_codes.end(), code,
                                   [](const auto& entry, std::string_view c) { return entry.first < c; });
  return it != m_codes.end() && it->first == code ? it->second : -1;
}

std::string_view CStationMatchIndex::Find(std::string_view frequency, std::string_view code,
                                          std::string_view stationText) const {
  const int file = FileOfCode(code);
  if (file < 0) return {};
  std::string key;
  key.reserve(37 + stationText.size());
  AppendRightCut(key, frequency, 6);
  key += ' ';
  AppendRightCut(key, code, 3);
  key.append(27, ' ');
  key.append(stationText);
  const std::uint64_t hash = ComparedHash(key);
  // A hash whose top 16 bits are 0x3A7F is searched between m_directory[0x3A7F] and
  // m_directory[0x3A80].
  const std::size_t bucket = hash >> (64 - kDirectoryBits);
  const auto end = m_slots.begin() + static_cast<std::ptrdiff_t>(m_directory[bucket + 1]);
  const auto first = std::lower_bound(m_slots.begin() + static_cast<std::ptrdiff_t>(m_directory[bucket]), end, hash,
                                      [](const Slot& s, std::uint64_t h) { return s.hash < h; });
  const CEntryList& entries = m_stations.GetFileEntries(file);
  for (auto it = first; it != end && it->hash == hash; ++it) {
    // Equal hashes from other files are skipped; a different text with the same hash fails the
    // full comparison below.
    if (it->file != static_cast<std::uint32_t>(file)) continue;
    const std::string_view entry = entries.At(static_cast<int>(it->entry));
    if (ComparedEqual(TrimRight(entry), key)) return entry;
  }
  return {};
}

}  // namespace farlo
