// farlo-cli decode --input mpx|iq on recordings the test modulator makes.

#include "sources/SdrSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/CliRun.h"

#if defined(FARLO_HAVE_SDR)
#include "support/RdsScenario.h"
#include "support/SdrModulator.h"
#endif

namespace farlo::cli {
namespace {

// As in the other decode tests, "decode" goes in front of the arguments.
test::CliResult RunDecode(std::vector<std::string> args, const std::string& input = {}) {
  args.insert(args.begin(), "decode");
  return test::RunCliCapture(args, input);
}

#if defined(FARLO_HAVE_SDR)

// Four rounds of the PS groups for "FARLO FM" from PI 6201, encoded and modulated into a multiplex
// signal at the given sample rate with an SNR of 25 dB.
std::vector<float> StationMpx(double rate) {
  const test::Station station{0x6201, 10, true, false, true, 0b0001};
  std::vector<test::Group> groups;
  for (int i = 0; i < 4; ++i)
    for (const test::Group& g : test::PsGroups(station, "FARLO FM")) groups.push_back(g);
  test::MpxOptions options;
  options.sampleRate = rate;
  options.snrDb = 25;
  return test::ModulateMpx(test::EncodeGroups(groups), options);
}

// Copies the bytes one for one, so binary data can pass through std::string.
std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A 16-bit mono WAV file: the rate comes from its header.
std::string Wav(const std::vector<std::uint8_t>& pcm, std::uint32_t rate) {
  // Builds the 44-byte canonical header in little-endian order. The RIFF size is 36 plus the data
  // size, counting "WAVE", the 24-byte fmt chunk and the 8-byte data header. The fmt chunk says
  // PCM, one channel and 2 bytes per frame, so at 192000 Hz the byte rate is 384000.
  std::string h;
  const auto u32 = [&h](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto u16 = [&h](std::uint16_t v) {
    h.push_back(static_cast<char>(v & 0xFF));
    h.push_back(static_cast<char>(v >> 8));
  };
  h += "RIFF";
  u32(static_cast<std::uint32_t>(36 + pcm.size()));
  h += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  h += "data";
  u32(static_cast<std::uint32_t>(pcm.size()));
  return h + Text(pcm);
}

class DecodeSdrCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the cases side by side.
    m_dir = std::filesystem::path(::testing::TempDir()) /
            ("farlo-decode-sdr-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(m_dir);
  }
  // Removes the folder together with every file written into it.
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = m_dir / name;
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::filesystem::path m_dir;
};

TEST_F(DecodeSdrCli, RecordingsOfEveryKindGiveTheStation) {
  // Raw samples need --rate; the WAV run passes none because its rate comes from the header.
  const std::string raw = Write("mpx.raw", Text(test::MpxS16Bytes(StationMpx(228000))));
  const std::string wav = Write("mpx.wav", Wav(test::MpxS16Bytes(StationMpx(192000)), 192000));
  test::IqOptions iq;
  // The IQ signal is shifted by -250000 Hz, the same offset is passed as --freq-offset, and the
  // bytes arrive on standard input.
  iq.offsetHz = -250000;
  const std::string iqBytes = Text(test::ModulateIqU8(StationMpx(228000), 228000, iq));
  const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
      {{"--input", "mpx", "--rate", "228000", raw}, ""},
      {{"--input", "mpx", wav}, ""},
      {{"--input", "iq", "--rate", "1024000", "--freq-offset", "-250000", "-"}, iqBytes},
  };
  for (const auto& [args, input] : runs) {
    SCOPED_TRACE(args.back());
    const test::CliResult r = RunDecode(args, input);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("PI: 6201\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("PS: FARLO FM\n"), std::string::npos) << r.out;
    // Besides the station, each run must print a block error rate line.
    EXPECT_NE(r.out.find("\nBlock error rate: "), std::string::npos) << r.out;
  }
}

// --format hex: the groups received, each one that was sent.
TEST_F(DecodeSdrCli, TheGroupsReceivedAreTheGroupsSent) {
  const test::Station station{0x6201, 10, true, false, true, 0b0001};
  std::vector<test::Group> groups;
  for (int i = 0; i < 4; ++i)
    for (const test::Group& g : test::PsGroups(station, "FARLO FM")) groups.push_back(g);
  // Every group sent, written as hex lines, to search each received line in.
  const std::string sent = test::HexLines(groups);
  const test::CliResult r =
      RunDecode({"--input", "mpx", "--format", "hex", "-"}, Text(test::MpxS16Bytes(StationMpx(171000))));
  ASSERT_EQ(r.code, 0) << r.err;
  std::size_t whole = 0;
  // Each output line is four blocks of four hex digits plus three spaces, 19 characters. A line
  // with a lost block is skipped; any other line must be one that was sent.
  for (std::size_t at = 0; at < r.out.size(); at = r.out.find('\n', at) + 1) {
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    ASSERT_EQ(line.size(), 19u) << line;
    if (line.find("----") != std::string::npos) continue;
    ++whole;
    EXPECT_NE(sent.find(line), std::string::npos) << line;
  }
  // At most three groups may fail to come through whole, and hex output prints no station summary.
  EXPECT_GE(whole, groups.size() - 3);
  EXPECT_EQ(r.out.find("PI:"), std::string::npos);
}

TEST_F(DecodeSdrCli, InputsThatCannotBeDemodulatedAreNamed) {
  // 9600 zero bytes are 4800 samples at 48000 Hz, a rate the run must refuse as too slow.
  const std::string slow = Write("slow.wav", Wav(std::vector<std::uint8_t>(9600, 0), 48000));
  const struct {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"--input", "iq", "x.u8"}, 2, "--input iq needs --rate"},
      {{"--input", "iq", "--rate", "250000", "-"}, 1, "too low"},
      {{"--input", "iq", "--rate", "1024000", "--freq-offset", "600000", "-"}, 1, "not inside"},
      {{"--input", "mpx", "--iq-format", "s8", "-"}, 2, "bad value 's8'"},
      {{"--input", "mpx", (m_dir / "missing.raw").string()}, 1, "cannot open"},
      {{"--input", "mpx", slow}, 1, "too slowly"},
      {{"--input", "mpx", "-"}, 1, "holds no samples"},
  };
  // Options that are absent or invalid exit with 2; inputs that parse but cannot be opened, read
  // or demodulated exit with 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const test::CliResult r = RunDecode(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

#else

TEST(DecodeSdrCli, WithoutSoftwareRadioSupportSaysSo) {
  // In a build without FARLO_HAVE_SDR, mpx input is still accepted as an option but fails with
  // exit code 1 and says the build lacks software-radio support.
  const test::CliResult r = RunDecode({"--input", "mpx", "-"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("not built with software-radio support"), std::string::npos) << r.err;
}

#endif

}  // namespace
}  // namespace farlo::cli
