#include "cli/Cli.h"

#include <algorithm>
#include <ostream>

namespace farlo::cli {

namespace {
std::vector<CliCommand>& Registry() {
  static std::vector<CliCommand> commands;
  return commands;
}

void PrintUsage(std::ostream& out) {
  out << "usage: farlo-cli COMMAND [ARGS...]\n\ncommands:\n";
  auto commands = Registry();
  std::sort(commands.begin(), commands.end(),
            [](const CliCommand& a, const CliCommand& b) { return std::string(a.name) < b.name; });
  for (const auto& c : commands) out << "  " << c.usage << '\n';
}
}  // namespace

const std::vector<CliCommand>& Commands() { return Registry(); }

CliRegistration::CliRegistration(const CliCommand& command) { Registry().push_back(command); }

int RunCli(const std::vector<std::string>& args, CliStreams& io) {
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    PrintUsage(args.empty() ? io.err : io.out);
    return args.empty() ? 2 : 0;
  }
  for (const auto& c : Registry()) {
    if (args[0] == c.name) return c.run({args.begin() + 1, args.end()}, io);
  }
  io.err << "farlo-cli: unknown command '" << args[0] << "'\n";
  PrintUsage(io.err);
  return 2;
}

}  // namespace farlo::cli
