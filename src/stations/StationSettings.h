#pragma once
// The Finder and power-filter settings the station database reads at the
// moment it needs them, so a change made on a setup page counts at the next
// search. The settings layer implements this over the stored settings.

#include <string>

namespace farlo {

// The Finder's country lists 0..9; the active list 10 stands for every file.
inline constexpr int kCountryListCount = 10;

class IStationSettings {
 public:
  virtual ~IStationSettings() = default;

  // The active list as stored, unchecked.
  virtual int ActiveList() const = 0;
  virtual void SetActiveList(int list) = 0;
  // The 243-character country flags of Finder list `list` (0..9).
  virtual std::string CountryListFlags(int list) const = 0;

  virtual int PowerFilterNumber() const = 0;
  virtual bool PowerFilterNoPower() const = 0;
  virtual std::string PowerFilterCountries() const = 0;

  virtual bool FindStationInAllLists() const = 0;
  virtual bool FindAfsInAllLists() const = 0;
};

}  // namespace farlo
