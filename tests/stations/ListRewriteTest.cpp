// The line and file helpers the list rewrites share: every untouched line
// comes back byte for byte, and a failed rewrite changes nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MaintFixture.h"
#include "stations/ListRewrite.h"

namespace farlo {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::ReadText;
using testing::WriteText;

// The file rebuilt from its lines, each with its own line end.
std::string Rebuilt(std::string_view content) {
  std::string out;
  for (const FileLine& l : SplitFileLines(content)) AppendFileLine(out, l.text, l.end, FileLineEndOf(content));
  return out;
}

TEST(ListRewrite, LinesKeepTheirOwnLineEnds) {
  struct Case {
    std::string content;
    std::vector<std::string> texts;
    std::string rebuilt;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"a\n", {"a"}, "a\n"},
      {"a\r\nb\nc\r\n", {"a", "b", "c"}, "a\r\nb\nc\r\n"},
      {"a\r\nb", {"a", "b"}, "a\r\nb\r\n"},
      {"a\nb", {"a", "b"}, "a\nb\n"},
      {"no line end", {"no line end"}, "no line end\r\n"},
      {"cr at the end\r", {"cr at the end"}, "cr at the end\r\n"},
      {"lone\rcr\n", {"lone\rcr"}, "lone\rcr\n"},
      {"\n\r\n\n", {"", "", ""}, "\n\r\n\n"},
      {"\r\r\n", {"\r"}, "\r\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    for (const FileLine& l : SplitFileLines(c.content)) texts.emplace_back(l.text);
    EXPECT_EQ(texts, c.texts) << c.content;
    EXPECT_EQ(Rebuilt(c.content), c.rebuilt) << c.content;
  }
  EXPECT_EQ(FileLineEndOf("a\nb\r\n"), "\n");
  EXPECT_EQ(FileLineEndOf("a\r\nb\n"), "\r\n");
  EXPECT_EQ(FileLineEndOf("a"), "\r\n");
}

class ListRewriteFiles : public testing::MaintFixture {};

TEST_F(ListRewriteFiles, ReadingTellsAMissingFileFromOneThatCannotBeRead) {
  std::string text = "left over";
  EXPECT_EQ(ReadDataFile(folder.Root() / "none.txt", text, 100), FileReadStatus::kMissing);
  EXPECT_EQ(text, "");
  WriteText(folder.Root() / "a.txt", "0123456789");
  EXPECT_EQ(ReadDataFile(folder.Root() / "a.txt", text, 100), FileReadStatus::kRead);
  EXPECT_EQ(text, "0123456789");
  EXPECT_EQ(ReadDataFile(folder.Root() / "a.txt", text, 9), FileReadStatus::kFailed);
  fs::create_directory(folder.Root() / "dir.txt");
  EXPECT_EQ(ReadDataFile(folder.Root() / "dir.txt", text, 100), FileReadStatus::kFailed);
}

TEST_F(ListRewriteFiles, ARewriteKeepsPermissionsAndFollowsALink) {
  const fs::path file = folder.Root() / "FIN.lst.txt";
  WriteText(file, "old\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(RewriteDataFile(file, "CountryFile.tmp", "new\n"));
  EXPECT_EQ(ReadText(file), "new\n");
#ifndef _WIN32  // there a file has a read-only attribute, no permission bits
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif

#ifndef _WIN32  // symbolic links need privileges there
  // A list kept elsewhere and linked into the folder: the file it names is
  // rewritten and the link stays a link.
  const fs::path elsewhere = folder.Root() / "elsewhere";
  WriteText(elsewhere / "SWE.lst.txt", "old\n");
  const fs::path link = folder.Root() / "SWE.lst.txt";
  fs::create_symlink(elsewhere / "SWE.lst.txt", link);
  ASSERT_TRUE(RewriteDataFile(link, "CountryFile.tmp", "new\n"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadText(elsewhere / "SWE.lst.txt"), "new\n");
  EXPECT_FALSE(fs::exists(elsewhere / "CountryFile.tmp"));
#endif

  // A new file is created.
  ASSERT_TRUE(RewriteDataFile(folder.Root() / "new.txt", "new.tmp", "x"));
  EXPECT_EQ(ReadText(folder.Root() / "new.txt"), "x");
}

TEST_F(ListRewriteFiles, AFailedRewriteLeavesTheFileByteIdentical) {
  const fs::path file = folder.Root() / "FIN.lst.txt";
  const std::string old = "years of work\r\n";
  WriteText(file, old);
  const std::string big(20000, 'x');
  if (FileSizeLimit::kAvailable) {
    const FileSizeLimit limit(4096);
    EXPECT_FALSE(RewriteDataFile(file, "CountryFile.tmp", big));
  }
  EXPECT_EQ(ReadText(file), old);
  EXPECT_FALSE(fs::exists(folder.Root() / "CountryFile.tmp"));

  fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_TRUE(IsReadOnlyFile(file));
  EXPECT_FALSE(RewriteDataFile(file, "CountryFile.tmp", "new"));
  EXPECT_EQ(ReadText(file), old);

  // Something other than a file is never replaced.
  fs::create_directory(folder.Root() / "Coordinates.txt");
  EXPECT_FALSE(RewriteDataFile(folder.Root() / "Coordinates.txt", "Coordinates.tmp", "new"));
  EXPECT_TRUE(fs::is_directory(folder.Root() / "Coordinates.txt"));
}

}  // namespace
}  // namespace farlo
