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

bool SplitArgs(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flagOptions, const char* command, ParsedArgs& parsed, std::ostream& err) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.size() < 3 || a.compare(0, 2, "--") != 0) {
      if (a == "--" && !optionsEnded) {
        optionsEnded = true;
        continue;
      }
      parsed.positional.push_back(a);
      continue;
    }
    if (flagOptions.count(a)) {
      parsed.flags.insert(a);
    } else if (valueOptions.count(a)) {
      if (i + 1 >= args.size()) {
        err << "farlo-cli " << command << ": " << a << " needs a value\n";
        return false;
      }
      parsed.values[a] = args[++i];
    } else {
      err << "farlo-cli " << command << ": unknown option '" << a << "'\n";
      return false;
    }
  }
  return true;
}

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
