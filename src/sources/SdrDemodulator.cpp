#include "sources/SdrDemodulator.h"

#include "sources/SdrBlockCorrector.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace farlo {

namespace {

using Complex = std::complex<float>;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr double kPilotHz = 19000.0;
constexpr double kCarrierHz = 57000.0;
// 171000 / 18 = 9500 Hz: four samples per half bit (2375 half bits a second).
constexpr unsigned kDecimation = 18;
constexpr unsigned kSamplesPerHalfBit = 4;
constexpr std::size_t kPiece = 4096;

// The pilot loop: narrow enough that the programme and the RDS subcarrier
// around it average out, wide enough for a transmitter's clock error.
constexpr float kPilotLoopBandwidth = 2e-6f;
constexpr float kPilotSmoothing = 0.0005f;
constexpr float kPilotFrequencySmoothing = 0.0001f;
// The pilot counts as present when it holds this share of the MPX power and
// the loop has it in phase; noise alone stays far below.
constexpr float kPilotShare = 0.002f;
constexpr float kPilotInPhase = 0.9f;
// The half-bit symbols' loops.
constexpr float kCostasBandwidth = 0.0005f;
constexpr float kTimingBandwidth = 0.003f;
constexpr float kPairingSmoothing = 0.002f;
constexpr float kSnrSmoothing = 0.002f;
constexpr float kMomentSmoothing = 0.0005f;
constexpr std::uint32_t kMomentsAveraged = 2000;  // 1 / kMomentSmoothing

double PowerDb(double power) { return power > 1e-20 ? 10.0 * std::log10(power) : -200.0; }

template <typename T, void (*Destroy)(T)>
struct Handle {
  T q = nullptr;
  Handle() = default;
  explicit Handle(T object) : q(object) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (q != nullptr) Destroy(q);
  }
  void Reset(T object) {
    if (q != nullptr) Destroy(q);
    q = object;
  }
};

void DestroyNco(nco_crcf q) { nco_crcf_destroy(q); }
void DestroyRresamp(msresamp_rrrf q) { msresamp_rrrf_destroy(q); }
void DestroyCresamp(msresamp_crcf q) { msresamp_crcf_destroy(q); }
void DestroyDecimC(firdecim_crcf q) { firdecim_crcf_destroy(q); }
void DestroyDecimR(firdecim_rrrf q) { firdecim_rrrf_destroy(q); }
void DestroySymsync(symsync_crcf q) { symsync_crcf_destroy(q); }
void DestroyFreqdem(freqdem q) { freqdem_destroy(q); }

}  // namespace

// ---------------------------------------------------------------------------
// MPX

struct CMpxDemodulator::Impl final : CBlockCorrector::ISink {
  Impl(double rate, IRdsBitSink& bitSink) : sink(bitSink), inputRate(rate), corrector(*this) {
    if (std::abs(rate - kSdrMpxRate) > 0.5)
      resampler.Reset(msresamp_rrrf_create(static_cast<float>(kSdrMpxRate / rate), 60.0f));
    // Passes the RDS band (±2.4 kHz) and stops what would fold into it at
    // the decimated rate.
    std::array<float, 127> h{};
    liquid_firdes_kaiser(static_cast<unsigned>(h.size()), 4800.0f / static_cast<float>(kSdrMpxRate), 60.0f, 0.0f,
                         h.data());
    decimator.Reset(firdecim_crcf_create(kDecimation, h.data(), static_cast<unsigned>(h.size())));
    symbols.Reset(symsync_crcf_create_rnyquist(LIQUID_FIRFILT_RRC, kSamplesPerHalfBit, 3, 1.0f, 32));
    resampled.resize(kPiece * 2 + 64);
    StartOver();
  }

  void StartOver() {
    if (resampler.q != nullptr) msresamp_rrrf_reset(resampler.q);
    firdecim_crcf_reset(decimator.q);
    symsync_crcf_reset(symbols.q);
    symsync_crcf_set_lf_bw(symbols.q, kTimingBandwidth);
    pilotNco.Reset(nco_crcf_create(LIQUID_NCO));
    nco_crcf_set_frequency(pilotNco.q, static_cast<float>(kTwoPi * kPilotHz / kSdrMpxRate));
    nco_crcf_pll_set_bandwidth(pilotNco.q, kPilotLoopBandwidth);
    carrierNco.Reset(nco_crcf_create(LIQUID_NCO));
    nco_crcf_set_frequency(carrierNco.q, static_cast<float>(kTwoPi * kCarrierHz / kSdrMpxRate));
    costas.Reset(nco_crcf_create(LIQUID_VCO));
    nco_crcf_pll_set_bandwidth(costas.q, kCostasBandwidth);
    pilotAverage = {};
    pilotFrequency = static_cast<float>(kTwoPi * kPilotHz / kSdrMpxRate);
    power = 0.0f;
    pilotLocked = false;
    phase = 0;
    pending.fill({});
    halfBits = 0;
    lastHalf = 0.0f;
    pairing = {};
    previousSoft = 0.0f;
    corrector.Reset();
    magnitude = 0.0f;
    square = 0.0f;
    moment2 = 0.0f;
    moment4 = 0.0f;
    moments = 0;
    stats = {};
  }

