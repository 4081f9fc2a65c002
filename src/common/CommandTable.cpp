/*
 * Holds the main window's command table and menu layouts as compile-time arrays and answers
 * lookups on them. Each row sits at the index of its command id, which a static assertion checks,
 * so CommandOf is a direct index. The menu layouts only name commands, and callers fetch captions,
 * keys and rules through the rows; CommandAllowed tests a row's rule bits against the window's
 * current state. Every span returned points into these static arrays and stays valid for the whole
 * run.
 */
#include "common/CommandTable.h"

#include <array>

namespace farlo {

namespace {

using enum Command;
using enum HotKeyGroup;
// Short aliases that keep each row of the table on few lines.
constexpr KeyScope kWin = KeyScope::kWindow;
constexpr KeyScope kList = KeyScope::kStationList;

// The array is sized by kCount, so a row too many does not compile, and a row too few leaves a
// value-initialized row whose id is 0, which the assertion below rejects.
constexpr std::array<CommandRow, static_cast<std::size_t>(kCount)> kRows = {{
    // id, name, menu caption, context caption, key, scope, group, hot-key text, rule
    {kHotKeys, "hotKeys", "Hot&Keys", nullptr, "Alt+K", kWin, kMenus, "Hot&Keys (this list)", rule::kAlways},
    {kStationEdit, "stationEdit", "Station &Edit", "Station Edit", "Ctrl+E", kWin, kMenus, "Station &Edit",
     rule::kNeedsStation},
    {kCountryInfo, "countryInfo", "&Country Info", nullptr, "Alt+C", kWin, kMenus, "&Country List", rule::kAlways},
    {kOpenStationList, "openStationList", "Open &Station List", nullptr, "Alt+S", kWin, kMenus, "Open &Station List",
     rule::kAlways},
    {kAfEntry, "afEntry", nullptr, nullptr, "Ctrl+A", kWin, kActions, "&AF", rule::kAlways},
    {kClearRds, "clearRds", nullptr, nullptr, "Ctrl+C", kWin, kActions, "&Clear RDS", rule::kAlways},
    {kFrequencyEntry, "frequencyEntry", nullptr, nullptr, "Ctrl+F", kWin, kActions, "&Frequency", rule::kAlways},
    {kScreenDump, "screenDump", "&Screen Dump", "Screen Dump", "Ctrl+D", kWin, kActions, "Screen &Dump",
     rule::kNotInDump | rule::kNeedsPi},
    {kLogStation, "logStation", "&Log Station", "Log Station", "Ctrl+L", kWin, kActions, "&Log Station",
     rule::kNotInDump},
    {kListInUse, "listInUse", nullptr, nullptr, "Ctrl+U", kWin, kActions, "List in &Use", rule::kAlways},
    {kFindStn, "findStn", nullptr, nullptr, "Ctrl+S", kWin, kActions, "Find &Stn", rule::kAlways},
    {kPartialFind, "partialFind", "&Partial Find", "&Partial Find", "Ctrl+P", kWin, kActions, "&Partial Find",
     rule::kAlways},
    {kPowerFilter, "powerFilter", nullptr, "Po&wer Filter", "Ctrl+O", kWin, kActions, "Po&wer Filter", rule::kAlways},
    {kShowOnMap, "showOnMap", "&Show on map", "Show on map", "Ctrl+M", kWin, kActions, "Show on &map", rule::kAlways},
    {kNotes, "notes", "Notes", "Notes", "Ctrl+N", kWin, kActions, "&Notes", rule::kAlways},
    {kRecentLoggings, "recentLoggings", "&Recent loggings", "&Recent loggings", "Ctrl+R", kWin, kActions,
     "&Recent loggings", rule::kAlways},
    {kNextOnList, "nextOnList", nullptr, nullptr, "Space", kList, kActions, "Next on list (no tuner)", rule::kAlways},
    {kTuneTo, "tuneTo", nullptr, nullptr, "Enter", kList, kActions, "Tune to (no tuner)", rule::kAlways},
    {kOpenLog, "openLog", "Open Log", nullptr, nullptr, kWin, kNone, nullptr, rule::kAlways},
    {kPrintToFile, "printToFile", "Print to file", nullptr, nullptr, kWin, kNone, nullptr, rule::kAlways},
    {kCreateLocationList, "createLocationList", "Create Location List", nullptr, nullptr, kWin, kNone, nullptr,
     rule::kAlways},
    {kReconnectSource, "reconnectSource", "&Reconnect source", nullptr, nullptr, kWin, kNone, nullptr, rule::kAlways},
    {kExit, "exit", "E&xit", nullptr, nullptr, kWin, kNone, nullptr, rule::kAlways},
    {kPsRtHistory, "psRtHistory", "PS && RT history", nullptr, nullptr, kWin, kNone, nullptr, rule::kAlways},
    {kHeardLocators, "heardLocators", "Heard locators", nullptr, nullptr, kWin, kNone, nullptr, rule::kAlways},
    {kScreenDumpArchive, "screenDumpArchive", "Screen Dump archive", nullptr, nullptr, kWin, kNone, nullptr,
     rule::kAlways},
    {kNumberOfStations, "numberOfStations", "Number of displayed stations", "Number of displayed stations", nullptr,
     kWin, kNone, nullptr, rule::kAlways},
    {kProperties, "properties", "&Properties", nullptr, nullptr, kWin, kNone, nullptr, rule::kAlways},
    {kAbout, "about", "&About Farlo...", nullptr, nullptr, kWin, kNone, nullptr, rule::kAlways},
}};

// Checking every row against its position also catches two rows swapped or a command listed twice.
constexpr bool RowsInIdOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<std::size_t>(kRows[i].id) != i) return false;
  }
  return true;
}
// CommandOf relies on this to index kRows by id without a search.
static_assert(RowsInIdOrder(), "each command's row sits at its id");

