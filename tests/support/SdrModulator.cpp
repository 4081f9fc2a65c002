/*
 * Builds test FM signals in stages. ModulateMpx turns bits into biphase half-bit levels with
 * HalfBits, shapes them with the tabulated root raised cosine and mixes them onto a carrier at
 * three times the pilot phase. It then measures the RDS power, sizes the white noise from snrDb,
 * and adds the pilot and two low-passed programme noises. ModulateIqU8 and ModulateIqCs16 share
 * ModulateIq, which resamples the multiplex with liquid's msresamp, integrates it into an FM phase
 * and quantises it. Each noise source gets its own Gaussian seeded from the options (seed, seed+1,
 * seed+2), so equal inputs give equal samples.
 */
#include "support/SdrModulator.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace farlo::test {

namespace {

constexpr double kPi = std::numbers::pi;
// 1187.5 bits per second, each split into two half bits.
constexpr double kHalfBitsPerSecond = 2375.0;
constexpr double kPilotLevel = 0.09;    // 6.75 kHz of 75 kHz
constexpr double kRdsPeakLevel = 0.04;  // 3 kHz
constexpr double kMonoLevel = 0.2;      // programme RMS, 0-15 kHz
constexpr double kStereoLevel = 0.1;    // L-R RMS, 23-53 kHz
constexpr double kRdsBandHz = 4750.0;   // 57 kHz ± 2375 Hz
// Each output sample sums the 13 half bits from centre-6 to centre+6.
constexpr int kPulseSpan = 6;           // half bits each side of a pulse's centre

// The root raised cosine with roll-off 1, time in half bits.
double RootRaisedCosine(double t) {
  const double d = 1.0 - 16.0 * t * t;
  // At t = ±1/4 the formula is 0/0, and its limit there is 1, so that value is returned.
  if (std::abs(d) < 1e-9) return 1.0;
  return 4.0 * std::cos(2.0 * kPi * t) / (kPi * d);
}

// The same from a table, interpolated: the tests' signals stay quick to make
// in debug builds.
class PulseTable {
 public:
  static constexpr int kSteps = 512;  // per half bit
  // Entry i holds the pulse at t = i/512 - 7, covering ±(kPulseSpan+1) half bits. The two extra
  // entries let v[1] exist at the top end.
  PulseTable() : m_values(2 * (kPulseSpan + 1) * kSteps + 2) {
    for (std::size_t i = 0; i < m_values.size(); ++i)
      m_values[i] = RootRaisedCosine(static_cast<double>(i) / kSteps - (kPulseSpan + 1));
  }
  double operator()(double t) const {
    // Callers pass t in (-6, 7), so x stays inside the table. For example, t = 0.25 gives x = 3712
    // and f = 0.
    const double x = (t + (kPulseSpan + 1)) * kSteps;
    const auto i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    const double* v = m_values.data() + i;
    return v[0] + (v[1] - v[0]) * f;
  }

 private:
  std::vector<double> m_values;
};

// Gaussian noise, reproducible for a seed, and cheap enough for signals of
// millions of samples in debug builds (the standard distributions are not).
class Gaussian {
 public:
  // The XOR keeps the xorshift state nonzero for seed 0, because a zero state would stay zero
  // forever.
  Gaussian(double sigma, std::uint32_t seed) : m_sigma(sigma), m_state(0x9E3779B97F4A7C15ULL ^ seed) {}
  double operator()() {
    if (m_haveSpare) {
      m_haveSpare = false;
      return m_spare;
    }
    // Box-Muller on two uniforms in (0, 1].
    const double u1 = Uniform();
    const double u2 = Uniform();
    const double r = m_sigma * std::sqrt(-2.0 * std::log(u1));
    m_spare = r * std::sin(2.0 * kPi * u2);
    m_haveSpare = true;
    // Box-Muller yields two values per pair of uniforms: the cos one is returned now and the sin
    // one on the next call.
    return r * std::cos(2.0 * kPi * u2);
  }

 private:
  double Uniform() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    // This is an xorshift64* step. Its top 53 bits plus one, over 2^53, give a value in (0, 1], so
    // log(u1) never sees zero.
    return (static_cast<double>((m_state * 0x2545F4914F6CDD1DULL) >> 11) + 1.0) / 9007199254740992.0;
  }
  double m_sigma;
  std::uint64_t m_state;
  double m_spare = 0.0;
  bool m_haveSpare = false;
};

