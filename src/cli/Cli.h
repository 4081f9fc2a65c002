#pragma once
// Subcommands of farlo-cli. Each lives in its own Cmd*.cpp and registers
// itself with a static CliRegistration, so adding one never touches main().

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace farlo {
class CProgramFolder;
}

namespace farlo::cli {

// Texts of the core are Windows-1252 bytes. RunCli hands the commands an
// `out` that prints them as UTF-8 (unless "--encoding cp1252" is given);
// output that is a file's content (a screen dump) goes to Bytes(), which
// keeps the bytes as they are.
struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  std::ostream* bytes = nullptr;  // set by RunCli when `out` converts

  std::ostream& Bytes() { return bytes != nullptr ? *bytes : out; }
};

// Returns the process exit code: 0 success, 1 failure, 2 usage error.
using CliHandler = int (*)(const std::vector<std::string>& args, CliStreams& io);

struct CliCommand {
  const char* name;
  const char* usage;  // one line, shown by "farlo-cli help"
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

// The folder "ListFiles" of a program folder as a full path, for messages.
std::string ShownListFolder(const CProgramFolder& folder);
// "Cannot find StationList -files ..." on `err`, with the folder searched.
void ReportNoStationLists(std::ostream& err, const CProgramFolder& folder);

// Runs farlo-cli with its arguments (argv without the program name).
// "--encoding utf8|cp1252" (anywhere before "--") chooses how `out` prints
// texts; the default is UTF-8.
int RunCli(const std::vector<std::string>& args, CliStreams& io);

}  // namespace farlo::cli
