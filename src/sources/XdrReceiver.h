#pragma once
// CXdrReceiver: what a live XDR source (a receiver on a USB serial port, a
// tuner server on the network) reports, taken into the program the way the
// bit-clock demodulator's blocks and the tuner's frequency words are taken:
//   - each R report's blocks, those the synchroniser could have delivered in
//     sequence, go onto the decoder's block queue (CRdsDecoder::PushBlock);
//   - a T report is a frequency word: the tuner changes its frequency, with
//     the keep-RDS rule and the station search by frequency behind it;
//   - S reports give the signal level, kept for the window to show.
// So every panel, log, dump and history works unchanged.
//
// Threads: TakeBytes runs on the source's reader thread (the block queue's
// one producer); the level is read on any thread.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "rds/BlockSync.h"
#include "sources/XdrByteSink.h"
#include "sources/XdrProtocol.h"

namespace farlo {

class CRdsDecoder;
class CTunerMonitor;

class CXdrReceiver final : public IXdrByteSink {
 public:
  CXdrReceiver(CRdsDecoder* decoder, CTunerMonitor* tuner, int maxErrorClass = xdr::kDefaultMaxErrorClass);

  // Bytes as they arrive, in pieces of any size.
  void TakeBytes(std::string_view bytes) override;
  // A new connection: a half line and the PI kept for the older group form
  // belong to the old one.
  void Restart() override;

  // The last reported signal level; HasSignal() is false before the first.
  bool HasSignal() const { return m_hasSignal.load(std::memory_order_acquire); }
  double SignalLevel() const { return m_centiDbf.load(std::memory_order_acquire) / 100.0; }
  // Lines that were no report of the protocol.
  std::uint64_t Malformed() const { return m_malformed.load(std::memory_order_relaxed); }
  std::uint64_t Groups() const { return m_groups.load(std::memory_order_relaxed); }
  // The history of good and lost blocks that the RDS quality is computed
  // from (ResetQuality and ComputeQuality on the user-interface thread).
  CBlockSync& Quality() { return m_quality; }

 private:
  void Take(const xdr::Report& report);

  CRdsDecoder* m_decoder;
  CTunerMonitor* m_tuner;
  xdr::CLineReader m_reader;
  CBlockSync m_quality;
  std::atomic<bool> m_hasSignal{false};
  std::atomic<int> m_centiDbf{0};
  std::atomic<std::uint64_t> m_malformed{0};
  std::atomic<std::uint64_t> m_groups{0};
};

}  // namespace farlo
