#pragma once
// The four settings accessors. Every setting has a numeric identifier (see
// SettingIds.h); integer and string identifiers are separate spaces. The
// accessors never cache: every call goes to the store, so a value that
// another program (Ostrin) wrote is seen at the next read.

#include <string>
#include <string_view>

#include "config/SettingsStore.h"

namespace farlo {

class CConfig {
 public:
  explicit CConfig(ISettingsStore& store) : m_store(store) {}

  // An identifier outside the tables reads 0 / "" and writes nothing.
  int ReadIntSetting(int id) const;
  void WriteIntSetting(int id, int value);
  std::string ReadStringSetting(int id) const;
  void WriteStringSetting(int id, std::string_view value);

  ISettingsStore& Store() { return m_store; }

 private:
  ISettingsStore& m_store;
};

}  // namespace farlo
