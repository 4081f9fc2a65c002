#include "stations/StationSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/FixedColumns.h"
#include "geo/SquareSet.h"
#include "geo/CountryTable.h"
#include "stations/PowerFilter.h"
#include "stations/StationDatabase.h"

namespace farlo {

namespace {

void AppendRight(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

std::string FrequencyThenBlanks(std::string_view frequency, std::size_t blanks) {
  std::string key;
  AppendRight(key, frequency, 6);
  key.append(blanks, ' ');
  return key;
}

bool IsBlankText(std::string_view text) { return Trim(text).empty(); }

// The PI pattern test of the PI search: positions where the pattern has "*"
// are left out of the comparison.
bool MatchesPiPattern(std::string_view pi, std::string_view pattern) {
  if (pi.size() != pattern.size() || IsBlankText(pi)) return false;
  for (std::size_t i = 0; i < pi.size(); ++i) {
    if (pattern[i] != '*' && pattern[i] != pi[i]) return false;
  }
  return true;
}

std::uint32_t PackSquare(std::string_view square) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(i < square.size() ? square[i] : ' ');
  return v;
}

// ASCII letters to upper case, other bytes as they are; `out` has room for
// all of `text`. Arithmetic rather than a table, so the loop vectorises.
void UpperAscii(std::string_view text, char* out) {
  const char* in = text.data();
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = in[i];
    out[i] = static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26 ? 32 : 0));
  }
}

// Collects the matches of one search in the order the result list shows
// them. Each match goes in at the insertion position, after every entry
// there whose frequency and country (first 10 characters) sort at or before
// it; the position never moves backwards. A linked list keeps every
// insertion cheap however the matches arrive; the list is laid out once at
// the end.
class CResultBuilder {
 public:
  void AddToResult(std::string_view entry) {
    const std::string_view key = entry.substr(0, 10);
    while (m_at >= 0 && m_nodes[static_cast<std::size_t>(m_at)].entry.substr(0, 10) <= key) {
      m_prev = m_at;
      m_at = m_nodes[static_cast<std::size_t>(m_at)].next;
    }
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back({entry, m_at});
    if (m_prev < 0) {
      m_head = index;
    } else {
      m_nodes[static_cast<std::size_t>(m_prev)].next = index;
    }
    m_at = index;
    m_characters += entry.size();
  }

  int Count() const { return static_cast<int>(m_nodes.size()); }

  CEntryList Build() const {
    CEntryList list;
    list.Reserve(m_nodes.size(), m_characters);
    for (int i = m_head; i >= 0; i = m_nodes[static_cast<std::size_t>(i)].next) {
      list.Append(m_nodes[static_cast<std::size_t>(i)].entry);
    }
    return list;
  }

 private:
  struct Node {
    std::string_view entry;
    int next = -1;
  };
  std::vector<Node> m_nodes;
  int m_head = -1;
  int m_prev = -1;  // node before the insertion position, -1 at the front
  int m_at = -1;    // node at the insertion position, -1 at the end
  std::size_t m_characters = 0;
};

}  // namespace

bool EqualWithoutSecond(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() < 2) return a == b;
  return a[0] == b[0] && a.substr(2) == b.substr(2);
}

std::string MakeFrequencyKey(std::string_view frequency) { return FrequencyThenBlanks(frequency, 0); }

std::string MakePiKey(std::string_view frequency, std::string_view pi) {
  std::string key = FrequencyThenBlanks(frequency, 15);
  AppendRight(key, pi, 4);
  return key;
}

std::string MakeCountryKey(std::string_view frequency, std::string_view code) {
  std::string key = FrequencyThenBlanks(frequency, 1);
  AppendRight(key, code, 3);
  return key;
}

std::string MakeStationNameKey(std::string_view frequency, std::string_view name) {
  return FrequencyThenBlanks(frequency, 31).append(name);
}

std::string MakeAreaKey(std::string_view frequency, std::string_view square) {
  return FrequencyThenBlanks(frequency, 20).append(square);
}

