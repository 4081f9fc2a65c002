// What only Windows does to files and clocks: a file that another program
// holds open cannot be replaced while it is held, and the C runtime's local
// time follows a TZ variable that has nothing to do with the system's zone.

#ifdef _WIN32

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <windows.h>

#include "common/AtomicFile.h"
#include "common/Clock.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;

class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("farlo-win-" + std::to_string(GetCurrentProcessId()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_root);
    fs::create_directories(m_root);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  fs::path m_root;
};

// Opens a file as an editor or a virus scanner would: shared for reading
// and writing, not for deletion or renaming.
HANDLE HoldOpen(const fs::path& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(WindowsFiles, AFileHeldOpenByAnotherProgramIsNotReplacedAndNothingIsLost) {
  const fs::path target = m_root / "FIN.lst.txt";
  std::ofstream(target, std::ios::binary) << "years of work\r\n";
  const HANDLE held = HoldOpen(target);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReplaceFileContent(target, "CountryFile.tmp", "new\r\n"));
  CloseHandle(held);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(target, text));
  EXPECT_EQ(text, "years of work\r\n");
  EXPECT_FALSE(fs::exists(m_root / "CountryFile.tmp"));

  // Once it is let go, the same rewrite goes through.
  ASSERT_TRUE(ReplaceFileContent(target, "CountryFile.tmp", "new\r\n"));
  ASSERT_TRUE(ReadWholeFile(target, text));
  EXPECT_EQ(text, "new\r\n");
}

// Minutes east of UTC of the zone Windows is set to, now.
int SystemZoneOffsetMinutes() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD id = GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (id == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  if (id == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  return -static_cast<int>(bias);
}

TEST(WindowsClock, LocalTimeFollowsTheSystemZoneNotATzVariable) {
  // A TZ the C runtime understands, five hours east of whatever the system
  // says, and one it does not (it would read it as UTC).
  const int zone = SystemZoneOffsetMinutes();
  const std::string east = "XYZ" + std::to_string(-(zone / 60 + 5));
  for (const std::string& tz : {east, std::string("Europe/Helsinki")}) {
    _putenv_s("TZ", tz.c_str());
    _tzset();
    const ClockReading now = CSystemClock().Now();
    const auto offset = (DateTimeToUnix(now.local) - DateTimeToUnix(now.utc)) / 60;
    EXPECT_EQ(offset, zone) << "TZ=" << tz;
  }
  _putenv_s("TZ", "");
  _tzset();
}

}  // namespace
}  // namespace farlo

#endif  // _WIN32