  void Take(const float* samples, std::size_t count) {
    stats.samples += count;
    for (std::size_t i = 0; i < count; ++i) inputPower += (samples[i] * samples[i] - inputPower) * 1e-4f;
    if (resampler.q == nullptr) {
      for (std::size_t i = 0; i < count; ++i) TakeInternal(samples[i]);
      return;
    }
    while (count > 0) {
      const std::size_t n = std::min(count, kPiece);
      unsigned produced = 0;
      msresamp_rrrf_execute(resampler.q, const_cast<float*>(samples), static_cast<unsigned>(n), resampled.data(),
                            &produced);
      for (unsigned i = 0; i < produced; ++i) TakeInternal(resampled[i]);
      samples += n;
      count -= n;
    }
  }

  // One sample at kSdrMpxRate.
  void TakeInternal(float x) {
    // The pilot loop: x · e^{-jθ} holds the pilot's phase error in its
    // imaginary part, scaled by the pilot's (smoothed) amplitude.
    Complex pilot;
    nco_crcf_cexpf(pilotNco.q, &pilot);
    const Complex mixed = x * std::conj(pilot);
    pilotAverage += (mixed - pilotAverage) * kPilotSmoothing;
    power += (x * x - power) * kPilotSmoothing;
    const float amplitude = std::abs(pilotAverage);
    const float error = std::clamp(mixed.imag() / std::max(amplitude, 1e-6f), -1.0f, 1.0f);
    nco_crcf_pll_step(pilotNco.q, error);
    nco_crcf_step(pilotNco.q);
    const float nominal = static_cast<float>(kTwoPi * kPilotHz / kSdrMpxRate);
    // No pilot to follow: the loop wanders off, and is brought back.
    if (std::abs(nco_crcf_get_frequency(pilotNco.q) - nominal) > kTwoPi * 30.0f / static_cast<float>(kSdrMpxRate))
      nco_crcf_set_frequency(pilotNco.q, nominal);
    const bool present =
        2.0f * amplitude * amplitude > kPilotShare * power && pilotAverage.real() > kPilotInPhase * amplitude;
    pilotLocked = present;

    // The 57 kHz carrier runs at three times the pilot's frequency while
    // there is one (its phase, noisier, is left to the Costas loop on the
    // symbols), at its nominal frequency otherwise.
    pilotFrequency += (nco_crcf_get_frequency(pilotNco.q) - pilotFrequency) * kPilotFrequencySmoothing;
    nco_crcf_set_frequency(carrierNco.q, pilotLocked ? 3.0f * pilotFrequency : 3.0f * nominal);
    Complex carrier;
    nco_crcf_cexpf(carrierNco.q, &carrier);
    nco_crcf_step(carrierNco.q);
    pending[phase++] = x * std::conj(carrier);
    if (phase < kDecimation) return;
    phase = 0;
    Complex base;
    firdecim_crcf_execute(decimator.q, pending.data(), &base);
    Complex out[4];
    unsigned produced = 0;
    symsync_crcf_execute(symbols.q, &base, 1, out, &produced);
    for (unsigned i = 0; i < produced; ++i) TakeHalfBit(out[i]);
  }

