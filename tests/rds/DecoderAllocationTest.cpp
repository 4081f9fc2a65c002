// Decoding a block that changes nothing must not touch the heap. This file
// replaces the global operator new of the test program to count allocations.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "rds/DecoderHarness.h"

namespace {
// Counts every call to the replaced operator new; relaxed order is enough because only totals read
// on one thread are compared.
std::atomic<std::size_t> g_allocations{0};
// Volatile, so the store of the probe's pointer is kept and its allocation cannot be optimised
// away.
std::vector<int>* volatile g_sink = nullptr;
}  // namespace

// Replaces scalar new for the whole test program: each call is counted, then served by malloc;
// size 0 is raised to 1 so malloc still returns a unique pointer, and failure throws as new must.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Memory comes from malloc, so both delete forms must release it with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace farlo {
namespace {

using test::BlockB;
using test::Chars;

TEST(DecoderAllocation, SteadyStreamAllocatesNothing) {
  test::DecoderHarness h;
  h.country.texts = {{1, "Finland"}, {2, "Finland"}, {3, "Finland"}};
  std::vector<std::array<int, 4>> groups;
  const char* ps = "YLE  X3M";
  for (int seg = 0; seg < 4; ++seg) {
    groups.push_back({0x6201, BlockB(0, 0, 1, 10, 0x08 | seg), (0xE2 << 8) | 90, Chars(ps[2 * seg], ps[2 * seg + 1])});
    groups.push_back({0x6201, BlockB(0, 0, 1, 10, 0x08 | seg), (90 << 8) | 110, Chars(ps[2 * seg], ps[2 * seg + 1])});
  }
  for (int seg = 0; seg < 16; ++seg) {
    groups.push_back({0x6201, BlockB(2, 0, 1, 10, seg), Chars('a', 'b'), Chars('c', 'd')});
  }
  groups.push_back({0x6201, BlockB(1, 0, 1, 10, 0), 0x00E2, (15 << 11) | (14 << 6) | 30});
  groups.push_back({0x6201, BlockB(1, 0, 1, 10, 0), 0x3009, (15 << 11) | (14 << 6) | 30});
  const auto ct = test::CtBlocks(7, 44, false, 4);
  groups.push_back({0x6201, ct[0], ct[1], ct[2]});
  groups.push_back({0x6201, BlockB(14, 0, 1, 10, 0), Chars('O', 'N'), 0x6205});
  groups.push_back({0x6201, BlockB(14, 0, 1, 10, 5), (90 << 8) | 130, 0x6205});
  groups.push_back({0x6201, BlockB(14, 0, 1, 10, 13), (3 << 11) | 1, 0x6205});
  groups.push_back({0x6201, BlockB(15, 1, 1, 10, 0x08), 0x6201, BlockB(15, 1, 1, 10, 0x08)});

  // Three warm-up passes fill every text, list and string buffer, so the counted passes only
  // repeat values already held.
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& g : groups) h.Group(g);
  }
  ASSERT_EQ(h.state().psText, "YLE  X3M");
  ASSERT_EQ(h.state().identificationLevel, 3);

  // The counter sees allocations at all.
  const std::size_t probe = g_allocations.load();
  g_sink = new std::vector<int>(100);
  delete g_sink;
  ASSERT_GT(g_allocations.load(), probe);

  const std::size_t before = g_allocations.load();
  std::uint32_t flags = 0;
  // Twenty more passes, ORing every flag returned, check that a steady stream neither allocates
  // nor reports a change.
  for (int pass = 0; pass < 20; ++pass) {
    for (const auto& g : groups) flags |= h.Group(g);
  }
  const std::size_t after = g_allocations.load();
  EXPECT_EQ(after - before, 0u);
  EXPECT_EQ(flags, rdsflag::kCt);  // only the clock time reports every time
}

}  // namespace
}  // namespace farlo