std::string MakeStatusKey(std::string_view frequency, std::string_view status) {
  return FrequencyThenBlanks(frequency, 27).append(status);
}

std::string MakeFindAfsKey(std::string_view frequency, std::string_view pi, std::string_view afText) {
  std::string key = FrequencyThenBlanks(frequency, 1);
  AppendRight(key, pi, 4);
  key += ' ';
  key.append(afText);
  return key;
}

// The search kinds, with access to the database's lists.
class CStationSearcher {
 public:
  CStationSearcher(CStationDatabase& db, bool refine) : m_db(db), m_refine(refine) {}

  SearchResult Run(int kind, std::string_view key, const SearchArea& area);

 private:
  // Calls fn(entry) for every candidate: the entries of the active list
  // files, file by file, or when refining the entries of the result list
  // shown that belong to active countries.
  template <class Fn>
  void ForEachCandidate(Fn fn) const;

  void Frequency(std::string_view key);
  void Pi(std::string_view key);
  void Country(std::string_view key);
  void StationName(std::string_view key);
  void PowerFilter();
  void Area(std::string_view key, const SearchArea& area);
  void Status();
  void FindStn(std::string_view key);
  void FindAfs(std::string_view key);
  void PartialText(std::string& key);

  CStationDatabase& m_db;
  bool m_refine = false;
  CResultBuilder m_builder;
  bool m_inactiveMatch = false;  // a match of a country that is not active
  std::vector<char> m_activeFiles;
};

template <class Fn>
void CStationSearcher::ForEachCandidate(Fn fn) const {
  if (!m_refine) {
    const std::vector<char> active = m_db.ActiveFiles();
    for (std::size_t f = 0; f < m_db.m_files.size(); ++f) {
      if (!active[f]) continue;
      const CEntryList& entries = m_db.m_files[f].entries;
      for (int i = 0; i < entries.Size(); ++i) {
        fn(entries.At(i));
      }
    }
    return;
  }
  // One flag per country row (and one for an unknown code), read once.
  std::array<char, kCountryCount + 1> activeRows{};
  activeRows.fill(1);
  const int list = m_db.GetActiveList();
  if (list != kAllFilesList) {
    const std::string flags = m_db.m_settings.CountryListFlags(list);
    for (int row = 0; row <= kCountryCount; ++row) {
      activeRows[static_cast<std::size_t>(row)] = static_cast<char>(IsCountryFlagged(flags, row));
    }
  }
  const CEntryList& shown = m_db.m_result;
  for (int i = 0; i < shown.Size(); ++i) {
    const std::string_view entry = shown.At(i);
    if (!activeRows[static_cast<std::size_t>(CountryRowOfCode(EntryField(entry, field::kCountry)))]) continue;
    fn(entry);
  }
}

void CStationSearcher::Frequency(std::string_view key) {
  const std::string_view f = Column(key, 0, 6);
  ForEachCandidate([&](std::string_view e) {
    if (EntryField(e, field::kFrequency) == f) m_builder.AddToResult(e);
  });
}

void CStationSearcher::Pi(std::string_view key) {
  const std::string_view pi = Column(key, 21, 4);
  if (IsBlankText(pi)) return;
  const bool wildcard = !m_refine && pi.find('*') != std::string_view::npos;
  ForEachCandidate([&](std::string_view e) {
    const std::string_view entryPi = EntryField(e, field::kPi);
    if (entryPi == pi || (wildcard && MatchesPiPattern(entryPi, pi))) m_builder.AddToResult(e);
  });
}

void CStationSearcher::Country(std::string_view key) {
  const std::string_view code = Column(key, 7, 3);
  if (m_refine) {
    const CEntryList& shown = m_db.m_result;
    for (int i = 0; i < shown.Size(); ++i) {
      if (EntryField(shown.At(i), field::kCountry) == code) m_builder.AddToResult(shown.At(i));
    }
    return;
  }
  const int file = m_db.FindFileByCode(code);
  if (file < 0) return;
  const CEntryList& entries = m_db.GetFileEntries(file);
  for (int i = 0; i < entries.Size(); ++i) m_builder.AddToResult(entries.At(i));
}

