#pragma once
// Subcommands of farlo-cli. Each lives in its own Cmd*.cpp and registers
// itself with a static CliRegistration, so adding one never touches main().

#include <iosfwd>
#include <map>
#include <set>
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

// Positional arguments and "--name [value]" options. "--" ends the options.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
};

// Splits args; returns false (with a message naming `command`) for an unknown
// option or a missing option value.
bool SplitArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flagOptions, const char* command, ParsedArgs& parsed, std::ostream& err);

// Runs farlo-cli with its arguments (argv without the program name).
int RunCli(const std::vector<std::string>& args, CliStreams& io);

}  // namespace farlo::cli