  // One half-bit symbol, timing recovered: the Costas loop takes the
  // carrier's remaining phase out (a BPSK loop: the half bits are ±).
  void TakeHalfBit(Complex symbol) {
    Complex turned;
    nco_crcf_mix_down(costas.q, symbol, &turned);
    const float re = turned.real();
    const float im = turned.imag();
    const float error = 0.5f * std::atan2(2.0f * re * im, re * re - im * im);
    nco_crcf_pll_step(costas.q, error);
    nco_crcf_step(costas.q);

    // A bit is two half bits of opposite sign; which pairs of half bits are
    // bits shows in the size of their difference (the other pairing gives
    // zero whenever two neighbouring bits differ).
    const float difference = lastHalf - re;
    lastHalf = re;
    const unsigned parity = halfBits++ & 1u;
    pairing[parity] += (std::abs(difference) - pairing[parity]) * kPairingSmoothing;
    if (pairing[parity] < pairing[parity ^ 1u]) return;

    // Differential decoding: a 1 where the symbol changes sign.
    const float soft = difference;
    const unsigned bit = (soft < 0.0f) != (previousSoft < 0.0f) ? 1u : 0u;
    // The symbol's log-likelihood ratio, from the spread of the symbols:
    // for ±a in Gaussian noise, E[x²] = a² + σ² and E[x⁴] = a⁴ + 6a²σ² + 3σ⁴.
    // Averaged over all symbols so far at first, so that repairs start soon
    // after a retune.
    const float s2 = soft * soft;
    if (moments < kMomentsAveraged) ++moments;
    const float smoothing = std::max(1.0f / static_cast<float>(moments), kMomentSmoothing);
    moment2 += (s2 - moment2) * smoothing;
    moment4 += (s2 * s2 - moment4) * smoothing;
    const float a2 = std::sqrt(std::max(0.5f * (3.0f * moment2 * moment2 - moment4), 0.0f));
    const float variance = std::max(moment2 - a2, 1e-4f * moment2);
    const float reliability = variance > 0.0f ? 2.0f * std::sqrt(a2) * std::abs(soft) / variance : 0.0f;
    previousSoft = soft;
    magnitude += (std::abs(soft) - magnitude) * kSnrSmoothing;
    square += (soft * soft - square) * kSnrSmoothing;
    corrector.TakeBit(bit, reliability);
  }

  void TakeCorrectedBit(unsigned bit) override {
    ++stats.bits;
    sink.TakeRdsBit(bit);
  }

  SdrSignalStats Stats() const {
    SdrSignalStats s = stats;
    s.pilot = pilotLocked;
    s.levelDbfs = stats.samples == 0 ? -200.0 : PowerDb(2.0 * inputPower);
    const double spread = std::max(double{square} - double{magnitude} * magnitude, 1e-20);
    s.rdsSnrDb = stats.bits == 0 ? 0.0 : PowerDb(double{magnitude} * magnitude / spread);
    return s;
  }

  IRdsBitSink& sink;
  double inputRate;
  Handle<msresamp_rrrf, DestroyRresamp> resampler;
  Handle<firdecim_crcf, DestroyDecimC> decimator;
  Handle<symsync_crcf, DestroySymsync> symbols;
  Handle<nco_crcf, DestroyNco> pilotNco;
  Handle<nco_crcf, DestroyNco> carrierNco;
  Handle<nco_crcf, DestroyNco> costas;
  std::vector<float> resampled;

  Complex pilotAverage;
  float pilotFrequency = 0.0f;
  float power = 0.0f;
  float inputPower = 0.0f;
  bool pilotLocked = false;
  std::array<Complex, kDecimation> pending{};
  unsigned phase = 0;
  std::uint64_t halfBits = 0;
  float lastHalf = 0.0f;
  std::array<float, 2> pairing{};
  float previousSoft = 0.0f;
  float magnitude = 0.0f;
  float square = 0.0f;
  float moment2 = 0.0f;
  float moment4 = 0.0f;
  std::uint32_t moments = 0;
  CBlockCorrector corrector;
  SdrSignalStats stats;
};

CMpxDemodulator::CMpxDemodulator(double sampleRate, IRdsBitSink& sink)
    : m_impl(std::make_unique<Impl>(sampleRate, sink)) {}

CMpxDemodulator::~CMpxDemodulator() = default;

void CMpxDemodulator::TakeSamples(const float* samples, std::size_t count) { m_impl->Take(samples, count); }

void CMpxDemodulator::TakeS16(const std::int16_t* samples, std::size_t count) {
  std::array<float, kPiece> scaled;
  while (count > 0) {
    const std::size_t n = std::min(count, kPiece);
    for (std::size_t i = 0; i < n; ++i) scaled[i] = static_cast<float>(samples[i]) * (1.0f / 32768.0f);
    m_impl->Take(scaled.data(), n);
    samples += n;
    count -= n;
  }
}

void CMpxDemodulator::Reset() {
  m_impl->StartOver();
  m_impl->inputPower = 0.0f;
}

SdrSignalStats CMpxDemodulator::Stats() const { return m_impl->Stats(); }

// ---------------------------------------------------------------------------
// IQ

namespace {

// The FM channel's rate: wide enough for the whole multiplex with its
// deviation, halved to kSdrMpxRate after the discriminator.
constexpr double kChannelRate = 2.0 * kSdrMpxRate;
constexpr float kDeviationHz = 75000.0f;

// The MPX chain's sink, counting the bits for the IQ statistics too.
}  // namespace

struct CIqDemodulator::Impl {
  Impl(double rate, double offset, IRdsBitSink& bitSink) : sampleRate(rate), mpx(kSdrMpxRate, bitSink) {
    resampler.Reset(msresamp_crcf_create(static_cast<float>(kChannelRate / rate), 60.0f));
    discriminator.Reset(freqdem_create(kDeviationHz / static_cast<float>(kChannelRate)));
    halver.Reset(firdecim_rrrf_create_kaiser(2, 8, 60.0f));
    channel.resize(kPiece + 64);
    demodulated.resize(kPiece + 64);
    Retune(offset);
  }

