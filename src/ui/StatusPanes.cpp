/*
 * Keeps the fixed pane table in status-bar order and builds the seven pane texts from a snapshot
 * of the document's settings and search state.
 */
#include "ui/StatusPanes.h"

#include "common/FixedColumns.h"
#include "stations/PowerFilter.h"

namespace farlo {

const std::array<StatusPaneSpec, kPaneCount>& StatusPaneSpecs() {
  // Built once on the first call; each entry pairs a pane id with the pane's name, in the enum's
  // order.
  static const std::array<StatusPaneSpec, kPaneCount> specs = {{
      {105, "Display Type"},
      {106, "Audible Alarm"},
      {102, "Auto Log"},
      {103, "Auto Dump"},
      {104, "RDS Validity"},
      {107, "PwrFilter"},
      {101, "Active List"},
  }};
  return specs;
}

std::string ActiveListPaneText(int activeList, const FinderSettings& finder) {
  // 0 to 8 name a country list from the finder settings, 9 and 10 have fixed texts, and any other
  // value, such as -1, gives a bare "Lists:".
  if (activeList >= 0 && activeList <= 8) {
    return "Lists: " + finder.countryListNames[static_cast<std::size_t>(activeList)];
  }
  if (activeList == 9) return "Lists: All countries";
  if (activeList == 10) return "Lists: All files";
  return "Lists:";
}

std::array<std::string, kPaneCount> StatusPaneTexts(const StatusInputs& in) {
  std::array<std::string, kPaneCount> t;
  // in.settings must be set, because it is dereferenced without a check.
  const DocumentSettings& s = *in.settings;
  const bool live = !in.dumpShown;
  // While a screen dump is shown, the alarm, log, dump and validity panes are empty; the
  // power-filter and active-list panes show in both modes.
  t[kPaneDisplayType] = live ? "RDS Monitor" : "ScreenDump - Press Esc to exit";
  t[kPaneAlarm] = live && s.alarms.sidetoneOn ? "Audible Alarm" : "";
  t[kPaneAutoLog] = live && s.logging.autoLog ? "AutoLog" : "";
  t[kPaneAutoDump] = live && s.logging.autoDump ? "AutoDump" : "";
  t[kPaneValidity] = live ? Format("Validity On: %d  Off: %d", s.rds.validityOn, s.rds.validityOff) : "";
  t[kPanePowerFilter] = PowerFilterPaneText(in.powerLow, in.powerHigh);
  t[kPaneActiveList] = ActiveListPaneText(in.activeList, s.finder);
  return t;
}

}  // namespace farlo
