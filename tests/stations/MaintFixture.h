#pragma once
// Helpers for the list-maintenance tests: a throw-away program folder with
// its list files, whole-file reads for byte-for-byte comparisons, and ways to
// make a rewrite fail the way a full disk or a locked folder would.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <unistd.h>

#include "common/AtomicFile.h"
#include "stations/StationFixture.h"

namespace farlo::testing {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(path, text)) << path;
  return text;
}

inline void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The names of the files in a folder, sorted.
inline std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// While it lives, no file of this process can grow beyond `bytes`: a write
// past the limit fails with EFBIG half-way through the file, as on a disk
// that fills up. Works for every user, root included. Windows has no such
// limit: there the class does nothing and kAvailable is false.
#ifdef _WIN32
class FileSizeLimit {
 public:
  static constexpr bool kAvailable = false;
  explicit FileSizeLimit(unsigned long long /*bytes*/) {}
};
#else
class FileSizeLimit {
 public:
  static constexpr bool kAvailable = true;
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = SIG_DFL;
};
#endif

// Whether taking the write permission off a folder stops this process from
// creating files in it: not for root, and not on Windows, where a folder's
// read-only attribute says nothing about the files in it.
inline bool FolderWriteProtectionHolds() {
#ifdef _WIN32
  return false;
#else
  return ::geteuid() != 0;
#endif
}

// A program folder with a database over it, removed after the test.
class MaintFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    // Leave nothing locked behind for the folder's removal.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder.Root(), ec)) {
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }

  fs::path ListFiles() const { return folder.ListFiles(); }
  fs::path AddressUrl() const { return folder.Root() / "AddressURL"; }
  fs::path List(const std::string& name) const { return ListFiles() / name; }

  void WriteList(const std::string& name, const std::string& text) const { folder.WriteList(name, text); }
  LoadResult Load() { return test.db.LoadStationLists(); }

  std::vector<std::string> Entries(const std::string& code) const {
    std::vector<std::string> r;
    const CEntryList& list = test.db.GetFileEntries(test.db.FindFileByCode(code));
    for (int i = 0; i < list.Size(); ++i) r.emplace_back(list.At(i));
    return r;
  }

  TempProgramFolder folder;
  TestDb test{folder.Root()};
};

}  // namespace farlo::testing
