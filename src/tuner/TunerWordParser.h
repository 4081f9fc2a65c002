#pragma once
// The tuner-word parser: turns each chunk that the serial reader receives
// into frequency changes and tuner-state values of the document's tuner.
// It lives in the serial port object and is fed on the reader thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace farlo {

class CTunerMonitor;

class CTunerWordParser {
 public:
  // Without a tuner (no document) every chunk is ignored.
  explicit CTunerWordParser(CTunerMonitor* tuner = nullptr) : m_tuner(tuner) {}
  CTunerWordParser(const CTunerWordParser&) = delete;
  CTunerWordParser& operator=(const CTunerWordParser&) = delete;

  // Only while the reader thread is not running.
  void SetTuner(CTunerMonitor* tuner) { m_tuner = tuner; }

  // Reader thread: one chunk of 1 to 20 bytes. Records it while recording,
  // then decodes it for the configured model. Returns the tunerchange bits
  // of what changed.
  std::uint32_t Receive(const std::uint8_t* bytes, std::size_t count);

  // User-interface thread: mirrors whether the tuner data recorder runs.
  void SetRecording(bool on) { m_recording.store(on, std::memory_order_release); }
  bool Recording() const { return m_recording.load(std::memory_order_acquire); }

 private:
  std::uint32_t UseFrequency(std::int32_t khz);

  CTunerMonitor* m_tuner;
  std::atomic<bool> m_recording{false};
};

}  // namespace farlo
