/*
 * Keeps three things in agreement: "help COMMAND" for each entry of Commands(), the full list that
 * plain "help" prints, and the usage lines quoted in the manual page. Commands() is taken as the
 * one list of commands. The page is read from FARLO_MAN_DIR when the test runs, so changing a
 * usage line without updating the page fails here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "cli/Cli.h"
#include "support/CliRun.h"

namespace farlo::cli {
namespace {

using test::RunCliCapture;

// If the file cannot be opened the stream has nothing to copy, and an empty string is returned;
// the manual-page test reports that as unreadable.
std::string ReadManualPage() {
  std::ifstream in(FARLO_MAN_DIR "/farlo-cli.1.scd", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Strips leading blanks and tabs and trailing blanks, tabs, CR and LF. For example, "  usage:
// x\r\n" becomes "usage: x", and an all-blank line becomes empty.
std::string TrimmedLine(const std::string& line) {
  const auto first = line.find_first_not_of(" \t");
  const auto last = line.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

TEST(HelpCli, HelpCommandPrintsTheUsageLineTheListShows) {
  const std::string list = RunCliCapture({"help"}).out;
  ASSERT_FALSE(Commands().empty());
  for (const CliCommand& c : Commands()) {
    const test::CliResult one = RunCliCapture({"help", c.name});
    EXPECT_EQ(one.code, 0) << c.name << ": " << one.err;
    EXPECT_EQ(one.out, std::string("usage: farlo-cli ") + c.usage + "\n");
    // The full list indents each usage line by two blanks and ends it with a line break.
    EXPECT_NE(list.find(std::string("  ") + c.usage + "\n"), std::string::npos) << c.name;
  }
}

TEST(HelpCli, HelpRejectsAnUnknownCommandOrMoreThanOne) {
  const test::CliResult unknown = RunCliCapture({"help", "decod"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.out, "");
  // An unknown name is reported together with the list of commands.
  EXPECT_NE(unknown.err.find("unknown command 'decod'"), std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("commands:"), std::string::npos) << unknown.err;

  const test::CliResult two = RunCliCapture({"help", "decode", "listen"});
  EXPECT_EQ(two.code, 2);
  EXPECT_EQ(two.out, "");
  EXPECT_NE(two.err.find("one COMMAND at most, 2 given"), std::string::npos) << two.err;
}

// The manual page quotes each command's usage line as "farlo-cli help
// COMMAND" prints it, and quotes no command that is gone.
TEST(HelpCli, ManualPageQuotesEveryCommandsHelpAndNoOther) {
  const std::string page = ReadManualPage();
  ASSERT_FALSE(page.empty()) << "cannot read " << FARLO_MAN_DIR "/farlo-cli.1.scd";

  std::set<std::string> helpLines;
  for (const CliCommand& c : Commands()) {
    const std::string line = TrimmedLine(RunCliCapture({"help", c.name}).out);
    helpLines.insert(line);
    EXPECT_NE(page.find(line + "\n"), std::string::npos) << "the manual page lacks: " << line;
  }

  std::istringstream lines(page);
  std::string line;
  int quoted = 0;
  while (std::getline(lines, line)) {
    const std::string trimmed = TrimmedLine(line);
    // rfind at position 0 is a starts-with test. Only lines beginning with the usage prefix after
    // trimming count as quotes.
    if (trimmed.rfind("usage: farlo-cli ", 0) != 0) continue;
    ++quoted;
    EXPECT_TRUE(helpLines.count(trimmed)) << "the manual page quotes a usage no command prints: " << trimmed;
  }
  // The count must equal the number of commands, so a usage quoted twice fails even though each
  // quote matches.
  EXPECT_EQ(quoted, static_cast<int>(Commands().size()));
}

}  // namespace
}  // namespace farlo::cli
