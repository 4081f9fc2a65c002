// The XDR line reader with the decoder behind it: a recorded log of
// 1,000,000 "R" lines (a station's PS, radiotext and AF cycle, a few lines
// with lost blocks) replayed as "farlo-cli decode --input xdr" does. The
// goal is under 0.5 s for the million lines; live, a receiver sends about
// 11 groups a second, so the reader's own work is far below 1 % of a core.
//
// The second case is the line reader alone (parsing, no decoding).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sources/Replay.h"
#include "sources/XdrProtocol.h"
#include "support/RdsScenario.h"

namespace {

constexpr std::size_t kLines = 1'000'000;

const std::string& Log() {
  static const std::string log = [] {
    const farlo::test::Station station{0x6201, 10, true, false, true, 0};
    farlo::test::CScenarioStream st;
    const auto af = farlo::test::AfMethodB(94.0, {96.5, 101.1});
    std::vector<farlo::test::Group> cycle = farlo::test::PsGroups(station, "YLE X3M ", af);
    for (const auto& g : farlo::test::RtGroups(station, false, "Hello & welcome to the benchmark")) cycle.push_back(g);
    st.Repeat(cycle, 1).Silence(1);
    const std::string lines = farlo::test::HexToXdrLines(st.HexText());
    const std::size_t perCycle = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
    std::string text = "T94000\nSs41.5,0,0\n";
    text.reserve(kLines * 21);
    for (std::size_t n = 0; n < kLines; n += perCycle) text += lines;
    return text;
  }();
  return log;
}

void BM_ReplayXdrLog(benchmark::State& state) {
  const std::string& log = Log();
  for (auto _ : state) {
    farlo::CRdsReplay replay;
    replay.Replay(log, farlo::ReplayInput::kXdr);
    benchmark::DoNotOptimize(replay.State().piText);
  }
  state.counters["lines_per_s"] = benchmark::Counter(
      static_cast<double>(kLines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayXdrLog)->Unit(benchmark::kMillisecond);

void BM_XdrLineReader(benchmark::State& state) {
  const std::string& log = Log();
  for (auto _ : state) {
    farlo::xdr::CLineReader reader;
    std::size_t groups = 0;
    reader.Feed(log, [&groups](const farlo::xdr::Report& r) { groups += r.kind == farlo::xdr::ReportKind::kGroup; });
    benchmark::DoNotOptimize(groups);
  }
}
BENCHMARK(BM_XdrLineReader)->Unit(benchmark::kMillisecond);

}  // namespace
