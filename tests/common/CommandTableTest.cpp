/*
 * Checks the command table against the menu layouts and the hot-key list, requiring every caption
 * and key to appear exactly once. It also tests the rule check that decides whether a command is
 * allowed in a given display state.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/CommandTable.h"

namespace farlo {
namespace {

// Every command offered by the table is reachable: each menu caption in the
// menu layout once, each context caption in the "Stations" menu once, each
// key bound once and listed with a text in the "HotKeys" list.
TEST(CommandTable, EveryCaptionAndKeyIsOfferedExactlyOnce) {
  std::map<Command, int> inMenus;
  for (const MenuLayout& menu : MainMenuLayout()) {
    for (Command id : menu.items) {
      // Layout slots holding Command::kCount are not commands and are not counted.
      if (id != Command::kCount) ++inMenus[id];
    }
  }
  std::map<Command, int> inStations;
  for (Command id : StationsMenuLayout()) ++inStations[id];

  std::set<std::string> keys;
  std::set<std::string> names;
  for (const CommandRow& row : CommandRows()) {
    SCOPED_TRACE(row.name);
    // A duplicate name fails here, since set::insert reports false for a value already present.
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_EQ(inMenus[row.id], row.menuCaption != nullptr ? 1 : 0);
    EXPECT_EQ(inStations[row.id], row.contextCaption != nullptr ? 1 : 0);
    // A bound key must belong to a hot-key group and have non-empty text, and an unbound command
    // must have no group.
    if (row.key != nullptr) {
      EXPECT_TRUE(keys.insert(row.key).second) << "key bound twice: " << row.key;
      EXPECT_NE(row.group, HotKeyGroup::kNone);
      ASSERT_NE(row.hotKeyText, nullptr);
      EXPECT_NE(std::string(row.hotKeyText), "");
    } else {
      EXPECT_EQ(row.group, HotKeyGroup::kNone);
    }
  }
  EXPECT_TRUE(keys.count("Ctrl+O"));
}

TEST(CommandTable, RulesGreyACommandOnlyInTheirOwnState) {
  struct Case {
    Command id;
    CommandState state;
    bool allowed;
  };
  const Case cases[] = {
      {Command::kLogStation, {false, false, false}, true},  {Command::kLogStation, {true, true, true}, false},
      {Command::kScreenDump, {false, true, false}, true},   {Command::kScreenDump, {false, false, false}, false},
      {Command::kScreenDump, {true, true, true}, false},    {Command::kStationEdit, {true, false, true}, true},
      {Command::kStationEdit, {false, true, false}, false}, {Command::kNotes, {true, false, false}, true},
      {Command::kShowOnMap, {true, false, false}, true},
  };
  for (const Case& c : cases) {
    // The failure message prints every state field, so a wrong case can be identified from the log
    // alone.
    EXPECT_EQ(CommandAllowed(CommandOf(c.id).rule, c.state), c.allowed)
        << CommandOf(c.id).name << " dump " << c.state.dumpShown << " pi " << c.state.piKnown << " station "
        << c.state.stationSelected;
  }
}

}  // namespace
}  // namespace farlo
