// Throughput of the RDS block synchroniser, in bits per second, on a clean
// stream (in sync all the time: one syndrome per block) and on noisy ones
// (frequent losses, so A is searched for at every bit).
//
// Live reception needs 1187.5 bits per second; replays of recorded streams
// run the same code as fast as it goes, so the goal is 500 million bits per
// second on one core.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "rds/BlockSync.h"
#include "support/RdsEncoder.h"

namespace {

using farlo::CBlockSync;
using farlo::test::Group;

// About a second of real reception per 11 groups; 1000 groups = 104,000 bits,
// 416 kB of status words: large enough that branch history cannot learn the
// stream, small enough to stay in the second-level cache.
std::vector<std::uint32_t> MakeStatusWords(double bitErrorRate) {
  // A station sending PS (0A) and radiotext (2A) groups in turn.
  std::vector<Group> groups;
  groups.reserve(1000);
  for (std::uint16_t i = 0; i < 500; ++i) {
    const auto segment = static_cast<std::uint16_t>(i % 4);
    groups.push_back(Group{0x6201, static_cast<std::uint16_t>(0x0400 | segment), static_cast<std::uint16_t>(0xE20D + i),
                           static_cast<std::uint16_t>(0x4141 + segment * 0x0101)});
    groups.push_back(Group{0x6201, static_cast<std::uint16_t>(0x2400 | (i % 16)), 0x4865, 0x6C6C});
  }
  farlo::test::Bits bits = farlo::test::EncodeGroups(groups);
  if (bitErrorRate > 0) bits = farlo::test::FlipRandomBits(std::move(bits), bitErrorRate, 20240601);
  return farlo::test::ModemStatusWords(bits, 0x10);
}

void TakeBits(benchmark::State& state, double bitErrorRate) {
  const std::vector<std::uint32_t> words = MakeStatusWords(bitErrorRate);
  std::atomic<std::uint32_t> currentPi{0x6201};
  CBlockSync sync(&currentPi);
  std::uint64_t blocks = 0;
  std::uint32_t checksum = 0;
  for (auto _ : state) {
    for (std::uint32_t status : words) {
      const farlo::SyncedBlock block = sync.TakeBit(status);
      blocks += block.index != 0 ? 1 : 0;
      checksum += block.word;
    }
    benchmark::DoNotOptimize(checksum);
  }
  const auto bits = static_cast<double>(state.iterations()) * static_cast<double>(words.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(bits));
  state.counters["bits_per_second"] = benchmark::Counter(bits, benchmark::Counter::kIsRate);
  state.counters["blocks_per_pass"] = static_cast<double>(blocks) / static_cast<double>(state.iterations());
  state.counters["quality_percent"] = sync.ComputeQuality().percent;
}

void BM_TakeBit_Clean(benchmark::State& state) { TakeBits(state, 0.0); }
void BM_TakeBit_OnePercentErrors(benchmark::State& state) { TakeBits(state, 0.01); }
void BM_TakeBit_TenPercentErrors(benchmark::State& state) { TakeBits(state, 0.10); }

BENCHMARK(BM_TakeBit_Clean);
BENCHMARK(BM_TakeBit_OnePercentErrors);
BENCHMARK(BM_TakeBit_TenPercentErrors);

}  // namespace
