#pragma once
// Subcommands of farlo-cli. Each lives in its own Cmd*.cpp and registers
// itself with a static CliRegistration, so adding one never touches main().

#include <iosfwd>
#include <string>
#include <vector>

namespace farlo::cli {

struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Returns the process exit code: 0 success, 1 failure, 2 usage error.
using CliHandler = int (*)(const std::vector<std::string>& args, CliStreams& io);

struct CliCommand {
  const char* name;
  const char* usage;    // one line, shown by "farlo-cli help"
  CliHandler run;
};

const std::vector<CliCommand>& Commands();

struct CliRegistration {
  explicit CliRegistration(const CliCommand& command);
};

// Runs farlo-cli with its arguments (argv without the program name).
int RunCli(const std::vector<std::string>& args, CliStreams& io);

}  // namespace farlo::cli
