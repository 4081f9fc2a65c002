#pragma once
// A software radio as a live source: the samples of an rtl_tcp server, an
// RTL-SDR dongle or an MPX pipe, demodulated on the reader's thread into the
// bits of a block synchroniser whose blocks go onto the decoder's queue, as
// the serial reader's do. Tuning (rtl_tcp and dongles) moves the radio's
// centre so that the station stays kSdrTuningOffset above it.
//
// Built with FARLO_HAVE_SDR only (see SdrSupport.h).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rds/BlockSync.h"
#include "sources/RtlTcp.h"
#include "sources/SdrDemodulator.h"
#include "sources/StreamReader.h"

namespace farlo {

class CRdsDecoder;

// Demodulated bits → synchroniser → the decoder's queue (reader thread).
class CSdrBlockSink final : public IRdsBitSink {
 public:
  // decoder may be null (the blocks are then only counted).
  explicit CSdrBlockSink(CRdsDecoder* decoder);
  void TakeRdsBit(unsigned bit) override;
  CBlockSync& Quality() { return m_sync; }
  std::uint64_t Blocks() const { return m_blocks.load(std::memory_order_relaxed); }
  // Also hands each block to `extra` (farlo-cli's replay), reader thread.
  std::function<void(unsigned bit)> extra;

 private:
  CRdsDecoder* m_decoder;
  CBlockSync m_sync;
  std::atomic<std::uint64_t> m_blocks{0};
};

class CSdrRadio {
 public:
  struct Events {
    std::function<void()> ready;  // the radio delivers samples
    std::function<void(const std::string& reason)> failed;
  };

  CSdrRadio(IRdsBitSink& sink, Events events);
  ~CSdrRadio();
  CSdrRadio(const CSdrRadio&) = delete;
  CSdrRadio& operator=(const CSdrRadio&) = delete;

  // Connects to an rtl_tcp server tuned to `stationHz`.
  void OpenTcp(const RtlTcpAddress& address, std::uint32_t stationHz, const SdrSettings& settings,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Opens a dongle by index ("0") or serial number; false with the reason
  // (none there, claimed by another program, no librtlsdr in this build).
  bool OpenDongle(const std::string& which, std::uint32_t stationHz, const SdrSettings& settings, std::string& error);
  // Any thread but the reader's.
  void Stop();
  // A new station; false before the radio is ready.
  bool Tune(std::uint32_t stationHz);
  std::uint32_t StationHz() const { return m_stationHz.load(std::memory_order_acquire); }
  // A copy, from any thread.
  SdrSignalStats Stats() const;

 private:
  void TakeIq(const std::uint8_t* bytes, std::size_t count);
  void Fail(const std::string& reason);

  IRdsBitSink& m_sink;
  Events m_events;
  std::unique_ptr<CIqDemodulator> m_demodulator;
  std::unique_ptr<CRtlTcpClient> m_client;
  struct Dongle;
  std::unique_ptr<Dongle> m_dongle;
  std::atomic<std::uint32_t> m_stationHz{0};
  std::atomic<bool> m_ready{false};
  std::atomic<bool> m_retune{false};
  mutable std::mutex m_statsLock;
  SdrSignalStats m_stats;
  std::uint64_t m_sinceStats = 0;  // reader thread
};

// The multiplex as raw S16LE from a pipe (mpx:-, mpx:FIFO), for a
// CStreamReader, taken as it arrives. Recordings play through
// CSampleFilePlayer (SdrFile.h), which also reads headered files.
class CMpxStream final : public IStreamConsumer {
 public:
  CMpxStream(double sampleRate, IRdsBitSink& sink);
  bool Take(std::string_view bytes) override;
  void Reset();
  // A copy, from any thread.
  SdrSignalStats Stats() const;

 private:
  CMpxDemodulator m_demodulator;
  bool m_haveOdd = false;
  std::uint8_t m_odd = 0;
  std::vector<std::int16_t> m_samples;
  mutable std::mutex m_statsLock;
  SdrSignalStats m_stats;
};

// A short level text for the status of a software radio: "-23.5 dBFS,
// RDS SNR 14.2 dB".
std::string SdrLevelText(const SdrSignalStats& stats);

}  // namespace farlo
