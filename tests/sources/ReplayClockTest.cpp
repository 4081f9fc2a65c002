// The replay's clock counts bit periods and turns them into a date and time
// only when read. These tests hold it against the clock replays used to keep:
// a floating-point step of 1/1187.5 s per bit (26 bits per hex block), whole
// seconds carried with a small tolerance, and hex stamps that set the clock
// through the same arithmetic. Every change and loss of long inputs must
// carry the same time stamp and happen at the same bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/FixedColumns.h"
#include "sources/Replay.h"
#include "support/RdsEncoder.h"
#include "support/RdsScenario.h"

namespace farlo {
namespace {

using test::CScenarioStream;
using test::Station;

constexpr Station kStation{0x6201, 10, true, false, true, 0};

// The clock as replays kept it before: one AdvanceSeconds per step.
class CStepClock {
 public:
  explicit CStepClock(const DateTime& start) : m_clock(start) {}

  void Advance(std::uint64_t ticks) {
    m_ticks += ticks;
    m_clock.AdvanceSeconds(static_cast<double>(ticks) / kRdsBitsPerSecond);
  }
  void CatchUp(std::uint64_t ticks, std::uint64_t step) {
    // A stamp set the clock once its gap had passed: events of the gap (a
    // station lost on the way) come before it.
    if (m_pending && ticks > m_ticks) {
      m_clock.SetUnixSeconds(m_pendingSeconds, m_pendingFraction);
      m_pending = false;
    }
    while (m_ticks + step <= ticks) Advance(step);
  }
  void MoveTo(const DateTime& time, double fraction) {
    const std::int64_t seconds = DateTimeToUnix(time);
    const double groupStart = fraction - static_cast<double>(kTicksPerGroup) / kRdsBitsPerSecond;
    const double ahead = static_cast<double>(seconds) - m_clock.UnixSeconds() + groupStart;
    if (ahead > 0.0) Advance(static_cast<std::uint64_t>(ahead * kRdsBitsPerSecond));
    m_pending = true;
    m_pendingSeconds = seconds;
    m_pendingFraction = groupStart;
  }
  std::uint64_t Ticks() const { return m_ticks; }
  const CManualClock& Clock() const { return m_clock; }

 private:
  CManualClock m_clock;
  std::uint64_t m_ticks = 0;
  bool m_pending = false;
  std::int64_t m_pendingSeconds = 0;
  double m_pendingFraction = 0.0;
};

std::string Stamp(const IClock& clock) {
  const CClockHelper now(clock);
  return now.UtcDate() + " " + now.UtcTime();
}

// Writes each event twice: as the replay saw it and as the step clock would.
class CTwoClocks final : public IReplayObserver {
 public:
  CTwoClocks(const DateTime& start, std::uint64_t step) : reference(start), m_step(step) {}

  void OnChange(const CRdsReplay& replay, std::uint32_t flags) override { Record(replay, Format("change %X", flags)); }
  void OnStationLost(const CRdsReplay& replay) override { Record(replay, "lost"); }

  void Record(const CRdsReplay& replay, const std::string& what) {
    reference.CatchUp(replay.Ticks(), m_step);
    seen.push_back(Format("%llu ", static_cast<unsigned long long>(replay.Ticks())) + Stamp(replay.Clock()) + " " +
                   what);
    expected.push_back(Format("%llu ", static_cast<unsigned long long>(reference.Ticks())) + Stamp(reference.Clock()) +
                       " " + what);
  }

  // The first event that differs, or "" when all agree.
  std::string FirstDifference() const {
    for (std::size_t i = 0; i < seen.size(); ++i) {
      if (seen[i] != expected[i]) return "event " + std::to_string(i) + ": " + seen[i] + " instead of " + expected[i];
    }
    return "";
  }

  CStepClock reference;
  std::vector<std::string> seen;
  std::vector<std::string> expected;

