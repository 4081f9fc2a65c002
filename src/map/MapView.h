#pragma once
// The arithmetic of the map window: which 60 x 40 degree section it shows,
// where a place lands in the window, which square a click hits, the marked
// squares and their stored text form, and the colours of the counts.
// Client coordinates are the window's: the section's top-left corner is at
// (14, 12) and it covers 721 x 481 pixels at 12 pixels per degree.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace farlo {

// Modes of the map window.
enum class MapMode {
  kAreaSelection = 1,  // "Show on map": mark squares
  kStationCount = 2,   // "Heard locators"
  kLoggingCount = 3,   // the station log's selected lines
};

inline constexpr int kMapLeftEdge = 14;  // client x of the section's left column
inline constexpr int kMapTopEdge = 12;   // client y of its top row
inline constexpr int kSectionWidth = 721;
inline constexpr int kSectionHeight = 481;
inline constexpr int kMaxMarkedSquares = 121;
inline constexpr int kMaxMapEntries = 1005;

struct GeoPoint {
  double latitude = 0.0;
  double longitude = 0.0;
  bool operator==(const GeoPoint&) const = default;
};

struct ViewWindow {
  double west = 0.0, east = 60.0, north = 40.0, south = 0.0;
  bool operator==(const ViewWindow&) const = default;
};

struct ClientPoint {
  int x = -1;
  int y = -1;
  bool operator==(const ClientPoint&) const = default;
};

// The section around the own place and the target: centred between both
// when they lie within 80 degrees of longitude (40 of latitude) of each
// other, otherwise around the target; kept within 180W..140E and 80N..40S
// on whole even degrees.
ViewWindow ComputeViewWindow(GeoPoint own, GeoPoint target);

// The target's pixel relative to the section's top-left corner, or (-1, -1)
// when it lies outside the section.
ClientPoint TargetPixel(const ViewWindow& view, GeoPoint target);

// Moves the section 2 degrees: 'N', 'S', 'W' or 'E'. False when it is
// already at that edge of the world.
bool MoveView(ViewWindow& view, char direction);

// The client pixel of a place.
ClientPoint ToClient(const ViewWindow& view, GeoPoint place);

// The south-west corner of the square a click at client (x, y) hits, or
// nothing when the click is outside the section.
std::optional<GeoPoint> ClickToSquare(const ViewWindow& view, int x, int y);

// The square next to `corner` in a direction ('N', 'S', 'W', 'E'), or
// `corner` itself when that square is not wholly inside the section. Lets
// the keyboard walk over the squares.
GeoPoint StepSquare(const ViewWindow& view, GeoPoint corner, char direction);
// The square that holds a place, as its south-west corner.
GeoPoint SquareAt(GeoPoint place);

// Whether the X of a square whose south-west corner is at client `corner`
// lies inside the section.
bool IsSquareMarkVisible(ClientPoint corner);

// A 4-character square ("KP20") as its south-west corner, or nothing when the
// text is no square (two letters A-R, two digits).
std::optional<GeoPoint> SquareCorner(std::string_view square);
// The 4-character square that holds a south-west corner.
std::string SquareOfCorner(GeoPoint corner);
// The south-west corner of the square of a locator's centre (4 or 6
// characters), or nothing for a text that is no locator.
std::optional<GeoPoint> LocatorSquareCorner(std::string_view locator);
// The centre of a locator's area, or nothing for a text that is no locator.
std::optional<GeoPoint> LocatorCentre(std::string_view locator);

// The marked squares of the area-selection mode, as south-west corners in
// the order they were marked; at most 121.
class CMapSelection {
 public:
  enum class Change { kMarked, kUnmarked, kFull };

  // Marks the square, or unmarks it when it is marked already. A new square
  // when 121 are marked changes nothing (kFull).
  Change Toggle(GeoPoint corner);
  // Reads a map-area string ("KP20 KP21 "). False, with nothing marked, when
  // its length is not a whole number of 5-character entries or an entry is
  // no square. Only the first 121 entries are taken.
  bool Read(std::string_view mapArea);
  // The map-area string of the marked squares.
  std::string Write() const;
  // Unmarks every square; false when none was marked.
  bool Clear();

  const std::vector<GeoPoint>& Squares() const { return m_squares; }
  bool Empty() const { return m_squares.empty(); }
  int IndexOf(GeoPoint corner) const;

 private:
  std::vector<GeoPoint> m_squares;
};

// One locator with its number of stations or loggings.
struct MapEntry {
  int count = 0;
  std::string locator;
};

// The count colours as 0xRRGGBB: 1, 2, 3-5, 6-10, 11-15, 16-20, 21-30,
// 31-50, 51 and more.
inline constexpr std::array<std::uint32_t, 9> kCountColours = {0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF0000, 0x0000FF,
                                                               0x007F00, 0x7F0000, 0x00007F, 0x000000};
inline constexpr std::array<const char*, 9> kLegendLabels = {"1",     "2",     "3-5",   "6-10", "11-15",
                                                             "16-20", "21-30", "31-50", "51-"};
// The legend row (0..8) of a count.
int CountColourIndex(int count);
// The client y of legend row k.
constexpr int LegendRowY(int k) { return 207 + 16 * k; }

// What the window needs to open: the result of the checks, and when it is 0
// the mode, both places and the entries to show.
struct MapOpening {
  int result = 0;
  MapMode mode = MapMode::kAreaSelection;
  GeoPoint own;
  GeoPoint target;
  std::vector<MapEntry> entries;
};

// The checks before the window opens, given the picture's load result, the
// mode, the entries (mode 1: one, the station's locator) and the active own
// coordinate text. Entries end at the first count of 0 in modes 2 and 3.
// The target is the first entry whose locator is one.
MapOpening PrepareMapOpening(int loadResult, MapMode mode, const std::vector<MapEntry>& entries,
                             std::string_view ownCoordinates);

}  // namespace farlo
