// How fast the window takes blocks, and how fast it starts on a large set
// of station lists. The figures are printed; the limits are the targets.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "AppFixture.h"
#include "ui/MainFrame.h"

namespace farlo {
namespace {

using test::AppFixture;

// A station that sends everything at once: dynamic PS, RT, AF, EON and CT.
std::array<std::uint16_t, 4> GroupAt(std::uint32_t i) {
  static const char* const kPs[] = {"KAIKUPOP", "PARASTA ", "MUSIIKKI", "  NYT   "};
  const char* ps = kPs[(i / 16) % 4];
  const auto seg = static_cast<std::uint16_t>(i % 4);
  const auto two = [](const char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); };
  switch ((i / 4) % 4) {
    case 0:
      return {0x6203, static_cast<std::uint16_t>(0x0408 | seg),
              seg % 2 == 0 ? std::uint16_t{0xE341} : std::uint16_t{0x2978}, two(ps + 2 * seg)};
    case 1:
      return {0x6203, static_cast<std::uint16_t>(0x2400 | ((i / 4) % 16)), two("Ka"), two("ik")};
    case 2:
      return {0x6203, static_cast<std::uint16_t>(0xE400 | seg), two("KL"), 0x6201};
    default:
      return {0x6203, 0x4401, 0xC8A5, 0x8A42};
  }
}

TEST_F(AppFixture, OneBlockCostsTheWindowWellUnderAMillisecondAndNoneIsLost) {
  Start();
  constexpr std::uint32_t kGroups = 10000;
  CRdsDecoder& decoder = m_app->Decoder();
  const std::uint64_t before = View().BlocksDecoded();
  const auto decodeBefore = View().DecodeTime();
  std::atomic<bool> done{false};
  // The reader's stand-in: as fast as the queue takes blocks.
  std::thread producer([&] {
    for (std::uint32_t i = 0; i < kGroups; ++i) {
      const auto g = GroupAt(i);
      for (std::uint8_t b = 0; b < 4; ++b) {
        while (decoder.QueuedBlocks() >= CRdsDecoder::kQueueCapacity - 1) std::this_thread::yield();
        decoder.PushBlock(static_cast<std::uint8_t>(b + 1), g[b]);
      }
    }
    done = true;
  });
  QElapsedTimer wall;
  wall.start();
  while (!done || decoder.QueuedBlocks() > 0) QTest::qWait(1);
  producer.join();
  QApplication::processEvents();
  const std::uint64_t blocks = View().BlocksDecoded() - before;
  const double averageUs = std::chrono::duration<double, std::micro>(View().DecodeTime() - decodeBefore).count() /
                           static_cast<double>(blocks);
  std::printf("[ figures  ] %llu blocks in %lld ms wall; %.1f us per block on the UI thread\n",
              static_cast<unsigned long long>(blocks), static_cast<long long>(wall.elapsed()), averageUs);
  EXPECT_EQ(blocks, 4u * kGroups);
  EXPECT_LT(averageUs, 1000.0);
  EXPECT_EQ(Panel(ctl::kPi), "6203");
}

// FARLO_PERF_LISTS names a program folder with a large ListFiles set
// (scripts/gen-station-lists.py --out FOLDER).
TEST(StartUpTime, ALargeStationSetStartsToAPaintedWindowInTime) {
  const QByteArray folder = qgetenv("FARLO_PERF_LISTS");
  if (folder.isEmpty()) GTEST_SKIP() << "set FARLO_PERF_LISTS to a folder made by gen-station-lists.py";
  CMemorySettingsStore store;
  store.WriteInt("Finder", "ActiveList", 10);
  test::CFakePrompts prompts;
  test::CSilentPlayer player;
  QElapsedTimer clock;
  clock.start();
  LaunchOptions options;
  options.openPort = false;
  options.tonePlayer = &player;
  CFarloApp app(store, CProgramFolder(folder.toStdString()), options, &prompts);
  ASSERT_TRUE(app.InitInstance());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Frame()));
  app.Frame()->repaint();
  const qint64 ms = clock.elapsed();
  std::printf("[ figures  ] %d files, start-up to a painted window in %lld ms\n", app.Stations().GetFileCount(),
              static_cast<long long>(ms));
  EXPECT_LT(ms, 1500);
}

}  // namespace
}  // namespace farlo
