#include "stations/StationEntry.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/FixedColumns.h"
#include "geo/Coordinates.h"

namespace farlo {

namespace {

constexpr std::string_view kSixBlanks = "      ";
constexpr std::string_view kUnknownPower = "  0.000";
constexpr std::string_view kBlankPower = "       ";

// "%<width>s": right-aligned, never cut.
void AppendRight(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

// "%-<width>s".
void AppendLeft(std::string& out, std::string_view text, std::size_t width) {
  out.append(text);
  if (text.size() < width) out.append(width - text.size(), ' ');
}

std::string_view Power(std::string_view entry) { return Column(entry, 11, 7); }

}  // namespace

std::string_view EntryField(std::string_view entry, int id) {
  switch (id) {
    case field::kFrequency:
      return Column(entry, 0, 6);
    case field::kPolarisation:
      return Column(entry, 19, 1);
    case field::kPi:
      return Column(entry, 21, 4);
    case field::kCountry:
      return Column(entry, 7, 3);
    case field::kStationName: {
      const std::string_view text = ColumnFrom(entry, kStationTextColumn);
      const std::size_t comma = text.rfind(',');
      if (comma == std::string_view::npos) return text.substr(0, kMaxStationNameLength);
      return text.substr(0, comma);
    }
    case field::kPower:
      return Power(entry);
    case field::kSquare:
      return Column(entry, 26, 4);
    case field::kStatus:
      return Column(entry, 33, 1);
    case field::kColumn30:
      return Column(entry, 34, 1);
    case field::kLocator:
      return Column(entry, 26, 6);
    case field::kStationText:
      return ColumnFrom(entry, kStationTextColumn);
    default:
      return entry;
  }
}

namespace {

// One fixed field of a written line: which field, how wide, aligned how, and
// the separator written after it. The station text always ends the line.
struct LineField {
  int id;
  std::size_t width;
  bool left;
  const char* after;
};

template <std::size_t N>
std::string FormatLine(std::string_view entry, const LineField (&fields)[N]) {
  std::string out;
  out.reserve(entry.size() + 8);
  for (const LineField& f : fields) {
    if (f.left) {
      AppendLeft(out, EntryField(entry, f.id), f.width);
    } else {
      AppendRight(out, EntryField(entry, f.id), f.width);
    }
    out += f.after;
  }
  out.append(EntryField(entry, field::kStationText));
  return out;
}

constexpr LineField kDisplayLine[] = {{field::kFrequency, 6, false, " "}, {field::kCountry, 3, false, " "},
                                      {field::kPower, 7, false, " "},     {field::kPolarisation, 1, false, " "},
                                      {field::kPi, 4, false, " "},        {field::kSquare, 4, false, "   "},
                                      {field::kStatus, 1, false, "   "}};

constexpr LineField kListFileLine[] = {{field::kFrequency, 6, false, " "}, {field::kPolarisation, 1, false, " "},
                                       {field::kPi, 4, false, " "},        {field::kPower, 7, false, " "},
                                       {field::kLocator, 6, false, " "},   {field::kStatus, 1, false, "   "}};

constexpr LineField kLocatorListLine[] = {{field::kFrequency, 6, false, " "}, {field::kCountry, 3, false, " "},
                                          {field::kPower, 7, false, " "},     {field::kPolarisation, 1, false, " "},
                                          {field::kPi, 4, false, " "},        {field::kLocator, 6, true, " "},
                                          {field::kStatus, 1, false, "   "}};

}  // namespace

std::string FormatDisplayLine(std::string_view entry) { return FormatLine(entry, kDisplayLine); }

std::string FormatListFileLine(std::string_view entry) { return FormatLine(entry, kListFileLine); }

std::string FormatLocatorListLine(std::string_view entry) { return FormatLine(entry, kLocatorListLine); }

std::string NormaliseAfFrequency(std::string_view frequency) {
  std::string out(frequency);
  const std::size_t dot = out.find('.');
  if (dot != std::string::npos && out.size() == dot + 2 && out[dot + 1] >= '0' && out[dot + 1] <= '9') out += '0';
  if (out.size() == 5) out.insert(out.begin(), ' ');
  return out;
}

// ---- CEntryList ----

void CEntryList::Clear() {
  m_text.clear();
  m_refs.clear();
}

void CEntryList::Reserve(std::size_t entries, std::size_t characters) {
  m_refs.reserve(entries);
  m_text.reserve(characters);
}

void CEntryList::Append(std::string_view entry) {
  // Offsets are 32-bit; a list never comes near that, but a list that would
  // overflow them drops the entry rather than pointing into the wrong text.
  constexpr std::size_t kLimit = std::numeric_limits<std::uint32_t>::max();
  if (entry.size() > kLimit - m_text.size()) return;
  m_refs.push_back({static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(entry.size())});
  m_text.append(entry);
}

void CEntryList::Trim() {
  if (m_text.capacity() - m_text.size() > m_text.capacity() / 4) m_text.shrink_to_fit();
  if (m_refs.capacity() - m_refs.size() > m_refs.capacity() / 4) m_refs.shrink_to_fit();
}

std::size_t CEntryList::MemoryBytes() const { return m_text.capacity() + m_refs.capacity() * sizeof(Ref); }

// ---- list files ----

void ParseListFile(std::string_view text, std::string_view code, std::string& lastFrequency, CEntryList& out) {
  out.Clear();
  // Every entry is its line plus four characters (country code and a blank),
  // and only lines of 34 characters or more become entries, so one
  // reservation holds the whole file.
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  const std::size_t most = std::min(lines, text.size() / kMinListLineLength + 1);
  out.Reserve(most, text.size() + 4 * most);

  std::string entry;
  entry.reserve(kMaxListLineLength + 8);
  std::string codeText(code.substr(0, 3));
  codeText.resize(3, ' ');

  // Stations of one frequency are ordered by power once their run of
  // consecutive lines ends; a stable sort of the run gives the same order as
  // inserting each station behind the stronger ones, without quadratic cost
  // on a list with thousands of lines on one frequency.
  int runStart = 0;
  auto finishRun = [&out, &runStart]() {
    const int end = out.Size();
    if (end - runStart > 1) {
      auto first = out.m_refs.begin() + runStart;
      auto last = out.m_refs.begin() + end;
      auto higher = [&out](const CEntryList::Ref& a, const CEntryList::Ref& b) {
        return Power(out.View(a)) > Power(out.View(b));
      };
      if (!std::is_sorted(first, last, higher)) std::stable_sort(first, last, higher);
    }
    runStart = end;
  };

  std::size_t pos = 0;
  while (pos < text.size()) {
    const char* begin = text.data() + pos;
    const void* nl = std::memchr(begin, '\n', text.size() - pos);
    const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < kMinListLineLength || line[0] == '!') continue;
    if (line.size() > kMaxListLineLength) line = line.substr(0, kMaxListLineLength);

    std::string_view frequency = line.substr(0, 6);
    if (frequency == kSixBlanks) {
      if (lastFrequency.size() != 6) continue;
      frequency = lastFrequency;
    } else {
      lastFrequency.assign(frequency);
    }
    if (frequency < kLowestFrequency) continue;

    std::string_view power = line.substr(14, 7);
    if (power == kUnknownPower) power = kBlankPower;

    entry.clear();
    entry.append(frequency);
    entry += line[6];
    entry.append(codeText);
    entry += ' ';
    entry.append(power);
    entry += ' ';
    entry.append(line.substr(7, 7));
    entry.append(line.substr(22));
    if (entry.compare(26, 6, kSixBlanks) != 0 && GetLocatorKind(std::string_view(entry).substr(26, 6)) == 0) {
      entry.replace(26, 6, kSixBlanks);
    }

    if (out.Size() > runStart && std::string_view(entry).substr(0, 9) != out.At(out.Size() - 1).substr(0, 9)) {
      finishRun();
    }
    out.Append(entry);
  }
  finishRun();
  // Listeners append stations at the end of a file by hand. Every search and
  // the list shown rely on frequency order (Find Stn stops at the first
  // higher frequency), so a file out of order is held sorted; the file itself
  // stays as the listener wrote it.
  auto byFrequency = [&out](const CEntryList::Ref& a, const CEntryList::Ref& b) {
    return out.View(a).substr(0, 6) < out.View(b).substr(0, 6);
  };
  if (!std::is_sorted(out.m_refs.begin(), out.m_refs.end(), byFrequency)) {
    std::stable_sort(out.m_refs.begin(), out.m_refs.end(), [&out](const CEntryList::Ref& a, const CEntryList::Ref& b) {
      const std::string_view fa = out.View(a).substr(0, 6);
      const std::string_view fb = out.View(b).substr(0, 6);
      if (fa != fb) return fa < fb;
      return Power(out.View(a)) > Power(out.View(b));
    });
  }
  out.Trim();
}

}  // namespace farlo
