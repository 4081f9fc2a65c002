#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "common/AtomicFile.h"
#include "common/FileSizeSignal.h"
#include "common/FolderListing.h"
#include "common/GuardedStreamReader.h"
#include "common/ProgramFolder.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("farlo-files-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::error_code ec;
    fs::remove_all(m_root, ec);
    fs::create_directories(m_root);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(m_root, fs::perms::owner_all, ec);
    fs::remove_all(m_root, ec);
  }
  fs::path m_root;
};

// What a scan needs of each entry, and a folder deeper than 260 characters
// (where MinGW's own listing showed the current directory instead).
// Hands out its text, then fails the way a file buffer does on EIO.
class CFailingBuffer : public std::streambuf {
 public:
  explicit CFailingBuffer(std::string text) : m_text(std::move(text)) {
    setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("read error"); }

 private:
  std::string m_text;
};

TEST(GuardedStreamReader, AFailingReadEndsTheInputAndIsRemembered) {
  CFailingBuffer buffer("ab");
  std::istream in(&buffer);
  CGuardedStreamReader reader(in);
  EXPECT_EQ(reader.Peek(), 'a');
  EXPECT_EQ(reader.Bump(), 'a');
  EXPECT_EQ(reader.Bump(), 'b');
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.Peek(), std::char_traits<char>::eof());
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(reader.Bump(), std::char_traits<char>::eof());

  std::istringstream plain("x");
  CGuardedStreamReader ok(plain);
  EXPECT_EQ(ok.Bump(), 'x');
  EXPECT_EQ(ok.Bump(), std::char_traits<char>::eof());
  EXPECT_FALSE(ok.Failed());  // the end of the input is no failure
}

TEST(FolderListing, OnlyPrintableAsciiFileNamesAreTaken) {
  struct Case {
    const char* path;
    bool ascii;
    const char* name;
  };
  const Case cases[] = {
      {"Lists/Germany.txt", true, "Germany.txt"},  // the folder part is not the name
      {"Lists/~ a-z 0-9.txt", true, "~ a-z 0-9.txt"},
      {"Lists/M\xC3\xBCnchen.txt", false, ""},  // UTF-8 of a u with diaeresis
      {"Lists/Tab\tName.txt", false, ""},
      {"Lists/Del\x7FName.txt", false, ""},
  };
  for (const Case& k : cases) {
    std::string name = "left over";
    EXPECT_EQ(AsciiFileName(std::filesystem::path(k.path), name), k.ascii) << k.path;
    if (k.ascii) {
      EXPECT_EQ(name, k.name);
    }
  }
}

TEST_F(TempFolder, AFolderIsListedWithItsEntriesAtAnyDepth) {
  fs::path deep = m_root;
  for (char c = 'a'; c < 'm'; ++c) deep /= std::string(24, c);
  for (const fs::path& folder : {m_root, deep}) {
    SCOPED_TRACE(folder.string().size());
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "GER.lst.txt", std::ios::binary) << "12345";
    std::ofstream(folder / "empty.txt", std::ios::binary) << "";
    std::vector<std::string> seen;
    std::error_code ec;
    ASSERT_TRUE(ForEachFolderEntry(
        folder,
        [&](const FolderEntry& entry) {
          EXPECT_EQ(entry.path.parent_path(), folder);
          const std::string name = entry.path.filename().string();
          if (name == "a" + std::string(23, 'a')) return true;  // the deep chain inside m_root
          seen.push_back(name + (entry.directory ? "/" : "") +
                         (entry.regularFile ? ":" + std::to_string(entry.size) : ""));
          return true;
        },
        ec))
        << ec.message();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"GER.lst.txt:5", "empty.txt:0", "sub/"}));
  }
  int visits = 0;
  std::error_code ec;
  EXPECT_TRUE(ForEachFolderEntry(
      deep, [&](const FolderEntry&) { return ++visits < 2; }, ec));
  EXPECT_EQ(visits, 2) << "the listing stops when told";
  EXPECT_FALSE(ForEachFolderEntry(
      m_root / "missing", [](const FolderEntry&) { return true; }, ec));
  EXPECT_TRUE(ec);
  // Not left to remove_all: MinGW's runtime lists the deep folders with its
  // own listing, the one that goes wrong there.
  for (const char* name : {"GER.lst.txt", "empty.txt", "sub"}) fs::remove(deep / name, ec);
  for (fs::path p = deep; p != m_root; p = p.parent_path()) fs::remove(p, ec);
}