// Band-limited noise: white noise through a Butterworth low-pass.
class LowpassNoise {
 public:
  // This is a sixth-order Butterworth at cutoffHz/sampleRate. For the mono noise at 171 kHz, sigma
  // = 0.2 / sqrt(0.175) ≈ 0.48.
  LowpassNoise(double cutoffHz, double sampleRate, double rms, std::uint32_t seed)
      : m_filter(iirfilt_rrrf_create_prototype(LIQUID_IIRDES_BUTTER, LIQUID_IIRDES_LOWPASS, LIQUID_IIRDES_SOS, 6,
                                               static_cast<float>(cutoffHz / sampleRate), 0.0f, 1.0f, 60.0f)),
        // The filter keeps 2·cutoff/rate of white noise's power.
        m_normal(rms / std::sqrt(2.0 * cutoffHz / sampleRate), seed) {}
  ~LowpassNoise() { iirfilt_rrrf_destroy(m_filter); }
  // The filter handle is owned here; forbidding copies means it is destroyed only once.
  LowpassNoise(const LowpassNoise&) = delete;
  LowpassNoise& operator=(const LowpassNoise&) = delete;

  double Next() {
    float y = 0.0f;
    iirfilt_rrrf_execute(m_filter, static_cast<float>(m_normal()), &y);
    return y;
  }

 private:
  iirfilt_rrrf m_filter;
  Gaussian m_normal;
};

// The shaped biphase signal of the differentially coded bits, per half bit.
std::vector<double> HalfBits(const Bits& bits) {
  std::vector<double> halves;
  halves.reserve(bits.size() * 2);
  int level = 1;
  for (std::uint8_t b : bits) {
    // Differential coding: a 1 flips the level and a 0 keeps it. Each bit then becomes the level
    // followed by its negation, so bits 1,0 give -1,+1,-1,+1.
    if (b != 0) level = -level;
    halves.push_back(level);
    halves.push_back(-level);
  }
  return halves;
}

std::vector<float> Resample(const std::vector<float>& in, double ratio) {
  msresamp_rrrf q = msresamp_rrrf_create(static_cast<float>(ratio), 60.0f);
  // The 64 spare samples cover output beyond the ceil estimate; the vector is trimmed to what was
  // produced.
  std::vector<float> out(static_cast<std::size_t>(std::ceil(static_cast<double>(in.size()) * ratio)) + 64);
  unsigned produced = 0;
  msresamp_rrrf_execute(q, const_cast<float*>(in.data()), static_cast<unsigned>(in.size()), out.data(), &produced);
  msresamp_rrrf_destroy(q);
  out.resize(produced);
  return out;
}

// IQ samples, amplitude 0.7; the quantisation is the receiver's noise.
std::vector<std::complex<double>> ModulateIq(const std::vector<float>& mpx, double mpxRate, const IqOptions& o) {
  const std::vector<float> fast = Resample(mpx, o.sampleRate / mpxRate);
  std::vector<std::complex<double>> iq(fast.size());
  double phase = 0.0;
  for (std::size_t i = 0; i < fast.size(); ++i) {
    // The phase step is the offset plus 75 kHz per unit of MPX. With the default offset of 250 kHz
    // at 1.024 MHz, that is about 0.49π per sample.
    phase += 2.0 * kPi * (o.offsetHz + 75000.0 * fast[i]) / o.sampleRate;
    // Wrapping keeps the phase within ±π, so precision holds over long signals.
    if (phase > kPi) phase -= 2.0 * kPi;
    if (phase < -kPi) phase += 2.0 * kPi;
    iq[i] = std::polar(0.7, phase);
  }
  return iq;
}

// A little-endian signed 16-bit value for ±1 full scale, clipped.
std::uint8_t* PutS16(double v, std::uint8_t* out) {
  // Rounding and clamping, then casting through int16, gives two's-complement bits. For example,
  // -1.0 becomes -32767, which is 0x8001.
  const auto s =
      static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::lround(v * 32767.0), -32768L, 32767L)));
  out[0] = static_cast<std::uint8_t>(s & 0xFF);
  out[1] = static_cast<std::uint8_t>(s >> 8);
  return out + 2;
}

}  // namespace

