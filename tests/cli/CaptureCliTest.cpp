// The capture input of "farlo-cli decode": the tuner lines before the
// station, the options, and inputs that are not there.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/DecodeCapture.h"
#include "support/RdsEncoder.h"

namespace farlo::cli {
namespace {

// Exit code and everything the command wrote to standard output and standard error, kept apart so
// each test can check them separately.
struct Result {
  int code = 0;
  std::string out;
  std::string err;
};

// Calls RunDecodeCapture directly, without the "decode" word or the top-level dispatcher, and
// feeds input as standard input. So args holds only the subcommand's own options and file name.
Result RunCapture(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  CliStreams io{in, out, err};
  Result r;
  r.code = RunDecodeCapture(args, io);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Station 6201 with PS "CAPTURED", then the tuner tunes to 94.10 MHz with a
// Kenwood word and sends nothing else; a Sony status word follows.
std::string Capture() {
  // A '#' comment line, then four copies of the segment-0 PS group, then the 'x' tuner line.
  // Segments one to three follow as further 'b' lines.
  std::string text = "# from a listener\nb " + test::ToAscii(test::RepeatGroup({0x6201, 0x0408, 0xE0CD, 0x4341}, 4)) +
                     "\n" + "x 94 18 00 00\n";
  // Segment seg goes into the low bits of block B and takes characters 2*seg and 2*seg+1 of the
  // name, high byte first. For example, seg 2 sends 'U' then 'R'. Each segment is repeated twice.
  for (int seg = 1; seg < 4; ++seg) {
    const char* ps = "CAPTURED";
    const test::Group g{0x6201, static_cast<std::uint16_t>(0x0408 | seg), 0xE0CD,
                        static_cast<std::uint16_t>((ps[2 * seg] << 8) | ps[2 * seg + 1])};
    text += "b " + test::ToAscii(test::RepeatGroup(g, 2)) + "\n";
  }
  return text;
}

TEST(CaptureCli, TunerLinesComeBeforeTheStation) {
  // --freq 94.1 is printed with two decimals, and every tuner line must come before the PI line.
  const Result r = RunCapture({"--input", "capture", "--tuner", "Sony ST-SE700", "--freq", "94.1"}, Capture());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("Freq:  94.10\nFM mode: Stereo\nAnt: H\nAttn: Off\nIF-filter: Narrow\nPI: 6201\n"))
      << r.out;
  EXPECT_NE(r.out.find("PS: CAPTURED\n"), std::string::npos) << r.out;
}

TEST(CaptureCli, DecodeRoutesACaptureToTheSerialReader) {
  std::istringstream in(Capture());
  std::ostringstream out;
  std::ostringstream err;
  CliStreams io{in, out, err};
  // Through RunCli the subcommand name comes first and "-" names standard input. With no --freq
  // the printed frequency comes from the capture itself.
  ASSERT_EQ(RunCli({"decode", "--input", "capture", "--tuner", "Sony ST-SE700", "-"}, io), 0) << err.str();
  // The capture carries a Sony status word: the tuner state shows it.
  EXPECT_TRUE(out.str().starts_with("Freq:  87.50\nFM mode: Stereo\n")) << out.str();
}

TEST(CaptureCli, WithoutATunerOnlyTheFrequency) {
  // With no --tuner, only the Freq line comes before the station, still 87.50 although no --freq
  // was given.
  const Result r = RunCapture({"-"}, Capture());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("Freq:  87.50\nPI: 6201\n")) << r.out;
}

TEST(CaptureCli, EventsShowTheRetuneInItsPlace) {
  const std::string capture = "b " + test::ToAscii(test::RepeatGroup({0x6201, 0x0408, 0xE0CD, 0x4341}, 4)) +
                              "\nw 2000\nx 36 F0 84\n";  // a Kenwood word: 88.00 MHz
  // --start anchors the replay clock. The expected stamp 1000.02 lies two seconds after it in the
  // HHMM.SS form, after the 'w' line, and the retune and the loss of 6201 share that stamp.
  const Result r = RunCapture({"--tuner", "Kenwood KT-6040", "--events", "--start", "2026-03-01T10:00:00"}, capture);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("1000.02 Freq:  88.00\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1000.02 Station lost: 6201\n"), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.find("Freq:  88.00\nFM mode: Mono\n") != std::string::npos) << r.out;
}

TEST(CaptureCli, UsageErrorsAndMissingFiles) {
  // Every case in this group is a usage error with exit code 2: an input kind other than capture,
  // a tuner name not matched in full, option values that are refused, a day not in its month, an
  // unknown option, and two files.
  EXPECT_EQ(RunCapture({"--input", "bits"}).code, 2);
  EXPECT_EQ(RunCapture({"--tuner", "Sony"}).code, 2);
  EXPECT_EQ(RunCapture({"--keep-rds", "4"}).code, 2);
  EXPECT_EQ(RunCapture({"--freq", "120"}).code, 2);
  EXPECT_EQ(RunCapture({"--start", "2026-02-30T00:00:00"}).code, 2);
  EXPECT_EQ(RunCapture({"--bogus"}).code, 2);
  EXPECT_EQ(RunCapture({"a", "b"}).code, 2);
  // A file that cannot be opened is a run failure with exit code 1, not a usage error.
  const Result missing = RunCapture({"/nonexistent/capture.txt"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace farlo::cli

namespace farlo::cli {
namespace {

TEST(CaptureCli, AFreqThatIsNoFrequencySaysWhy) {
  // The bad --freq value ends the run with exit code 2 and a message quoting it, even though the
  // input is empty.
  const Result r = RunCapture({"--input", "capture", "--freq", "94..3"}, "");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--freq: \"94..3\" is not a frequency"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace farlo::cli
