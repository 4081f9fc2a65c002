#pragma once
// Replaying a port capture (CaptureFormat.h) through the real serial
// reader: a stand-in device plays the capture's line changes and received
// bytes into CSerialPort, whose reader thread runs exactly as on a live
// port; the calling thread plays the user-interface thread, decoding the
// queued blocks and completing the tuner's retunes in the order they were
// posted.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>

#include "common/Clock.h"
#include "sources/CaptureFormat.h"
#include "sources/SerialDevice.h"
#include "tuner/TunerMonitor.h"

namespace farlo {

class CRdsDecoder;
class CTunerMonitor;
class ICountryIdentification;

// Calls from the stand-in device on the reader thread.
class ICaptureReplayHooks {
 public:
  virtual ~ICaptureReplayHooks() = default;
  // Before the capture goes on after a chunk: return once everything posted
  // so far has been handled, so a retune clears the decoder at the same
  // point of the stream on every run, however the threads are scheduled.
  virtual void WaitUntilIdle() {}
  // The capture has ended (failed: at an "e" line); the device now reports
  // a failed port.
  virtual void OnCaptureEnd(bool /*failed*/) {}
};

// A serial device that plays a capture. Each bit becomes two DSR changes,
// to on and to off, with RING holding the bit; each chunk arrives in the
// input queue with a character event. In real time it keeps the capture's
// pace (1/1187.5 s per bit, pauses as written); otherwise it runs as fast
// as the reader takes the events.
class CCaptureDevice final : public ISerialDevice {
 public:
  static constexpr std::size_t kInputQueueSize = 2048;
  static constexpr double kBitsPerSecond = 1187.5;

  CCaptureDevice(std::istream& capture, bool realTime, ICaptureReplayHooks* hooks = nullptr);

  bool Open(const std::string& portName) override;
  void Close() override;
  std::uint32_t EventMask() const override;
  bool SetEventMask(std::uint32_t mask) override;
  SerialWait WaitEvent() override;
  bool ModemStatus(std::uint32_t& status) override;
  SerialRead ReadWaiting(std::uint8_t* buffer, std::size_t maxBytes) override;
  bool PurgeInput() override;
  void Stop() override;

  // Capture time of the event last delivered, in seconds. Reader thread,
  // or any thread once the reader has ended.
  double CaptureSeconds() const;

  // Counts, for the reader thread or after it has ended.
  std::uint64_t Bits() const { return m_bits; }
  std::uint64_t Chunks() const { return m_chunks; }
  std::uint64_t Pauses() const { return m_pauses; }
  std::uint64_t SkippedLines() const { return m_reader.SkippedLines(); }
  std::uint64_t FirstSkippedLine() const { return m_reader.FirstSkippedLine(); }
  bool FailedByCapture() const { return m_failedByCapture; }
  // The capture stream failed to read; the capture ended there.
  bool ReadFailed() const { return m_reader.ReadFailed(); }

 private:
  bool Pace();  // false when stopped while waiting

  CCaptureReader m_reader;
  const bool m_realTime;
  ICaptureReplayHooks* m_hooks;

  mutable std::mutex m_mutex;
  std::condition_variable m_stopCv;
  std::uint32_t m_mask = 0;
  bool m_maskChanged = false;
  bool m_stopped = false;
  bool m_open = false;

  // Reader thread.
  std::uint32_t m_status = 0;
  bool m_offEdgePending = false;
  bool m_afterChunk = false;
  bool m_ended = false;
  bool m_failedByCapture = false;
  std::uint64_t m_halfBits = 0;
  std::uint64_t m_pauseMs = 0;
  std::uint64_t m_bits = 0, m_chunks = 0, m_pauses = 0;
  bool m_paceStarted = false;
  std::chrono::steady_clock::time_point m_paceStart{};
  std::array<std::uint8_t, kInputQueueSize> m_input{};
  std::size_t m_inputHead = 0;
  std::size_t m_inputCount = 0;
};

// What the user-interface side of a replay saw, in order.
class ICaptureReplayObserver {
 public:
  virtual ~ICaptureReplayObserver() = default;
  virtual void OnBlockDecoded(std::uint32_t /*flags*/) {}
  virtual void OnStationLost() {}
  virtual void OnStateCleared() {}
  virtual void OnFrequency(const std::string& /*frequencyText*/, FrequencyLookup /*lookup*/) {}
  virtual void OnTunerState(std::uint32_t /*which*/) {}
};

struct CaptureReplayOptions {
  bool realTime = false;
  const ICountryIdentification* country = nullptr;
  ICaptureReplayObserver* observer = nullptr;
};

struct CaptureReplayStats {
  bool started = false;     // the reader thread ran
  bool portFailed = false;  // the capture ended at an "e" line
  std::uint64_t bits = 0;
  std::uint64_t chunks = 0;
  std::uint64_t pauses = 0;
  std::uint64_t skippedLines = 0;
  std::uint64_t firstSkippedLine = 0;  // line number, 0 for none
  bool readFailed = false;             // the stream failed before its end
  std::uint64_t blocksQueued = 0;
  double seconds = 0.0;  // capture time
};

// Replays a capture into the decoder and the tuner. The decoder's settings
// are the caller's (ApplySettings before); its links and the tuner's are
// taken over for the replay and left pointing at the tuner, the clock and
// the country identification only. The clock starts where the caller set
// it and moves with the capture; the validity-off timer runs on it.
CaptureReplayStats ReplayCapture(std::istream& capture, CRdsDecoder& decoder, CTunerMonitor& tuner, CManualClock& clock,
                                 const CaptureReplayOptions& options = {});

}  // namespace farlo
