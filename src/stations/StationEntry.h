#pragma once
// The station entry: one station held as one fixed-column text line. Every
// field is a substring at a known position, so searches and windows read
// fields without parsing. Columns from 0:
//   0-5   frequency             field 0
//   7-9   country code          field 3
//   11-17 power in kW           field 5 (blanks when unknown)
//   19    polarisation          field 1
//   21-24 PI code               field 2
//   26-29 locator square        field 6
//   26-31 full locator          field 20
//   33    status                field 8 (non-blank: heard)
//   34    list-file column 30   field 9
//   37-   station text          field 31 (name, comma, location)
//   37 up to the last comma     field 4, the station name
// Column 6, 10, 18, 20, 25, 32 and 35-36 are separators.
//
// CEntryList keeps many entries in one character buffer with an offset table,
// so that 200,000 stations cost two allocations per list instead of one each.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace farlo {

namespace field {
inline constexpr int kFrequency = 0;
inline constexpr int kPolarisation = 1;
inline constexpr int kPi = 2;
inline constexpr int kCountry = 3;
inline constexpr int kStationName = 4;
inline constexpr int kPower = 5;
inline constexpr int kSquare = 6;
inline constexpr int kStatus = 8;
inline constexpr int kColumn30 = 9;
inline constexpr int kLocator = 20;
inline constexpr int kStationText = 31;
}  // namespace field

// Column where the station text starts, in entries and in search keys.
inline constexpr std::size_t kStationTextColumn = 37;
// A station name without a comma is cut to this length.
inline constexpr std::size_t kMaxStationNameLength = 120;
// List-file lines shorter than this are comments.
inline constexpr std::size_t kMinListLineLength = 34;
// Longer list-file lines are cut here. No real station text comes near it;
// it keeps a junk file without line breaks from becoming one huge entry.
inline constexpr std::size_t kMaxListLineLength = 1024;
// The lowest frequency a list may hold; lower lines are skipped.
inline constexpr std::string_view kLowestFrequency = " 87.50";

// Field `id` of an entry: the columns above for ids 0, 1, 2, 3, 5, 6, 8, 9 and
// 20 (cut short at the end of a short entry), the station text for 31, the
// station name for 4 and the whole entry for any other id. The view points
// into `entry`.
std::string_view EntryField(std::string_view entry, int id);

// The display and key form "%6s %3s %7s %1s %4s %4s   %1s   %s" of fields
// 0, 3, 5, 1, 2, 6, 8 and 31.
std::string FormatDisplayLine(std::string_view entry);
// The list-file form "%6s %1s %4s %7s %6s %1s   %s" of fields 0, 1, 2, 5, 20,
// 8 and 31.
std::string FormatListFileLine(std::string_view entry);
// The address-list and location-list form "%6s %3s %7s %1s %4s %-6s %1s   %s"
// (full locator, left-aligned).
std::string FormatLocatorListLine(std::string_view entry);

// An alternative frequency as the decoder writes it ("94.1", "101.30") in the
// 6-character list form: one digit after the decimal point gets a "0"
// appended and a 5-character result a leading blank, so "94.1" gives
// " 94.10". Other texts are returned as they are.
std::string NormaliseAfFrequency(std::string_view frequency);

class CEntryList {
 public:
  int Size() const { return static_cast<int>(m_refs.size()); }
  bool Empty() const { return m_refs.empty(); }
  // Entry i, or an empty text for an index outside the list.
  std::string_view At(int i) const {
    if (i < 0 || i >= Size()) return {};
    const Ref& r = m_refs[static_cast<std::size_t>(i)];
    return std::string_view(m_text.data() + r.offset, r.length);
  }
  std::string_view operator[](int i) const { return At(i); }

  // The characters of all entries; every entry is a stretch of it.
  std::string_view Text() const { return m_text; }

  void Clear();
  void Reserve(std::size_t entries, std::size_t characters);
  void Append(std::string_view entry);
  // Releases spare capacity when more than a quarter of the buffer is unused.
  void Trim();
  // Bytes held, for memory figures.
  std::size_t MemoryBytes() const;

  friend void ParseListFile(std::string_view text, std::string_view code, std::string& lastFrequency, CEntryList& out);

 private:
  struct Ref {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  std::string_view View(const Ref& r) const { return std::string_view(m_text.data() + r.offset, r.length); }

  std::string m_text;
  std::vector<Ref> m_refs;
};

// Turns the text of one list file into entries. `code` is the country code of
// the file; `lastFrequency` is the last non-blank frequency seen, which the
// blank-frequency rule carries from one file to the next. Lines shorter than
// 34 characters and lines starting with "!" are comments; a line with a blank
// frequency before any frequency has been seen has no frequency to take and
// is skipped. Power "  0.000" is blanked, an invalid locator is blanked, lines
// below 87.50 MHz are skipped, and within one frequency the stations are
// ordered by power, highest first, equal powers in file order. Accepts LF and
// CRLF line ends.
void ParseListFile(std::string_view text, std::string_view code, std::string& lastFrequency, CEntryList& out);

}  // namespace farlo
