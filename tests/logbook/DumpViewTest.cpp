/*
 * Tests CScreenDump. It writes the decoder's station state, the live tuner and the reception
 * quality to a text file named by PI and UTC time, and it reads such a file back into the decoder
 * so the dump is shown in place of live reception. CRecorder is both the view host and the
 * decoder's notification sink. It logs every call, so the tests can check the exact order in which
 * showing or leaving a dump pauses capture, clears state, swaps tuners and redraws panels. Each
 * test gets its own program folder, and SetUp links the decoder to the recorder and the manual
 * clock before building CScreenDump on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DumpFixture.h"
#include "common/Clock.h"
#include "common/FixedColumns.h"
#include "logbook/History.h"
#include "logbook/ScreenDump.h"
#include "rds/RdsDecoder.h"
#include "rds/RdsFlags.h"
#include "rds/RdsInterfaces.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;

// Writes down every call of the dump view and of the decoder, in order.
class CRecorder final : public IDumpViewHost, public IRdsNotifications {
 public:
  // Tests set live and quality directly to control what a written dump records.
  DumpTuner LiveTuner() const override { return live; }
  DumpQuality LiveQuality() const override { return quality; }
  void InstallTuner(const DumpTuner& t) override {
    installed = t;
    // The tuner settings are logged as four digits in the order fmMode, antenna, filter,
    // attenuator. RichTuner gives "1011".
    log.push_back("tuner " + t.tunerType + Format(" %d%d%d%d", t.fmMode, t.antenna, t.filter, t.attenuator));
  }
  void FreezeTuner(bool frozen) override { log.push_back(frozen ? "freeze" : "thaw"); }
  void PauseCapture() override { log.push_back("capture off"); }
  void ResumeCapture() override { log.push_back("capture on"); }
  void EnableClearRds(bool enable) override { log.push_back(enable ? "clear rds on" : "clear rds off"); }
  void ShowFrequency(const std::string& text) override { log.push_back("frequency " + text); }
  void RefreshTunerPanels() override { log.push_back("tuner panels"); }
  // The flags are kept apart from the log, so tests can check which change bits each block
  // carried.
  void ShowDumpBlock(std::uint8_t block, std::uint32_t flags) override {
    log.push_back(Format("block %d", block));
    blockFlags.push_back(flags);
  }
  void ShowQuality(int percentage, int average) override {
    log.push_back(Format("quality %d %d", percentage, average));
  }
  void OnStateCleared() override { log.push_back("state cleared"); }

  DumpTuner live;
  // This quality goes into every dump written from the live station.
  DumpQuality quality{70, 60};
  DumpTuner installed;
  std::vector<std::string> log;
  std::vector<std::uint32_t> blockFlags;
};

class DumpViewTest : public test::TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    host.live.frequencyText = "101.10";
    host.live.tunerType = "Kenwood KT-6040";
    host.live.filter = 1;
    // The decoder is linked before CScreenDump is built, so its clear notice while a dump loads
    // reaches the recorder as "state cleared".
    RdsDecoderLinks links;
    links.notifications = &host;
    links.clock = &clock;
    decoder.SetLinks(links);
    dumps = std::make_unique<CScreenDump>(CProgramFolder(m_root), decoder, host, clock);
  }

  // A dump file of the rich state under a tuner of its own.
  fs::path StoreDump(const std::string& name, const DumpTuner& tuner) {
    const fs::path path = Dumps() / name;
    // Every stored dump holds the rich state with quality 87/65 and a fixed time. Only the file
    // name and the tuner vary.
    WriteFile(path, ScreenDumpText(test::RichState(), tuner, DumpQuality{87, 65}, DateTime{2024, 3, 15, 14, 32, 7}));
    return path;
  }

  void PutLiveStation() {
    decoder.MutableState() = test::RichState();
    // A PI different from the stored dumps' 62C1 shows whether the live station or a dump is in
    // the decoder.
    decoder.MutableState().piText = "6201";
  }

  // The file name of a written dump is the PI followed by this clock's UTC as YYMMDD HHMMSS.
  CManualClock clock{DateTime{2024, 5, 1, 20, 15, 42}};
  CRecorder host;
  CRdsDecoder decoder;
  std::unique_ptr<CScreenDump> dumps;
};

TEST_F(DumpViewTest, ShowingADumpPausesLiveReceptionAndFillsThePanels) {
  const fs::path path = StoreDump("62C1 240315 143207.txt", test::RichTuner());
  const DumpShowResult r = dumps->ReadScreenDump(path);
  EXPECT_EQ(r.status, DumpReadStatus::kOk);
  EXPECT_EQ(r.message, "");
  EXPECT_TRUE(dumps->IsDumpViewActive());

  // The expected order: capture is paused and the state cleared first. Then the dump's tuner is
  // installed and frozen and Clear RDS is disabled. Last come the frequency, the panels, the four
  // RDS blocks and the dump's own quality.
  const std::vector<std::string> expected = {
      "capture off",  "state cleared", "tuner Sony ST-SE700 1011",
      "freeze",       "clear rds off", "frequency  94.10",
      "tuner panels", "block 1",       "block 2",
      "block 3",      "block 4",       "quality 87 65",
  };
  EXPECT_EQ(host.log, expected);
  // The first block reports a new PI and a new country, as for a station just tuned.
  EXPECT_EQ(host.blockFlags[0], rdsflag::kNewPi | rdsflag::kCountry);
  EXPECT_EQ(decoder.State().psText, "R&&B FM  ");
  EXPECT_EQ(decoder.State().eonCount, 2);
  EXPECT_EQ(dumps->SavedLiveTuner().tunerType, "Kenwood KT-6040");

  // The history window lists the stored histories.
  const std::vector<std::string> ps = PsHistoryItems(decoder.State());
  // The first PS item is the current PS at psTime, followed by the three from psHistory. Each "&&"
  // shows as one '&'. The RT rows likewise are the current RT plus two from history.
  ASSERT_EQ(ps.size(), 4u);
  EXPECT_EQ(ps[0], "1432.07: R&B FM  ");
  EXPECT_EQ(RtHistoryRows(decoder.State()).size(), 3u);
}

TEST_F(DumpViewTest, ASecondDumpShowsItsOwnTunerAndLeavingRestoresTheLiveOne) {
  dumps->ReadScreenDump(StoreDump("62C1 240315 143207.txt", test::RichTuner()));
  DumpTuner other;
  other.frequencyText = " 88.80";
  other.tunerType = "Sony ST-SE520";
  other.fmMode = 0;
  // Changing the host's tuner between dumps must not replace the saved one. Only the tuner in
  // place before the first dump is kept.
  host.live.tunerType = "changed meanwhile";  // the document shows the first dump's tuner now
  dumps->ReadScreenDump(StoreDump("62C1 240315 150000.txt", other));
  EXPECT_EQ(host.installed.tunerType, "Sony ST-SE520");
  EXPECT_EQ(dumps->SavedLiveTuner().tunerType, "Kenwood KT-6040");

  host.log.clear();
  dumps->LeaveDumpView();
  // Leaving reverses the entry. Capture resumes and the state is cleared, then the tuner is thawed
  // and the saved live tuner reinstalled ("0010" from filter 1), and finally the panels, the live
  // frequency and Clear RDS return.
  const std::vector<std::string> expected = {
      "capture on",   "state cleared",    "thaw",         "tuner Kenwood KT-6040 0010",
      "tuner panels", "frequency 101.10", "clear rds on",
  };
  EXPECT_EQ(host.log, expected);
  EXPECT_FALSE(dumps->IsDumpViewActive());
  EXPECT_EQ(decoder.State().piText, "");
  EXPECT_TRUE(decoder.State().psHistory.empty());

  host.log.clear();
  // Leaving again when no dump is shown makes no host calls.
  dumps->LeaveDumpView();
  EXPECT_TRUE(host.log.empty());
}

TEST_F(DumpViewTest, ADumpThatCannotBeReadChangesNothing) {
  PutLiveStation();
  std::vector<std::string> lines = test::DumpLines(ScreenDumpText(test::RichState(), {}, {}, {}));
  lines.resize(20);  // cut inside the AF lists
  const fs::path cut = Dumps() / "cut.txt";
  WriteFile(cut, test::JoinLines(lines));

  // A cut file, a missing file and a folder all fail before any host call, so the live station's
  // PI 6201 survives.
  DumpShowResult r = dumps->ReadScreenDump(cut);
  EXPECT_EQ(r.status, DumpReadStatus::kCorrupted);
  EXPECT_EQ(r.message, "    Screen Dump corrupted    ");
  r = dumps->ReadScreenDump(Dumps() / "missing.txt");
  EXPECT_EQ(r.message, "    File cannot be opened    ");
  r = dumps->ReadScreenDump(Dumps());
  EXPECT_EQ(r.message, "    File cannot be opened    ");

  EXPECT_TRUE(host.log.empty());
  EXPECT_FALSE(dumps->IsDumpViewActive());
  EXPECT_EQ(decoder.State().piText, "6201");
}

TEST_F(DumpViewTest, WritingADumpNamesItByPiAndUtcAndRecordsIt) {
  PutLiveStation();
  host.live = test::RichTuner();
  const DumpWriteResult r = dumps->WriteScreenDump("6201", DumpMode::kCommand, false);
  ASSERT_EQ(r.status, DumpWriteStatus::kWritten);
  EXPECT_EQ(r.message, "Screen Dump done successfully");
  EXPECT_EQ(r.path, Dumps() / "6201 240501 201542.txt");
  EXPECT_EQ(ReadFile(r.path), ScreenDumpText(decoder.State(), host.live, host.quality, clock.Now().utc));
  // The written dump is also entered in the archive, with its own date text and the dumped tuner's
  // frequency.
  EXPECT_TRUE(dumps->IsPIInArchive("6201", true, 3));
  ASSERT_EQ(dumps->Archive().Rows(0).size(), 1u);
  EXPECT_EQ(dumps->Archive().Rows(0)[0].dateText, "2024 05 01  2015.42");
  EXPECT_EQ(dumps->Archive().Rows(0)[0].frequency, " 94.10");

  // Again within the same second: the file is replaced, and listed once.
  decoder.MutableState().psText = "CHANGED ";
  EXPECT_EQ(dumps->WriteScreenDump("6201", DumpMode::kCommand, false).status, DumpWriteStatus::kWritten);
  // Writing the same name again replaces the file's content without adding a second archive row.
  EXPECT_EQ(dumps->Archive().Rows(0).size(), 1u);
  EXPECT_NE(ReadFile(r.path).find("CHANGED "), std::string::npos);
}

TEST_F(DumpViewTest, TheDoneMessageIsLeftOutOnlyForAutomaticDumps) {
  PutLiveStation();
  struct Case {
    DumpMode mode;
    bool autoDump;
    const char* message;
  };
  for (const Case& c :
       {Case{DumpMode::kCommand, false, "Screen Dump done successfully"},
        Case{DumpMode::kCommand, true, "Screen Dump done successfully"},
        Case{DumpMode::kAutomatic, false, "Screen Dump done successfully"}, Case{DumpMode::kAutomatic, true, ""}}) {
    // The clock moves one second per case, so each write gets its own file name.
    clock.AdvanceSeconds(1);
    EXPECT_EQ(dumps->WriteScreenDump("6201", c.mode, c.autoDump).message, c.message);
  }
}

TEST_F(DumpViewTest, NothingIsWrittenWithoutAPiOrWhileADumpIsShown) {
  PutLiveStation();
  EXPECT_EQ(dumps->WriteScreenDump("", DumpMode::kCommand, false).status, DumpWriteStatus::kSkipped);
  // A PI that is not a plain code, here one holding path characters, is skipped like an empty one.
  EXPECT_EQ(dumps->WriteScreenDump("../x", DumpMode::kCommand, false).status, DumpWriteStatus::kSkipped);
  dumps->ReadScreenDump(StoreDump("62C1 240315 143207.txt", test::RichTuner()));
  const DumpWriteResult r = dumps->WriteScreenDump("62C1", DumpMode::kCommand, false);
  EXPECT_EQ(r.status, DumpWriteStatus::kSkipped);
  EXPECT_EQ(r.message, "");
  std::size_t files = 0;
  // Only the stored dump is in the folder, so none of the skipped writes created a file.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(Dumps())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(DumpViewTest, ADumpThatCannotBeWrittenIsNeitherRecordedNorReportedDone) {
  PutLiveStation();
  fs::remove_all(Dumps());
  // A plain file in the place of the dumps folder makes the write fail.
  WriteFile(Dumps(), "a file where the folder belongs");
  const DumpWriteResult r = dumps->WriteScreenDump("6201", DumpMode::kCommand, false);
  EXPECT_EQ(r.status, DumpWriteStatus::kFailed);
  EXPECT_EQ(r.message, "");
  EXPECT_TRUE(dumps->Archive().Records().empty());
}

TEST_F(DumpViewTest, AWrittenDumpShowsTheStationAsItWas) {
  PutLiveStation();
  host.live = test::RichTuner();
  const DumpWriteResult written = dumps->WriteScreenDump("6201", DumpMode::kCommand, false);
  const std::string before = ScreenDumpText(decoder.State(), host.live, host.quality, clock.Now().utc);
  // The decoder is cleared quietly, so the read must rebuild every field from the file.
  decoder.Initialise(ClearNotice::kQuiet);

  ASSERT_EQ(dumps->ReadScreenDump(written.path).status, DumpReadStatus::kOk);
  // host.installed is the tuner the read put in place. Writing the read-back state under it
  // reproduces the original text, so a dump round-trips unchanged.
  EXPECT_EQ(ScreenDumpText(decoder.State(), host.installed, host.quality, clock.Now().utc), before);
}

}  // namespace
}  // namespace farlo
