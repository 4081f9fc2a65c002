// The reader thread takes 2375 line changes a second: it must not touch the
// heap per bit. This file replaces the global operator new of the test
// program to count allocations.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "rds/RdsDecoder.h"
#include "sources/CaptureReplay.h"
#include "support/RdsEncoder.h"
#include "tuner/TunerMonitor.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace farlo {
namespace {

TEST(ReaderAllocation, ALongerCaptureCostsNoMoreAllocations) {
  TunerRecord r;
  r.tunerType = "Sony ST-SE700";
  CTunerMonitor tuner(r);
  CManualClock clock;
  CRdsDecoder decoder;
  const test::Bits bits = test::RepeatGroup({0x6201, 0x0408, 0xE0CD, 0x4142}, 1);
  auto capture = [&](int groups) {
    std::string text;
    for (int i = 0; i < groups; ++i) text += "b " + test::ToAscii(bits) + "\nx 94 18 00 00\n";
    return text;
  };
  auto allocationsOf = [&](const std::string& text) {
    std::istringstream in(text);
    const std::size_t before = g_allocations.load();
    ReplayCapture(in, decoder, tuner, clock);
    return g_allocations.load() - before;
  };
  const std::string shortCapture = capture(20);
  const std::string longCapture = capture(400);  // 41600 bits, 400 chunks
  allocationsOf(shortCapture);                   // the decoder settles on the station
  const std::size_t few = allocationsOf(shortCapture);
  const std::size_t many = allocationsOf(longCapture);
  EXPECT_EQ(many, few);
  EXPECT_EQ(decoder.State().piText, "6201");
}

}  // namespace
}  // namespace farlo
