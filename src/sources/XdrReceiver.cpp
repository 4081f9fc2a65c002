/*
 * Turns the XDR reports parsed by the line reader into the program's inputs. TakeBytes feeds the
 * bytes to the reader, which calls Take once per report, all on the caller's thread. Group reports
 * go to the quality history and the decoder, frequency reports go to the tuner, and signal reports
 * are stored in atomics for other threads. The decoder and tuner pointers may be null; each use
 * checks for that, and the quality history then gets no shared PI.
 */
#include "sources/XdrReceiver.h"

#include <array>
#include <cmath>

#include "rds/RdsDecoder.h"
#include "tuner/TunerMonitor.h"

namespace farlo {

CXdrReceiver::CXdrReceiver(CRdsDecoder* decoder, CTunerMonitor* tuner, int maxErrorClass)
    : m_decoder(decoder),
      m_tuner(tuner),
      m_reader(maxErrorClass),
      m_quality(decoder != nullptr ? &decoder->SharedCurrentPi() : nullptr) {}

void CXdrReceiver::TakeBytes(std::string_view bytes) {
  m_reader.Feed(bytes, [this](const xdr::Report& r) { Take(r); });
}

void CXdrReceiver::Restart() { m_reader.Reset(); }

void CXdrReceiver::Take(const xdr::Report& report) {
  switch (report.kind) {
    case xdr::ReportKind::kGroup: {
      m_groups.fetch_add(1, std::memory_order_relaxed);
      // All four blocks are recorded as numbers 1 to 4, lost ones included, before the decoder
      // check, so the quality history fills even without a decoder.
      for (std::size_t i = 0; i < 4; ++i)
        m_quality.RecordBlock(static_cast<std::uint8_t>(i + 1), report.group.words[i], report.group.received[i]);
      if (m_decoder == nullptr) return;
      // Whole or not at all: a reader that outruns the view loses groups,
      // never joins the blocks of two.
      m_decoder->PushGroup(report.group.words, DeliveredBlocks(report.group));
      return;
    }
    case xdr::ReportKind::kFrequency: {
      const std::string text = xdr::FrequencyTextOf(report.khz);
      // As a tuner's frequency word: the RDS data goes unless it may stay.
      if (!text.empty() && m_tuner != nullptr) m_tuner->ChangeFrequency(text, FrequencyLookup::kAfterDelay, true, true);
      return;
    }
    case xdr::ReportKind::kSignal:
      if (xdr::IsSignalLevel(report.level)) {
        // The level is kept as whole hundredths so it fits an atomic int: 34.567 dBf gives
        // lround(3456.7) = 3457, which SignalLevel reads back as 34.57. It is stored before the
        // flag, so a thread that sees HasSignal true also sees this level.
        m_centiDbf.store(static_cast<int>(std::lround(report.level * 100.0)), std::memory_order_release);
        m_hasSignal.store(true, std::memory_order_release);
      }
      // The stereo flag is passed on even when the level itself was rejected.
      if (m_tuner != nullptr) m_tuner->SetFmMode(report.stereo ? 1 : 0);
      return;
    case xdr::ReportKind::kMalformed:
      m_malformed.fetch_add(1, std::memory_order_relaxed);
      return;
    default:
      return;
  }
}

}  // namespace farlo
