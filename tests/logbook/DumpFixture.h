#pragma once
// Shared pieces of the screen dump tests: a station state with something in
// every field a dump carries, and a throw-away program folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "logbook/ScreenDumpFile.h"
#include "rds/RdsTables.h"
#include "rds/StationState.h"

namespace farlo::test {

// A method B station with dynamic PS, radiotext, EON and ampersands in the
// texts, as the decoder would leave it ("&&" for each shown '&').
inline RdsStationState RichState() {
  RdsStationState s;
  s.piText = "62C1";
  s.eccText = "E2";
  s.ptyName = "Travel && Touring";
  s.psText = "R&&B FM  ";
  s.psTime = "1432.07";
  s.psHistory = {{"1431.55", "  YLE   "}, {"1431.40", "ROCK&&   "}, {"1431.20", "RADIO 1 "}};
  s.ctText = "16:32 LT (UTC+2h)";
  s.tpText = "1";
  s.taText = "0";
  s.msText = "1";
  s.diText = "1 0 ";
  s.languageText = "Finnish";
  s.basedOn = "ECC";
  s.countryText = "Finland";
  s.rtTime = "1430.12";
  s.rtText = "Rock && Roll all night on R&&B FM   ";
  s.rtHistory = {{"1425.00", "News at half past"}, {"1420.31", "Weather: sunny, 21 C"}};
  s.afChangeBits = 5;
  s.tuningFrequency = 66;
  s.afMethod = 'B';
  s.afText = "";
  s.afLists[0].text = "94.1 97.6 99.9 ";
  s.afLists[2].text = "100.3 101.1 ";  // list 1 has no text yet: the dump keeps the texts in order
  s.afLists[5].text = "87.6 107.9 ";
  s.eonLastIndex = 1;
  s.eonChangeBits = 0x21;
  s.eonCount = 2;
  s.eonTuningCodes[0] = 66;
  s.eonTuningCodes[1] = 130;
  s.eon[0].pi = 0x6205;
  s.eon[0].piText = "6205";
  s.eon[0].psText = "YLE X3M ";
  s.eon[0].ptyName = "Pop M";
  s.eon[0].tpText = "1";
  s.eon[0].taText = "0";
  s.eon[0].pinText = "12 14:30";
  s.eon[0].mappedCodes[0] = 100;
  s.eon[0].mappedCodes[1] = 140;
  s.eon[1].pi = 0x1A2;
  s.eon[1].piText = " 1A2";
  s.eon[1].psText = "R&&D     ";
  s.eon[1].ptyName = "Weather";
  s.eon[1].tpText = "0";
  s.eon[1].taText = "1";
  s.eon[1].mappedCodes[5] = 7;
  return s;
}

inline DumpTuner RichTuner() {
  DumpTuner t;
  t.frequencyText = " 94.10";
  t.tunerType = "Sony ST-SE700";
  t.fmMode = 1;
  t.antenna = 0;
  t.filter = 1;
  t.attenuator = 1;
  return t;
}

// The lines of a dump text, without their CR LF.
inline std::vector<std::string> DumpLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += end;
  }
  return text;
}

// A program folder of its own for each test, removed afterwards.
class TempProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = std::filesystem::temp_directory_path() / ("farlo-dumps-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  std::filesystem::path Dumps() const { return m_root / "ScreenDumps"; }

  static void WriteFile(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path m_root;
};

}  // namespace farlo::test
