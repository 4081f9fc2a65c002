#pragma once
// The decoder's country identification on top of the country guess: the PI,
// clock-time and ECC texts of the station state and the "CountryString" and
// "DST On" settings go to GuessCountry at the level the decoder asks for.

#include <string>

#include "rds/RdsInterfaces.h"

namespace farlo {

class CCountryIdentification final : public ICountryIdentification {
 public:
  // An empty text means that no flagged country fits.
  std::string CountryText(const RdsStationState& state, int level, const RdsSettings& settings) const override;

 private:
  // The decoder asks again with every block A while a guess stays empty (a
  // station from a country that is not flagged does that for hours). The
  // last question and its answer are kept, so a repeated one costs a few
  // comparisons and no allocation. Used from the decoding thread only, like
  // the decoder itself.
  struct Query {
    int level = -1;
    std::string piText;
    std::string eccText;
    std::string ctKey;
    std::string countryFlags;
    bool dst = false;
  };
  mutable Query m_last;
  mutable std::string m_lastText;
};

}  // namespace farlo
