// The Morse alarm: the elements and their durations as a player hears them,
// stopping, and which PIs sound at all. The players here only record, or
// hold at one element, so no test waits for real Morse timing.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "common/FixedColumns.h"
#include "config/Config.h"
#include "config/DocumentSettings.h"
#include "config/SettingIds.h"
#include "config/SettingsStore.h"
#include "logbook/Sidetone.h"

namespace farlo {
namespace {

// Records every call as "T<ms>" (tone, with "@<Hz>" when not 500) or "S<ms>".
// With holdAt set, the call of that number (from 0) tells the test it has
// begun and then lasts until a stop (honourStop) or for holdMs regardless.
class CRecordingPlayer : public ITonePlayer {
 public:
  void Tone(int hz, int ms, const CStopSignal& stop) override {
    Record((hz == 500 ? Format("T%d", ms) : Format("T%d@%d", ms, hz)), stop);
  }
  void Silence(int ms, const CStopSignal& stop) override { Record(Format("S%d", ms), stop); }

  std::string Calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }
  int Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
  }
  // Waits until the held call has begun.
  bool WaitForHold() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_held; });
  }

  int holdAt = -1;
  bool honourStop = true;
  int holdMs = 30;

 private:
  void Record(const std::string& call, const CStopSignal& stop) {
    bool hold = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_calls.empty()) m_calls += ' ';
      m_calls += call;
      hold = m_count++ == holdAt;
      if (hold) m_held = true;
    }
    m_changed.notify_all();
    if (!hold) return;
    if (honourStop) {
      stop.WaitFor(10000);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    }
  }

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::string m_calls;
  int m_count = 0;
  bool m_held = false;
};

