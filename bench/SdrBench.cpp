// The software-radio demodulators on one second of generated signal: the
// multiplex at 171 kHz (as rtl_fm writes it) and u8 IQ at 1.024 MS/s (as an
// rtl_tcp server sends it). The counter "x_realtime" is seconds of signal
// per second of one core; the goals are at least 20 for MPX and 5 for IQ
// in a Release build.

#include <benchmark/benchmark.h>

#include <vector>

#include "sources/SdrDemodulator.h"
#include "support/RdsScenario.h"
#include "support/SdrModulator.h"

namespace {

class CountBits final : public farlo::IRdsBitSink {
 public:
  void TakeRdsBit(unsigned bit) override { ones += bit; }
  unsigned ones = 0;
};

const std::vector<float>& Mpx() {
  static const std::vector<float> mpx = [] {
    const farlo::test::Station station{0x6201, 10, true, false, true, 0};
    std::vector<farlo::test::Group> groups;
    for (int i = 0; i < 3; ++i)
      for (const auto& g : farlo::test::PsGroups(station, "FARLO FM")) groups.push_back(g);
    farlo::test::MpxOptions options;
    options.sampleRate = 171000;
    return farlo::test::ModulateMpx(farlo::test::EncodeGroups(groups), options);
  }();
  return mpx;
}

void MpxDecode(benchmark::State& state) {
  const std::vector<float>& mpx = Mpx();
  CountBits bits;
  farlo::CMpxDemodulator demodulator(171000, bits);
  for (auto _ : state) demodulator.TakeSamples(mpx.data(), mpx.size());
  const double seconds = static_cast<double>(mpx.size()) / 171000.0;
  state.counters["x_realtime"] =
      benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(bits.ones);
}
BENCHMARK(MpxDecode)->Unit(benchmark::kMillisecond);

void IqDecode(benchmark::State& state) {
  static const std::vector<std::uint8_t> iq = farlo::test::ModulateIqU8(Mpx(), 171000, {1024000, 250000});
  CountBits bits;
  farlo::CIqDemodulator demodulator(1024000, 250000, bits);
  for (auto _ : state) demodulator.TakeBytes(iq.data(), iq.size(), farlo::IqFormat::kU8);
  const double seconds = static_cast<double>(iq.size() / 2) / 1024000.0;
  state.counters["x_realtime"] =
      benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(bits.ones);
}
BENCHMARK(IqDecode)->Unit(benchmark::kMillisecond);

}  // namespace