 private:
  std::uint64_t m_step;
};

// An hour of a station with PS, radiotext and clock-time groups, fades that
// lose it, noise bursts, and bit errors everywhere.
CScenarioStream HourOfReception() {
  CScenarioStream st;
  const std::vector<test::Group> rt[] = {test::RtGroups(kStation, false, "Good morning"),
                                         test::RtGroups(kStation, true, "Traffic news")};
  for (int minute = 0; minute < 60; ++minute) {
    st.Add(test::CtGroup(kStation, 7, minute, 4));
    const std::vector<test::Group> ps = test::PsGroups(kStation, Format("RADIO %02d", minute));
    for (int i = 0; i < 100; ++i) {
      st.Add(ps);
      st.Add(rt[i / 5 % 2]);
    }
    if (minute % 7 == 3) st.Noise(50, static_cast<std::uint32_t>(minute));
    if (minute % 11 == 5) st.Silence(3.0);
  }
  return st;
}

TEST(ReplayClock, BitsOfAnHourKeepTheTimeOfEveryEvent) {
  const DateTime start{2024, 12, 31, 23, 30, 0};
  const CScenarioStream st = HourOfReception();
  const std::string bits = test::ToAscii(test::FlipRandomBits(st.BitStream(), 0.002, 7));
  ASSERT_GT(bits.size(), 4275000u);

  ReplayOptions o;
  o.start = start;
  o.settings.validityOff = 2;
  CTwoClocks clocks(start, 1);
  CRdsReplay replay(o, &clocks);
  replay.Replay(bits, ReplayInput::kBits);

  EXPECT_GT(clocks.seen.size(), 1000u);
  EXPECT_EQ(clocks.FirstDifference(), "");
  // The clock a dump is stamped with, after the last bit.
  clocks.reference.CatchUp(replay.Ticks(), 1);
  EXPECT_EQ(Stamp(replay.Clock()), Stamp(clocks.reference.Clock()));
}

TEST(ReplayClock, BitTextTakesTheSameBitsAsSingleBits) {
  // Text is taken eight characters at a time where it can be; line breaks
  // and blanks at odd places, fades and a short validity-off time put block
  // ends, timers and other characters inside such runs.
  const DateTime start{2024, 6, 1, 12, 0, 0};
  CScenarioStream st = HourOfReception();
  const std::string bits = test::ToAscii(test::FlipRandomBits(st.BitStream(), 0.01, 9)).substr(0, 600000);
  std::string text;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    text += bits[i];
    if (i % 997 == 5) text += "\r\n";
    if (i % 1499 == 700) text += ' ';
  }
  ReplayOptions o;
  o.start = start;
  o.settings.validityOff = 1;

  CTwoClocks asText(start, 1);
  CRdsReplay fromText(o, &asText);
  for (std::size_t at = 0; at < text.size(); at += 4093) fromText.TakeBitText(std::string_view(text).substr(at, 4093));

  CTwoClocks asBits(start, 1);
  CRdsReplay fromBits(o, &asBits);
  for (char c : bits) fromBits.TakeBit(c == '1' ? 1 : 0);

