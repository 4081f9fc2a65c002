#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>
#include "map/WorldMap.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kShipped = fs::path(FARLO_DATA_DIR) / "Maps" / "World.bmp";

TEST(WorldMap, TheShippedPictureMatchesItsCensus) {
  const auto bytes = ReadAll(kShipped);
  ASSERT_EQ(bytes.size(), 118u + 2160u * 1920u);
  EXPECT_EQ(CountMapCensus(bytes), kWorldMapCensus);
  CWorldMap map;
  ASSERT_EQ(map.LoadBytes(bytes), mapresult::kOk);
  // Helsinki (60.17N 24.94E) is land; the Gulf of Bothnia (62N 20E) is sea.
  const auto at = [&](double lat, double lon) {
    return map.Pixel(static_cast<int>((lon + 180) * 12), static_cast<int>((80 - lat) * 12));
  };
  EXPECT_EQ(at(60.30, 25.0), 2);
  EXPECT_EQ(at(62.0, 20.0), 0);
}

TEST(WorldMap, EachFailureHasItsResultAndMessage) {
  const fs::path root = fs::temp_directory_path() / ("farlo-map-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path maps = root / "Maps";
  CWorldMap map;
  // Missing: the folder is created, the file cannot be opened.
  EXPECT_EQ(map.Load(maps), mapresult::kCannotOpen);
  EXPECT_TRUE(fs::is_directory(maps));
  EXPECT_EQ(MapLoadMessage(map.LoadResult()), "Unable to create handle for map bitmap");

  const auto write = [&](const std::vector<std::uint8_t>& bytes) {
    std::ofstream(maps / "World.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write({});
  EXPECT_EQ(map.Load(maps), mapresult::kBadSize);
  EXPECT_EQ(MapLoadMessage(map.LoadResult()), "Error in map filesize");

  auto bytes = ReadAll(kShipped);
  // Not a picture: a text file, a compressed or 8-bit picture, a cut file.
  write(std::vector<std::uint8_t>(200, 'x'));
  EXPECT_EQ(map.Load(maps), mapresult::kNotAPicture);
  EXPECT_EQ(MapLoadMessage(map.LoadResult()), "Error in picture loading (Map)");
  for (const auto& [at, value] : {std::pair<std::size_t, std::uint8_t>{28, 8}, {30, 2}}) {
    auto changed = bytes;
    changed[at] = value;
    write(changed);
    EXPECT_EQ(map.Load(maps), mapresult::kNotAPicture) << at;
  }
  write(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 100000));
  EXPECT_EQ(map.Load(maps), mapresult::kNotAPicture);
  EXPECT_FALSE(map.IsUsable());

  // One pixel changed from sea to land: the census no longer matches.
  auto changed = bytes;
  changed[118 + 1000] ^= 0x02;
  write(changed);
  EXPECT_EQ(map.Load(maps), mapresult::kCorrupted);
  EXPECT_EQ(MapLoadMessage(map.LoadResult()), "Map corrupted or changed");

  write(bytes);
  EXPECT_EQ(map.Load(maps), mapresult::kOk);
  EXPECT_TRUE(map.IsUsable());
  EXPECT_EQ(MapLoadMessage(0), "");
  EXPECT_EQ(MapLoadMessage(mapresult::kMapNotExists), "");
  fs::remove_all(root);
}

TEST(WorldMap, TheCensusReadsPastTheEndAsNoValue) {
  // From byte 119 on: a file of 120 bytes contributes one byte (0x21: one 1, one 2).
  std::vector<std::uint8_t> bytes(120, 0);
  bytes[119] = 0x21;
  EXPECT_EQ(CountMapCensus(bytes), (MapCensus{0, 1, 1}));
  bytes[118] = 0x00;  // before the census starts
  EXPECT_EQ(CountMapCensus(bytes).zeros, 0);
}

}  // namespace
}  // namespace farlo
