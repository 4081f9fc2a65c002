/*
 * Drives the decode subcommand end to end through test::RunCliCapture. That helper takes the full
 * argument list and a string fed as standard input, and returns the exit code and both output
 * streams; RunDecode puts "decode" in front of the arguments. Reception builds one station's
 * groups, and kExpected is the exact text output they must give, so most tests compare whole text
 * for bits, hex, files, encodings and XDR logs. The rest check that options reach the decoder, how
 * events are stamped, and that usage errors exit with 2 while read failures exit with 1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "common/Cp1252.h"
#include "support/CliRun.h"
#include "support/RdsScenario.h"
#include "support/RealRdsLog.h"

namespace farlo::cli {
namespace {

using test::CScenarioStream;
using test::PsGroups;
using test::Station;

using Result = test::CliResult;

// args is taken by value so "decode" can be inserted at its front without touching the caller's
// list.
Result RunDecode(std::vector<std::string> args, const std::string& input = {}) {
  args.insert(args.begin(), "decode");
  return test::RunCliCapture(args, input);
}

constexpr Station kYle{0x6201, 10, true, false, true, 0b0001};

// PS, radiotext, an AF list, ECC, language, clock time and one EON network.
CScenarioStream Reception() {
  CScenarioStream st;
  const auto af = test::AfMethodB(94.0, {96.5});
  std::vector<test::Group> cycle = PsGroups(kYle, "YLE X3M ", af);
  for (const auto& g : test::RtGroups(kYle, false, "Hello & welcome")) cycle.push_back(g);
  cycle.push_back(test::EccGroup(kYle, 0xE1, {9, 14, 30}));
  cycle.push_back(test::LanguageGroup(kYle, 39, {9, 14, 30}));
  for (const auto& g : test::EonPsGroups(kYle, 0x6205, "YLEPUHE", true)) cycle.push_back(g);
  // Three rounds: the station is adopted during the first, and an AF counts
  // once it came in two groups.
  st.Repeat(cycle, 3).Add(test::CtGroup(kYle, 12, 32, 4));
  return st;
}

// The RT line is 64 characters: the 15 of "Hello & welcome", the one-character CR mark and 48
// spaces. Every AF and EON entry ends with a space, so those lines end in " \n".
const std::string kExpected = std::string() +
                              "PI: 6201\n"
                              "PTY: Pop Music\n"
                              "TP: 1\n"
                              "TA: 0\n"
                              "MS: 1\n"
                              "CT: 14:32 LT (UTC+2h)\n"
                              "PIN: 09 14:30\n"
                              "DI: 1000\n"
                              "ECC: E1\n"
                              "PS: YLE X3M \n"
                              "Country: Finland\n"
                              "based on: ECC\n"
                              "Lang: Finnish\n"
                              "RT: Hello & welcome\u00AB" +  // one shown '&'; the CR mark, as UTF-8
                              std::string(48, ' ') +
                              "\n"
                              "AF: 94.0 96.5 \n"
                              "AF list: 94.0 96.5 \n"
                              "EON: 6205 YLEPUHE    1 \n";

// The terminal gets UTF-8; "--encoding cp1252" keeps the bytes of the texts.
TEST(DecodeCli, PrintsUtf8UnlessTheBytesAreAskedFor) {
  const CScenarioStream st = Reception();
  // --encoding is accepted before "decode", as here, and after it, as below. In cp1252 the CR mark
  // becomes the single byte 0xAB checked next.
  const test::CliResult bytes = test::RunCliCapture({"--encoding", "cp1252", "decode", "--input", "hex"}, st.HexText());
  EXPECT_EQ(bytes.code, 0) << bytes.err;
  EXPECT_EQ(bytes.out, Utf8ToCp1252(kExpected));
  EXPECT_NE(bytes.out.find("welcome\xAB"), std::string::npos);
  const test::CliResult utf8 = test::RunCliCapture({"decode", "--input", "hex", "--encoding", "utf8"}, st.HexText());
  EXPECT_EQ(utf8.out, kExpected);
}

TEST(DecodeCli, PrintsTheStationFromStdinInEitherFormat) {
  const CScenarioStream st = Reception();
  // With no --input, both formats are told apart from the text itself, and both an empty argument
  // list and "-" read standard input.
  for (const std::string& input : {st.BitText(), st.HexText()}) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
      const Result r = RunDecode(args, input);
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(r.out, kExpected);
      EXPECT_EQ(r.err, "");
    }
  }
  // The format given explicitly.
  EXPECT_EQ(RunDecode({"--input", "bits"}, st.BitText()).out, kExpected);
  EXPECT_EQ(RunDecode({"--input", "hex"}, st.HexText()).out, kExpected);
  // Hex read as bits finds nothing.
  EXPECT_EQ(RunDecode({"--input", "bits"}, st.HexText()).out.substr(0, 5), "PI: \n");
}

TEST(DecodeCli, ReadsFiles) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "farlo-decode-cli";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "reception.txt";
  {
    std::ofstream f(file, std::ios::binary);
    f << Reception().HexText();
  }
  // A file path replaces standard input; the input string is left empty.
  const Result r = RunDecode({file.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kExpected);

  // A file name that looks like an option, after "--".
  const std::filesystem::path dashed = dir / "--input";
  std::filesystem::copy_file(file, dashed, std::filesystem::copy_options::overwrite_existing);
  // After "--", the name "--input" is taken as a file, not an option.
  EXPECT_EQ(RunDecode({"--", dashed.string()}).out, kExpected);

  // A file that cannot be opened exits with 1 and prints nothing on standard output.
  const Result missing = RunDecode({(dir / "missing.txt").string()});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The value of one "Label: value" line of the output.
std::string Value(const Result& r, const std::string& label) {
  // Only a line that starts with the label followed by ": " matches, and the first such line wins.
  // Event lines start with a stamp, so with --events the value comes from the summary. For
  // example, label "PI" compares four characters, and "PI: 6201" gives "6201".
  std::istringstream in(r.out);
  for (std::string l; std::getline(in, l);) {
    if (l.compare(0, label.size() + 2, label + ": ") == 0) return l.substr(label.size() + 2);
  }
  return "(none)";
}

// The texts as a window shows them: one '&' (the state keeps "&&" for
// labels that take '&' as a mnemonic) and PIs with four hex digits.
TEST(DecodeCli, TextsShowOneAmpersandAndPisFourDigits) {
  constexpr Station kTravel{0x6201, 22, true, false, true, 0};
  CScenarioStream st;
  st.Repeat(PsGroups(kTravel, "R&B  FM "), 3);
  st.Repeat(test::RtGroups(kTravel, false, "Rock & roll"), 2);
  st.Repeat(test::EonPsGroups(kTravel, 0x0E17, "A&O", false), 2);
  st.Repeat(PsGroups(kTravel, "NEWS&GO "), 2);
  st.Repeat(test::RtGroups(kTravel, true, "Now"), 2);
  // Both input formats must show a single '&' in the final fields, in the PS and RT history, and
  // in the EON change line.
  for (const std::string& input : {st.HexText(), st.BitText()}) {
    const Result r = RunDecode({"--events"}, input);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("&&"), std::string::npos) << r.out;
    EXPECT_EQ(Value(r, "PTY"), "Travel & Touring");
    EXPECT_EQ(Value(r, "PS"), "NEWS&GO ");
    EXPECT_EQ(Value(r, "EON"), "0E17 A&O        0 ");
    EXPECT_NE(r.out.find(" R&B  FM \n"), std::string::npos) << "PS history";
    EXPECT_NE(r.out.find(" Rock & roll"), std::string::npos) << "RT history";
    EXPECT_NE(r.out.find(" EON: 0E17 A&O"), std::string::npos) << "change line";
  }
}

TEST(DecodeCli, OptionsReachTheDecoder) {
  CScenarioStream st;
  // Three rounds of PS groups, then two silent steps; the silence is what the validity options are
  // judged against.
  st.Repeat(PsGroups(kYle, "YLE X3M "), 3).Silence(2);
  const std::string gap = st.HexText();
  EXPECT_EQ(Value(RunDecode({}, gap), "PTY"), "Pop Music");
  // --rbds changes only the name printed for the same PTY code.
  EXPECT_EQ(Value(RunDecode({"--rbds"}, gap), "PTY"), "Country");
  EXPECT_EQ(Value(RunDecode({}, gap), "PI"), "6201");  // ValidityOff 60: kept
  EXPECT_EQ(Value(RunDecode({"--validity-off", "1"}, gap), "PI"), "");
  // --validity-on 0 is accepted, unlike --validity-off 0 in BadUsage, and here it leaves the PI
  // empty too.
  EXPECT_EQ(Value(RunDecode({"--validity-on", "0"}, gap), "PI"), "");

  // Two groups that hold only blocks A and B: the default does not adopt the station from these,
  // while --validity-on 2 does.
  const std::string twoAB = "6201 0408 ---- ----\n6201 0408 ---- ----\n";
  EXPECT_EQ(Value(RunDecode({}, twoAB), "PI"), "");
  EXPECT_EQ(Value(RunDecode({"--validity-on", "2"}, twoAB), "PI"), "6201");
  // Block A counts only with its block B behind it.
  const std::string twoA = "6201 ---- ---- ----\n6201 ---- ---- ----\n";
  EXPECT_EQ(Value(RunDecode({"--validity-on", "2"}, twoA), "PI"), "");

  // One PS segment: shown, unless the full name is required.
  const std::string segment = "6201 0408 CDCD 5945\n";
  // --validity-on 1 lets one group adopt the station; the segment's two characters sit in their
  // place and the rest of the name stays blank.
  EXPECT_EQ(Value(RunDecode({"--validity-on", "1"}, segment), "PS"), "YE      ");
  EXPECT_EQ(Value(RunDecode({"--validity-on", "1", "--full-ps"}, segment), "PS"), "");
}

TEST(DecodeCli, EventsAreStampedWithTheReplayClock) {
  CScenarioStream st;
  st.Repeat(PsGroups(kYle, "YLE X3M "), 2).Silence(2);
  // --validity-off 1 makes the station lost within the two silent steps, and --start sets the
  // clock that is printed as HHMM.SS.
  const Result r = RunDecode({"--events", "--validity-off", "1", "--start", "2026-03-09T23:59:59"}, st.HexText());
  ASSERT_EQ(r.code, 0) << r.err;
  // Every line up to the loss carries the start second, while the loss is stamped 0000.00, after
  // midnight, so the replay clock moves through the silence. The DI and PS lines show the name and
  // the DI bits filling in as each segment arrives.
  const std::string expectedEvents =
      "2359.59 PI: 6201\n"
      "2359.59 Country: Belgium - Finland - Ukraine; based on: PI\n"
      "2359.59 DI:   0 \n"
      "2359.59 MS: 1\n"
      "2359.59 PTY: Pop Music\n"
      "2359.59 TA: 0\n"
      "2359.59 TP: 1\n"
      "2359.59 PS:     X3  \n"
      "2359.59 DI:   00\n"
      "2359.59 PS:     X3M \n"
      "2359.59 DI: 1 00\n"
      "2359.59 PS: YL  X3M \n"
      "2359.59 DI: 1000\n"
      "2359.59 PS: YLE X3M \n"
      "0000.00 Station lost: 6201\n";
  EXPECT_EQ(r.out.substr(0, expectedEvents.size()), expectedEvents);
  // The events are followed by the final state, whose PI is empty because the station was lost.
  EXPECT_EQ(r.out.substr(expectedEvents.size(), 5), "PI: \n");
}

TEST(DecodeCli, FolderAndFailingStreamsAreReadErrors) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "farlo-decode-folder";
  std::filesystem::create_directories(dir);
  // A folder is refused the same way whether the format is detected, hex or capture.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{dir.string()}, std::vector<std::string>{"--input", "hex", dir.string()},
        std::vector<std::string>{"--input", "capture", dir.string()}}) {
    const Result r = RunDecode(args);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
  }
  std::filesystem::remove_all(dir);

  // Standard input that breaks off: a read error, never an exception.
  class CFailingBuf final : public std::streambuf {
   public:
    // The get area covers the 20 characters of m_head without its terminating NUL, so underflow
    // throws only once they have all been read.
    CFailingBuf() { setg(m_head, m_head, m_head + sizeof m_head - 1); }

   protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

   private:
    char m_head[21] = "6201 0408 E20D 5945\n";
  };
  // Both the detecting reader and the capture reader must turn the failed read into exit code 1
  // and an error message, not an escaping exception.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"decode"}, std::vector<std::string>{"decode", "--input", "capture"}}) {
    CFailingBuf buf;
    std::istream in(&buf);
    std::ostringstream out;
    std::ostringstream err;
    CliStreams io{in, out, err};
    EXPECT_EQ(RunCli(args, io), 1) << args.back();
    EXPECT_NE(err.str().find("error reading standard input"), std::string::npos) << err.str();
  }
}

TEST(DecodeCli, ReadsTheLogsOfRdsTools) {
  const Result r = RunDecode({}, std::string(test::kRealRdsLog));
  ASSERT_EQ(r.code, 0) << r.err;
  // The log's first line is not a group and is named in the warning, yet the run succeeds.
  EXPECT_EQ(r.err, "farlo-cli decode: standard input: skipped 1 line that is not an RDS group (line 1)\n");
  EXPECT_EQ(Value(r, "PI"), "D3A3");
  EXPECT_EQ(Value(r, "PS"), test::kRealRdsLogPs);
  EXPECT_EQ(Value(r, "AF"), test::kRealRdsLogAf);
  EXPECT_EQ(Value(r, "PTY"), "Pop Music");

  // The dump carries the log's own time, unless a start is given.
  const Result dump = RunDecode({"--format", "dump"}, std::string(test::kRealRdsLog));
  // The dump's first line runs up to its first '\r'.
  EXPECT_EQ(dump.out.substr(0, dump.out.find('\r')), "D3A3 190504 201523.txt");
  const Result started =
      RunDecode({"--format", "dump", "--start", "2024-03-15T14:32:00"}, std::string(test::kRealRdsLog));
  // With --start, the first line begins with the PI followed by the start time in the dump's own
  // form.
  EXPECT_EQ(started.out.substr(0, 17), "D3A3 240315 14320");
}

TEST(DecodeCli, InputWithNothingToDecodeIsAnError) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    const char* reason;
  };
  // Each input has nothing decodable; the message must name standard input and the reason, and
  // standard output stays empty.
  const Case cases[] = {
      {{}, "", "it is empty"},
      {{}, "hello\nworld\n", "neither RDS groups nor RDS bits"},
      {{"--input", "hex"}, "RDS log\n6201 0408\n% note\n", "no line is an RDS group"},
      {{"--input", "capture"}, "# only a comment\n", "no capture line"},
  };
  for (const Case& c : cases) {
    const Result r = RunDecode(c.args, c.input);
    EXPECT_EQ(r.code, 1) << c.input;
    EXPECT_EQ(r.out, "") << c.input;
    EXPECT_NE(r.err.find("nothing to decode in standard input: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
  // A header and lines it cannot read are named with their count.
  const Result hex = RunDecode({"--input", "hex"}, "RDS log\n6201 0408\n% note\n");
  EXPECT_NE(hex.err.find("skipped 2 lines that are not RDS groups (first: line 1)"), std::string::npos) << hex.err;
  // Skipped lines do not fail a capture that still holds capture lines. The 'bogus' line is the
  // first one skipped, and the run exits 0.
  const Result capture = RunDecode({"--input", "capture"}, "b 0101\nbogus\nx 9Z\nw 10\n");
  EXPECT_EQ(capture.code, 0) << capture.err;
  EXPECT_EQ(capture.err,
            "farlo-cli decode: standard input: skipped 2 lines that are not capture lines (first: line 2)\n");
}

TEST(DecodeCli, BadUsage) {
  // Each case must exit with 2, print nothing on standard output and show the usage text on
  // standard error. The input is one valid group line, so only the arguments can fail. 61 is
  // refused by both validity options and 0 only by --validity-off; a --start without the 'T', a
  // day not in its month, or a time before the Unix epoch is refused.
  const std::vector<std::vector<std::string>> cases = {
      {"--input"},
      {"--input", "wav"},
      {"--validity-on", "61"},
      {"--validity-on", "x"},
      {"--validity-off", "0"},
      {"--validity-off", "61"},
      {"--start", "2026-02-30T00:00:00"},
      {"--start", "2026-03-09 14:32:00"},
      {"--start", "1969-12-31T23:59:59"},
      {"--format", "xml"},
      {"--bogus"},
      {"a.txt", "b.txt"},
  };
  for (const auto& args : cases) {
    const Result r = RunDecode(args, "6201 0408 E20D 5349\n");
    EXPECT_EQ(r.code, 2) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_NE(r.err.find("usage: farlo-cli decode"), std::string::npos) << args[0];
  }
  const Result help = RunDecode({"--help"});
  // --help is not an error: it exits 0 and writes the text to standard output.
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--validity-off S"), std::string::npos);
}

}  // namespace
}  // namespace farlo::cli

namespace farlo::cli {
namespace {

TEST(DecodeXdr, ALineLogDecodesLikeItsGroupsWithFrequencyAndSignal) {
  // The receiver lines around the groups add a Freq line before kExpected and a Signal line after
  // it. CRLF endings are accepted, and the printed signal is 38.2 from the 'Sm38.25' line, not the
  // earlier 41.5.
  const std::string log = "T94000\r\nSs41.5,0,0\nZ0\n" + test::HexToXdrLines(Reception().HexText()) + "Sm38.25\n";
  const Result r = RunDecode({"--input", "xdr"}, log);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Freq:  94.00\n" + kExpected + "Signal: 38.2 dBf\n");
  EXPECT_EQ(r.err, "");
}

TEST(DecodeXdr, ARetuneDropsTheStationAndBadLinesAreCounted) {
  const std::string station = test::HexToXdrLines(Reception().HexText());
  // The T95000 line after the station leaves Freq 95.00 and an empty PI. The bad lines are only
  // counted, and the run still exits 0.
  const Result r = RunDecode({"--input", "xdr"}, "T94000\n" + station + "garbage\nR12\nT95000\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.starts_with("Freq:  95.00\nPI: \n")) << r.out;
  EXPECT_NE(r.err.find("skipped 2 lines"), std::string::npos) << r.err;

  // Text whose lines begin with letters the protocol ignores ("A", "F",
  // "I", "M"...) is no receiver's log either.
  for (const std::string& text :
       {std::string("hello\nworld\n"), std::string("# Farlo\n\nAbout\nFeatures\nInstall\nMore\n")}) {
    const Result nothing = RunDecode({"--input", "xdr"}, text);
    EXPECT_EQ(nothing.code, 1) << text;
    EXPECT_EQ(nothing.out, "") << text;
    EXPECT_NE(nothing.err.find("no line is a report of an XDR receiver"), std::string::npos) << nothing.err;
    // "hello\nworld\n" has two unreadable lines. The other text has six lines, one of them blank,
    // and is reported as five.
    EXPECT_NE(nothing.err.find(text[0] == 'h' ? "2 lines could not be read" : "5 lines could not be read"),
              std::string::npos)
        << nothing.err;
  }
}

}  // namespace
}  // namespace farlo::cli
