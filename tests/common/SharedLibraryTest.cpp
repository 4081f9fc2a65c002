/*
 * Checks loading a shared library that does not exist and finding the running program's folder.
 */
#include "common/SharedLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace farlo {
namespace {

TEST(SharedLibrary, AMissingLibrarySaysWhyAndGivesNoSymbols) {
  // The folder does not exist, so loading fails, leaves an error message and gives null for every
  // symbol.
  const CSharedLibrary library(std::filesystem::path("no-such-folder") / "libfarlo-missing.so");
  EXPECT_FALSE(library.IsOpen());
  EXPECT_FALSE(library.Error().empty());
  EXPECT_EQ(library.Symbol("anything"), nullptr);
}

TEST(SharedLibrary, TheRunningProgramsFolderHoldsThisTest) {
  const std::filesystem::path folder = RunningProgramFolder();
  ASSERT_FALSE(folder.empty());
  bool found = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    found = found || entry.path().stem() == "common_tests";
  EXPECT_TRUE(found) << folder;
}

}  // namespace
}  // namespace farlo
