#pragma once
// The world picture behind the map window: "World.bmp" in the folder "Maps",
// an uncompressed 4-bit BMP of 4320 x 1920 pixels, 12 pixels per degree,
// latitude 80N (top row) to 80S, longitude 180W (left column) to 180E.
// It is loaded once when the main view starts and checked by a census of
// its pixel values, so a changed or damaged file is refused rather than
// drawn with wrong places.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace farlo {

inline constexpr std::string_view kWorldMapFile = "World.bmp";
inline constexpr int kMapWidth = 4320;
inline constexpr int kMapHeight = 1920;
inline constexpr int kMapPixelsPerDegree = 12;
inline constexpr double kMapTop = 80.0, kMapLeft = -180.0, kMapBottom = -80.0, kMapRight = 180.0;

// The census of the shipped picture (data/Maps/World.bmp, drawn by
// scripts/make-world-map.sh): how many pixel values 0, 1 and 2 it holds as
// CountMapCensus counts them. Another picture must carry its own counts.
struct MapCensus {
  std::int64_t zeros = 0;
  std::int64_t ones = 0;
  std::int64_t twos = 0;
  bool operator==(const MapCensus&) const = default;
};
inline constexpr MapCensus kWorldMapCensus{5659986, 28820, 2481505};

// The census of a file's bytes: from byte 119 on, 1920 rows of 2160 bytes,
// the low and then the high nibble of each byte; a byte past the end of the
// file reads as 0xFF and so counts in none.
MapCensus CountMapCensus(std::span<const std::uint8_t> file);

// Load and opening results. 0 is a usable map.
namespace mapresult {
inline constexpr int kOk = 0;
inline constexpr int kNoDocument = 1;
inline constexpr int kCannotOpen = 2;
inline constexpr int kBadSize = 3;
inline constexpr int kNoMemory = 4;
inline constexpr int kCannotLock = 5;
inline constexpr int kReadError = 6;
inline constexpr int kNoStream = 7;
inline constexpr int kNotAPicture = 8;
inline constexpr int kUnknownLocation = 9;
inline constexpr int kMapNotExists = 10;
inline constexpr int kCorrupted = 11;
inline constexpr int kOwnLocationUnknown = 12;
}  // namespace mapresult

// The message the map shows itself for a load result; empty for 0 and for
// the results its callers report (9, 10, 12).
std::string_view MapLoadMessage(int result);
// The message a caller shows for an opening result 9, 10 or 12; empty
// otherwise.
std::string_view MapOpenMessage(int result);

class CWorldMap {
 public:
  // Loads and checks "World.bmp" in `mapsFolder` (created when missing).
  // Returns the load result, which is also kept. A failed load leaves no
  // picture.
  int Load(const std::filesystem::path& mapsFolder);
  // Decodes and checks a file's bytes; the part of Load after reading.
  int LoadBytes(std::vector<std::uint8_t> file);

  int LoadResult() const { return m_result; }
  bool IsUsable() const { return m_result == mapresult::kOk; }

  // Palette value of a pixel, column 0..4319, row 0..1919 from the top.
  std::uint8_t Pixel(int column, int row) const {
    return m_pixels[static_cast<std::size_t>(row) * kMapWidth + static_cast<std::size_t>(column)];
  }
  // One row of 4320 palette values from the top; only when usable.
  const std::uint8_t* Row(int row) const { return m_pixels.data() + static_cast<std::size_t>(row) * kMapWidth; }
  // The 16 palette colours as 0xRRGGBB.
  const std::array<std::uint32_t, 16>& Palette() const { return m_palette; }

 private:
  int m_result = mapresult::kCannotOpen;
  std::vector<std::uint8_t> m_pixels;  // one palette value per pixel, top row first
  std::array<std::uint32_t, 16> m_palette{};
};

}  // namespace farlo