// Waits (bounded) until the player thread has finished on its own.
void WaitUntilDone(const CSidetone& s) {
  for (int i = 0; i < 10000 && s.IsPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(s.IsPlaying());
}

class SidetoneTest : public ::testing::Test {
 protected:
  SidetoneTest() {
    alarms.sidetoneOn = 1;
    sidetone.SetDocument(&alarms);
  }

  AlarmSettings alarms;
  CRecordingPlayer player;
  CSidetone sidetone{player};
};

TEST_F(SidetoneTest, PlaysDxAndTheFirstDigitOfThePi) {
  ASSERT_TRUE(sidetone.StartAlarm("62C1"));
  WaitUntilDone(sidetone);
  EXPECT_EQ(player.Calls(),
            // D  -..
            "T279 S93 T93 S93 T93 S93 S186 "
            // X  -..-
            "T279 S93 T93 S93 T93 S93 T279 S93 S186 "
            // blank
            "S186 S93 S186 "
            // 6  -....
            "T279 S93 T93 S93 T93 S93 T93 S93 T93 S93 S186");
}

TEST(Morse, TableAndTimings) {
  EXPECT_EQ(MorsePattern('0'), "-----");
  EXPECT_EQ(MorsePattern('9'), "----.");
  EXPECT_EQ(MorsePattern('A'), ".-");
  EXPECT_EQ(MorsePattern('Q'), "--.-");
  EXPECT_EQ(MorsePattern('Z'), "--..");
  for (char c : {' ', 'a', '!', '\x1e', '\x7f', '\xe4'}) EXPECT_EQ(MorsePattern(c), " ") << static_cast<int>(c);

  struct Case {
    int speed;
    MorseTiming timing;  // dot, dash, blank, element gap, character gap
  };
  const Case cases[] = {
      {60, {93, 279, 186, 93, 186}},
      {120, {46, 139, 93, 46, 93}},  // halves truncated
      {25, {223, 669, 446, 223, 446}},
      {7, {797, 2391, 1594, 797, 1594}},
  };
  for (const Case& c : cases) {
    const MorseTiming m = MorseTimingFor(c.speed);
    EXPECT_EQ(m.dot, c.timing.dot) << c.speed;
    EXPECT_EQ(m.dash, c.timing.dash) << c.speed;
    EXPECT_EQ(m.blank, c.timing.blank) << c.speed;
    EXPECT_EQ(m.elementGap, c.timing.elementGap) << c.speed;
    EXPECT_EQ(m.characterGap, c.timing.characterGap) << c.speed;
  }
}

TEST_F(SidetoneTest, StopEndsAfterTheElementInProgressAndItsGap) {
  for (bool honour : {true, false}) {
    CRecordingPlayer p;
    p.holdAt = 2;  // the second dot of "D"
    p.honourStop = honour;
    CSidetone s(p);
    s.SetDocument(&alarms);
    ASSERT_TRUE(s.StartAlarm("62C1"));
    ASSERT_TRUE(p.WaitForHold());
    const auto start = std::chrono::steady_clock::now();
    s.StopAlarm();
    EXPECT_FALSE(s.IsPlaying());
    // The held dot, then only its gap.
    EXPECT_EQ(p.Calls(), "T279 S93 T93 S93") << honour;
    if (honour) {
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
  }
}

TEST_F(SidetoneTest, ANewPiStopsTheAlarmOfThePreviousOneFirst) {
  player.holdAt = 0;
  ASSERT_TRUE(sidetone.StartAlarm("62C1"));
  ASSERT_TRUE(player.WaitForHold());
  ASSERT_TRUE(sidetone.StartAlarm("E203"));
  WaitUntilDone(sidetone);
  // The first alarm's dash and its gap, then the whole of "DX E".
  EXPECT_EQ(player.Calls(),
            "T279 S93 "
            "T279 S93 T93 S93 T93 S93 S186 T279 S93 T93 S93 T93 S93 T279 S93 S186 S186 S93 S186 T93 S93 S186");
}

TEST_F(SidetoneTest, NothingSoundsWhenOffBarredOrWithoutADocument) {
  alarms.piBarring = SplitPiBarringList("E203 62C1 ");
  EXPECT_FALSE(sidetone.StartAlarm("62C1"));
  EXPECT_TRUE(sidetone.StartAlarm("6201"));
  sidetone.StopAlarm();

  alarms.sidetoneOn = 0;
  EXPECT_FALSE(sidetone.StartAlarm("6201"));
  alarms.sidetoneOn = 1;
  alarms.sidetoneSpeed = 0;  // t would be endless
  EXPECT_FALSE(sidetone.StartAlarm("6201"));
  EXPECT_FALSE(sidetone.TestAlarm(0, 500));
  EXPECT_FALSE(sidetone.TestAlarm(60, 0));

  sidetone.SetDocument(nullptr);
  EXPECT_FALSE(sidetone.StartAlarm("6201"));
  EXPECT_FALSE(sidetone.TestAlarm(60, 500));
}

TEST_F(SidetoneTest, SpeedAndToneComeFromTheSettingsStoreWhenGiven) {
  CMemorySettingsStore store;
  CConfig config(store);
  config.WriteIntSetting(setting::SidetoneSpeed, 120);
  config.WriteIntSetting(setting::SidetoneFreq, 800);
  sidetone.SetDocument(&alarms, &config);
  ASSERT_TRUE(sidetone.StartAlarm("E203"));
  WaitUntilDone(sidetone);
  EXPECT_EQ(player.Calls().substr(0, 21), "T139@800 S46 T46@800 ");
}

TEST_F(SidetoneTest, TestAlarmPlaysDxDxWithTheTypedValuesButNotOverAnAlarm) {
  player.holdAt = 0;
  ASSERT_TRUE(sidetone.StartAlarm("62C1"));
  ASSERT_TRUE(player.WaitForHold());
  EXPECT_FALSE(sidetone.TestAlarm(60, 700));
  sidetone.StopAlarm();

  CRecordingPlayer p;
  CSidetone s(p);
  s.SetDocument(&alarms);
  ASSERT_TRUE(s.TestAlarm(120, 700));
  WaitUntilDone(s);
  const std::string dx =
      "T139@700 S46 T46@700 S46 T46@700 S46 S93 T139@700 S46 T46@700 S46 T46@700 S46 T139@700 S46 S93 ";
  const std::string blank = "S93 S46 S93";
  EXPECT_EQ(p.Calls(), dx + blank + " " + dx + blank);
}

}  // namespace
}  // namespace farlo
