#pragma once
// The tuner settings and the live tuner state kept by the document.

#include <string>

namespace farlo {

// Settings of the `Remote` section, edited on the "Remote" setup page.
struct TunerRecord {
  std::string tunerType = "None";  // one of the six TunerType names
  int onFrequencyDelayMs = 500;    // OnFreqTimer, 100..9999
  bool keepRds = false;            // KeepRDS
  int keepRdsWindowIndex = 1;      // KeepRDSfreqDiff: window of 25 * (index + 1) kHz
  std::string antennaALabel = "H"; // AntA, trimmed
  std::string antennaBLabel = "V"; // AntB, trimmed
  bool showFmMode = true;
  bool showAntenna = true;
  bool showFilter = true;
  bool showAttenuator = true;
};

// What the tuner reports now. The four integers are remembered across runs
// as LastFMmode, LastAntenna, LastFilter and LastAttenuator.
struct TunerState {
  std::string frequencyText = " 87.50";  // 6 characters, MHz with two decimals
  int fmMode = 0;      // 0 "Mono", 1 "Stereo"
  int antenna = 0;     // 0 antenna A, 1 antenna B
  int filter = 1;      // 0 "Narrow", 1 "Wide"
  int attenuator = 1;  // 0 shown as "On", 1 shown as "Off"
};

}  // namespace farlo
