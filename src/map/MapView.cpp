/*
 * Places a 60 by 40 degree section of the world map around the own location and a target, at 12
 * pixels per degree, and converts between places, pixels and squares 2 degrees wide and 1 high
 * named by four-character locators. CMapSelection keeps the marked squares as corners and reads
 * and writes them as text of five characters per square. PrepareMapOpening checks the load result
 * and the entries, then picks the target and own points the view is computed from.
 */
#include "map/MapView.h"

#include <algorithm>
#include <cmath>

#include "geo/Coordinates.h"
#include "map/WorldMap.h"

namespace farlo {

namespace {

// t(x): toward zero; E(n): n with its lowest bit removed toward zero.
int T(double x) { return static_cast<int>(std::trunc(x)); }
// E(7) is 6 and E(-7) is -6, because division truncates toward zero.
int E(int n) { return 2 * (n / 2); }

// 60 degrees across gives 720 pixels, and 40 down gives 480.
constexpr int kPixelsPerDegree = 12;
// The section is 60 degrees wide and 40 high; its west edge stays within
// 180W..120E and its north edge within 80N..40S, so it never leaves the world.
constexpr double kWestMost = -180.0, kWestLeast = 120.0, kNorthMost = 80.0, kNorthLeast = -40.0;

// Only spaces are trimmed; an all-space text gives an empty string.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The map reaches 80 degrees north and south and 180 degrees east and west.
bool Within(GeoPoint p) {
  return p.latitude >= -80.0 && p.latitude <= 80.0 && p.longitude >= -180.0 && p.longitude <= 180.0;
}

}  // namespace

ViewWindow ComputeViewWindow(GeoPoint own, GeoPoint target) {
  ViewWindow v;
  if (std::fabs(target.longitude - own.longitude) <= 80.0) {
    // Own longitude 25, target 15: the midpoint 20 plus 0.5 truncates to 20, which E keeps, so the
    // west edge is -10 and the east edge 50.
    v.west = E(T((target.longitude + own.longitude) / 2.0 + 0.5)) - 30;
  } else {
    // When more than 80 degrees apart, the section follows the target alone: at longitude 100 the
    // west edge is 60 and the east edge 120.
    v.west = E(T(target.longitude + 0.5)) - 40;
  }
  v.west = std::clamp(v.west, kWestMost, kWestLeast);
  v.east = v.west + 60.0;
  if (std::fabs(target.latitude - own.latitude) <= 40.0) {
    // Own latitude 60, target 50: 55.5 truncates to 55, E gives 54, and the north edge is 74, so
    // the south edge is 34.
    v.north = E(T((target.latitude + own.latitude) / 2.0 + 0.5)) + 20;
  } else {
    v.north = E(T(target.latitude + 0.5)) + 20;
  }
  v.north = std::clamp(v.north, kNorthLeast, kNorthMost);
  v.south = v.north - 40.0;
  return v;
}

ClientPoint TargetPixel(const ViewWindow& view, GeoPoint target) {
  // Outside the section, the result is a default point. Inside, the offsets do not include the
  // map's edges, unlike ToClient.
  if (target.latitude < view.south || target.latitude > view.north || target.longitude < view.west ||
      target.longitude > view.east)
    return {};
  return ClientPoint{T(std::fabs(target.longitude - view.west) * kPixelsPerDegree),
                     T(std::fabs(view.north - target.latitude) * kPixelsPerDegree)};
}

// Moves 2 degrees at a time. The answer is false when already at the limit: the S test matches a
// north edge at 40S, and the E test matches a west edge at 120E.
bool MoveView(ViewWindow& view, char direction) {
  switch (direction) {
    case 'N':
      if (view.north >= kNorthMost) return false;
      view.north = std::min(view.north + 2.0, kNorthMost);
      break;
    case 'S':
      if (view.south <= -80.0) return false;
      view.north = std::max(view.north - 2.0, kNorthLeast);
      break;
    case 'W':
      if (view.west <= kWestMost) return false;
      view.west = std::max(view.west - 2.0, kWestMost);
      break;
    case 'E':
      if (view.east >= 180.0) return false;
      view.west = std::min(view.west + 2.0, kWestLeast);
      break;
    default:
      return false;
  }
  view.east = view.west + 60.0;
  view.south = view.north - 40.0;
  return true;
}

ClientPoint ToClient(const ViewWindow& view, GeoPoint place) {
  // No range check: a place outside the section gives pixels outside the map.
  return ClientPoint{T((place.longitude - view.west) * kPixelsPerDegree + kMapLeftEdge),
                     T((view.north - place.latitude) * kPixelsPerDegree + kMapTopEdge)};
}

std::optional<GeoPoint> ClickToSquare(const ViewWindow& view, int x, int y) {
  // The section's last column and row lie exactly on its east and south
  // edges; a click there belongs to the square inside, so both ends are
  // excluded where the edge would round into the next square.
  if (x < kMapLeftEdge || x >= kMapLeftEdge + kSectionWidth - 1 || y <= kMapTopEdge ||
      y >= kMapTopEdge + kSectionHeight)
    return std::nullopt;
  // A click 30 pixels below the top, with the north edge at 74, gives 71.5 and so square row 71.
  // Likewise 300 pixels right of a west edge at -10 gives longitude 15 and so square column 14.
  const double latitude = view.north - (y - kMapTopEdge) / static_cast<double>(kPixelsPerDegree);
  const double longitude = (x - kMapLeftEdge) / static_cast<double>(kPixelsPerDegree) + view.west;
  return GeoPoint{std::floor(latitude), 2.0 * std::floor(longitude / 2.0)};
}

GeoPoint StepSquare(const ViewWindow& view, GeoPoint corner, char direction) {
  GeoPoint next = corner;
  switch (direction) {
    case 'N':
      next.latitude += 1.0;
      break;
    case 'S':
      next.latitude -= 1.0;
      break;
    case 'W':
      next.longitude -= 2.0;
      break;
    case 'E':
      next.longitude += 2.0;
      break;
    default:
      break;
  }
  // The step is kept only if the whole new square lies inside the section; otherwise, or for an
  // unknown direction, the old corner comes back.
  const bool inside = next.latitude >= view.south && next.latitude + 1.0 <= view.north && next.longitude >= view.west &&
                      next.longitude + 2.0 <= view.east;
  return inside ? next : corner;
}

GeoPoint SquareAt(GeoPoint place) {
  // (60.3, 25.1) gives (60, 24), and (-0.5, -0.5) gives (-1, -2), since floor goes downward.
  return GeoPoint{std::floor(place.latitude), 2.0 * std::floor(place.longitude / 2.0)};
}

bool IsSquareMarkVisible(ClientPoint corner) {
  return corner.x >= kMapLeftEdge && corner.y > kMapTopEdge && corner.x <= 711 && corner.y < 493;
}

std::optional<GeoPoint> SquareCorner(std::string_view square) {
  if (square.size() != 4) return std::nullopt;
  const auto letter = [](char c) { return c >= 'A' && c <= 'R'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!letter(square[0]) || !letter(square[1]) || !digit(square[2]) || !digit(square[3])) return std::nullopt;
  // Letters A to R and digits: "KP20" gives latitude 15*10+0-90 = 60 and longitude 10*20+2*2-180 =
  // 24.
  return GeoPoint{(square[1] - 'A') * 10.0 + (square[3] - '0') - 90.0,
                  (square[0] - 'A') * 20.0 + (square[2] - '0') * 2.0 - 180.0};
}

std::string SquareOfCorner(GeoPoint corner) {
  // The inverse of SquareCorner: corner (60, 24) gives 204 and 150, which make "KP20".
  const int lon = static_cast<int>(std::floor(corner.longitude)) + 180;
  const int lat = static_cast<int>(std::floor(corner.latitude)) + 90;
  std::string square(4, ' ');
  square[0] = static_cast<char>('A' + lon / 20);
  square[1] = static_cast<char>('A' + lat / 10);
  square[2] = static_cast<char>('0' + (lon % 20) / 2);
  square[3] = static_cast<char>('0' + lat % 10);
  return square;
}

std::optional<GeoPoint> LocatorSquareCorner(std::string_view locator) {
  const std::string trimmed = Trimmed(locator);
  // A text whose kind is 0 names no locator. A trimmed text shorter than four characters fails the
  // size check in SquareCorner.
  if (GetLocatorKind(trimmed) == 0) return std::nullopt;
  return SquareCorner(std::string_view(trimmed).substr(0, 4));
}

std::optional<GeoPoint> LocatorCentre(std::string_view locator) {
  const std::string trimmed = Trimmed(locator);
  if (GetLocatorKind(trimmed) == 0) return std::nullopt;
  const std::string text = LocatorToCoordinates(trimmed);
  const auto parsed = ParseCoordinates(text, text);
  if (!parsed) return std::nullopt;
  return GeoPoint{parsed->ownLatitude, parsed->ownLongitude};
}

CMapSelection::Change CMapSelection::Toggle(GeoPoint corner) {
  // Squares match only on exactly equal corners. A marked square is unmarked; a new one is refused
  // with kFull once kMaxMarkedSquares are marked.
  const int at = IndexOf(corner);
  if (at >= 0) {
    m_squares.erase(m_squares.begin() + at);
    return Change::kUnmarked;
  }
  if (static_cast<int>(m_squares.size()) >= kMaxMarkedSquares) return Change::kFull;
  m_squares.push_back(corner);
  return Change::kMarked;
}

int CMapSelection::IndexOf(GeoPoint corner) const {
  const auto it = std::find(m_squares.begin(), m_squares.end(), corner);
  return it == m_squares.end() ? -1 : static_cast<int>(it - m_squares.begin());
}

bool CMapSelection::Read(std::string_view mapArea) {
  m_squares.clear();
  // The selection is emptied first, so a bad length or a bad square leaves nothing marked. Squares
  // past kMaxMarkedSquares are ignored.
  if (mapArea.size() % 5 != 0) return false;
  std::vector<GeoPoint> squares;
  for (std::size_t at = 0; at < mapArea.size() && squares.size() < kMaxMarkedSquares; at += 5) {
    const auto corner = SquareCorner(mapArea.substr(at, 4));
    if (!corner) return false;
    squares.push_back(*corner);
  }
  m_squares = std::move(squares);
  return true;
}

std::string CMapSelection::Write() const {
  std::string text;
  // Each square is followed by a space, which gives the five characters per square that Read
  // expects.
  for (const GeoPoint& corner : m_squares) text += SquareOfCorner(corner) + ' ';
  return text;
}

bool CMapSelection::Clear() {
  // Reports whether anything was unmarked.
  const bool any = !m_squares.empty();
  m_squares.clear();
  return any;
}

int CountColourIndex(int count) {
  // 1 or less gives 0, 2 gives 1, 3 to 5 give 2, and so on up to above 50, which gives 8.
  if (count <= 1) return 0;
  if (count == 2) return 1;
  if (count <= 5) return 2;
  if (count <= 10) return 3;
  if (count <= 15) return 4;
  if (count <= 20) return 5;
  if (count <= 30) return 6;
  if (count <= 50) return 7;
  return 8;
}

MapOpening PrepareMapOpening(int loadResult, MapMode mode, const std::vector<MapEntry>& entries,
                             std::string_view ownCoordinates) {
  MapOpening opening;
  opening.mode = mode;
  // A failed load is passed on as the result, and nothing else is checked.
  if (loadResult != 0) {
    opening.result = loadResult;
    return opening;
  }
  const bool ownKnown = !Trimmed(CoordinatesToLocator(ownCoordinates)).empty();
  // Area selection checks the own location before the first entry; the count mode checks its
  // entries first.
  if (mode == MapMode::kAreaSelection) {
    if (!ownKnown) {
      opening.result = mapresult::kOwnLocationUnknown;
      return opening;
    }
    if (entries.empty() || Trimmed(entries.front().locator).empty()) {
      opening.result = mapresult::kUnknownLocation;
      return opening;
    }
    opening.entries.push_back(entries.front());
  } else {
    bool anyLocator = false;
    for (const MapEntry& e : entries) {
      // A zero count ends the list, and at most kMaxMapEntries entries are taken.
      if (e.count == 0 || static_cast<int>(opening.entries.size()) >= kMaxMapEntries) break;
      opening.entries.push_back(e);
      anyLocator = anyLocator || !Trimmed(e.locator).empty();
    }
    if (!anyLocator) {
      opening.result = mapresult::kUnknownLocation;
      return opening;
    }
    if (!ownKnown) {
      opening.result = mapresult::kOwnLocationUnknown;
      return opening;
    }
  }
  // A locator that is no locator names no place: it cannot be the target.
  std::optional<GeoPoint> target;
  // The target is the centre of the first entry whose locator converts to coordinates.
  for (const MapEntry& e : opening.entries) {
    if ((target = LocatorCentre(e.locator))) break;
  }
  if (!target) {
    opening.result = mapresult::kUnknownLocation;
    return opening;
  }
  const auto own = ParseCoordinates(ownCoordinates, ownCoordinates);
  opening.own = GeoPoint{own->ownLatitude, own->ownLongitude};
  opening.target = *target;
  // Both points must lie within the map's reach, or the result is kMapNotExists.
  if (!Within(opening.own) || !Within(opening.target)) opening.result = mapresult::kMapNotExists;
  return opening;
}

}  // namespace farlo