void CStationSearcher::StationName(std::string_view key) {
  const std::string_view name = EntryField(key, field::kStationName);
  ForEachCandidate([&](std::string_view e) {
    if (EntryField(e, field::kStationName) == name) m_builder.AddToResult(e);
  });
}

void CStationSearcher::PowerFilter() {
  const IStationSettings& settings = m_db.m_settings;
  const PowerRange& range = GetPowerRange(settings.PowerFilterNumber());
  m_db.m_powerLow = range.low;
  m_db.m_powerHigh = range.high;
  m_db.m_powerNoPower = settings.PowerFilterNoPower();
  const std::string flags = settings.PowerFilterCountries();
  // Always the list shown, whatever the refinement flag says.
  const bool refine = m_refine;
  m_refine = true;
  ForEachCandidate([&](std::string_view e) {
    const bool filtered = IsCountryFlagged(flags, CountryRowOfCode(EntryField(e, field::kCountry)));
    if (!IsPowerFilteredOut(EntryField(e, field::kPower), filtered, m_db.m_powerLow, m_db.m_powerHigh,
                            m_db.m_powerNoPower)) {
      m_builder.AddToResult(e);
    }
  });
  m_refine = refine;
}

void CStationSearcher::Area(std::string_view key, const SearchArea& area) {
  const std::string_view square = Column(key, 26, 4);
  if (IsBlankText(square)) return;
  // The main view offers 0 to 6; anything else must not build a huge set.
  const int size = std::clamp(area.areaSize, 0, kAreaSizeMap);
  std::vector<std::uint32_t> set;
  for (const std::string& s : BuildSquareSet(size, square, area.mapArea)) set.push_back(PackSquare(s));
  std::sort(set.begin(), set.end());
  if (set.empty()) return;
  ForEachCandidate([&](std::string_view e) {
    const std::string_view entrySquare = EntryField(e, field::kSquare);
    if (entrySquare.size() == 4 && !IsBlankText(entrySquare) &&
        std::binary_search(set.begin(), set.end(), PackSquare(entrySquare))) {
      m_builder.AddToResult(e);
    }
  });
  if (m_builder.Count() > 0) m_db.m_searchedSquare = size == kAreaSizeMap ? std::string("Map") : std::string(square);
}

void CStationSearcher::Status() {
  ForEachCandidate([&](std::string_view e) {
    const std::string_view status = EntryField(e, field::kStatus);
    if (!status.empty() && status[0] != ' ') m_builder.AddToResult(e);
  });
}

void CStationSearcher::FindStn(std::string_view key) {
  const std::string_view f = Column(key, 0, 6);
  const std::string_view pi = Column(key, 21, 4);
  // A received station always has a PI; a blank one would pair it with
  // every listed station whose PI is unknown.
  if (IsBlankText(pi)) return;
  const bool allLists = m_db.m_settings.FindStationInAllLists();
  m_activeFiles = m_db.ActiveFiles();
  for (std::size_t file = 0; file < m_db.m_files.size(); ++file) {
    if (!allLists && !m_activeFiles[file]) continue;
    const CEntryList& entries = m_db.m_files[file].entries;
    for (int i = 0; i < entries.Size(); ++i) {
      const std::string_view e = entries.At(i);
      const std::string_view entryFrequency = EntryField(e, field::kFrequency);
      // Lists are in frequency order: nothing further down can match.
      if (entryFrequency > f) break;
      if (entryFrequency == f && EqualWithoutSecond(EntryField(e, field::kPi), pi)) {
        m_builder.AddToResult(e);
        if (!m_activeFiles[file]) m_inactiveMatch = true;
      }
    }
  }
}

