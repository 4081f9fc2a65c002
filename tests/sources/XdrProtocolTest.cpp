#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/XdrProtocol.h"

namespace farlo::xdr {
namespace {

TEST(XdrProtocol, ReportsOfEachKind) {
  struct Case {
    const char* line;
    ReportKind kind;
  };
  const Case cases[] = {
      {"T94000", ReportKind::kFrequency},
      {"T94000,0", ReportKind::kFrequency},
      {"Ss41.25,0,2", ReportKind::kSignal},
      {"Sm12", ReportKind::kSignal},
      {"P6201", ReportKind::kPi},
      {"P6201??", ReportKind::kPi},
      {"Z0", ReportKind::kIgnored},
      {"G01", ReportKind::kIgnored},
      {"o1,0", ReportKind::kIgnored},
      {"", ReportKind::kNone},
      {"T", ReportKind::kMalformed},
      {"T9x000", ReportKind::kMalformed},
      {"Sx41", ReportKind::kMalformed},
      {"Ss", ReportKind::kMalformed},
      {"Ss4z", ReportKind::kMalformed},
      {"P62", ReportKind::kMalformed},
      {"P62G1", ReportKind::kMalformed},
      {"P6201?x", ReportKind::kMalformed},
      {"R0408E20D5445", ReportKind::kMalformed},
      {"R62010408E20D5445ZZ", ReportKind::kMalformed},
      {"\x01\xff", ReportKind::kMalformed},
      // Only finite levels a receiver can report.
      {"Ssnan", ReportKind::kMalformed},
      {"Ssinf", ReportKind::kMalformed},
      {"Ss-inf", ReportKind::kMalformed},
      {"Ss-1e300", ReportKind::kMalformed},
      {"Sm1e9", ReportKind::kMalformed},
      {"Sm-50", ReportKind::kSignal},
      {"Sm150", ReportKind::kSignal},
      {"Sm150.1", ReportKind::kMalformed},
  };
  // Each line is parsed alone; a malformed line is reported as such rather than being dropped as
  // kNone, which only the empty line gives.
  for (const Case& c : cases) EXPECT_EQ(ParseLine(c.line, -1, 0).kind, c.kind) << c.line;

  const Report t = ParseLine("T101700\r", -1, 0);
  EXPECT_EQ(t.khz, 101700);
  EXPECT_EQ(FrequencyTextOf(t.khz), "101.70");
  EXPECT_EQ(FrequencyTextOf(94000), " 94.00");
  // 94000 kHz is padded to six characters with a leading space; 65000 kHz gives empty text.
  EXPECT_EQ(FrequencyTextOf(65000), "") << "outside the FM band";

  const Report s = ParseLine("SS-3.5,1,2", -1, 0);
  EXPECT_DOUBLE_EQ(s.level, -3.5);
  EXPECT_TRUE(s.stereo);
  EXPECT_TRUE(s.forced);

  // Lowercase hex is accepted, and each trailing question mark adds one to piDoubt.
  const Report p = ParseLine("Pe20d??", -1, 0);
  EXPECT_EQ(p.pi, 0xE20D);
  EXPECT_EQ(p.piDoubt, 2);
}

TEST(XdrProtocol, GroupErrorClassesDecideWhichBlocksCount) {
  // Long form: error byte bits 7-6 A, 5-4 B, 3-2 C, 1-0 D.
  const Report all = ParseLine("R62010408E20D544500", -1, 0);
  ASSERT_EQ(all.kind, ReportKind::kGroup);
  EXPECT_EQ(all.group.words, (std::array<std::uint16_t, 4>{0x6201, 0x0408, 0xE20D, 0x5445}));
  EXPECT_EQ(all.group.received, (std::array<bool, 4>{true, true, true, true}));

  // A corrected (1), B uncorrectable (3), C large correction (2), D none.
  const Report mixed = ParseLine("R62010408e20d544578", -1, 0);  // 01 11 10 00
  EXPECT_EQ(mixed.errorClass, (std::array<int, 4>{1, 3, 2, 0}));
  EXPECT_EQ(mixed.group.received, (std::array<bool, 4>{true, false, false, true}));
  EXPECT_EQ(ParseLine("R62010408e20d544578", -1, 0, 3).group.received, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(ParseLine("R62010408e20d544578", -1, 0, 0).group.received,
            (std::array<bool, 4>{false, false, false, true}));
}

TEST(XdrProtocol, OlderGroupFormTakesBlockAFromTheLastPiReport) {
  std::vector<Report> reports;
  CLineReader reader;
  const auto sink = [&reports](const Report& r) { reports.push_back(r); };
  // Older error byte: bits 1-0 B, 3-2 C, 5-4 D. D uncorrectable here.
  reader.Feed("P6201?\nR0408E20D544530\nR0408E20D544500\nP62\nT94000\nP6202\nT95000\nR0408E20D544500\n", sink);
  std::vector<Report> groups;
  for (const Report& r : reports)
    if (r.kind == ReportKind::kGroup) groups.push_back(r);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].group.words[0], 0x6201);
  EXPECT_EQ(groups[0].group.received, (std::array<bool, 4>{true, true, true, false}));
  // The P report belongs to the one group after it; a retune forgets it too.
  EXPECT_FALSE(groups[1].group.received[0]);
  EXPECT_FALSE(groups[2].group.received[0]);
  EXPECT_EQ(reader.Malformed(), 1u);  // "P62"
}

TEST(XdrProtocol, LineReaderCopesWithPiecesOverlongLinesAndGarbage) {
  const std::string stream = "T94000\r\nSs40.5\nR62010408E20D544500\n";
  // Every split of the stream gives the same reports.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    CLineReader reader;
    int groups = 0;
    int freqs = 0;
    const auto sink = [&](const Report& r) {
      groups += r.kind == ReportKind::kGroup;
      freqs += r.kind == ReportKind::kFrequency;
    };
    reader.Feed(std::string_view(stream).substr(0, cut), sink);
    reader.Feed(std::string_view(stream).substr(cut), sink);
    EXPECT_EQ(groups, 1) << cut;
    EXPECT_EQ(freqs, 1) << cut;
  }

