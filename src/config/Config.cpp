#include "config/Config.h"

#include "config/SettingsTable.h"

namespace farlo {

int CConfig::ReadIntSetting(int id) const {
  const SettingDef* def = FindIntSetting(id);
  if (!def) return 0;
  return m_store.ReadInt(def->section, def->key).value_or(def->intDefault);
}

void CConfig::WriteIntSetting(int id, int value) {
  if (const SettingDef* def = FindIntSetting(id)) m_store.WriteInt(def->section, def->key, value);
}

std::string CConfig::ReadStringSetting(int id) const {
  const SettingDef* def = FindStringSetting(id);
  if (!def) return {};
  auto value = m_store.ReadString(def->section, def->key);
  return value ? std::move(*value) : def->stringDefault;
}

void CConfig::WriteStringSetting(int id, std::string_view value) {
  if (const SettingDef* def = FindStringSetting(id)) m_store.WriteString(def->section, def->key, value);
}

}  // namespace farlo
