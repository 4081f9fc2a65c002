#pragma once
// The tuner settings and the live tuner state kept by the document, the
// supported tuner models, and the texts and show rules of the state panels.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace farlo {

// Settings of the `Remote` section, edited on the "Remote" setup page.
struct TunerRecord {
  std::string tunerType = "None";   // one of the six TunerType names
  int onFrequencyDelayMs = 500;     // OnFreqTimer, 100..9999
  bool keepRds = false;             // KeepRDS
  int keepRdsWindowIndex = 1;       // KeepRDSfreqDiff: window of 25 * (index + 1) kHz
  std::string antennaALabel = "H";  // AntA, trimmed
  std::string antennaBLabel = "V";  // AntB, trimmed
  bool showFmMode = true;
  bool showAntenna = true;
  bool showFilter = true;
  bool showAttenuator = true;

  bool operator==(const TunerRecord&) const = default;
};

// What the tuner reports now. The four integers are remembered across runs
// as LastFMmode, LastAntenna, LastFilter and LastAttenuator.
struct TunerState {
  std::string frequencyText = " 87.50";  // 6 characters, MHz with two decimals
  int fmMode = 0;                        // 0 "Mono", 1 "Stereo"
  int antenna = 0;                       // 0 antenna A, 1 antenna B
  int filter = 1;                        // 0 "Narrow", 1 "Wide"
  int attenuator = 1;                    // 0 shown as "On", 1 shown as "Off"

  bool operator==(const TunerState&) const = default;
};

// The tuner models whose words Farlo decodes. kNone switches decoding off.
enum class TunerModel : std::uint8_t {
  kNone,
  kSonySe520,
  kSonySe700,
  kSonySa3es,
  kSonySa5es,
  kKenwoodKt6040,
};

// The TunerType names, in the order of TunerModel.
inline constexpr std::array<std::string_view, 6> kTunerTypeNames = {
    "None", "Sony ST-SE520", "Sony ST-SE700", "Sony ST-SA3ES", "Sony ST-SA5ES", "Kenwood KT-6040",
};

// A name that is not one of the six (a hand-edited setting) decodes nothing
// and counts as no tuner everywhere, so no rule half-applies to it.
TunerModel TunerModelFromName(std::string_view name);
std::string_view TunerTypeName(TunerModel model);
bool IsSony(TunerModel model);
// The three Sony models that report antenna, filter and attenuator.
bool HasSonyStatusLines(TunerModel model);

// Panel texts; value 0 gives the first text, anything else the second.
std::string_view FmModeText(int fmMode);                          // "Mono" / "Stereo"
std::string AntennaText(const TunerRecord& record, int antenna);  // antenna A / B label
std::string_view FilterText(int filter);                          // "Narrow" / "Wide"
std::string_view AttenuatorText(int attenuator);                  // "On" / "Off"

// Whether the main view shows a state panel for the configured model.
bool FmModeShown(const TunerRecord& record);
bool AntennaShown(const TunerRecord& record);
bool FilterShown(const TunerRecord& record);
bool AttenuatorShown(const TunerRecord& record);

}  // namespace farlo
