/*
 * Converts the fixed-column texts kept in settings to and from their fields: window placement,
 * column widths and PI barring lists. Fields are picked out by character position. When
 * formatting, each number is clamped to its column's width so the text keeps its length and reads
 * back.
 */
#include "config/SettingFormats.h"

#include <algorithm>

#include "common/FixedColumns.h"
#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SettingsTable.h"

namespace farlo {

WindowPlacement ParsePlacement(std::string_view text) {
  WindowPlacement p;
  // An empty text gives state '0', which ShowStateOf treats as minimised.
  p.state = text.empty() ? '0' : text[0];
  p.left = ColumnInt(text, 1, 4);
  p.top = ColumnInt(text, 5, 4);
  p.width = ColumnInt(text, 9, 4);
  p.height = ColumnInt(text, 13, 4);
  return p;
}

std::string FormatPlacement(const WindowPlacement& placement) {
  // For example, a left of -1500 becomes -999, which "%4d" prints in exactly four characters.
  auto fit = [](int v) { return std::clamp(v, -999, 9999); };
  // Any other state is written as '2', so a stray '5' is stored as normal.
  const char state = (placement.state == '0' || placement.state == '1') ? placement.state : '2';
  return Format("%c%4d%4d%4d%4d", state, fit(placement.left), fit(placement.top), fit(placement.width),
                fit(placement.height));
}

WindowShow ShowStateOf(std::string_view placementText) {
  const char c = placementText.empty() ? '0' : placementText[0];
  // '7' gives Normal; a non-digit such as 'x' counts as 0 and gives Minimised.
  const int digit = (c >= '0' && c <= '9') ? c - '0' : 0;
  if (digit == 0) return WindowShow::Minimised;
  if (digit == 1) return WindowShow::Maximised;
  return WindowShow::Normal;
}

std::string ReadMainWindowPlacement(CConfig& config) {
  std::string text = config.ReadStringSetting(setting::MainWndRect);
  if (text.size() != kPlacementLength) {
    text = kResetWindowPlacement;
    // Writing the reset text back means the next read finds a valid 17-character value.
    config.WriteStringSetting(setting::MainWndRect, text);
  }
  return text;
}

std::string FormatColumnWidths(const std::vector<int>& widths) {
  std::string out;
  for (int w : widths) out += Format("%3d", std::clamp(w, 0, 999));
  return out;
}

std::vector<int> ParseColumnWidths(std::string_view text, std::size_t columns) {
  std::vector<int> widths(columns, 0);
  // Column i starts at character 3i; column 2, for example, is characters 6..8.
  for (std::size_t i = 0; i < columns; ++i) widths[i] = ColumnInt(text, 3 * i, 3);
  return widths;
}

PiBarringList SplitPiBarringList(std::string_view text) {
  PiBarringList entries;
  // The loop stops at the first i with 5i at or past the end: a 12-character text fills entries
  // 0..2, entry 2 taken from character 10 on.
  for (std::size_t i = 0; i < kPiBarringEntries && text.size() > 5 * i; ++i) {
    entries[i] = std::string(TrimRight(Column(text, 5 * i, 5)));
  }
  return entries;
}

}  // namespace farlo
