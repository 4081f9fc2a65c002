#pragma once
// The four settings accessors. Every setting has a numeric identifier (see
// SettingIds.h); integer and string identifiers are separate spaces. The
// accessors never cache: every call goes to the store, so a value that
// another program (Ostrin) wrote is seen at the next read.

#include <string>
#include <string_view>

#include "config/SettingsStore.h"
#include "stations/StationSettings.h"

namespace farlo {

class CConfig final : public IStationSettings {
 public:
  explicit CConfig(ISettingsStore& store) : m_store(store) {}

  // An identifier outside the tables reads 0 / "" and writes nothing.
  int ReadIntSetting(int id) const;
  void WriteIntSetting(int id, int value);
  std::string ReadStringSetting(int id) const;
  void WriteStringSetting(int id, std::string_view value);

  ISettingsStore& Store() { return m_store; }

  // The station database's settings, read through the accessors above.
  int ActiveList() const override;
  void SetActiveList(int list) override;
  std::string CountryListFlags(int list) const override;
  int PowerFilterNumber() const override;
  bool PowerFilterNoPower() const override;
  std::string PowerFilterCountries() const override;
  bool FindStationInAllLists() const override;
  bool FindAfsInAllLists() const override;

 private:
  ISettingsStore& m_store;
};

}  // namespace farlo
