#pragma once
// A scripted serial device: each WaitEvent plays the next step of a script
// (the events, the line states and the bytes that arrive with them), then
// waits for Stop like an idle port, or fails like a port that has gone.
// It records what the reader asked of it.

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "rds/BlockSync.h"
#include "sources/SerialDevice.h"

namespace farlo::test {

struct FakeStep {
  std::uint32_t events = 0;
  std::uint32_t status = 0;            // what ModemStatus reports after this step
  std::vector<std::uint8_t> arriving;  // appended to the input queue
  bool statusFails = false;
  bool readFails = false;
};

struct FakeLog {
  int opens = 0;
  int waits = 0;
  int reads = 0;
  int purges = 0;
  int stops = 0;
  bool closed = false;
  std::vector<std::uint32_t> masks;  // every SetEventMask
};

class FakeSerialDevice final : public ISerialDevice {
 public:
  // The device outlives nothing: the test keeps the log and the script.
  explicit FakeSerialDevice(std::deque<FakeStep> script, bool failAtEnd = false, bool opens = true)
      : m_script(std::move(script)), m_failAtEnd(failAtEnd), m_opens(opens) {}

  bool Open(const std::string& /*portName*/) override {
    std::lock_guard lock(m_mutex);
    ++m_log.opens;
    return m_opens;
  }
  void Close() override {
    std::lock_guard lock(m_mutex);
    m_log.closed = true;
  }
  std::uint32_t EventMask() const override {
    std::lock_guard lock(m_mutex);
    return m_mask;
  }
  bool SetEventMask(std::uint32_t mask) override {
    {
      std::lock_guard lock(m_mutex);
      m_mask = mask;
      m_log.masks.push_back(mask);
    }
    m_cv.notify_all();
    return true;
  }
  SerialWait WaitEvent() override {
    std::unique_lock lock(m_mutex);
    ++m_log.waits;
    if (m_stopped) return {false, 0};
    if (!m_script.empty()) {
      m_step = m_script.front();
      m_script.pop_front();
      m_input.insert(m_input.end(), m_step.arriving.begin(), m_step.arriving.end());
      if (m_script.empty()) m_cv.notify_all();
      return {true, m_step.events};
    }
    m_drained = true;
    m_cv.notify_all();
    if (m_failAtEnd) return {false, 0};
    m_cv.wait(lock, [this] { return m_stopped; });
    return {false, 0};
  }
  bool ModemStatus(std::uint32_t& status) override {
    std::lock_guard lock(m_mutex);
    if (m_step.statusFails) return false;
    status = m_step.status;
    return true;
  }
  SerialRead ReadWaiting(std::uint8_t* buffer, std::size_t maxBytes) override {
    std::lock_guard lock(m_mutex);
    ++m_log.reads;
    if (m_step.readFails) return {false, 0};
    const std::size_t n = std::min(maxBytes, m_input.size());
    std::copy_n(m_input.begin(), n, buffer);
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(n));
    return {true, n};
  }
  bool PurgeInput() override {
    std::lock_guard lock(m_mutex);
    ++m_log.purges;
    m_input.clear();
    return true;
  }
  void Stop() override {
    {
      std::lock_guard lock(m_mutex);
      m_stopped = true;
      ++m_log.stops;
    }
    m_cv.notify_all();
  }

  // Waits until the reader has taken every step and asked for another.
  void WaitUntilDrained() {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_drained; });
  }

  FakeLog Log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
  }
  std::size_t InputWaiting() const {
    std::lock_guard lock(m_mutex);
    return m_input.size();
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<FakeStep> m_script;
  const bool m_failAtEnd;
  const bool m_opens;
  FakeStep m_step;
  std::vector<std::uint8_t> m_input;
  std::uint32_t m_mask = 0;
  bool m_stopped = false;
  bool m_drained = false;
  FakeLog m_log;
};

// The two steps of one RDS bit: DSR goes on, then off, with RING holding
// the bit (or, for ringOnRise, its inverse while DSR is on).
inline void AddBitSteps(std::deque<FakeStep>& script, std::uint8_t bit, bool invertOnRise = false) {
  const std::uint32_t ring = bit ? kModemRingOn : 0;
  FakeStep on;
  on.events = serialevent::kDsr;
  on.status = kModemDsrOn | (invertOnRise ? (ring ^ kModemRingOn) : ring);
  FakeStep off;
  off.events = serialevent::kDsr;
  off.status = ring;
  script.push_back(on);
  script.push_back(off);
}

inline FakeStep Characters(std::vector<std::uint8_t> bytes) {
  FakeStep s;
  s.events = serialevent::kRxChar;
  s.arriving = std::move(bytes);
  return s;
}

}  // namespace farlo::test