TEST_F(TempFolder, DataFoldersLieUnderTheProgramFolderAndTheCurrentDirectoryStays) {
  const auto before = fs::current_path();
  CProgramFolder folder(m_root);
  folder.CreateStartupFolders();
  for (auto name : {"Loggings", "ScreenDumps", "Maps", "Notes"}) EXPECT_TRUE(fs::is_directory(m_root / name)) << name;
  EXPECT_FALSE(fs::exists(m_root / "ListFiles"));
  EXPECT_EQ(folder.DataFolder("ListFiles"), m_root / "ListFiles");
  EXPECT_TRUE(fs::is_directory(m_root / "ListFiles"));
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(TempFolder, FarloHomeNamesTheProgramFolderWhenSet) {
  const fs::path here = fs::current_path();
  struct Case {
    const char* value;
    fs::path root;
  };
  const std::string absolute = m_root.string();
  const Case cases[] = {
      {nullptr, here},             // not set
      {"", here},                  // set but empty
      {absolute.c_str(), m_root},  // a folder of its own
      {"Farlo", here / "Farlo"},   // relative: below the current directory
  };
  for (const Case& c : cases)
    EXPECT_EQ(CProgramFolder::FromEnvironment(c.value).Root(), c.root) << (c.value ? c.value : "unset");
  EXPECT_EQ(fs::current_path(), here);
}

TEST_F(TempFolder, ReplaceSwapsContentAndLeavesNoTemporaryFile) {
  const auto target = m_root / "FIN.lst.txt";
  std::ofstream(target, std::ios::binary) << "old\n";
  ASSERT_TRUE(ReplaceFileContent(target, "CountryFile.tmp", "new\r\n"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(target, text));
  EXPECT_EQ(text, "new\r\n");
  EXPECT_FALSE(fs::exists(m_root / "CountryFile.tmp"));
}

// A file kept elsewhere through a link, and a file the listener made
// private: the rewrite reaches the file the link names, the links stay
// links, and every file keeps its permissions.
TEST_F(TempFolder, ARewriteFollowsLinksAndKeepsTheFilesMode) {
#ifdef _WIN32
  GTEST_SKIP() << "links and permission bits of POSIX";
#endif
  fs::create_directories(m_root / "elsewhere");
  const auto real = m_root / "elsewhere" / "20261213.txt";
  std::ofstream(real, std::ios::binary) << "old\n";
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  fs::create_symlink("elsewhere/20261213.txt", m_root / "middle.txt");  // relative, in a chain
  fs::create_symlink(m_root / "middle.txt", m_root / "link.txt");
  const auto open = m_root / "open.txt";
  std::ofstream(open, std::ios::binary) << "old\n";
  fs::permissions(open, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);

  struct Case {
    fs::path name;
    fs::path file;
    fs::perms mode;
  };
  for (const Case& c :
       {Case{m_root / "link.txt", real, fs::perms::owner_read | fs::perms::owner_write},
        Case{real, real, fs::perms::owner_read | fs::perms::owner_write},
        Case{open, open,
             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read}}) {
    SCOPED_TRACE(c.name.string());
    ASSERT_TRUE(ReplaceFileContent(c.name, "day.tmp", "new " + c.name.filename().string()));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(c.file, text));
    EXPECT_EQ(text, "new " + c.name.filename().string());
    EXPECT_EQ(fs::status(c.file).permissions() & fs::perms::mask, c.mode);
    EXPECT_FALSE(fs::exists(c.file.parent_path() / "day.tmp"));
  }
  EXPECT_TRUE(fs::is_symlink(m_root / "link.txt"));
  EXPECT_TRUE(fs::is_symlink(m_root / "middle.txt"));
  EXPECT_FALSE(fs::exists(m_root / "day.tmp"));

  // A chain of links that never ends is refused, and nothing is written.
  fs::create_symlink(m_root / "loop-b", m_root / "loop-a");
  fs::create_symlink(m_root / "loop-a", m_root / "loop-b");
  EXPECT_FALSE(ReplaceFileContent(m_root / "loop-a", "loop.tmp", "x"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(m_root / "loop-a")));
  EXPECT_FALSE(fs::exists(m_root / "loop.tmp"));
}

TEST_F(TempFolder, AFailedRewriteLeavesTheOldFileByteIdentical) {
  const auto target = m_root / "FIN.lst.txt";
  std::ofstream(target, std::ios::binary) << "years of work\n";
  // The writer gives up half-way, as a full disk would make it.
  EXPECT_FALSE(ReplaceFileWith(target, "CountryFile.tmp", [](std::ostream& out) {
    out << "half";
    return false;
  }));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(target, text));
  EXPECT_EQ(text, "years of work\n");
  EXPECT_FALSE(fs::exists(m_root / "CountryFile.tmp"));
}

