#pragma once
// Helpers for station database tests: list-file lines in the list columns,
// a database over in-memory settings, and a throw-away program folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/FixedColumns.h"
#include "common/ProgramFolder.h"
#include "config/Config.h"
#include "config/SettingIds.h"
#include "config/SettingsStore.h"
#include "geo/CountryTable.h"
#include "stations/StationDatabase.h"

namespace farlo::testing {

// One list-file line: "%6s %1s %4s %7s %-6s %1s   %s".
inline std::string Line(std::string_view freq, std::string_view pi, std::string_view power = "  1.000",
                        std::string_view locator = "KP20CS", std::string_view text = "Radio,Town",
                        std::string_view status = " ", std::string_view pol = "H") {
  std::string s = Format("%6.6s %1.1s %4.4s %7.7s ", std::string(freq).c_str(), std::string(pol).c_str(),
                         std::string(pi).c_str(), std::string(power).c_str());
  s += Format("%-6.6s %1.1s   ", std::string(locator).c_str(), std::string(status).c_str());
  s.append(text);
  return s;
}

inline std::string Lines(const std::vector<std::string>& lines, std::string_view eol = "\n") {
  std::string text;
  for (const std::string& l : lines) text += l + std::string(eol);
  return text;
}

// A flag string with only the given countries set.
inline std::string FlagsFor(const std::vector<std::string>& codes) {
  std::string flags(kCountryCount, '0');
  for (const std::string& c : codes) flags[static_cast<std::size_t>(CountryRowOfCode(c))] = '1';
  return flags;
}

// A throw-away program folder, removed after the test.
class TempProgramFolder {
 public:
  TempProgramFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_root = std::filesystem::temp_directory_path() /
             ("farlo-stationdb-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root);
  }
  ~TempProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  const std::filesystem::path& Root() const { return m_root; }
  std::filesystem::path ListFiles() const { return m_root / "ListFiles"; }

  void WriteList(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(ListFiles());
    std::ofstream(ListFiles() / name, std::ios::binary) << text;
  }

 private:
  std::filesystem::path m_root;
};

// A database over in-memory settings with their defaults: every country
// active, Find Stn and Find AFs searching all lists.
struct TestDb {
  explicit TestDb(const std::filesystem::path& root = {}) : db(CProgramFolder(root), config) {}

  LoadResult Load(const std::vector<ListFileText>& files) { return db.LoadStationListTexts(files); }

  void ActivateOnly(const std::vector<std::string>& codes) {
    config.WriteStringSetting(setting::CountryList(0), FlagsFor(codes));
    config.WriteIntSetting(setting::ActiveList, 0);
  }

  // The result list as entries.
  std::vector<std::string> Result() const {
    std::vector<std::string> r;
    for (int i = 0; i < db.GetResultCount(); ++i) r.emplace_back(db.GetResultEntry(i));
    return r;
  }
  // Frequency, country and station text of each result entry, e.g.
  // " 94.00 FIN Radio,Town", which names a station well enough for a test.
  std::vector<std::string> Shown() const {
    std::vector<std::string> r;
    for (int i = 0; i < db.GetResultCount(); ++i) {
      const std::string_view e = db.GetResultEntry(i);
      r.push_back(std::string(e.substr(0, 10)) + " " + std::string(EntryField(e, field::kStationText)));
    }
    return r;
  }

  CMemorySettingsStore store;
  CConfig config{store};
  CStationDatabase db;
};

}  // namespace farlo::testing
