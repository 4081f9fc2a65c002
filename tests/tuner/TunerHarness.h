#pragma once
// Test helpers for the tuner: words built from frequencies (independently
// of the decoder's bit reversal), and a notifications double that queues
// what the tuner posts so a test can play the user-interface thread.

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "tuner/TunerMonitor.h"

namespace farlo::test {

// The low `bits` bits in reverse order, written out bit by bit.
inline std::uint32_t Reversed(std::uint32_t value, int bits) {
  std::uint32_t r = 0;
  for (int i = 0; i < bits; ++i) {
    if (value & (1u << i)) r |= 1u << (bits - 1 - i);
  }
  return r;
}

// An 8-byte Sony synthesizer chunk for divider n: marker 0x14, then the
// reversed divider, shifted right by `shift` (0..8) as a tap at another bit
// position delivers it. Bytes 4 to 7 carry noise that must not matter.
inline std::array<std::uint8_t, 8> SonyFrequencyChunk(std::uint32_t n, int shift = 0) {
  const std::uint32_t aligned = (0x14u << 24) | (Reversed(n, 16) << 8);
  const std::uint32_t w = aligned >> shift;
  return {static_cast<std::uint8_t>(w >> 24),
          static_cast<std::uint8_t>(w >> 16),
          static_cast<std::uint8_t>(w >> 8),
          static_cast<std::uint8_t>(w),
          0xA5,
          0x7E,
          0x00,
          0x5A};
}

// The divider of a Sony frequency in kHz.
inline std::uint32_t SonyDivider(std::uint32_t khz) { return (khz + 10700) / 50; }

// Three Kenwood bytes for divider n, rotated right by `rotation` within 24
// bits as a tap at another position delivers them.
inline std::array<std::uint8_t, 3> KenwoodWord(std::uint32_t n, int rotation = 0) {
  const std::uint32_t aligned = (Reversed(n, 13) << 11) | 0x084;
  const std::uint32_t w = rotation == 0 ? aligned : ((aligned >> rotation) | (aligned << (24 - rotation))) & 0xFFFFFF;
  return {static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
}

inline std::uint32_t KenwoodDivider(std::uint32_t khz) { return (khz + 10700) / 25; }

// The tuner a serial reader's test listens with: a Sony ST-SE700 on
// 90.00 MHz, telling `links`.
inline void SetUpSonyOn90(CTunerMonitor& tuner, const TunerLinks& links) {
  TunerRecord r;
  r.tunerType = "Sony ST-SE700";
  tuner.SetRecord(r);
  tuner.SetState({" 90.00"});
  tuner.SetLinks(links);
}

// Queues retunes and records notifications. Thread-safe: the parser may
// post from another thread; RunPosted plays the user-interface thread.
class QueuedTunerNotifications : public ITunerNotifications {
 public:
  void PostRetune(const RetuneRequest& request) override {
    std::lock_guard lock(m_mutex);
    m_retunes.push_back(request);
  }
  void OnStationLost() override {
    std::lock_guard lock(m_mutex);
    events.push_back("lost");
  }
  void PostFrequency(FrequencyLookup lookup) override {
    std::lock_guard lock(m_mutex);
    events.push_back("freq " + std::to_string(static_cast<int>(lookup)));
  }
  void PostTunerState(std::uint32_t which) override {
    std::lock_guard lock(m_mutex);
    events.push_back("state " + std::to_string(which));
  }

  // Completes the queued retunes in order; returns how many.
  int RunPosted(CTunerMonitor& tuner) {
    int n = 0;
    for (;;) {
      RetuneRequest r;
      {
        std::lock_guard lock(m_mutex);
        if (m_retunes.empty()) return n;
        r = m_retunes.front();
        m_retunes.pop_front();
      }
      tuner.CompleteRetune(r);
      ++n;
    }
  }

  std::size_t PendingRetunes() {
    std::lock_guard lock(m_mutex);
    return m_retunes.size();
  }

  std::vector<std::string> Events() {
    std::lock_guard lock(m_mutex);
    return events;
  }

  std::vector<std::string> events;

 private:
  std::mutex m_mutex;
  std::deque<RetuneRequest> m_retunes;
};

}  // namespace farlo::test