  CLineReader reader;
  int good = 0;
  const auto count = [&good](const Report& r) { good += r.kind == ReportKind::kFrequency; };
  // "T9" and the 100000 'R's join into one overlong line, which counts as malformed together with
  // the line of bytes 0x80 0x81; only "T95000" is a frequency until Finish.
  reader.Feed("T9", count);
  reader.Feed(std::string(100000, 'R'), count);  // no line end for a long time
  reader.Feed("\nT95000\n\x80\x81\n", count);
  reader.Feed("T96000", count);
  EXPECT_EQ(good, 1);
  // Finish parses the unterminated "T96000" still held in the buffer.
  reader.Finish(count);
  EXPECT_EQ(good, 2) << "the last line counts without its line end";
  EXPECT_EQ(reader.Malformed(), 2u);
}

TEST(XdrProtocol, LoginAnswersTheSaltAndReadsTheResult) {
  std::string hashed;
  // Records the bytes it was given and returns a fixed 40-hex-digit answer, so the reply can be
  // compared exactly.
  const auto fakeSha1 = [&hashed](std::string_view bytes) {
    hashed = std::string(bytes);
    return std::string("da39a3ee5e6b4b0d3255bfef95601890afd80709");
  };
  CLogin login("secret", fakeSha1);
  // The salt line's leading spaces and carriage return are trimmed before hashing; the reply is
  // the hash line followed by an "x" line.
  EXPECT_EQ(login.OnLine("  0123456789abcdef\r"), "da39a3ee5e6b4b0d3255bfef95601890afd80709\nx\n");
  EXPECT_EQ(hashed, "0123456789abcdefsecret") << "salt first, then the password";
  EXPECT_EQ(login.GetState(), CLogin::State::kAwaitResult);
  // Lines other than the result are ignored while the result is awaited.
  EXPECT_EQ(login.OnLine("o1,0"), "");
  EXPECT_FALSE(login.Done());
  login.OnLine("OK");
  EXPECT_EQ(login.GetState(), CLogin::State::kAuthorised);

  CLogin wrong("nope", fakeSha1);
  wrong.OnLine("salt");
  // "a0" as the result refuses the login, and a later "OK" does not change that.
  wrong.OnLine("a0");
  EXPECT_EQ(wrong.GetState(), CLogin::State::kRefused);
  wrong.OnLine("OK");
  EXPECT_EQ(wrong.GetState(), CLogin::State::kRefused) << "the result does not change afterwards";
  EXPECT_EQ(TuneCommand(94000), "T94000\n");
}

}  // namespace
}  // namespace farlo::xdr

namespace farlo::xdr {
namespace {

TEST(XdrProtocol, ServerAddresses) {
  struct Case {
    const char* text;
    bool ok;
    const char* password;
    const char* host;
    int port;
  };
  // Without a port 7373 is used; the password is everything before the last '@', so "p@ss:w@host"
  // keeps "p@ss:w", and an IPv6 host must be bracketed.
  const Case cases[] = {
      {"xdr://127.0.0.1", true, "", "127.0.0.1", 7373},
      {"xdr://secret@tuner.example.org:7000", true, "secret", "tuner.example.org", 7000},
      {"xdr://p@ss:w@host", true, "p@ss:w", "host", 7373},
      {"xdr://[::1]:7374", true, "", "::1", 7374},
      {"xdr://[::1]", true, "", "::1", 7373},
      {"xdr://host:", false, "", "", 0},
      {"xdr://host:70000", false, "", "", 0},
      {"xdr://host:7x", false, "", "", 0},
      {"xdr://secret@", false, "", "", 0},
      {"xdr://[::1", false, "", "", 0},
      // Unbracketed IPv6: "::1" would otherwise be host ":" and port 1.
      {"xdr://::1", false, "", "", 0},
      {"xdr://pw@fe80::1:7373", false, "", "", 0},
      {"tcp://host", false, "", "", 0},
  };
  // An IPv6 host is written in brackets and the password is left out of the text.
  EXPECT_EQ(ServerAddressText({"pw", "::1", 7373}), "[::1]:7373");
  EXPECT_EQ(ServerAddressText({"pw", "tuner.example.org", 7000}), "tuner.example.org:7000");
  for (const Case& c : cases) {
    ServerAddress a;
    std::string error;
    EXPECT_EQ(ParseServerAddress(c.text, a, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(a.password, c.password) << c.text;
      EXPECT_EQ(a.host, c.host) << c.text;
      EXPECT_EQ(a.port, c.port) << c.text;
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

}  // namespace
}  // namespace farlo::xdr
