// Throughput of the group decoder on a realistic mixed stream (0A with AF
// pairs, 2A radiotext, 4A clock time, 1A ECC and language, 14A EON), in
// blocks per second, and of whole replays (synchroniser, simulated clock and
// decoder) in bits and groups per second.
//
// Live reception brings about 46 blocks per second; the goal is 5 million per
// second on one core, with no heap allocation for a block that changes
// nothing. The allocs_per_block counter shows the latter: this program
// counts every global operator new.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "rds/CountryIdentification.h"
#include "rds/RdsDecoder.h"
#include "sources/Replay.h"
#include "support/RdsScenario.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

// Out of line, so the optimiser does not pair the malloc and free inside
// with the operators' own callers and warn about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using farlo::test::Group;
using farlo::test::Station;

constexpr Station kStation{0x6201, 10, true, false, true, 0b0001};

// One cycle of what a busy station sends: about 2.5 seconds of groups.
std::vector<Group> MixedGroups() {
  namespace t = farlo::test;
  std::vector<Group> groups;
  const auto add = [&groups](const std::vector<Group>& part) { groups.insert(groups.end(), part.begin(), part.end()); };
  const auto af = t::AfMethodA({94.0, 96.5, 98.5, 101.1, 103.3, 105.5, 107.9});
  add(t::PsGroups(kStation, "YLE X3M ", af));
  add(t::RtGroups(kStation, false, "Now playing: a song with a rather long title by an artist"));
  add(t::PsGroups(kStation, "YLE X3M ", af));
  groups.push_back(t::EccGroup(kStation, 0xE1, {9, 14, 30}));
  groups.push_back(t::LanguageGroup(kStation, 39, {9, 14, 30}));
  add(t::EonPsGroups(kStation, 0x6205, "YLEPUHE", true));
  groups.push_back(t::EonMappedGroup(kStation, 0x6205, 94.0, 87.9, true));
  groups.push_back(t::EonPtyTaGroup(kStation, 0x6205, 3, false, true));
  groups.push_back(t::CtGroup(kStation, 12, 32, 4));
  return groups;
}

struct Block {
  std::uint8_t index;
  std::uint32_t word;
};

std::vector<Block> MixedBlocks() {
  std::vector<Block> blocks;
  for (const Group& g : MixedGroups()) {
    blocks.push_back({1, g.a});
    blocks.push_back({2, g.b});
    blocks.push_back({3, g.c});
    blocks.push_back({4, g.d});
  }
  return blocks;
}

// A decoder in its steady state: the station adopted, every table filled.
struct SteadyDecoder {
  farlo::CCountryIdentification country;
  farlo::CManualClock clock;
  farlo::CRdsDecoder decoder{farlo::RdsDecoderLinks{nullptr, nullptr, nullptr, &country, nullptr, &clock}};
  std::vector<Block> blocks = MixedBlocks();

  SteadyDecoder() {
    decoder.ApplySettings(farlo::DefaultReplaySettings(), false);
    for (int pass = 0; pass < 3; ++pass) {
      for (const Block& b : blocks) decoder.DecodeBlock(b.index, b.word);
    }
  }
};

void Report(benchmark::State& state, std::uint64_t blocks, std::uint64_t allocations) {
  state.SetItemsProcessed(static_cast<std::int64_t>(blocks));
  state.counters["blocks_per_second"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
  state.counters["allocs_per_block"] = static_cast<double>(allocations) / static_cast<double>(blocks);
}

// The live path: push onto the queue, then take and decode.
void BM_DecoderMixedStream(benchmark::State& state) {
  SteadyDecoder d;
  std::uint64_t blocks = 0;
  std::uint32_t flags = 0;
  const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    for (const Block& b : d.blocks) {
      d.decoder.PushBlock(b.index, b.word);
      flags |= d.decoder.DecodeNextBlock();
    }
    blocks += d.blocks.size();
    benchmark::DoNotOptimize(flags);
  }
  Report(state, blocks, g_allocations.load(std::memory_order_relaxed) - before);
  state.counters["ps_ok"] = d.decoder.State().psText == "YLE X3M " ? 1 : 0;
}
BENCHMARK(BM_DecoderMixedStream);

// Decoding alone, without the queue.
void BM_DecoderMixedStreamDirect(benchmark::State& state) {
  SteadyDecoder d;
  std::uint64_t blocks = 0;
  std::uint32_t flags = 0;
  const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    for (const Block& b : d.blocks) flags |= d.decoder.DecodeBlock(b.index, b.word);
    blocks += d.blocks.size();
    benchmark::DoNotOptimize(flags);
  }
  Report(state, blocks, g_allocations.load(std::memory_order_relaxed) - before);
}
BENCHMARK(BM_DecoderMixedStreamDirect);

// A whole bit-stream replay: text in, synchroniser, clock, timer, decoder.
void BM_ReplayBitText(benchmark::State& state) {
  farlo::test::CScenarioStream stream;
  stream.Repeat(MixedGroups(), 10);
  const std::string text = stream.BitText();
  farlo::CRdsReplay replay;
  replay.TakeBitText(text);
  std::uint64_t bits = 0;
  for (auto _ : state) {
    replay.TakeBitText(text);
    bits += text.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(bits));
  state.counters["bits_per_second"] = benchmark::Counter(static_cast<double>(bits), benchmark::Counter::kIsRate);
  state.counters["hours_per_second"] =
      benchmark::Counter(static_cast<double>(bits) / (farlo::kRdsBitsPerSecond * 3600.0), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayBitText);

void BM_ReplayHexText(benchmark::State& state) {
  farlo::test::CScenarioStream stream;
  stream.Repeat(MixedGroups(), 10);
  const std::string text = stream.HexText();
  farlo::CRdsReplay replay;
  replay.Replay(text, farlo::ReplayInput::kHex);
  std::uint64_t groups = 0;
  for (auto _ : state) {
    replay.TakeHexText(text);
    groups += stream.GroupCount();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(groups));
  state.counters["groups_per_second"] = benchmark::Counter(static_cast<double>(groups), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayHexText);

}  // namespace