std::vector<float> ModulateMpx(const Bits& bits, const MpxOptions& o) {
  const std::vector<double> halves = HalfBits(bits);
  // The clock error scales everything together. At 100 ppm, for example, the pilot is 19001.9 Hz
  // and the half-bit rate is 2375.24 per second.
  const double clock = 1.0 + o.ppm * 1e-6;
  const double halfBitRate = kHalfBitsPerSecond * clock;
  // The sample count covers exactly the half bits sent. For example, 416 half bits at 171 kHz
  // gives 416 / 2375 × 171000 = 29952.
  const auto count = static_cast<std::size_t>(static_cast<double>(halves.size()) / halfBitRate * o.sampleRate);
  const PulseTable pulse;
  std::vector<double> rds(count);
  double rdsPower = 0.0;
  for (std::size_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / o.sampleRate;
    const double position = t * halfBitRate;  // in half bits
    const auto centre = static_cast<long>(std::floor(position));
    double shaped = 0.0;
    for (long k = centre - kPulseSpan; k <= centre + kPulseSpan; ++k) {
      // Neighbours outside the stream are skipped, so the signal tapers at both ends.
      if (k < 0 || k >= static_cast<long>(halves.size())) continue;
      shaped += halves[static_cast<std::size_t>(k)] * pulse(position - static_cast<double>(k));
    }
    const double pilotPhase = 2.0 * kPi * 19000.0 * clock * t;
    // Taking three times the pilot phase keeps the 57 kHz carrier locked to the pilot, ppm drift
    // included.
    rds[n] = kRdsPeakLevel / 1.5 * shaped * std::cos(3.0 * pilotPhase);
    rdsPower += rds[n] * rds[n];
  }
  // The max guards the division when no bits are given.
  rdsPower /= static_cast<double>(std::max<std::size_t>(count, 1));
  // White noise of this variance over the whole band puts the chosen ratio
  // in the RDS band.
  const double noiseVariance = rdsPower / std::pow(10.0, o.snrDb / 10.0) * (o.sampleRate / 2.0) / kRdsBandHz;
  Gaussian normal(std::sqrt(noiseVariance), o.seed);
  LowpassNoise mono(15000.0, o.sampleRate, kMonoLevel, o.seed + 1);
  // Multiplying by a cosine halves the power, so sqrt(2) restores the stereo RMS to kStereoLevel.
  LowpassNoise stereo(15000.0, o.sampleRate, kStereoLevel * std::sqrt(2.0), o.seed + 2);
  std::vector<float> mpx(count);
  for (std::size_t n = 0; n < count; ++n) {
    const double pilotPhase = 2.0 * kPi * 19000.0 * clock * static_cast<double>(n) / o.sampleRate;
    double x = rds[n] + normal();
    if (o.pilot) x += kPilotLevel * std::cos(pilotPhase);
    // The L-R noise sits on the 38 kHz subcarrier at twice the pilot phase.
    if (o.programme) x += mono.Next() + stereo.Next() * std::cos(2.0 * pilotPhase);
    mpx[n] = static_cast<float>(x);
  }
  return mpx;
}

std::vector<float> NoiseMpx(double seconds, double sampleRate, std::uint32_t seed) {
  Gaussian normal(0.3, seed);
  std::vector<float> mpx(static_cast<std::size_t>(seconds * sampleRate));
  for (float& x : mpx) x = static_cast<float>(normal());
  return mpx;
}

std::vector<std::uint8_t> NoiseIqU8(double seconds, double sampleRate, std::uint32_t seed) {
  Gaussian normal(0.25, seed);
  std::vector<std::uint8_t> bytes(2 * static_cast<std::size_t>(seconds * sampleRate));
  for (std::uint8_t& b : bytes)
    b = static_cast<std::uint8_t>(std::clamp(std::lround(127.5 + 127.5 * normal()), 0L, 255L));
  return bytes;
}

std::vector<std::uint8_t> ModulateIqU8(const std::vector<float>& mpx, double mpxRate, const IqOptions& options) {
  const auto iq = ModulateIq(mpx, mpxRate, options);
  std::vector<std::uint8_t> bytes(iq.size() * 2);
  std::uint8_t* out = bytes.data();
  const auto u8 = [](double v) {
    // The range ±1 maps onto 0 to 255; the amplitude of 0.7 lands at 217 and 38.
    return static_cast<std::uint8_t>(std::clamp(std::lround(127.5 + 127.5 * v), 0L, 255L));
  };
  for (const auto& c : iq) {
    *out++ = u8(c.real());
    *out++ = u8(c.imag());
  }
  return bytes;
}

std::vector<std::uint8_t> ModulateIqCs16(const std::vector<float>& mpx, double mpxRate, const IqOptions& options) {
  const auto iq = ModulateIq(mpx, mpxRate, options);
  std::vector<std::uint8_t> bytes(iq.size() * 4);
  std::uint8_t* out = bytes.data();
  const auto put = [&out](double v) { out = PutS16(v, out); };
  for (const auto& c : iq) {
    put(c.real());
    put(c.imag());
  }
  return bytes;
}

std::vector<std::uint8_t> MpxS16Bytes(const std::vector<float>& mpx) {
  std::vector<std::uint8_t> bytes(mpx.size() * 2);
  std::uint8_t* out = bytes.data();
  for (float x : mpx) out = PutS16(x, out);
  return bytes;
}

std::vector<std::uint8_t> MpxWavBytes(const std::vector<float>& mpx, std::uint32_t rate) {
  const std::vector<std::uint8_t> samples = MpxS16Bytes(mpx);
  std::vector<std::uint8_t> wav;
  const auto text = [&wav](const char* four) { wav.insert(wav.end(), four, four + 4); };
  const auto u32 = [&wav](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&wav](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8U));
  };
  const auto size = static_cast<std::uint32_t>(samples.size());
  text("RIFF");
  // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
  u32(36 + size);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // The byte rate and block align of 2 follow from one 16-bit channel per frame.
  u32(rate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(size);
  wav.insert(wav.end(), samples.begin(), samples.end());
  return wav;
}

}  // namespace farlo::test