void CStationSearcher::FindAfs(std::string_view key) {
  const std::string_view pi = Column(key, 7, 4);
  if (IsBlankText(pi)) return;
  std::vector<std::string> frequencies;
  const std::string_view afs = ColumnFrom(key, 12);
  std::size_t pos = 0;
  while (static_cast<int>(frequencies.size()) < kMaxFindAfsFrequencies) {
    const std::size_t blank = afs.find(' ', pos);
    if (blank == std::string_view::npos) break;  // a last frequency without its blank is not taken
    const std::string_view token = afs.substr(pos, blank - pos);
    pos = blank + 1;
    if (!token.empty()) frequencies.push_back(NormaliseAfFrequency(token));
  }
  if (frequencies.empty()) return;
  const bool allLists = m_db.m_settings.FindAfsInAllLists();
  m_activeFiles = m_db.ActiveFiles();
  for (std::size_t file = 0; file < m_db.m_files.size(); ++file) {
    if (!allLists && !m_activeFiles[file]) continue;
    const CEntryList& entries = m_db.m_files[file].entries;
    for (int i = 0; i < entries.Size(); ++i) {
      const std::string_view e = entries.At(i);
      if (!EqualWithoutSecond(EntryField(e, field::kPi), pi)) continue;
      const std::string_view f = EntryField(e, field::kFrequency);
      if (std::find(frequencies.begin(), frequencies.end(), f) == frequencies.end()) continue;
      m_builder.AddToResult(e);
      if (!m_activeFiles[file]) m_inactiveMatch = true;
    }
  }
}

void CStationSearcher::PartialText(std::string& key) {
  if (key.size() < kStationTextColumn + 2) return;
  const bool matchCase = key[kStationTextColumn] == '1';
  const bool removeSpaces = key[kStationTextColumn + 1] == '1';
  key.erase(kStationTextColumn, 2);
  if (!matchCase) key = ToUpperAscii(key);
  const std::string_view pattern = std::string_view(key).substr(kStationTextColumn);
  // An empty pattern would "occur" in every station. Blanks are taken out
  // of the station texts only, so a pattern with a blank cannot match them.
  if (pattern.empty() || (removeSpaces && pattern.find(' ') != std::string_view::npos)) return;

  // Upper-casing is done a whole list at a time into one reused buffer, a
  // loop the compiler turns into wide vector operations; each entry then
  // reads its own stretch of the folded copy. This scan is most of the time
  // of a search over every station.
  std::string folded;
  std::string squeezed;
  bool full = false;
  auto scanList = [&](const CEntryList& list) {
    const std::string_view plain = list.Text();
    std::string_view base = plain;
    if (!matchCase) {
      if (folded.size() < plain.size()) folded.resize(plain.size());
      UpperAscii(plain, folded.data());
      base = std::string_view(folded.data(), plain.size());
    }
    for (int i = 0; i < list.Size() && !full; ++i) {
      const std::string_view e = list.At(i);
      if (e.size() < kStationTextColumn + pattern.size()) continue;
      const std::size_t offset = static_cast<std::size_t>(e.data() - plain.data()) + kStationTextColumn;
      std::string_view text = base.substr(offset, e.size() - kStationTextColumn);
      if (removeSpaces) {
        // Most texts lack even the pattern's first character.
        if (text.find(pattern[0]) == std::string_view::npos) continue;
        if (squeezed.size() < text.size()) squeezed.resize(text.size());
        char* out = squeezed.data();
        std::size_t n = 0;
        for (char c : text) {
          out[n] = c;
          n += c != ' ';
        }
        text = std::string_view(out, n);
      }
      if (text.find(pattern) != std::string_view::npos) {
        m_builder.AddToResult(e);
        full = m_builder.Count() >= kMaxPartialMatches;
      }
    }
  };
  // Refining narrows the list shown, whatever the active list says.
  if (m_refine) {
    scanList(m_db.m_result);
    return;
  }
  const std::vector<char> active = m_db.ActiveFiles();
  for (std::size_t f = 0; f < m_db.m_files.size() && !full; ++f) {
    if (active[f]) scanList(m_db.m_files[f].entries);
  }
}