  void Retune(double offset) {
    mixer.Reset(nco_crcf_create(LIQUID_NCO));
    nco_crcf_set_frequency(mixer.q, static_cast<float>(kTwoPi * offset / sampleRate));
    msresamp_crcf_reset(resampler.q);
    freqdem_reset(discriminator.q);
    firdecim_rrrf_reset(halver.q);
    mpx.Reset();
    channelPower = 0.0f;
    half = false;
  }

  void Take(const Complex* samples, std::size_t count) {
    sampleCount += count;
    std::array<Complex, kPiece> mixed;
    while (count > 0) {
      const std::size_t n = std::min(count, kPiece);
      nco_crcf_mix_block_down(mixer.q, const_cast<Complex*>(samples), mixed.data(), static_cast<unsigned>(n));
      unsigned produced = 0;
      msresamp_crcf_execute(resampler.q, mixed.data(), static_cast<unsigned>(n), channel.data(), &produced);
      unsigned out = 0;
      for (unsigned i = 0; i < produced; ++i) {
        const Complex c = channel[i];
        channelPower += (std::norm(c) - channelPower) * 1e-4f;
        float m = 0.0f;
        freqdem_demodulate(discriminator.q, c, &m);
        pairBuffer[half ? 1 : 0] = m;
        half = !half;
        if (!half) firdecim_rrrf_execute(halver.q, pairBuffer.data(), &demodulated[out++]);
      }
      mpx.TakeSamples(demodulated.data(), out);
      samples += n;
      count -= n;
    }
  }

  double sampleRate;
  CMpxDemodulator mpx;
  Handle<nco_crcf, DestroyNco> mixer;
  Handle<msresamp_crcf, DestroyCresamp> resampler;
  Handle<freqdem, DestroyFreqdem> discriminator;
  Handle<firdecim_rrrf, DestroyDecimR> halver;
  std::vector<Complex> channel;
  std::vector<float> demodulated;
  std::array<float, 2> pairBuffer{};
  bool half = false;
  float channelPower = 0.0f;
  std::uint64_t sampleCount = 0;
  // A pair or a 16-bit value cut by the end of the last call.
  std::array<std::uint8_t, 4> carry{};
  std::size_t carried = 0;
};

CIqDemodulator::CIqDemodulator(double sampleRate, double offsetHz, IRdsBitSink& sink)
    : m_impl(std::make_unique<Impl>(sampleRate, offsetHz, sink)) {}

CIqDemodulator::~CIqDemodulator() = default;

void CIqDemodulator::TakeSamples(const std::complex<float>* samples, std::size_t count) {
  m_impl->Take(samples, count);
}

void CIqDemodulator::TakeBytes(const std::uint8_t* bytes, std::size_t count, IqFormat format) {
  const std::size_t pairBytes = format == IqFormat::kU8 ? 2 : 4;
  const auto convert = [format](const std::uint8_t* p) {
    if (format == IqFormat::kU8)
      return Complex((static_cast<float>(p[0]) - 127.5f) / 127.5f, (static_cast<float>(p[1]) - 127.5f) / 127.5f);
    const auto value = [](const std::uint8_t* v) {
      return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v[0] | (v[1] << 8))));
    };
    return Complex(value(p) / 32768.0f, value(p + 2) / 32768.0f);
  };
  Impl& d = *m_impl;
  std::array<Complex, kPiece> converted;
  std::size_t n = 0;
  while (d.carried > 0 && count > 0) {
    d.carry[d.carried++] = *bytes++;
    --count;
    if (d.carried == pairBytes) {
      converted[n++] = convert(d.carry.data());
      d.carried = 0;
    }
  }
  while (count >= pairBytes) {
    converted[n++] = convert(bytes);
    bytes += pairBytes;
    count -= pairBytes;
    if (n == converted.size()) {
      d.Take(converted.data(), n);
      n = 0;
    }
  }
  if (n > 0) d.Take(converted.data(), n);
  while (count > 0) {
    d.carry[d.carried++] = *bytes++;
    --count;
  }
}

void CIqDemodulator::Retune(double offsetHz) { m_impl->Retune(offsetHz); }

SdrSignalStats CIqDemodulator::Stats() const {
  SdrSignalStats s = m_impl->mpx.Stats();
  s.samples = m_impl->sampleCount;
  s.levelDbfs = m_impl->sampleCount == 0 ? -200.0 : PowerDb(m_impl->channelPower);
  return s;
}

}  // namespace farlo
