#pragma once
// Test doubles for the decoder's links and a harness that pushes blocks and
// whole groups ({A, B, C or C', D} as hex words) and decodes them.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "rds/RdsDecoder.h"

namespace farlo::test {

class RecordingNotifications : public IRdsNotifications {
 public:
  void OnBlockQueued(std::uint8_t) override { ++queued; }
  void OnStationLost() override { events.push_back("lost"); }
  void OnStateCleared() override { events.push_back("cleared"); }
  void OnQualityZero() override { events.push_back("quality0"); }
  void OnQualityReset() override { events.push_back("qualityreset"); }
  void OnSettingsApplied() override { events.push_back("settings"); }

  int queued = 0;
  std::vector<std::string> events;
};

// Timers driven by hand: the test fires timer 1 itself.
class ManualTimers : public IRdsTimers {
 public:
  struct Timer {
    bool armed = false;
    std::uint32_t ms = 0;
    int arms = 0;
    int stops = 0;
  };
  void Arm(RdsTimerId id, std::uint32_t ms) override {
    Timer& t = timers[static_cast<int>(id)];
    t.armed = true;
    t.ms = ms;
    ++t.arms;
  }
  void Stop(RdsTimerId id) override {
    Timer& t = timers[static_cast<int>(id)];
    t.armed = false;
    ++t.stops;
  }
  Timer& validityOff() { return timers[1]; }
  Timer& quality() { return timers[2]; }
  std::map<int, Timer> timers;
};

class RecordingAlarm : public IRdsAlarm {
 public:
  void Start(const std::string& piText) override { starts.push_back(piText); }
  void Stop() override { ++stops; }
  std::vector<std::string> starts;
  int stops = 0;
};

// Answers with a fixed text per level ("" when none is set).
class FakeCountry : public ICountryIdentification {
 public:
  std::string CountryText(const RdsStationState& state, int level, const RdsSettings& settings) const override {
    calls.push_back(level);
    lastPiText = state.piText;
    lastDst = settings.dst;
    auto it = texts.find(level);
    return it == texts.end() ? std::string() : it->second;
  }
  std::map<int, std::string> texts;
  mutable std::vector<int> calls;
  mutable std::string lastPiText;
  mutable int lastDst = -1;
};

class FakeTuner : public ITunerSource {
 public:
  std::string FrequencyText() const override { return frequency; }
  RetuneKeepRules KeepRules() const override { return rules; }
  std::string frequency = " 94.00";
  RetuneKeepRules rules;
};

// Block B: group type, version (0 A, 1 B), TP, PTY and the five low bits.
constexpr int BlockB(int groupType, int version, int tp, int pty, int low5) {
  return (groupType << 12) | (version << 11) | (tp << 10) | (pty << 5) | low5;
}

// The block B that Adopt sends behind each A: a 2A group of a station with
// TP 1 and PTY 10.
inline constexpr int kAdoptBlockB = BlockB(2, 0, 1, 10, 0);

// The modified Julian day of the harness clock's date (2026-03-09): clock
// times carry it, since a date days away from the receive date is no clock.
inline constexpr int kHarnessMjd = 61108;
// Blocks B, C and D of a 4A group on kHarnessMjd plus `days`, UTC hour and
// minute, local offset in half hours; B with TP 1 and PTY 10.
constexpr std::array<int, 3> CtBlocks(int hour, int minute, bool negative, int halfHours, int days = 0) {
  const int mjd = kHarnessMjd + days;
  return {BlockB(4, 0, 1, 10, (mjd >> 15) & 3), ((mjd & 0x7FFF) << 1) | (hour >> 4),
          ((hour & 15) << 12) | (minute << 6) | ((negative ? 1 : 0) << 5) | halfHours};
}

// A missing block in a group.
inline constexpr int kMissing = -1;

struct DecoderHarness {
  explicit DecoderHarness(RdsSettings s = DefaultSettings())
      : clock({2026, 3, 9, 14, 32, 7}), decoder(RdsDecoderLinks{&notify, &timers, &alarm, &country, &tuner, &clock}) {
    settings = s;
    decoder.ApplySettings(settings, false);
  }

  static RdsSettings DefaultSettings() {
    RdsSettings s;
    s.validityOn = 3;
    s.validityOff = 10;
    s.showCr = 0;
    s.showLf = 0;
    return s;
  }

  void Apply(bool activate = true) { decoder.ApplySettings(settings, activate); }

  // Pushes one block and decodes it.
  std::uint32_t Block(int index, std::uint32_t word) {
    decoder.PushBlock(static_cast<std::uint8_t>(index), word);
    return decoder.DecodeNextBlock();
  }

  // Pushes the blocks of one group in order, skipping kMissing, decoding
  // each; returns the OR of the flags.
  std::uint32_t Group(std::array<int, 4> blocks) {
    std::uint32_t flags = 0;
    for (int i = 0; i < 4; ++i) {
      if (blocks[static_cast<std::size_t>(i)] == kMissing) continue;
      flags |= Block(i + 1, static_cast<std::uint32_t>(blocks[static_cast<std::size_t>(i)]));
    }
    return flags;
  }

  // Sends block A with `pi`, each followed by block B `b`, until the PI is
  // adopted (ValidityOn times). The last B is decoded for the new station.
  std::uint32_t Adopt(std::uint32_t pi, int b = kAdoptBlockB) {
    std::uint32_t flags = 0;
    for (int i = 0; i < settings.validityOn; ++i) {
      flags |= Block(1, pi);
      flags |= Block(2, static_cast<std::uint32_t>(b));
    }
    return flags;
  }

  const RdsStationState& state() const { return decoder.State(); }

  RecordingNotifications notify;
  ManualTimers timers;
  RecordingAlarm alarm;
  FakeCountry country;
  FakeTuner tuner;
  CManualClock clock;
  RdsSettings settings;
  CRdsDecoder decoder;
};

constexpr int Chars(char high, char low) {
  return (static_cast<unsigned char>(high) << 8) | static_cast<unsigned char>(low);
}

}  // namespace farlo::test
