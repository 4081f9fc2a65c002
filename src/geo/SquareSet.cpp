#include "geo/SquareSet.h"

namespace farlo {

std::vector<std::string> ReadMapAreaSquares(std::string_view mapArea) {
  std::vector<std::string> squares;
  for (std::size_t i = 0; i + 4 <= mapArea.size(); i += 5) squares.emplace_back(mapArea.substr(i, 4));
  return squares;
}

std::vector<std::string> BuildSquareSet(int areaSize, std::string_view square, std::string_view mapArea) {
  if (areaSize == kAreaSizeMap) return ReadMapAreaSquares(mapArea);
  std::vector<std::string> squares;
  if (areaSize < 0 || square.size() < 4) return squares;
  // A centre that is not a square of the grid has no squares around it (a
  // walk from "ZZ99" would give texts such as "[[22").
  const auto isField = [](char c) { return c >= 'A' && c <= 'R'; };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (!isField(square[0]) || !isField(square[1]) || !isDigit(square[2]) || !isDigit(square[3])) return squares;
  const int n = areaSize;

  // Letters and digits as plain numbers, so that a walk beyond the grid
  // cannot overflow a char before it is written.
  int lonField = static_cast<unsigned char>(square[0]);
  int latField = static_cast<unsigned char>(square[1]);
  int lonDigit = static_cast<unsigned char>(square[2]);
  int latDigit = static_cast<unsigned char>(square[3]);

  // North-east corner.
  latDigit += n;
  if (latDigit > '9') {
    latDigit -= 10;
    ++latField;
  }
  lonDigit += n;
  if (lonDigit > '9') {
    lonDigit -= 10;
    ++lonField;
  }

  const int side = 2 * n + 1;
  squares.reserve(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int row = 0; row < side; ++row) {
    int field = lonField;
    int digit = lonDigit;
    for (int col = 0; col < side; ++col) {
      squares.push_back({static_cast<char>(field), static_cast<char>(latField), static_cast<char>(digit),
                         static_cast<char>(latDigit)});
      if (--digit < '0') {
        digit += 10;
        --field;
      }
    }
    if (--latDigit < '0') {
      latDigit = '9';
      --latField;
    }
  }
  return squares;
}

}  // namespace farlo
