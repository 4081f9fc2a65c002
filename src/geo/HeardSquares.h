#pragma once
// "Heard locators": every Maidenhead square in which at least one station has
// been heard, with the number of heard stations in it. A station counts as
// heard when its status character is not blank.

#include <string>
#include <string_view>
#include <vector>

namespace farlo {

// What the collecting needs of the station database: its loaded list files,
// whether a file's country is active, and each file's entries as the
// fixed-column entry texts (square at columns 26-29, status at column 33).
class IHeardStationSource {
 public:
  virtual ~IHeardStationSource() = default;
  virtual int GetFileCount() const = 0;
  // The three-letter country code of list file `file`.
  virtual std::string GetFileCountryCode(int file) const = 0;
  // True when the country takes part under the Finder's active list.
  virtual bool IsCountryActive(std::string_view code) const = 0;
  virtual int GetFileEntryCount(int file) const = 0;
  virtual std::string GetFileEntry(int file, int entry) const = 0;
};

inline constexpr int kMaxHeardSquares = 1000;

struct HeardSquare {
  int count = 0;       // heard stations in the square
  std::string square;  // 4-character locator square
};

// One pair per distinct square of the heard stations of active countries
// whose square is not blank, sorted by square. At most kMaxHeardSquares
// squares: a new square met when all are taken is not counted. The number of
// squares is the size of the result.
std::vector<HeardSquare> CollectHeardSquares(const IHeardStationSource& source);

}  // namespace farlo