// kCount is one past the last command and has no row, so callers must test for it before
// CommandOf; a separator passed there would index past the end of kRows.
constexpr Command kSeparator = kCount;
// Each command named in the main-menu layouts has a menu caption in its row, and each in the
// Stations layout has a context caption; a command added to a layout needs that caption too.
constexpr std::array kFileMenu = {kOpenStationList, kOpenLog,         kPrintToFile, kCreateLocationList,
                                  kSeparator,       kReconnectSource, kExit};
constexpr std::array kEditMenu = {kStationEdit};
constexpr std::array kViewMenu = {kNotes,       kPartialFind,   kCountryInfo,       kShowOnMap,       kRecentLoggings,
                                  kPsRtHistory, kHeardLocators, kScreenDumpArchive, kNumberOfStations};
constexpr std::array kLoggingMenu = {kLogStation, kScreenDump};
constexpr std::array kOptionsMenu = {kProperties};
constexpr std::array kHelpMenu = {kHotKeys, kAbout};
constexpr std::array<MenuLayout, 6> kMainMenu = {{
    {"&File", kFileMenu},
    {"&Edit", kEditMenu},
    {"&View", kViewMenu},
    {"&Logging", kLoggingMenu},
    {"&Options", kOptionsMenu},
    {"&Help", kHelpMenu},
}};
// Order of the "Stations" context menu, independent of the table order.
constexpr std::array kStationsMenu = {kNotes,     kPartialFind,      kStationEdit, kPowerFilter, kRecentLoggings,
                                      kShowOnMap, kNumberOfStations, kLogStation,  kScreenDump};

}  // namespace

std::span<const CommandRow> CommandRows() { return kRows; }

// Precondition: id is below kCount.
const CommandRow& CommandOf(Command id) { return kRows[static_cast<std::size_t>(id)]; }

std::span<const MenuLayout> MainMenuLayout() { return kMainMenu; }

std::span<const Command> StationsMenuLayout() { return kStationsMenu; }

// Rule bits combine with OR and each set bit must hold on its own; kAlways sets none and always
// passes. Screen Dump's rules 3 fail while a dump is shown or while no PI is known.
bool CommandAllowed(unsigned rules, const CommandState& state) {
  if ((rules & rule::kNotInDump) != 0 && state.dumpShown) return false;
  if ((rules & rule::kNeedsPi) != 0 && !state.piKnown) return false;
  if ((rules & rule::kNeedsStation) != 0 && !state.stationSelected) return false;
  return true;
}

// A null key gives an empty label; every '+' becomes '-', so "Ctrl+O" reads "Ctrl-O".
std::string HotKeyLabel(const char* key) {
  std::string label = key == nullptr ? "" : key;
  for (char& c : label) {
    if (c == '+') c = '-';
  }
  return label;
}

}  // namespace farlo
