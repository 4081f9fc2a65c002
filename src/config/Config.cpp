/*
 * Maps each setting identifier, through the settings table, to its section, key and default, and
 * reads or writes the backing store with them. A typed read falls back to the table's default when
 * the store holds no value of that type. The station-settings overrides simply call these four
 * accessors.
 */
#include "config/Config.h"

#include "config/SettingIds.h"
#include "config/SettingsTable.h"

namespace farlo {

int CConfig::ReadIntSetting(int id) const {
  const SettingDef* def = FindIntSetting(id);
  if (!def) return 0;
  // value_or also covers a value stored under the other type, since the store then reads nullopt
  // and the table default is returned.
  return m_store.ReadInt(def->section, def->key).value_or(def->intDefault);
}

void CConfig::WriteIntSetting(int id, int value) {
  if (const SettingDef* def = FindIntSetting(id)) m_store.WriteInt(def->section, def->key, value);
}

std::string CConfig::ReadStringSetting(int id) const {
  const SettingDef* def = FindStringSetting(id);
  if (!def) return {};
  auto value = m_store.ReadString(def->section, def->key);
  // Not one conditional expression: with the const default as its other
  // branch, the stored value would be copied rather than moved.
  if (value) return std::move(*value);
  return def->stringDefault;
}

void CConfig::WriteStringSetting(int id, std::string_view value) {
  if (const SettingDef* def = FindStringSetting(id)) m_store.WriteString(def->section, def->key, value);
}

// Fails to compile when the country-list identifier family and the settings table disagree on how
// many lists exist.
static_assert(setting::CountryListCount == kCountryListCount);

int CConfig::ActiveList() const { return ReadIntSetting(setting::ActiveList); }
void CConfig::SetActiveList(int list) { WriteIntSetting(setting::ActiveList, list); }
std::string CConfig::CountryListFlags(int list) const { return ReadStringSetting(setting::CountryList(list)); }
int CConfig::PowerFilterNumber() const { return ReadIntSetting(setting::PwrFilterNbr); }
bool CConfig::PowerFilterNoPower() const { return ReadIntSetting(setting::PwrFilterNoPwr) != 0; }
std::string CConfig::PowerFilterCountries() const { return ReadStringSetting(setting::PwrFilterCountryList); }
bool CConfig::FindStationInAllLists() const { return ReadIntSetting(setting::FindStnAllLists) != 0; }
bool CConfig::FindAfsInAllLists() const { return ReadIntSetting(setting::FindAFsAllLists) != 0; }

}  // namespace farlo
