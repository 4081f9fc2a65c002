#include "rds/CountryIdentification.h"

#include "rds/RdsSettings.h"
#include "rds/StationState.h"
#include "rds/CountryGuess.h"

namespace farlo {

std::string CCountryIdentification::CountryText(const RdsStationState& state, int level,
                                                const RdsSettings& settings) const {
  CountryGuessInput input;
  input.piText = state.piText;
  input.eccText = state.eccText;
  input.ctText = state.ctText;
  input.countryFlags = settings.countryString;
  input.dst = settings.dst != 0;

  // Only the inputs that the level reads take part in the comparison: the
  // clock time changes every minute, its offset (the key) does not.
  const bool byCt = level == kGuessByCt;
  const bool byEcc = level == kGuessByEcc;
  const std::string ctKey = byCt ? MakeCtKey(state.ctText) : std::string();
  const std::string_view eccText = byEcc ? std::string_view(state.eccText) : std::string_view();
  const bool same = m_last.level == level && m_last.piText == input.piText && m_last.eccText == eccText &&
                    m_last.ctKey == ctKey && m_last.countryFlags == input.countryFlags && m_last.dst == input.dst;
  if (same) return m_lastText;

  m_lastText = GuessCountry(CountryGuessModeOf(level), input);
  m_last.level = level;
  m_last.piText = input.piText;
  m_last.eccText = eccText;
  m_last.ctKey = ctKey;
  m_last.countryFlags = input.countryFlags;
  m_last.dst = input.dst;
  return m_lastText;
}

}  // namespace farlo
