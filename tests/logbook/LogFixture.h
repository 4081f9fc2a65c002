#pragma once
// Helpers for the station log tests: a program folder with a small station
// list, a clock that only moves when told, and a host that answers the edit
// dialog the way a test wants.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Clock.h"
#include "common/FixedColumns.h"
#include "logbook/LogStation.h"
#include "stations/StationFixture.h"
#include "stations/StationSearch.h"

namespace farlo::testing {

inline constexpr const char* kOwn = "60 45N  24 10E";

// Two Finnish stations on 94.00 (KP11 lies 104 km from the own location) and
// a Swedish one.
inline std::vector<ListFileText> LogTestLists() {
  return {{"FIN.lst.txt", Lines({Line(" 94.00", "6201", "100.000", "KP11", "Yle Radio Suomi,Lahti"),
                                 Line("      ", "6202", "  1.000", "KP20CS", "Radio Nova,Helsinki")})},
          {"SWE.lst.txt", Lines({Line(" 99.10", "E203", " 60.000", "JO89", "P3,Stockholm")})}};
}

class CFakeHost : public ILogStationHost {
 public:
  bool IsDumpViewActive() const override { return dumpShown; }
  std::string FrequencyText() const override { return frequency; }
  std::string StationPs() const override { return ps; }
  bool TunerIsNone() const override { return tunerNone; }
  void SetTunerFrequency(const std::string& f) override { tuned.push_back(f); }
  std::optional<std::string> EditEntry(const std::string& fullLine, int flags, const std::string& text) override {
    shownLines.push_back(fullLine);
    shownFlags.push_back(flags);
    shownTexts.push_back(text);
    if (!answer) return std::nullopt;
    return answer(fullLine);
  }

  bool dumpShown = false;
  std::string frequency = " 94.00";
  std::string ps;
  bool tunerNone = true;
  // nullptr: Cancel; otherwise the edit line returned on OK.
  std::function<std::string(const std::string&)> answer = [](const std::string& full) {
    // OK without changes: the dialog gives back the edit line of its fields.
    return FormatEditLine(ParseFullEntryLine(full));
  };
  std::vector<std::string> tuned;
  std::vector<std::string> shownLines;
  std::vector<int> shownFlags;
  std::vector<std::string> shownTexts;
};

// A program folder with the lists loaded and a log context over it.
class LogFixture : public ::testing::Test {
 protected:
  LogFixture() : db(folder.Root()) {
    db.Load(LogTestLists());
    context.folder = &program;
    context.clock = &clock;
    context.stations = &db.db;
    context.host = &host;
    context.ownCoordinates = kOwn;
  }

  // Puts the stations of a frequency into the result list.
  void ShowFrequency(const std::string& frequency) { db.db.Search(search::kFrequency, MakeFrequencyKey(frequency)); }

  void SetUtc(int year, int month, int day, int hour, int minute, int second) {
    clock.Set(DateTime{year, month, day, hour, minute, second});
  }

  std::filesystem::path Loggings() const { return folder.Root() / "Loggings"; }

  std::string ReadText(const std::filesystem::path& path) const {
    std::string text;
    ReadWholeFile(path, text);
    return text;
  }

  std::vector<std::string> ReadLines(const std::filesystem::path& path) const {
    std::vector<std::string> lines;
    const std::string text = ReadText(path);
    for (std::string_view l : SplitLines(text)) lines.emplace_back(l);
    return lines;
  }

  void WriteFile(const std::filesystem::path& path, const std::string& text) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  TempProgramFolder folder;
  CProgramFolder program{folder.Root()};
  TestDb db;
  CManualClock clock{DateTime{2006, 10, 25, 22, 15, 7}};
  CFakeHost host;
  LogStationContext context;
};

}  // namespace farlo::testing
