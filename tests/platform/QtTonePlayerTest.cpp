// The Qt tone player keeps the Morse timing with or without a sound card
// (test machines usually have none) and ends a tone early on a stop.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "config/DocumentSettings.h"
#include "logbook/Sidetone.h"
#include "platform/QtTonePlayer.h"

namespace farlo {
namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(QtTonePlayer, AToneTakesItsDurationWhateverTheDevice) {
  CQtTonePlayer player;
  CStopSignal stop;
  struct Case {
    int hz;
    int ms;
  };
  // An ordinary tone, one no sample rate can carry, and no tone at all.
  for (const Case c : {Case{500, 120}, Case{30000, 60}, Case{0, 60}}) {
    const auto start = Clock::now();
    player.Tone(c.hz, c.ms, stop);
    const long long took = MsSince(start);
    EXPECT_GE(took, c.ms) << c.hz;
    EXPECT_LT(took, c.ms + 1500) << c.hz;
  }
}

TEST(QtTonePlayer, AStopEndsALongToneEarly) {
  CQtTonePlayer player;
  CStopSignal stop;
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.Set();
  });
  const auto start = Clock::now();
  player.Tone(500, 20000, stop);
  stopper.join();
  EXPECT_LT(MsSince(start), 5000);
}

TEST(QtTonePlayer, TheAudioSystemIsReachedOnlyWhenAnAlarmStarts) {
  CQtTonePlayer player;
  EXPECT_FALSE(player.Prepared()) << "a start without alarms opens no audio";
  EXPECT_FALSE(player.HasOutput());
  AlarmSettings alarms;
  CSidetone sidetone(player);
  sidetone.SetDocument(&alarms);
  ASSERT_TRUE(sidetone.TestAlarm(600, 700));
  EXPECT_TRUE(player.Prepared());
  sidetone.StopAlarm();
}

TEST(QtTonePlayer, TheSidetonePlaysATestAlarmToTheEnd) {
  CQtTonePlayer player;
  AlarmSettings alarms;
  CSidetone sidetone(player);
  sidetone.SetDocument(&alarms);
  // At 600 characters per minute "DX DX " lasts 32 units of 9 ms and 4
  // character gaps of 18 ms plus two blanks: well under a second.
  const auto start = Clock::now();
  ASSERT_TRUE(sidetone.TestAlarm(600, 700));
  while (sidetone.IsPlaying() && MsSince(start) < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(sidetone.IsPlaying());
  EXPECT_GE(MsSince(start), 300);
  sidetone.StopAlarm();
}

}  // namespace
}  // namespace farlo
