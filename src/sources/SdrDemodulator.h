#pragma once
// RDS from the FM multiplex itself: the software-radio demodulators that turn
// samples into the bit stream the block synchroniser takes, so everything
// above them (validity rules, quality, histories, logs) is shared with every
// other input.
//
//   MPX (any rate) ─ resampled to kSdrMpxRate ─┬─ 19 kHz pilot PLL ──┐
//                                              └─ × 57 kHz carrier ←─┘ (tripled pilot
//        phase when a pilot is there, a free-running oscillator otherwise)
//     ─ low-pass, decimated to 4 samples per half bit ─ symbol timing recovery
//       on the matched filter (root raised cosine, one half bit each) ─ Costas
//       loop on the half-bit symbols ─ biphase pairing ─ differential decoding
//     ─ bits.
//
//   IQ (u8 as rtl_sdr writes it, or cs16) ─ mixed down by the station's
//     offset ─ resampled to 2 × kSdrMpxRate ─ FM discriminator (no
//     de-emphasis) ─ halved ─ the MPX chain above.
//
// The signal processing is liquid-dsp's; it is built only with FARLO_HAVE_SDR
// (see SdrSupport.h for what a build without it says). Not thread-safe: each
// demodulator is fed from one thread. Memory is fixed at construction; a
// call with any number of samples works through them in pieces.

#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace farlo {

// The internal MPX rate: three samples per cycle of the 57 kHz carrier and
// 144 per RDS bit.
inline constexpr double kSdrMpxRate = 171000.0;

// Where the demodulated bits go, one call per bit, on the feeding thread.
class IRdsBitSink {
 public:
  virtual ~IRdsBitSink() = default;
  virtual void TakeRdsBit(unsigned bit) = 0;
};

// What a demodulator has seen so far.
struct SdrSignalStats {
  std::uint64_t samples = 0;  // input samples (IQ pairs for IQ)
  std::uint64_t bits = 0;     // bits delivered
  bool pilot = false;         // the 57 kHz carrier is locked to a 19 kHz pilot
  // Power of the input (MPX) or of the station's channel (IQ), dB relative
  // to full scale; -200 before any sample.
  double levelDbfs = -200.0;
  // The RDS symbols' signal to noise ratio estimated from their spread, dB.
  double rdsSnrDb = 0.0;
};

class CMpxDemodulator {
 public:
  // `sampleRate` in Hz (8000 to 2000000; anything but kSdrMpxRate is
  // resampled). The sink must outlive the demodulator.
  CMpxDemodulator(double sampleRate, IRdsBitSink& sink);
  ~CMpxDemodulator();
  CMpxDemodulator(const CMpxDemodulator&) = delete;
  CMpxDemodulator& operator=(const CMpxDemodulator&) = delete;

  // MPX samples, full scale ±1 (±75 kHz deviation for an FM discriminator).
  void TakeSamples(const float* samples, std::size_t count);
  // Signed 16-bit samples as recordings hold them.
  void TakeS16(const std::int16_t* samples, std::size_t count);
  // Forgets the carrier, the timing and the level (after a retune).
  void Reset();

  SdrSignalStats Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

enum class IqFormat {
  kU8,    // unsigned 8-bit pairs, 127.5 the zero (rtl_sdr, rtl_tcp)
  kCs16,  // signed 16-bit little-endian pairs
};

class CIqDemodulator {
 public:
  // `sampleRate` in Hz (at least 2 × kSdrMpxRate); the station lies
  // `offsetHz` from the centre of the band the samples cover.
  CIqDemodulator(double sampleRate, double offsetHz, IRdsBitSink& sink);
  ~CIqDemodulator();
  CIqDemodulator(const CIqDemodulator&) = delete;
  CIqDemodulator& operator=(const CIqDemodulator&) = delete;

  // Raw bytes of either format; a pair (or a 16-bit value) cut by the end of
  // a call is completed by the next.
  void TakeBytes(const std::uint8_t* bytes, std::size_t count, IqFormat format);
  void TakeSamples(const std::complex<float>* samples, std::size_t count);
  // A new station: the offset changes and the chain starts over.
  void Retune(double offsetHz);

  SdrSignalStats Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The lowest IQ rate the chain takes.
inline constexpr double kSdrMinIqRate = 2.0 * kSdrMpxRate;

}  // namespace farlo
