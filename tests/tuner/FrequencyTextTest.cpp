#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "rds/FrequencyText.h"

namespace farlo {
namespace {

TEST(FrequencyText, FromKilohertzDropsTheKilohertzDigit) {
  EXPECT_EQ(KhzToFrequencyText(87500), " 87.50");
  EXPECT_EQ(KhzToFrequencyText(87525), " 87.52");
  EXPECT_EQ(KhzToFrequencyText(99999), " 99.99");
  EXPECT_EQ(KhzToFrequencyText(100000), "100.00");
  EXPECT_EQ(KhzToFrequencyText(108000), "108.00");
}

TEST(FrequencyText, ToKilohertzForATuneCommand) {
  EXPECT_EQ(FrequencyTextToKhz(" 94.00"), 94000);
  EXPECT_EQ(FrequencyTextToKhz("100.05"), 100050);
  EXPECT_EQ(FrequencyTextToKhz(" 87.50"), 87500);
  EXPECT_EQ(FrequencyTextToKhz("108.00"), 108000);
  EXPECT_EQ(FrequencyTextToKhz("883"), 88300);
  // No frequency of the band: nothing to tune to.
  EXPECT_EQ(FrequencyTextToKhz("120.00"), 0);
  EXPECT_EQ(FrequencyTextToKhz(""), 0);
  EXPECT_EQ(FrequencyTextToKhz("9x.00"), 0);
}

TEST(NormaliseFrequencyText, TypedTexts) {
  struct Case {
    const char* typed;
    const char* result;  // nullptr: rejected
  };
  const Case cases[] =
      {
          {"88,3", " 88.30"},                                                 // a comma for the point
          {"883", " 88.30"},                                                  // the point after two digits
          {"875", " 87.50"},     {"8750", " 87.50"},     {"1079", "107.90"},  // after three digits
          {"1015", "101.50"},    {"101.5", "101.50"},    {"108", "108.00"},  // starts with 10 but too short for a point
          {"100", "100.00"},     {"  94.1  ", " 94.10"}, {"\t94.1", " 94.10"},
          {"87.5", " 87.50"},    {"108.00", "108.00"},   {"94.1 MHz", " 94.10"},  // the unit may follow
          {"94.1MHz", " 94.10"}, {"9999", " 99.99"},     {"94.", " 94.00"},
          {"94.126", " 94.13"},  // the nearest hundredth
          {"94..3", nullptr},    // not 94.00: every character counts
          {"94.00abc", nullptr}, {"94.3.1", nullptr},    {"94,,3", nullptr},
          {"94 3", nullptr},     {"94.1 kHz", nullptr},  {"MHz", nullptr},
          {"+94.1", nullptr},    {"108.1", nullptr},     {"87.4", nullptr},
          {"87.49", nullptr},    {"9", nullptr},         {"10", nullptr},
          {"", nullptr},         {"   ", nullptr},       {"abc", nullptr},
          {"-94.1", nullptr},    {"nan", nullptr},       {"inf", nullptr},
          {"8.83e1", nullptr},  // not 88.3: the number is the digits and the point
          {"1e2", nullptr},      {".", nullptr},
      };
  for (const Case& c : cases) {
    std::string text = c.typed;
    const bool ok = NormaliseFrequencyText(text);
    if (c.result) {
      EXPECT_TRUE(ok) << '"' << c.typed << '"';
      EXPECT_EQ(text, c.result) << '"' << c.typed << '"';
    } else {
      EXPECT_FALSE(ok) << '"' << c.typed << '"' << " gave \"" << text << '"';
      EXPECT_EQ(text, c.typed) << "a rejected text stays as typed";
    }
  }
}

// A rejected text says why, naming what was typed.
TEST(CheckFrequencyText, GivesTheReason) {
  struct Case {
    const char* typed;
    const char* reason;
  };
  const Case cases[] = {
      {"94..3", "\"94..3\" is not a frequency: more than one decimal point"},
      {"94.00abc", "\"94.00abc\" is not a frequency: 'a' is not part of a number"},
      {"108.1", "\"108.1\" is outside 87.50 to 108.00 MHz"},
      {"", "no frequency given"},
      {".", "\".\" is not a frequency: no digits"},
  };
  for (const Case& c : cases) {
    const FrequencyCheck check = CheckFrequencyText(c.typed);
    EXPECT_FALSE(check.ok) << c.typed;
    EXPECT_EQ(check.reason, c.reason);
    EXPECT_TRUE(check.text.empty());
  }
  const FrequencyCheck good = CheckFrequencyText(" 1015 ");
  EXPECT_TRUE(good.ok);
  EXPECT_EQ(good.text, "101.50");
  EXPECT_TRUE(good.reason.empty());
}

// The program runs with the user's locale, where the decimal separator may
// be a comma; frequency texts must not follow it.
TEST(NormaliseFrequencyText, IgnoresTheNumericLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  std::string text = "88.3";
  const bool ok = NormaliseFrequencyText(text);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_TRUE(ok);
  EXPECT_EQ(text, " 88.30");
}

}  // namespace
}  // namespace farlo
