#pragma once
// The identifier table: for every setting its section, key, type and
// default. This is the single place where defaults are defined.

#include <string>
#include <string_view>

namespace farlo {

enum class SettingType { Int, String };

struct SettingDef {
  int id = 0;
  SettingType type = SettingType::Int;
  std::string section;
  std::string key;
  int intDefault = 0;
  std::string stringDefault;
};

// nullptr for an identifier that is not in the table of that type.
const SettingDef* FindIntSetting(int id);
const SettingDef* FindStringSetting(int id);

// Defaults that other code needs by name.
extern const char* const kDefaultCountryString;  // 243 flags, 58 countries selected
extern const char* const kResetWindowPlacement;  // "0   0   01024 736"
extern const char* const kDefaultQuickKeys[60];  // same for every quick-key set

}  // namespace farlo
