#pragma once
// Test-side FM multiplex modulator: turns an RDS bit stream (see RdsEncoder.h)
// into the signal a broadcast station sends, so the software-radio
// demodulators can be driven with signals whose every group is known.
//
//   bits → differential coding → biphase half bits, each shaped by a root
//   raised cosine → 57 kHz DSB-SC, locked to a 19 kHz pilot (or alone)
//   + programme noise (mono and stereo bands) + white noise at a chosen
//   RDS signal to noise ratio.
//
// The multiplex can then be FM-modulated into IQ samples at an SDR's rate,
// as u8 (rtl_sdr) or cs16 pairs. Everything is reproducible for a seed.

#include <cstdint>
#include <vector>

#include "support/RdsEncoder.h"

namespace farlo::test {

struct MpxOptions {
  double sampleRate = 171000.0;
  // The transmitter's clock error: pilot, carrier and bit rate all move.
  double ppm = 0.0;
  bool pilot = true;
  // RDS power to white-noise power in the RDS band (57 kHz ± 2375 Hz), dB.
  double snrDb = 30.0;
  bool programme = true;
  std::uint32_t seed = 1;
};

// MPX samples, ±1 full deviation, as long as the bits last.
std::vector<float> ModulateMpx(const Bits& bits, const MpxOptions& options);
// White noise only, `seconds` long, at an RMS of 0.3.
std::vector<float> NoiseMpx(double seconds, double sampleRate, std::uint32_t seed);

// Complex white noise only, as a dongle tuned to an empty channel sends it:
// u8 pairs, `seconds` long.
std::vector<std::uint8_t> NoiseIqU8(double seconds, double sampleRate, std::uint32_t seed);

struct IqOptions {
  double sampleRate = 1024000.0;
  // The station's place from the centre of the IQ band.
  double offsetHz = 250000.0;
};

// FM modulation (±75 kHz for ±1) of `mpx` sampled at `mpxRate`.
std::vector<std::uint8_t> ModulateIqU8(const std::vector<float>& mpx, double mpxRate, const IqOptions& options);
// The same as cs16: little-endian signed 16-bit I, Q.
std::vector<std::uint8_t> ModulateIqCs16(const std::vector<float>& mpx, double mpxRate, const IqOptions& options);

// The S16LE bytes of MPX samples, as rtl_fm writes them.
std::vector<std::uint8_t> MpxS16Bytes(const std::vector<float>& mpx);
// The same samples as a WAV file (16-bit PCM, mono) at `rate`, header first.
std::vector<std::uint8_t> MpxWavBytes(const std::vector<float>& mpx, std::uint32_t rate);

}  // namespace farlo::test
