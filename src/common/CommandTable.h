#pragma once
// The main window's commands in one table: what each is called in the main
// menu and in the "Stations" context menu, its key, its line in the
// "HotKeys" list, and when it may run. Menus, keys and the "HotKeys" dialog
// are all built from here, so a command cannot be offered in one place and
// forgotten in another.

#include <cstddef>
#include <span>
#include <string>

namespace farlo {

// The order is the order of the "HotKeys" list: "Menus" first, then
// "Actions"; commands without a key follow.
enum class Command {
  kHotKeys,
  kStationEdit,
  kCountryInfo,
  kOpenStationList,
  kAfEntry,
  kClearRds,
  kFrequencyEntry,
  kScreenDump,
  kLogStation,
  kListInUse,
  kFindStn,
  kPartialFind,
  kPowerFilter,
  kShowOnMap,
  kNotes,
  kRecentLoggings,
  kNextOnList,
  kTuneTo,
  kOpenLog,
  kPrintToFile,
  kCreateLocationList,
  kReconnectSource,
  kExit,
  kPsRtHistory,
  kHeardLocators,
  kScreenDumpArchive,
  kNumberOfStations,
  kProperties,
  kAbout,
  kCount
};

// When a command may run; a command that may not is greyed in the menus and
// its key does nothing.
namespace rule {
inline constexpr unsigned kAlways = 0;
inline constexpr unsigned kNotInDump = 1;     // not while a stored screen dump is shown
inline constexpr unsigned kNeedsPi = 2;       // only while a PI is received
inline constexpr unsigned kNeedsStation = 4;  // only with a station selected in the list
}  // namespace rule

enum class HotKeyGroup { kNone, kMenus, kActions };

// Where a key is caught: by the main window as a shortcut, or by the station
// list itself (Space and Enter step and tune there, and must stay ordinary
// keys in the window's other controls).
enum class KeyScope { kWindow, kStationList };

struct CommandRow {
  Command id;
  const char* name;            // object name of its menu items
  const char* menuCaption;     // main menu; nullptr when not in it
  const char* contextCaption;  // "Stations" context menu; nullptr when not in it
  const char* key;             // "Ctrl+O", "Alt+K", "Space"; nullptr for none
  KeyScope scope;
  HotKeyGroup group;
  const char* hotKeyText;  // its text in the "HotKeys" list
  unsigned rule;
};

std::span<const CommandRow> CommandRows();
const CommandRow& CommandOf(Command id);

// A main-menu title and its commands in order; kCount is a separator.
struct MenuLayout {
  const char* title;
  std::span<const Command> items;
};
std::span<const MenuLayout> MainMenuLayout();
// The "Stations" context menu in order.
std::span<const Command> StationsMenuLayout();

// What the rules look at, as the main window sees it now.
struct CommandState {
  bool dumpShown = false;
  bool piKnown = false;
  bool stationSelected = false;
};
bool CommandAllowed(unsigned rules, const CommandState& state);

// A key as the "HotKeys" list writes it: "Ctrl+O" as "Ctrl-O".
std::string HotKeyLabel(const char* key);

}  // namespace farlo
