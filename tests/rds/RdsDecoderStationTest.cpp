// The decoder's station life: PI validation, validity-off, country
// identification, clear and initialise, settings, keeping data on retune.

#include <gtest/gtest.h>

#include "rds/DecoderHarness.h"
#include "rds/FrequencyText.h"

namespace farlo {
namespace {

using test::BlockB;
using test::Chars;
using test::DecoderHarness;
using test::kMissing;

constexpr int kPi = 0x6201;
// A 0A group with PS "AB" in segment 0.
constexpr std::array<int, 4> kPsGroup = {kPi, BlockB(0, 0, 1, 10, 0), 0xE20D, Chars('A', 'B')};

// --- PI validation ------------------------------------------------------------

TEST(PiValidation, ThirdRepeatAdoptsAndEarlierGroupsAreIgnored) {
  DecoderHarness h;
  EXPECT_EQ(h.Group(kPsGroup), 0u);
  EXPECT_EQ(h.Group(kPsGroup), 0u);
  EXPECT_EQ(h.state().pi, kNoPi);
  EXPECT_EQ(h.state().repeatCount, 2u);
  EXPECT_EQ(h.state().psText, "");
  EXPECT_EQ(h.state().tp, 255);

  // The third A counts only once its B has followed; that B adopts the PI
  // and is then decoded for the new station.
  EXPECT_EQ(h.Block(1, kPi), 0u);
  EXPECT_EQ(h.state().pi, kNoPi);
  EXPECT_EQ(h.Block(2, BlockB(0, 0, 1, 10, 0)),
            rdsflag::kNewPi | rdsflag::kDi | rdsflag::kMs | rdsflag::kPty | rdsflag::kTa | rdsflag::kTp);
  EXPECT_EQ(h.decoder.CurrentPi(), 0x6201u);
  EXPECT_EQ(h.decoder.CurrentPiText(), "6201");
  EXPECT_EQ(h.decoder.SharedCurrentPi().load(), 0x6201u);
  ASSERT_EQ(h.alarm.starts.size(), 1u);
  EXPECT_EQ(h.alarm.starts[0], "6201");
  EXPECT_TRUE(h.timers.validityOff().armed);
  EXPECT_EQ(h.timers.validityOff().ms, 10000u);
  EXPECT_EQ(h.state().frequencyAtPi, 94000);

  // Now the rest of the group is decoded.
  EXPECT_EQ(h.Block(4, Chars('A', 'B')), rdsflag::kPs);
}

TEST(PiValidation, RulesForWordsAndRepeats) {
  // One block A and what the decoder takes next: its block B ('B'), another
  // A (its B was lost, 'A'), or its C or D (a hex line "A ---- C D", 'C').
  // Then `gap` blocks D, which carry nothing without a station.
  struct A {
    int pi;
    char next = 'B';
    int gap = 0;
  };
  struct Case {
    const char* name;
    int validityOn;
    std::vector<A> aBlocks;
    std::uint32_t expectedPi;
    std::uint32_t expectedRepeats;
  };
  static_assert(CRdsDecoder::kMaxBlocksBetweenRepeats == 50);
  const Case cases[] = {
      {"ValidityOn 1 adopts at once", 1, {{0x6201}}, 0x6201, 1},
      {"a PI below 0x1000 is ignored and keeps the count", 3, {{0x6201}, {0x0FFF}, {0x6201}, {0x6201}}, 0x6201, 3},
      {"a different PI restarts the count", 3, {{0x6201}, {0x6201}, {0x6202}, {0x6201}, {0x6201}}, kNoPi, 2},
      {"the count never passes ValidityOn", 2, {{0x6201}, {0x6201}, {0x6201}, {0x6201}}, 0x6201, 2},
      {"PI 0x1000 is a PI", 2, {{0x1000}, {0x1000}}, 0x1000, 2},
      // Only an A followed by its B counts as a repetition.
      {"ValidityOn 1 waits for the B too", 1, {{0x6201, 'A'}}, kNoPi, 0},
      {"an A whose B was lost does not count", 3, {{0x6201}, {0x6201, 'A'}, {0x6201, 'C'}, {0x6201}}, kNoPi, 2},
      {"a lone A of another PI does not end the run", 3, {{0x6201}, {0x6201}, {0x6202, 'A'}, {0x6201}}, 0x6201, 3},
      {"nor start a run of its own", 3, {{0x6201}, {0x6202, 'C'}, {0x6202}, {0x6202}}, kNoPi, 2},
      // Repetitions in a row lie at most kMaxBlocksBetweenRepeats (50) blocks apart.
      {"repetitions 50 blocks apart are in a row", 3, {{0x6201, 'B', 48}, {0x6201, 'B', 48}, {0x6201}}, 0x6201, 3},
      {"51 blocks apart the count starts again", 3, {{0x6201, 'B', 48}, {0x6201, 'B', 49}, {0x6201}}, kNoPi, 1},
  };
  for (const auto& c : cases) {
    RdsSettings s = DecoderHarness::DefaultSettings();
    s.validityOn = c.validityOn;
    DecoderHarness h(s);
    for (const A& a : c.aBlocks) {
      h.Block(1, static_cast<std::uint32_t>(a.pi));
      if (a.next == 'B') h.Block(2, BlockB(2, 0, 1, 10, 0));
      if (a.next == 'C') h.Block(3, 0x4142);
      for (int i = 0; i < a.gap; ++i) h.Block(4, 0x4142);
    }
    EXPECT_EQ(h.state().pi, c.expectedPi) << c.name;
    EXPECT_EQ(h.state().repeatCount, c.expectedRepeats) << c.name;
  }
}

TEST(PiValidation, NewStationIsAnnouncedLostClearedThenAdopted) {
  DecoderHarness h;
  h.Adopt(kPi);
  h.Group(kPsGroup);
  ASSERT_EQ(h.state().psText, "AB      ");
  h.notify.events.clear();

  // A different PI in the middle: the station stays until it has repeated.
  // (Its blocks B are the old station's for now: TP and PTY as before.)
  const auto b = static_cast<std::uint32_t>(BlockB(2, 0, 1, 10, 0));
  EXPECT_EQ(h.Block(1, 0x6202), 0u);
  EXPECT_EQ(h.Block(2, b), 0u);
  EXPECT_EQ(h.state().repeatCount, 1u);
  EXPECT_EQ(h.state().pi, 0x6201u);
  EXPECT_EQ(h.Block(1, 0x6202), 0u);
  EXPECT_EQ(h.Block(2, b), 0u);
  EXPECT_EQ(h.state().pi, 0x6201u);
  EXPECT_TRUE(h.notify.events.empty());

  EXPECT_EQ(h.Block(1, 0x6202), 0u);
  EXPECT_EQ(h.Block(2, b), rdsflag::kNewPi | rdsflag::kPty | rdsflag::kTp);
  EXPECT_EQ((std::vector<std::string>{"lost", "cleared", "quality0", "qualityreset"}), h.notify.events);
  EXPECT_EQ(h.state().pi, 0x6202u);
  EXPECT_EQ(h.state().piText, "6202");
  EXPECT_EQ(h.state().psText, "");
  // The old alarm stopped before the new one started.
  EXPECT_GE(h.alarm.stops, 1);
  EXPECT_EQ(h.alarm.starts.back(), "6202");
  // The new PI's repetitions are remembered, so a clear is not skipped.
  EXPECT_EQ(h.state().lastPi, 0x6202u);
  EXPECT_EQ(h.state().repeatCount, 3u);
}

// A source that hands over groups in bursts (a pipe, a network stream)
// queues a new station's groups before the view drains them. The groups
// behind the one that adopts its PI are the new station's: drained from the
// queue they give the same state as decoded one by one.
TEST(PiValidation, GroupsQueuedBehindANewPiAreDecodedForTheNewStation) {
  // Three rounds of a PS "KAIKUPOP" whose AFs are 94.0, 91.6 and 99.5 MHz.
  std::vector<std::array<std::uint16_t, 4>> burst;
  for (int round = 0; round < 3; ++round) {
    burst.push_back({0x6203, 0x0408, 0xE341, 0x4B41});
    burst.push_back({0x6203, 0x0409, 0x2978, 0x494B});
    burst.push_back({0x6203, 0x040A, 0xE341, 0x5550});
    burst.push_back({0x6203, 0x040B, 0x2978, 0x4F50});
  }
  DecoderHarness direct;
  DecoderHarness queued;
  for (DecoderHarness* h : {&direct, &queued}) {
    h->Adopt(kPi);
    h->Group(kPsGroup);
  }
  for (const auto& group : burst)
    for (std::size_t i = 0; i < 4; ++i) direct.decoder.DecodeBlock(static_cast<std::uint8_t>(i + 1), group[i]);
  const std::uint64_t takenBefore = queued.decoder.BlocksTaken();
  for (const auto& group : burst) ASSERT_TRUE(queued.decoder.PushGroup(group, {true, true, true, true}));
  std::uint32_t flags = 0;
  while (queued.decoder.QueuedBlocks() > 0) flags |= queued.decoder.DecodeNextBlock();

  ASSERT_EQ(direct.state().afText, "91.6 94.0 99.5 ");
  EXPECT_NE(flags & rdsflag::kNewPi, 0u);
  EXPECT_NE(flags & rdsflag::kAf, 0u);
  EXPECT_EQ(queued.state().piText, "6203");
  EXPECT_EQ(queued.state().afText, direct.state().afText);
  EXPECT_EQ(queued.state().psText, direct.state().psText);
  EXPECT_EQ(queued.decoder.BlocksTaken() - takenBefore, 4 * burst.size()) << "every queued block decoded";
  // The old station was still announced lost and cleared first.
  EXPECT_EQ(queued.notify.events, direct.notify.events);
}

TEST(PiValidation, CPrimeOfGroups14BAnd15BCountsAsAPi) {
  DecoderHarness h;
  h.Adopt(kPi);
  // 14B: block C' carries the PI of this station.
  EXPECT_EQ(h.Group({0x6202, BlockB(14, 1, 0, 0, 0), 0x6202, 0x5555}) & rdsflag::kNewPi, 0u);
  EXPECT_EQ(h.state().repeatCount, 2u);
  EXPECT_EQ(h.state().pi, 0x6201u);
  EXPECT_EQ(h.state().lastPi, 0x6202u);
  // The third repetition arrives in block C' of a 15B group and is adopted there.
  h.notify.events.clear();
  const std::uint32_t flags = h.Group({kMissing, BlockB(15, 1, 1, 3, 0x1C), 0x6202, BlockB(15, 1, 1, 3, 0x1C)});
  EXPECT_TRUE(flags & rdsflag::kNewPi);
  EXPECT_EQ(h.state().pi, 0x6202u);
  EXPECT_EQ(h.notify.events.front(), "lost");
  EXPECT_EQ(h.alarm.starts.back(), "6202");
  // Block D of that group belongs to the new station and is decoded.
  EXPECT_EQ(h.state().pty, 3);
  EXPECT_EQ(h.state().ta, 1);
}

TEST(PiValidation, FrequencyAtPiFollowsTheTunerAtEachConfirmingBlock) {
  DecoderHarness h;
  h.tuner.frequency = "100.10";
  h.Adopt(kPi);
  EXPECT_EQ(h.state().frequencyAtPi, 100100);
  h.tuner.frequency = " 87.50";
  h.Block(1, 0x6202);  // not the current PI: not taken
  EXPECT_EQ(h.state().frequencyAtPi, 100100);
  h.Block(1, kPi);
  EXPECT_EQ(h.state().frequencyAtPi, 87500);
}

TEST(FrequencyText, ReadsMegahertzAsKilohertz) {
  EXPECT_EQ(FrequencyTextToKhz(" 87.50"), 87500);
  EXPECT_EQ(FrequencyTextToKhz("100.00"), 100000);
  EXPECT_EQ(FrequencyTextToKhz(" 94.05"), 94050);
  EXPECT_EQ(FrequencyTextToKhz("107.9"), 107900);
  EXPECT_EQ(FrequencyTextToKhz(""), 0);
  EXPECT_EQ(FrequencyTextToKhz("abc"), 0);
}

// --- Validity-off ---------------------------------------------------------------

TEST(ValidityOff, TimerExpiryLosesAndClearsTheStation) {
  DecoderHarness h;
  h.Adopt(kPi);
  const int arms = h.timers.validityOff().arms;
  h.Block(1, kPi);
  EXPECT_EQ(h.timers.validityOff().arms, arms + 1);  // each A block of the station re-arms it
  h.notify.events.clear();

  h.decoder.OnValidityOffTimer();
  EXPECT_EQ((std::vector<std::string>{"lost", "cleared", "quality0", "qualityreset"}), h.notify.events);
  EXPECT_EQ(h.state().pi, kNoPi);
  EXPECT_EQ(h.decoder.SharedCurrentPi().load(), kNoPi);
  EXPECT_FALSE(h.timers.validityOff().armed);
}

TEST(ValidityOff, SixtySecondsOrMoreMeansNever) {
  RdsSettings s = DecoderHarness::DefaultSettings();
  s.validityOff = 60;
  DecoderHarness h(s);
  h.Adopt(kPi);
  EXPECT_EQ(h.timers.validityOff().ms, 60000u);
  h.notify.events.clear();
  h.decoder.OnValidityOffTimer();
  EXPECT_TRUE(h.notify.events.empty());
  EXPECT_EQ(h.state().pi, 0x6201u);
}

TEST(ValidityOff, ForcedEvenWhenNothingWasReceivedSinceAClear) {
  DecoderHarness h;
  h.notify.events.clear();
  h.decoder.OnValidityOffTimer();
  EXPECT_EQ((std::vector<std::string>{"lost", "cleared", "quality0", "qualityreset"}), h.notify.events);
}

// --- Identification level ---------------------------------------------------

TEST(Identification, RisesFromPiToCtToEcc) {
  DecoderHarness h;
  h.country.texts = {{1, "Finland"}, {2, "Finland (CT)"}, {3, "Finland (ECC)"}};
  // (With the PTY and TP of the B that confirmed the PI.)
  EXPECT_EQ(h.Adopt(kPi), rdsflag::kNewPi | rdsflag::kCountry | rdsflag::kPty | rdsflag::kTp);
  EXPECT_EQ(h.state().countryText, "Finland");
  EXPECT_EQ(h.state().basedOn, "PI");
  EXPECT_EQ(h.state().identificationLevel, 1);
  EXPECT_EQ(h.country.lastPiText, "6201");

  // Nothing new: the country is not asked again.
  const std::size_t calls = h.country.calls.size();
  EXPECT_EQ(h.Block(1, kPi), 0u);
  EXPECT_EQ(h.country.calls.size(), calls);

  // A clock time brings its offset sign: level 2 at the next A block.
  const auto ct = test::CtBlocks(7, 44, false, 4);
  h.Group({kPi, ct[0], ct[1], ct[2]});
  EXPECT_EQ(h.Block(1, kPi), rdsflag::kCountry);
  EXPECT_EQ(h.state().basedOn, "CT");
  EXPECT_EQ(h.state().identificationLevel, 2);

  // An ECC: level 3.
  h.Group({kPi, BlockB(1, 0, 0, 0, 0), 0x00E1, 0x0000});
  EXPECT_EQ(h.Block(1, kPi), rdsflag::kCountry);
  EXPECT_EQ(h.state().countryText, "Finland (ECC)");
  EXPECT_EQ(h.state().basedOn, "ECC");
  EXPECT_EQ(h.state().identificationLevel, 3);
}

TEST(Identification, AnEmptyGuessLeavesThePreviousOneAndIsTriedAgain) {
  DecoderHarness h;
  h.country.texts = {{1, "Finland"}};
  h.Adopt(kPi);
  h.Group({kPi, BlockB(1, 0, 0, 0, 0), 0x00E1, 0x0000});  // ECC known
  const std::size_t calls = h.country.calls.size();
  EXPECT_EQ(h.Block(1, kPi), 0u);
  EXPECT_EQ(h.Block(1, kPi), 0u);
  EXPECT_EQ(h.country.calls.size(), calls + 2);
  EXPECT_EQ(h.state().countryText, "Finland");
  EXPECT_EQ(h.state().basedOn, "PI");
  EXPECT_EQ(h.state().identificationLevel, 1);
  // The country's answer arrives later (settings changed elsewhere).
  h.country.texts[3] = "Finland (ECC)";
  EXPECT_EQ(h.Block(1, kPi), rdsflag::kCountry);
  EXPECT_EQ(h.state().identificationLevel, 3);
}

// --- Clear and initialise -----------------------------------------------------

TEST(Clear, SecondClearWithoutABlockDoesNothingUnlessForced) {
  DecoderHarness h;
  h.Adopt(kPi);
  h.notify.events.clear();
  const int alarmStops = h.alarm.stops;
  h.decoder.Clear(ClearWhen::kIfReceived);
  EXPECT_EQ((std::vector<std::string>{"cleared", "quality0", "qualityreset"}), h.notify.events);
  EXPECT_EQ(h.alarm.stops, alarmStops + 1);
  EXPECT_FALSE(h.timers.validityOff().armed);

  h.notify.events.clear();
  h.decoder.Clear(ClearWhen::kIfReceived);
  EXPECT_TRUE(h.notify.events.empty());
  EXPECT_EQ(h.alarm.stops, alarmStops + 1);

  h.decoder.Clear(ClearWhen::kAlways);
  EXPECT_EQ((std::vector<std::string>{"cleared", "quality0", "qualityreset"}), h.notify.events);
}

TEST(Clear, QuietKeepsTheTimerAndSendsNothingUnlessForced) {
  DecoderHarness h;
  h.Adopt(kPi);
  h.notify.events.clear();
  h.decoder.Clear(ClearWhen::kIfReceived, ClearNotice::kQuiet);
  EXPECT_TRUE(h.notify.events.empty());
  EXPECT_TRUE(h.timers.validityOff().armed);
  EXPECT_EQ(h.state().pi, kNoPi);

  h.decoder.Clear(ClearWhen::kAlways, ClearNotice::kQuiet);
  EXPECT_EQ((std::vector<std::string>{"cleared", "quality0", "qualityreset"}), h.notify.events);
  EXPECT_TRUE(h.timers.validityOff().armed);
}

TEST(Clear, ResetsEveryFieldAndEmptiesTheQueue) {
  DecoderHarness h;
  h.country.texts = {{1, "Finland"}};
  h.Adopt(kPi);
  for (int seg = 0; seg < 4; ++seg) h.Group({kPi, BlockB(0, 0, 1, 10, 0x18 | seg), 0xE15A, Chars('X', 'Y')});
  h.Group({kPi, BlockB(2, 0, 1, 10, 0), Chars('H', 'i'), Chars('!', ' ')});
  h.Group({kPi, BlockB(1, 0, 1, 10, 0), 0x30E2 & 0x0FFF, 0x7A1E});
  ASSERT_FALSE(h.state().psText.empty());
  for (int i = 0; i < 5; ++i) h.decoder.PushBlock(1, kPi);
  ASSERT_EQ(h.decoder.QueuedBlocks(), 5u);

  h.decoder.Clear(ClearWhen::kIfReceived);
  const RdsStationState& s = h.state();
  EXPECT_EQ(h.decoder.QueuedBlocks(), 0u);
  EXPECT_EQ(h.decoder.DecodeNextBlock(), 0u);
  EXPECT_EQ(s.pi, kNoPi);
  EXPECT_EQ(s.lastPi, kNoPi);
  EXPECT_EQ(s.repeatCount, 0u);
  EXPECT_EQ(s.piText, "");
  EXPECT_EQ(s.identificationLevel, 0);
  EXPECT_EQ(s.countryText, "");
  EXPECT_EQ(s.basedOn, "");
  EXPECT_EQ(s.afMethod, kNoAfMethod);
  EXPECT_EQ(s.afCodes.count, 0u);
  EXPECT_EQ(s.afText, "");
  EXPECT_EQ(s.tuningFrequency, kNoAfCode);
  for (auto b : s.ps) EXPECT_EQ(b, 255);
  for (auto b : s.rt) EXPECT_EQ(b, 255);
  for (auto b : s.di) EXPECT_EQ(b, 255);
  EXPECT_EQ(s.psText, "");
  EXPECT_EQ(s.rtText, "");
  EXPECT_TRUE(s.psHistory.empty());
  EXPECT_TRUE(s.rtHistory.empty());
  EXPECT_EQ(s.pty, 255);
  EXPECT_EQ(s.ptyName, "");
  EXPECT_EQ(s.tp, 255);
  EXPECT_EQ(s.ta, 255);
  EXPECT_EQ(s.ms, 255);
  EXPECT_EQ(s.ecc, 255);
  EXPECT_EQ(s.pinDay, 255);
  EXPECT_EQ(s.pinText, "");
  EXPECT_EQ(s.rtAbFlag, 255u);
  EXPECT_EQ(s.eonCount, 0);
  EXPECT_EQ(s.ctSign, kNoCtSign);
}

TEST(Initialise, ClearsEvenWhenNothingWasReceived) {
  DecoderHarness h;
  h.notify.events.clear();
  h.decoder.Initialise(ClearNotice::kSend);
  EXPECT_EQ((std::vector<std::string>{"cleared", "quality0", "qualityreset"}), h.notify.events);
  EXPECT_EQ(h.timers.validityOff().stops, 1);
  h.notify.events.clear();
  h.decoder.Initialise(ClearNotice::kQuiet);  // quiet: nothing sent, the timer left alone
  EXPECT_TRUE(h.notify.events.empty());
  EXPECT_EQ(h.timers.validityOff().stops, 1);
}

TEST(Initialise, ConstructionIsQuiet) {
  test::RecordingNotifications notify;
  test::ManualTimers timers;
  CRdsDecoder decoder(RdsDecoderLinks{&notify, &timers, nullptr, nullptr, nullptr, nullptr});
  EXPECT_TRUE(notify.events.empty());
  EXPECT_TRUE(timers.timers.empty());
  EXPECT_EQ(decoder.CurrentPi(), kNoPi);
  EXPECT_EQ(decoder.CurrentPiText(), "");
}

// --- Apply settings -------------------------------------------------------------

TEST(ApplySettings, WithoutActivateOnlyCopies) {
  DecoderHarness h;
  h.Adopt(kPi);
  h.notify.events.clear();
  const int arms = h.timers.validityOff().arms;
  h.settings.rbds = 1;
  h.settings.validityOff = 30;
  h.Apply(false);
  EXPECT_EQ(h.decoder.Settings().validityOff, 30);
  EXPECT_EQ(h.timers.validityOff().arms, arms);
  EXPECT_EQ(h.timers.quality().arms, 0);
  EXPECT_TRUE(h.notify.events.empty());
}

TEST(ApplySettings, ActivateRearmsTimersRebuildsTextsAndNotifies) {
  DecoderHarness h;
  h.country.texts = {{1, "Finland"}};
  h.Adopt(kPi);
  h.Group({kPi, BlockB(0, 0, 1, 16, 0), 0xE20D, Chars('A', ' ')});
  h.Group({kPi, BlockB(14, 0, 0, 0, 13), (16 << 11) | 1, 0x6205});  // EON PTY 16
  h.Group({kPi, BlockB(14, 0, 0, 0, 0), Chars('O', ' '), 0x6205});
  h.Group({kPi, BlockB(2, 0, 1, 16, 0), Chars('R', '\r'), Chars('T', ' ')});
  ASSERT_EQ(h.state().ptyName, "Weather && Metr");
  ASSERT_EQ(h.state().rtText.substr(0, 4), "R T ");
  h.notify.events.clear();
  h.country.texts[1] = "Finland, Aland";

  h.settings.rbds = 1;
  h.settings.underlinePs = 1;
  h.settings.underlineEonPs = 1;
  h.settings.showCr = 1;
  h.settings.validityOff = 20;
  h.settings.qualityInterval = 500;
  h.settings.dst = 1;
  h.Apply(true);
  EXPECT_EQ(h.timers.validityOff().ms, 20000u);
  EXPECT_TRUE(h.timers.quality().armed);
  EXPECT_EQ(h.timers.quality().ms, 500u);
  EXPECT_EQ(h.state().ptyName, "Rhythm and Blues");
  EXPECT_EQ(h.state().psText, "A_      ");
  EXPECT_EQ(h.state().eon[0].psText, "O_      ");
  EXPECT_EQ(h.state().eon[0].ptyName, "R & B");
  EXPECT_EQ(h.state().rtText.substr(0, 4), "R\xABT ");
  EXPECT_EQ(h.state().countryText, "Finland, Aland");
  EXPECT_EQ(h.country.lastDst, 1);
  EXPECT_EQ((std::vector<std::string>{"settings"}), h.notify.events);
}

TEST(ApplySettings, ValidityOnZeroSwitchesDecodingOff) {
  DecoderHarness h;
  h.Adopt(kPi);
  h.notify.events.clear();
  h.settings.validityOn = 0;
  h.Apply(true);
  EXPECT_EQ(h.state().pi, kNoPi);
  EXPECT_EQ((std::vector<std::string>{"cleared", "quality0", "qualityreset"}), h.notify.events);
  EXPECT_FALSE(h.decoder.PushBlock(1, kPi));
  EXPECT_EQ(h.decoder.QueuedBlocks(), 0u);
  EXPECT_EQ(h.decoder.DecodeBlock(1, kPi), 0u);
  EXPECT_EQ(h.state().repeatCount, 0u);
}

TEST(ApplySettings, NoStationNoValidityTimer) {
  DecoderHarness h;
  h.Apply(true);
  EXPECT_EQ(h.timers.validityOff().arms, 0);
  EXPECT_EQ(h.timers.quality().arms, 1);
  // Texts that were never received stay empty.
  EXPECT_EQ(h.state().psText, "");
  EXPECT_EQ(h.state().rtText, "");
}

// --- Keeping RDS data after a retune ---------------------------------------------

TEST(MayKeepAfterRetune, AllConditionsMustHold) {
  struct Case {
    const char* name;
    bool keepRds, tunerIsNone, autoLog, autoDump;
    int validityOff, window;
    const char* newFrequency;
    bool keep;
  };
  const Case cases[] = {
      {"within 50 kHz", true, false, false, false, 60, 1, " 94.05", true},
      {"beyond 50 kHz", true, false, false, false, 60, 1, " 94.10", false},
      {"down within 50 kHz", true, false, false, false, 60, 1, " 93.95", true},
      {"window 25 kHz", true, false, false, false, 60, 0, " 94.05", false},
      {"window 100 kHz", true, false, false, false, 90, 3, " 94.10", true},
      {"KeepRDS off", false, false, false, false, 60, 1, " 94.00", false},
      {"no tuner", true, true, false, false, 60, 1, " 94.00", false},
      {"ValidityOff below 60", true, false, false, false, 59, 1, " 94.00", false},
      {"AutoLog on", true, false, true, false, 60, 1, " 94.00", false},
      {"AutoDump on", true, false, false, true, 60, 1, " 94.00", false},
  };
  for (const auto& c : cases) {
    RdsSettings s = DecoderHarness::DefaultSettings();
    s.validityOff = c.validityOff;
    DecoderHarness h(s);
    h.tuner.frequency = " 94.00";
    h.Adopt(kPi);
    h.tuner.rules = RetuneKeepRules{c.keepRds, c.tunerIsNone, c.autoLog, c.autoDump, c.window};
    h.tuner.frequency = c.newFrequency;
    EXPECT_EQ(h.decoder.MayKeepAfterRetune(), c.keep) << c.name;
  }
}

// --- Blocks that do not belong together ----------------------------------------

TEST(GroupContext, BlocksCAndDNeedTheirOwnGroupsBlockB) {
  DecoderHarness h;
  h.Adopt(kPi);
  h.Group(kPsGroup);
  ASSERT_EQ(h.state().psText, "AB      ");
  // Block B lost: C and D of this 2A group must not land in the PS.
  EXPECT_EQ(h.Group({kPi, kMissing, Chars('x', 'x'), Chars('Z', 'Z')}), 0u);
  EXPECT_EQ(h.state().psText, "AB      ");
  // Block C lost in a 2A group: the radiotext waits for a complete group.
  EXPECT_EQ(h.Group({kPi, BlockB(2, 0, 1, 10, 0), kMissing, Chars('Z', 'Z')}), 0u);
  EXPECT_EQ(h.state().rtText, "");
  // D without anything before it after a complete group.
  EXPECT_EQ(h.Block(4, Chars('Q', 'Q')), 0u);
  EXPECT_EQ(h.state().psText, "AB      ");
}

}  // namespace
}  // namespace farlo
