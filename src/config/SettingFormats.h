#pragma once
// The structured string formats stored in settings: the window placement,
// column widths and PI barring lists.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace farlo {

class CConfig;

// "S%4d%4d%4d%4d": state digit, then left, top, width, height of the
// window's normal rectangle.
struct WindowPlacement {
  char state = '2';  // '0' minimised, '1' maximised, '2' normal
  int left = 0;
  int top = 0;
  int width = 1024;
  int height = 736;
};

enum class WindowShow { Minimised, Maximised, Normal };

inline constexpr std::size_t kPlacementLength = 17;

// Reads the four fields of a 17-character placement text (no length check).
WindowPlacement ParsePlacement(std::string_view text);
// Writes the 17-character text. Values that would need more than four
// characters are clamped to -999..9999, so the text always keeps its 17
// characters and reads back next time (a wider text would be thrown away and
// the window reset).
std::string FormatPlacement(const WindowPlacement& placement);
// Character 0 as a decimal digit (a non-digit counts as 0): 0 minimised,
// 1 maximised, any other digit normal.
WindowShow ShowStateOf(std::string_view placementText);
// Reads `MainWndRect`; a text that is not 17 characters long is replaced by
// "0   0   01024 736", which is written back at once.
std::string ReadMainWindowPlacement(CConfig& config);

// One "%3d" field per column. Widths outside 0..999 are clamped so a field
// never spills into its neighbour.
std::string FormatColumnWidths(const std::vector<int>& widths);
// The value of characters 3i..3i+2 for column i; missing fields read as 0.
std::vector<int> ParseColumnWidths(std::string_view text, std::size_t columns);

// Up to 100 entries of "XXXX " (four hex digits and a space).
inline constexpr std::size_t kPiBarringEntries = 100;
using PiBarringList = std::array<std::string, kPiBarringEntries>;
// Entry i is characters 5i..5i+4, trailing blanks trimmed, while the text is
// longer than 5i; the remaining entries are empty.
PiBarringList SplitPiBarringList(std::string_view text);

}  // namespace farlo
