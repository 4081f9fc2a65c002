#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "rds/BlockSync.h"
#include "sources/CaptureFormat.h"

namespace farlo {
namespace {

TEST(CaptureText, HexGroupsBecomeBlocksWithTheirOffsets) {
  std::istringstream hex(
      "6201 0408 E20D 5349\n---- 0408 E20D 5349\nnot a group\n"
      "RDS log 94.3 MHz\r\n% a b c d\nD3A3 054A 1A6E 5233 @2019/05/04 20:15:21.79\r\n62010408E20D5349\n");
  const std::string capture = HexGroupsToCapture(hex);
  // Four groups of four blocks; the header and the comment are no blocks.
  EXPECT_EQ(std::count(capture.begin(), capture.end(), '\n'), 16);
  std::istringstream bits("0101 x 11\n\n");
  EXPECT_EQ(BitsToCapture(bits), "b 010111\n");
}

// The synchroniser finds every block of the capture again, C' of a version B
// group included.
TEST(CaptureText, TheSynchroniserReadsTheBlocksBack) {
  std::istringstream hex("6201 0408 E20D 5349\n6201 0C08 6201 5349\n6201 0408 E20D 5349\n");
  std::istringstream capture(HexGroupsToCapture(hex));
  CBlockSync sync;
  std::vector<std::pair<int, int>> found;
  std::string line;
  while (std::getline(capture, line)) {
    ASSERT_TRUE(line.starts_with("b ")) << line;
    for (char c : line.substr(2)) {
      const SyncedBlock block = sync.TakeBit(c == '1' ? kModemRingOn : 0u);
      if (block.index != CBlockSync::kBlockNone) found.emplace_back(block.index, block.word);
    }
  }
  const std::vector<std::pair<int, int>> expected = {{1, 0x6201}, {2, 0x0408}, {3, 0xE20D}, {4, 0x5349},
                                                     {1, 0x6201}, {2, 0x0C08}, {3, 0x6201}, {4, 0x5349},
                                                     {1, 0x6201}, {2, 0x0408}, {3, 0xE20D}, {4, 0x5349}};
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace farlo
