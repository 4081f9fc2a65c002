#pragma once
// The texts of the main frame's seven status-bar panes, from left to right.

#include <array>
#include <string>

#include "config/DocumentSettings.h"

namespace farlo {

enum StatusPane {
  kPaneDisplayType,
  kPaneAlarm,
  kPaneAutoLog,
  kPaneAutoDump,
  kPaneValidity,
  kPanePowerFilter,
  kPaneActiveList,
  kPaneCount
};

// Each pane is as wide as the text it shows (measured with the status
// bar's font when the text is set), so every text is seen whole.
struct StatusPaneSpec {
  int id;            // pane identifier
  const char* name;  // what the pane shows, as its tooltip
};

const std::array<StatusPaneSpec, kPaneCount>& StatusPaneSpecs();

struct StatusInputs {
  const DocumentSettings* settings = nullptr;
  bool dumpShown = false;
  std::string powerLow;  // bounds of the last power-filter search
  std::string powerHigh;
  int activeList = 0;  // -1 none, 0..9 country lists, 10 all files
};

std::array<std::string, kPaneCount> StatusPaneTexts(const StatusInputs& in);

// "Lists:", "Lists: <name>", "Lists: All countries" or "Lists: All files".
std::string ActiveListPaneText(int activeList, const FinderSettings& finder);

}  // namespace farlo
