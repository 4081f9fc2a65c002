#pragma once
// The set of 4-character locator squares that the area search looks in.

#include <string>
#include <string_view>
#include <vector>

namespace farlo {

// The "AreaSize" choice that takes the squares marked on the map.
inline constexpr int kAreaSizeMap = 6;

// The squares of a map-area string: one 4-character square every 5
// characters ("KP20 KP21 "), in order. Only complete squares are taken.
std::vector<std::string> ReadMapAreaSquares(std::string_view mapArea);

// The (2n+1) x (2n+1) squares around the centre square (the first 4
// characters of `square`), n = areaSize, from north to south and within each
// row from east to west. Square digits carry into and borrow from the field
// letters; no wrap-around at the edges of the grid is done, so squares beyond
// "A" or "R" come out as they are. AreaSize 1 around KP19 gives KQ20 KQ10
// KQ00 KP29 KP19 KP09 KP28 KP18 KP08.
// For areaSize kAreaSizeMap (6) the set is the squares of `mapArea` instead.
// A square shorter than 4 characters, one whose first 4 characters are not a
// square of the grid (field letters "A" to "R", two digits) or a negative
// size gives no squares.
std::vector<std::string> BuildSquareSet(int areaSize, std::string_view square, std::string_view mapArea = {});

}  // namespace farlo
