#pragma once
// How the group decoder reaches the rest of the program. Each interface is a
// small abstract class whose operations default to doing nothing, so a host
// overrides only what it needs; the decoder uses a no-op instance for every
// link it is not given.

#include <cstdint>
#include <string>

namespace farlo {

struct RdsStationState;
struct RdsSettings;

// Messages the decoder sends. All but OnBlockQueued arrive on the thread
// that decodes (the user-interface thread) and are synchronous: the station
// state is still intact when OnStationLost runs.
class IRdsNotifications {
 public:
  virtual ~IRdsNotifications() = default;
  // A block of that index (1 to 4) was queued: decode the next block.
  // Called on the producer (serial reader) thread; it must only post.
  virtual void OnBlockQueued(std::uint8_t /*blockIndex*/) {}
  // The current station is about to be cleared: a different PI was adopted
  // or the validity-off time ran out. Log and dump it now.
  virtual void OnStationLost() {}
  // The station state was cleared: blank all RDS panels.
  virtual void OnStateCleared() {}
  // Show a quality of 0 with an average of 0 (sent by a clear).
  virtual void OnQualityZero() {}
  // Clear the reception-quality history of the block synchroniser.
  virtual void OnQualityReset() {}
  // Settings were applied: refresh all panels.
  virtual void OnSettingsApplied() {}
};

// The main view's window timers, the only list of their ids. The decoder arms
// the first two; the frequency lookup is the view's own.
enum class RdsTimerId : int {
  ValidityOff = 1,      // its expiry calls CRdsDecoder::OnValidityOffTimer
  Quality = 2,          // its ticks go to the synchroniser's quality computation
  FrequencyLookup = 4,  // the station lookup a moment after the tuner's frequency changed
};

// The window timers the decoder uses. Arm (re)starts a timer with a period;
// it fires after that period and may keep firing until stopped.
class IRdsTimers {
 public:
  virtual ~IRdsTimers() = default;
  virtual void Arm(RdsTimerId /*id*/, std::uint32_t /*milliseconds*/) {}
  virtual void Stop(RdsTimerId /*id*/) {}
};

// The audible PI alarm.
class IRdsAlarm {
 public:
  virtual ~IRdsAlarm() = default;
  // A new PI has just become valid; piText is its "%4X" text.
  virtual void Start(const std::string& /*piText*/) {}
  // Stop playing and wait until the player has ended.
  virtual void Stop() {}
};

// The country identification. Level 1 guesses from the PI, 2 from the PI
// and the clock-time offset, 3 from the PI and the ECC; the state carries
// the PI text, the CT text and the ECC text, the settings the country flags
// ("CountryString") and "DST On". An empty text means no guess.
class ICountryIdentification {
 public:
  virtual ~ICountryIdentification() = default;
  virtual std::string CountryText(const RdsStationState& /*state*/, int /*level*/,
                                  const RdsSettings& /*settings*/) const {
    return {};
  }
};

// The settings of other records that decide whether RDS data may be kept
// after a retune.
struct RetuneKeepRules {
  bool keepRds = false;              // KeepRDS
  bool tunerIsNone = true;           // the tuner model is "None"
  bool autoLog = false;              // AutoLog
  bool autoDump = false;             // AutoDump
  std::int32_t keepRdsFreqDiff = 1;  // KeepRDSfreqDiff: window (index + 1) x 25 kHz
};

// The document's tuner: its frequency text and the keep-after-retune rules.
class ITunerSource {
 public:
  virtual ~ITunerSource() = default;
  // The current frequency, 6 characters in MHz (" 87.50", "100.00").
  virtual std::string FrequencyText() const { return {}; }
  virtual RetuneKeepRules KeepRules() const { return {}; }
};

}  // namespace farlo