#ifndef _WIN32
// Under a file-size limit a rewrite that outgrows it is an ordinary failed
// write: the program lives on, the old file stays, no temporary file is left.
TEST_F(TempFolder, AWritePastTheFileSizeLimitFailsLikeAnyWriteError) {
  IgnoreFileSizeSignal();
  const fs::path target = m_root / "Coordinates.txt";
  ASSERT_TRUE(ReplaceFileContent(target, "Coordinates.tmp", "old\n"));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit lowered = saved;
  lowered.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  const bool written = ReplaceFileContent(target, "Coordinates.tmp", std::string(300000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(written);
  std::string content;
  ASSERT_TRUE(ReadWholeFile(target, content));
  EXPECT_EQ(content, "old\n");
  EXPECT_FALSE(fs::exists(m_root / "Coordinates.tmp"));
}
#endif

TEST_F(TempFolder, ATemporaryFileThatCannotBeCreatedFailsWithoutTouchingTheFile) {
  const auto target = m_root / "FIN.lst.txt";
  std::ofstream(target, std::ios::binary) << "keep\n";
  // A folder in the way of the temporary name makes its creation fail even
  // for root, who can write into any folder.
  fs::create_directory(m_root / "CountryFile.tmp");
  EXPECT_FALSE(ReplaceFileContent(target, "CountryFile.tmp", "lost?"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(target, text));
  EXPECT_EQ(text, "keep\n");
  EXPECT_TRUE(fs::is_directory(m_root / "CountryFile.tmp"));
}

TEST_F(TempFolder, ReadingAFolderFailsWithoutAnException) {
  std::string text = "old";
  EXPECT_FALSE(ReadWholeFile(m_root, text));
  EXPECT_FALSE(ReadWholeFile(m_root / "missing.txt", text));
}

TEST_F(TempFolder, CreatingAFileNeverReplacesOne) {
  const fs::path target = m_root / "6201 240315 143200.txt";
  EXPECT_EQ(CreateFileContent(target, "new.tmp", "first"), CreateFileStatus::kCreated);
  EXPECT_EQ(CreateFileContent(target, "new.tmp", "second"), CreateFileStatus::kExists);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(target, text));
  EXPECT_EQ(text, "first");
  // A folder of that name, or a link to nowhere, takes the name too.
  fs::create_directories(m_root / "taken");
  EXPECT_EQ(CreateFileContent(m_root / "taken", "new.tmp", "x"), CreateFileStatus::kExists);
#ifndef _WIN32  // symbolic links need privileges there
  fs::create_symlink(m_root / "nowhere", m_root / "dangling");
  EXPECT_EQ(CreateFileContent(m_root / "dangling", "new.tmp", "x"), CreateFileStatus::kExists);
  EXPECT_FALSE(fs::exists(m_root / "nowhere"));
#endif
  EXPECT_EQ(CreateFileContent(m_root / "no-folder" / "x.txt", "new.tmp", "x"), CreateFileStatus::kFailed);
  EXPECT_FALSE(fs::exists(m_root / "new.tmp"));
}

TEST_F(TempFolder, LongAndNonAsciiFolderNamesWorkForEveryFileOperation) {
  // A program folder whose path is far beyond the old 260-character limit
  // and holds letters outside ASCII (UTF-8 here, UTF-16 on Windows).
  const fs::path nonAscii = m_root / fs::path(u8"Zürich Ødegård");
  fs::path root = nonAscii;
  for (int i = 0; i < 6; ++i) root /= std::string(48, static_cast<char>('a' + i));
  ASSERT_GT(root.native().size(), 300u);
  ASSERT_TRUE(fs::create_directories(root));
  const CProgramFolder folder(root);
  const fs::path logs = folder.DataFolder("Loggings");
  ASSERT_TRUE(fs::is_directory(logs));

  const fs::path file = logs / fs::path(u8"20240315 Åland.txt");
  ASSERT_TRUE(ReplaceFileContent(file, "20240315.txt.tmp", "first\r\n"));
  ASSERT_TRUE(ReplaceFileContent(file, "20240315.txt.tmp", "second\r\n"));  // over the existing file
  std::string text;
  ASSERT_TRUE(ReadWholeFile(file, text));
  EXPECT_EQ(text, "second\r\n");
  EXPECT_EQ(CreateFileContent(file, "new.tmp", "x"), CreateFileStatus::kExists);
  EXPECT_EQ(CreateFileContent(logs / fs::path(u8"ÅÄÖ.txt"), "new.tmp", "x"), CreateFileStatus::kCreated);
  EXPECT_TRUE(fs::exists(logs / fs::path(u8"ÅÄÖ.txt")));
  // Removed step by step, as removing a whole tree lists its folders.
  fs::remove(file);
  fs::remove(logs / fs::path(u8"ÅÄÖ.txt"));
  for (fs::path p = logs; p != nonAscii; p = p.parent_path()) ASSERT_TRUE(fs::remove(p)) << p;
  // Listing a folder is shown on the shorter one: beyond 260 characters
  // the MinGW runtime lists the current directory instead.
  ASSERT_TRUE(ReplaceFileContent(nonAscii / fs::path(u8"Ø.txt"), "new.tmp", "x"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(nonAscii)) {
    const std::u8string name = e.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>{"\xC3\x98.txt"});
}

}  // namespace
}  // namespace farlo

namespace farlo {
namespace {

// A read error comes back as false, never as an exception out of the reader.
TEST_F(TempFolder, ReadingAFolderOrAMissingFileIsFalse) {
  std::string text = "old";
  EXPECT_FALSE(ReadWholeFile(m_root, text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(ReadWholeFile(m_root / "missing.txt", text));
  { std::ofstream(m_root / "big.txt", std::ios::binary) << std::string(200000, 'x'); }
  ASSERT_TRUE(ReadWholeFile(m_root / "big.txt", text));
  EXPECT_EQ(text, std::string(200000, 'x'));
}

}  // namespace
}  // namespace farlo