  EXPECT_GT(asBits.seen.size(), 100u);
  EXPECT_EQ(asText.seen, asBits.seen);
  EXPECT_EQ(fromText.Ticks(), fromBits.Ticks());
  EXPECT_EQ(fromText.Stats().bits, fromBits.Stats().bits);
  EXPECT_EQ(fromText.Stats().blocks, fromBits.Stats().blocks);
  EXPECT_EQ(fromText.Sync().BitCount(), fromBits.Sync().BitCount());
  EXPECT_EQ(fromText.Sync().BitsSinceEntry(), fromBits.Sync().BitsSinceEntry());
  EXPECT_EQ(fromText.Sync().HistoryCount(), fromBits.Sync().HistoryCount());
  for (std::size_t i = 0; i < CBlockSync::kHistorySize; ++i) {
    EXPECT_EQ(fromText.Sync().HistoryEntry(i), fromBits.Sync().HistoryEntry(i)) << i;
  }
}

TEST(ReplayClock, HexLinesWithTheirOwnTimesKeepTheTimeOfEveryEvent) {
  // Stamps whose fractions put the start of their group on a whole second,
  // just before or after one, or a second apart from the next; some lines
  // have no stamp, some go back in time.
  const double kGroupSeconds = static_cast<double>(kTicksPerGroup) / kRdsBitsPerSecond;
  const double fractions[] = {
      0.0, kGroupSeconds, kGroupSeconds - 1e-10, kGroupSeconds + 1e-10, 0.0875, 0.0876, 0.99, 0.999999, 0.5, 0.01, 0.79,
      0.1};
  const int gaps[] = {0, 1, 2, 2, 3, 1, 0, 30, 2, 1, -5, 1, 2, 1};

  const DateTime start{2019, 5, 4, 20, 15, 0};
  std::vector<std::string> lines;
  std::int64_t second = DateTimeToUnix(start);
  const std::vector<test::Group> ps = test::PsGroups(kStation, "STAMPED ");
  const std::vector<test::Group> rt = test::RtGroups(kStation, true, "Clock test");
  for (int n = 0; n < 40000; ++n) {
    const test::Group& g =
        n % 2 == 0 ? ps[static_cast<std::size_t>(n / 2) % ps.size()] : rt[static_cast<std::size_t>(n / 2) % rt.size()];
    std::string line = test::HexLine(g, n % 97 == 13 ? test::kMissA : 0);
    if (n % 5 != 4) {
      second += gaps[static_cast<std::size_t>(n) % std::size(gaps)] * (n % 3 == 0 ? 0 : 1);
      const DateTime t = UnixToDateTime(second);
      const double fraction = fractions[static_cast<std::size_t>(n) % std::size(fractions)];
      line += Format(" @%04d/%02d/%02d %02d:%02d:%02d.%s", t.year, t.month, t.day, t.hour, t.minute, t.second,
                     Format("%.12f", fraction).substr(2).c_str());
    }
    lines.push_back(line);
  }

  ReplayOptions o;
  o.start = start;
  o.settings.validityOff = 1;
  CTwoClocks clocks(start, kTicksPerBlock);
  CRdsReplay replay(o, &clocks);
  std::size_t mismatches = 0;
  for (const std::string& line : lines) {
    clocks.reference.CatchUp(replay.Ticks(), kTicksPerBlock);
    HexGroup group;
    ASSERT_TRUE(ParseHexGroup(line, group)) << line;
    if (group.hasTime) clocks.reference.MoveTo(group.time, group.timeFraction);
    replay.TakeHexText(line + "\n");
    clocks.reference.CatchUp(replay.Ticks(), kTicksPerBlock);
    if (clocks.reference.Ticks() != replay.Ticks() || Stamp(replay.Clock()) != Stamp(clocks.reference.Clock())) {
      if (mismatches++ == 0) ADD_FAILURE() << "after " << line << ": " << Stamp(replay.Clock());
    }
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(replay.Stats().timedLines, 32000u);
  EXPECT_GT(clocks.seen.size(), 1000u);
  EXPECT_EQ(clocks.FirstDifference(), "");
}

TEST(TickClock, CountsWholeSecondsExactlyFromAStartWithAFraction) {
  struct Case {
    double fraction;  // of the start
    std::uint64_t ticks;
    const char* time;
  };
  const Case cases[] = {
      {0.0, 0, "000000"},        {0.0, 1187, "000000"}, {0.0, 1188, "000001"},       {0.0, 2375, "000002"},
      {0.0, 4275000, "010000"},  {0.5, 593, "000000"},  {0.5, 594, "000001"},        {0.99999999, 0, "000000"},
      {0.99999999, 1, "000001"}, {-0.25, 0, "235959"},  {-0.25, 296, "235959"},      {-0.25, 297, "000000"},
      {1.75, 296, "000001"},     {1.75, 297, "000002"}, {0.0, 1187500000, "134640"},
  };
  for (const Case& c : cases) {
    CTickClock clock(DateTime{2020, 1, 1}, kRdsBitsPerTwoSeconds, 2);
    clock.SetUnixSeconds(DateTimeToUnix(DateTime{2020, 1, 1}), c.fraction);
    clock.AdvanceTicks(c.ticks);
    EXPECT_EQ(CClockHelper(clock).UtcTime(), c.time) << c.fraction << " + " << c.ticks << " ticks";
  }
}

}  // namespace
}  // namespace farlo
