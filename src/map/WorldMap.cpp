/*
 * Reads the world picture from disk, checks that it is an uncompressed 4-bit BMP of the map's size
 * whose pixel-value census matches the shipped one, and unpacks it into one palette value per
 * pixel with the palette as 0xRRGGBB. It also holds the texts for the load and opening results.
 * Load does the file work and hands the bytes to LoadBytes. Each of them stores the result it
 * returns in m_result, so IsUsable follows the last attempt. The census reads the raw file bytes
 * at a fixed place, not at the header's data offset.
 */
#include "map/WorldMap.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <system_error>

namespace farlo {

namespace {

constexpr std::size_t kCensusStart = 119;
// Two 4-bit pixels per byte, so a 4320-pixel row is 2160 bytes; the census takes 1920 such rows
// back to back, with no row padding.
constexpr std::size_t kCensusRowBytes = kMapWidth / 2;

// Reads a little-endian 32-bit value, as BMP headers store it; LoadBytes reads header fields only
// after checking that the file holds at least 54 bytes.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

MapCensus CountMapCensus(std::span<const std::uint8_t> file) {
  // Counts per byte value first, then per nibble: one pass over 4 MB.
  std::int64_t perByte[256] = {};
  // End of the census range: 119 + 2160 * 1920 = 4147319.
  const std::size_t end = kCensusStart + kCensusRowBytes * kMapHeight;
  // Counting stops at the file's end. A file no longer than 119 bytes counts nothing, so the whole
  // range becomes 0xFF and all three counts are 0.
  const std::size_t inFile = file.size() > kCensusStart ? std::min(file.size(), end) : kCensusStart;
  const std::uint8_t* data = file.data();
  for (std::size_t at = kCensusStart; at < inFile; ++at) ++perByte[data[at]];
  // Bytes the file lacks are counted as 0xFF, whose nibbles are both 15 and fall in no returned
  // count; a 1000-byte file, for example, adds 4146319 of them.
  perByte[0xFF] += static_cast<std::int64_t>(end - inFile);
  std::int64_t nibbles[16] = {};
  // Each byte value adds its count to both of its nibbles: 0x12 seen 5 times adds 5 to ones and 5
  // to twos, and 0x00 seen 5 times adds 10 to zeros.
  for (int byte = 0; byte < 256; ++byte) {
    nibbles[byte & 0x0F] += perByte[byte];
    nibbles[byte >> 4] += perByte[byte];
  }
  return MapCensus{nibbles[0], nibbles[1], nibbles[2]};
}

std::string_view MapLoadMessage(int result) {
  switch (result) {
    case mapresult::kNoDocument:
      return "pDoc cannot be find (Map)";
    case mapresult::kCannotOpen:
      return "Unable to create handle for map bitmap";
    case mapresult::kBadSize:
      return "Error in map filesize";
    case mapresult::kNoMemory:
      return "Error in memory allocation (map)";
    case mapresult::kCannotLock:
      return "Error in map memory allocation";
    case mapresult::kReadError:
      return "File read error (Map)";
    case mapresult::kNoStream:
      return "Error in Map Stream creating";
    case mapresult::kNotAPicture:
      return "Error in picture loading (Map)";
    case mapresult::kCorrupted:
      return "Map corrupted or changed";
    default:
      return {};
  }
}

std::string_view MapOpenMessage(int result) {
  switch (result) {
    case mapresult::kUnknownLocation:
      return "\n\n        Unknown location       \n\n";
    case mapresult::kMapNotExists:
      return "\n\n         Map not exists        \n\n";
    case mapresult::kOwnLocationUnknown:
      return "\n\n   Own location (Maidenhead) unknown   \n\n";
    default:
      return {};
  }
}

int CWorldMap::Load(const std::filesystem::path& mapsFolder) {
  // The old picture and its memory go first, so any failure below leaves no pixels and a non-zero
  // result.
  m_pixels.clear();
  m_pixels.shrink_to_fit();
  std::error_code ec;
  // Errors while creating the folder are ignored; opening the file below decides what happens
  // next.
  std::filesystem::create_directories(mapsFolder, ec);
  const std::filesystem::path path = mapsFolder / kWorldMapFile;
  std::ifstream in(path, std::ios::binary);
  // A folder with the file's name is reported like a file that cannot be opened.
  if (!in || std::filesystem::is_directory(path, ec)) return m_result = mapresult::kCannotOpen;
  const auto size = std::filesystem::file_size(path, ec);
  // An empty file or one larger than any picture of the map is no map.
  if (ec || size == 0 || size > (std::uintmax_t{1} << 30)) return m_result = mapresult::kBadSize;
  std::vector<std::uint8_t> bytes;
  try {
    // A size that cannot be allocated becomes kNoMemory instead of an exception.
    bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return m_result = mapresult::kNoMemory;
  }
  // A short read counts as a read error.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return m_result = mapresult::kReadError;
  return LoadBytes(std::move(bytes));
}

int CWorldMap::LoadBytes(std::vector<std::uint8_t> file) {
  // Clearing first keeps a refused picture from staying drawable.
  m_pixels.clear();
  const std::span<const std::uint8_t> b(file);
  // An uncompressed 4-bit BMP: file header, information header of at least
  // 40 bytes, up to 16 palette entries, rows of whole 32-bit words.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return m_result = mapresult::kNotAPicture;
  // Header fields at their BMP offsets: data offset, information-header size, width, height
  // (negative for top-down rows), planes, bits per pixel, compression and colours used.
  const std::uint32_t dataOffset = U32(b, 10);
  const std::uint32_t infoSize = U32(b, 14);
  const auto width = static_cast<std::int32_t>(U32(b, 18));
  const auto height = static_cast<std::int32_t>(U32(b, 22));
  const std::uint16_t planes = U16(b, 26);
  const std::uint16_t bits = U16(b, 28);
  const std::uint32_t compression = U32(b, 30);
  std::uint32_t colours = U32(b, 46);
  // A colour count of 0 stands for the full 16 entries a 4-bit palette can have.
  if (colours == 0) colours = 16;
  // INT32_MIN is refused because its negation below would not fit in the type.
  if (infoSize < 40 || planes != 1 || bits != 4 || compression != 0 || colours > 16 || width <= 0 || height == 0 ||
      height == INT32_MIN)
    return m_result = mapresult::kNotAPicture;
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t h = static_cast<std::size_t>(height < 0 ? -height : height);
  // Rows are padded to whole 32-bit words: for 4320 pixels, (17280 + 31) / 32 * 4 = 2160 bytes.
  const std::size_t stride = (w * 4 + 31) / 32 * 4;
  const std::size_t paletteAt = 14 + std::size_t{infoSize};
  // The checks run left to right, so b.size() - dataOffset is only taken once dataOffset lies
  // inside the file; the 65536 caps keep stride * h small.
  if (paletteAt + 4 * std::size_t{colours} > b.size() || dataOffset > b.size() || w > (std::size_t{1} << 16) ||
      h > (std::size_t{1} << 16) || stride * h > b.size() - dataOffset)
    return m_result = mapresult::kNotAPicture;
  // A picture of another size or with other pixel values is not our map.
  if (w != kMapWidth || h != kMapHeight || CountMapCensus(b) != kWorldMapCensus)
    return m_result = mapresult::kCorrupted;

  // Palette entries past the header's colour count stay 0, which is black.
  m_palette.fill(0);
  for (std::size_t i = 0; i < colours; ++i) {
    const std::size_t at = paletteAt + 4 * i;
    // BMP stores each palette entry as blue, green, red and a reserved byte; the entry is
    // reassembled as 0xRRGGBB.
    m_palette[i] = static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 1]) << 8 | b[at];
  }
  try {
    m_pixels.resize(w * h);
  } catch (const std::bad_alloc&) {
    return m_result = mapresult::kNoMemory;
  }
  for (std::size_t r = 0; r < h; ++r) {
    // With a positive height the file stores the bottom row first, so top row r reads file row h -
    // 1 - r; a negative height is already top-down.
    const std::size_t fileRow = height > 0 ? h - 1 - r : r;
    const std::uint8_t* src = b.data() + dataOffset + fileRow * stride;
    std::uint8_t* dst = m_pixels.data() + r * w;
    // The high nibble is the left pixel. The width is checked to be 4320, which is even, so c + 1
    // stays inside the row.
    for (std::size_t c = 0; c < w; c += 2) {
      const std::uint8_t byte = src[c / 2];
      dst[c] = byte >> 4;
      dst[c + 1] = byte & 0x0F;
    }
  }
  return m_result = mapresult::kOk;
}

}  // namespace farlo