SearchResult CStationSearcher::Run(int kind, std::string_view key, const SearchArea& area) {
  SearchResult r;
  std::string selectKey(key);
  const std::string frequency(Column(key, 0, 6));
  switch (kind) {
    case search::kFrequency:
      Frequency(key);
      break;
    case search::kPi:
      Pi(key);
      break;
    case search::kCountry:
      Country(key);
      break;
    case search::kStationName:
      StationName(key);
      break;
    case search::kPowerFilter:
      PowerFilter();
      break;
    case search::kArea:
      Area(key, area);
      break;
    case search::kStatus:
      Status();
      break;
    case search::kFindStn:
      FindStn(key);
      break;
    case search::kFindAfs:
      FindAfs(key);
      selectKey = MakePiKey(frequency, Column(key, 7, 4));
      break;
    case search::kPartialText:
      PartialText(selectKey);
      break;
    default:
      break;
  }
  if (m_builder.Count() == 0) return r;

  // The matches may point into the list shown; the new list is built before
  // the old one goes.
  m_db.m_result = m_builder.Build();
  m_db.m_lastSearchKind = kind;
  r.changes |= change::kResultList;
  if (m_inactiveMatch && m_db.GetActiveList() != kAllFilesList) {
    m_db.SwitchToAllFiles();
    r.changes |= change::kActiveList;
  }
  r.select = m_db.SelectForKey(selectKey, frequency);
  if (kind == search::kPowerFilter) {
    // The filter thins the list around the station selected: it stays
    // selected, or, when filtered out, nothing is; a neighbour would look
    // like the station received.
    r.select = -1;
    for (int i = 0; i < m_db.m_result.Size(); ++i) {
      if (farlo::FormatDisplayLine(m_db.m_result.At(i)) == key) {
        r.select = i;
        break;
      }
    }
  }
  // The power filter shows its label; every other search that replaces the
  // list clears it, unless it only narrowed the filtered list.
  if (kind == search::kPowerFilter) {
    r.changes |= change::kPowerLabelShow;
  } else if (!m_refine) {
    r.changes |= change::kPowerLabelClear;
  }
  return r;
}

SearchResult CStationDatabase::Search(int kind, std::string_view key, bool refine, const SearchArea& area) {
  if (key.empty()) return {};
  CStationSearcher searcher(*this, refine);
  return searcher.Run(kind, key, area);
}

int CStationDatabase::SelectForKey(std::string_view key, std::string_view frequency) const {
  const std::string_view f = Column(frequency, 0, 6);
  int tracked = -1;
  std::string_view trackedFrequency;
  int selected = -1;
  for (int i = 0; i < m_result.Size(); ++i) {
    const std::string_view entry = m_result.At(i);
    const std::string_view ef = EntryField(entry, field::kFrequency);
    if (tracked < 0 || ef != trackedFrequency) {
      if (tracked < 0 || ef <= f) {
        tracked = i;
        trackedFrequency = ef;
      }
    }
    if (selected < 0 && ef > f) return tracked;
    // The key may be the display line of a station shown before; find that
    // station again. Columns that the display line leaves out (the locator's
    // subsquare, list-file columns 30 to 32) must not stop the match.
    if (ef == f && farlo::FormatDisplayLine(entry) == key) selected = i;
  }
  return selected >= 0 ? selected : tracked;
}

std::string CStationDatabase::FindStation(std::string_view frequency, std::string_view code,
                                          std::string_view stationText) const {
  const int file = FindFileByCode(code);
  if (file < 0) return {};
  std::string key;
  AppendRight(key, frequency, 6);
  key += ' ';
  AppendRight(key, code, 3);
  key.append(27, ' ');
  key.append(stationText);
  const CEntryList& entries = GetFileEntries(file);
  for (int i = 0; i < entries.Size(); ++i) {
    const std::string_view entry = entries.At(i);
    const std::string_view trimmed = TrimRight(entry);
    if (trimmed.size() != key.size()) continue;
    bool equal = true;
    for (std::size_t c = 0; c < key.size() && equal; ++c) {
      const char own = c >= 11 && c <= 35 ? ' ' : trimmed[c];
      equal = own == key[c];
    }
    if (equal) return std::string(entry);
  }
  return {};
}

}  // namespace farlo
