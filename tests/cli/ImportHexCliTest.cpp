/*
 * Tests import-hex, which reads a hex log of RDS groups from a file or standard input, replays it,
 * and files the state as a screen dump under FOLDER/ScreenDumps. Each test gets its own temporary
 * folder holding a generated reception log. The main check replays the same log with CRdsReplay
 * and ScreenDumpText and requires the written file to match byte for byte. Other tests cover start
 * times, refusals, existing dumps, logs that carry their own times, and decode's dump format.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/Cli.h"
#include "logbook/ScreenDumpFile.h"
#include "sources/Replay.h"
#include "support/CliRun.h"
#include "support/RdsScenario.h"
#include "support/RealRdsLog.h"

namespace farlo::cli {
namespace {

namespace fs = std::filesystem;

using Result = test::CliResult;

// Prepends the command name so callers pass only its arguments; input becomes standard input for
// the "-" path.
Result RunImport(std::vector<std::string> args, const std::string& input = {}) {
  args.insert(args.begin(), "import-hex");
  return test::RunCliCapture(args, input);
}

constexpr test::Station kYle{0x6201, 10, true, false, true, 0b0001};

std::string ReceptionLog() {
  test::CScenarioStream st;
  // Each cycle holds PS with an AF list, radiotext, and EON groups for a second PI. The log
  // repeats it three times, adds a noise stretch, and ends with one more PS cycle. The same text
  // is rebuilt on every call, so a test's own replay sees exactly what the command read.
  std::vector<test::Group> cycle = test::PsGroups(kYle, "YLE X3M ", test::AfMethodB(94.0, {96.5, 98.1}));
  for (const auto& g : test::RtGroups(kYle, false, "Hello & welcome")) cycle.push_back(g);
  for (const auto& g : test::EonPsGroups(kYle, 0x6205, "YLEPUHE", true)) cycle.push_back(g);
  st.Repeat(cycle, 3).Noise(4, 7).Repeat(test::PsGroups(kYle, "YLE X3M "), 1);
  return st.HexText();
}

class ImportHexCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs and separate tests out of each other's
    // folders. Anything left from an earlier run is removed first.
    m_root = fs::temp_directory_path() / ("farlo-import-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    m_log = m_root / "catch.hex";
    std::ofstream(m_log, std::ios::binary) << ReceptionLog();
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing in TearDown.
    fs::remove_all(m_root, ec);
  }
  fs::path m_root;
  fs::path m_log;
};

TEST_F(ImportHexCli, WritesTheDumpTheProgramWouldWrite) {
  const Result r =
      RunImport({m_log.string(), "--folder", m_root.string(), "--freq", "94.0", "--start", "2024-03-15T14:32:00"});
  ASSERT_EQ(r.code, 0) << r.err;

  // The expected dump comes from replaying the same log from the same start. The file name uses
  // the replay clock after the last group, not the start time.
  ReplayOptions options;
  options.start = DateTime{2024, 3, 15, 14, 32, 0};
  CRdsReplay replay(options);
  replay.Replay(ReceptionLog(), ReplayInput::kHex);
  DumpTuner tuner;
  // This is how the dump writes --freq 94.0: six characters with two decimals.
  tuner.frequencyText = " 94.00";
  const DateTime end = replay.Clock().Now().utc;
  const fs::path path = m_root / "ScreenDumps" / ScreenDumpFileName("6201", end);
  EXPECT_EQ(r.out, path.string() + "\n");

  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, ScreenDumpText(replay.State(), tuner, {}, end));

  ScreenDumpSnapshot back;
  ASSERT_EQ(ParseScreenDump(written, back), DumpReadStatus::kOk);
  EXPECT_EQ(back.psText, "YLE X3M ");
  // The dump doubles the ampersand in radiotext, so "Hello & welcome" reads back as "Hello &&
  // welcome".
  EXPECT_EQ(back.rtText.substr(0, 16), "Hello && welcome");
  EXPECT_EQ(back.afMethod, replay.State().afMethod);
  // At least one of the AF list or the AF text must be filled.
  EXPECT_FALSE(back.afListTexts.empty() && back.afText.empty());
  ASSERT_EQ(back.eonEntries.size(), 1u);
  EXPECT_EQ(back.eonEntries[0].piText, "6205");
  EXPECT_EQ(back.tuner.frequencyText, " 94.00");
}

TEST_F(ImportHexCli, ReadsStandardInputAndLeavesTheFrequencyOpen) {
  const Result r = RunImport({"-", "--folder", m_root.string(), "--start", "2006-10-25T22:15:07"}, ReceptionLog());
  ASSERT_EQ(r.code, 0) << r.err;
  // The path is standard output without its trailing line break.
  const fs::path path(r.out.substr(0, r.out.size() - 1));
  EXPECT_EQ(path.parent_path(), m_root / "ScreenDumps");
  // A file name starts with the PI and then the start date as YYMMDD, so 2006-10-25 gives 061025.
  EXPECT_EQ(path.filename().string().substr(0, 12), "6201 061025 ");
  ScreenDumpSnapshot back;
  ASSERT_EQ(LoadScreenDump(path, back), DumpReadStatus::kOk);
  // Without --freq the frequency stays six blanks and the tuner type is None.
  EXPECT_EQ(back.tuner.frequencyText, "      ");
  EXPECT_EQ(back.tuner.tunerType, "None");
}

TEST_F(ImportHexCli, RefusesWhatItCannotUse) {
  const std::string folder = m_root.string();
  // Usage errors exit 2: no input, a frequency out of range or not a number, and a start not in
  // YYYY-MM-DDTHH:MM:SS form.
  EXPECT_EQ(RunImport({}).code, 2);
  EXPECT_EQ(RunImport({m_log.string(), "--freq", "120.0", "--folder", folder}).code, 2);
  EXPECT_EQ(RunImport({m_log.string(), "--freq", "ninety", "--folder", folder}).code, 2);
  EXPECT_EQ(RunImport({m_log.string(), "--start", "2024-03-15 14:32", "--folder", folder}).code, 2);
  // Days the calendar does not have are refused, not rolled over.
  for (const char* start : {"2023-02-30T00:00:00", "2023-02-29T12:00:00", "2024-04-31T00:00:00", "2024-13-01T00:00:00",
                            "2024-01-01T24:00:00"}) {
    // Each impossible date or hour, including 29 February 2023 and hour 24, is refused, and the
    // message quotes the text given.
    const Result r = RunImport({m_log.string(), "--start", start, "--folder", folder});
    EXPECT_EQ(r.code, 2) << start;
    EXPECT_NE(r.err.find(start), std::string::npos) << r.err;
  }
  // 2024 is a leap year, so 29 February passes. Its dump is removed afterwards so the folder check
  // at the end sees no leftover file.
  const Result leap = RunImport({m_log.string(), "--start", "2024-02-29T12:00:00", "--folder", folder});
  EXPECT_EQ(leap.code, 0) << leap.err;
  EXPECT_NE(leap.out.find("6201 240229 12"), std::string::npos) << leap.out;
  fs::remove_all(m_root / "ScreenDumps");
  EXPECT_EQ(RunImport({m_log.string(), "--folder"}).code, 2);
  EXPECT_EQ(RunImport({m_log.string(), "--verbose"}).code, 2);
  // Failures after parsing exit 1 rather than 2: a missing file, input without a station or
  // without groups, and a folder given as the input.
  EXPECT_EQ(RunImport({(m_root / "missing.hex").string(), "--folder", folder}).code, 1);

  const Result noStation = RunImport({"-", "--folder", folder}, "not a group\n0000 0000\n---- ---- ---- ----\n");
  EXPECT_EQ(noStation.code, 1);
  EXPECT_NE(noStation.err.find("no station"), std::string::npos);
  // The dashed four-block line is taken as a group, so only two lines are skipped, yet no station
  // results; the first skipped line is reported by number.
  EXPECT_NE(noStation.err.find("skipped 2 lines that are not RDS groups (first: line 1)"), std::string::npos);
  const Result noGroup = RunImport({"-", "--folder", folder}, "not a group\n0000 0000\n");
  EXPECT_EQ(noGroup.code, 1);
  EXPECT_NE(noGroup.err.find("nothing to import from standard input: no line is an RDS group"), std::string::npos)
      << noGroup.err;
  const Result folderInput = RunImport({m_root.string(), "--folder", folder});
  EXPECT_EQ(folderInput.code, 1);
  EXPECT_NE(folderInput.err.find("is a folder"), std::string::npos) << folderInput.err;
  EXPECT_FALSE(fs::exists(m_root / "ScreenDumps") && !fs::is_empty(m_root / "ScreenDumps"));
}

TEST_F(ImportHexCli, NeverReplacesADumpThatExists) {
  const std::vector<std::string> args = {m_log.string(), "--folder", m_root.string(), "--start", "2024-03-15T14:32:00"};
  const Result first = RunImport(args);
  ASSERT_EQ(first.code, 0) << first.err;
  const fs::path path(first.out.substr(0, first.out.size() - 1));
  // The listener's own dump of that second, say.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "kept";

  const Result second = RunImport(args);
  EXPECT_EQ(second.code, 1);
  EXPECT_EQ(second.out, "");
  // The second run exits 1 with the conflicting path in the message, leaves the existing file's
  // content alone, and leaves no temporary file named kScreenDumpTempName behind.
  EXPECT_NE(second.err.find("'" + path.string() + "' exists"), std::string::npos) << second.err;
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "kept");
  EXPECT_FALSE(fs::exists(m_root / "ScreenDumps" / std::string(kScreenDumpTempName)));
}

TEST_F(ImportHexCli, ALogWithItsOwnTimesIsFiledAtThem) {
  // Without --start, the times inside this log set the file name, here 2019-05-04 20:15:23.
  const Result r = RunImport({"-", "--folder", m_root.string(), "--freq", "94.3"}, std::string(test::kRealRdsLog));
  ASSERT_EQ(r.code, 0) << r.err;
  // One non-group line gives the singular message with the line number in parentheses, as the only
  // text on standard error.
  EXPECT_EQ(r.err, "farlo-cli import-hex: standard input: skipped 1 line that is not an RDS group (line 1)\n");
  const fs::path path(r.out.substr(0, r.out.size() - 1));
  EXPECT_EQ(path.filename().string(), "D3A3 190504 201523.txt");
  ScreenDumpSnapshot back;
  ASSERT_EQ(LoadScreenDump(path, back), DumpReadStatus::kOk);
  EXPECT_EQ(back.piText, "D3A3");
  EXPECT_EQ(back.psText, test::kRealRdsLogPs);
  EXPECT_EQ(back.afText, test::kRealRdsLogAf);
}

TEST_F(ImportHexCli, DecodeAsDumpPrintsExactlyTheFileImportWrites) {
  const Result imported = RunImport({m_log.string(), "--folder", m_root.string(), "--start", "2024-03-15T14:32:00"});
  ASSERT_EQ(imported.code, 0) << imported.err;
  std::ifstream in(fs::path(imported.out.substr(0, imported.out.size() - 1)), std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  std::istringstream none;
  std::ostringstream out;
  std::ostringstream err;
  CliStreams io{none, out, err};
  // decode with --format dump and the same start must print exactly the bytes that import-hex
  // wrote to the file.
  ASSERT_EQ(
      RunCli({"decode", "--input", "hex", "--format", "dump", "--start", "2024-03-15T14:32:00", m_log.string()}, io), 0)
      << err.str();
  EXPECT_EQ(out.str(), written);
}

}  // namespace
}  // namespace farlo::cli
