/*
 * Holds the table of subcommands and the top-level run of farlo-cli. Each command file adds itself
 * to a function-local registry through a static CliRegistration object. RunCli takes "--encoding"
 * out of the arguments and, unless cp1252 is chosen, wraps `out` in a stream that converts
 * Windows-1252 to UTF-8. Dispatch then handles "help" or runs the handler whose name matches the
 * first argument. SplitArgs is the shared option splitter that commands use on the arguments they
 * are given.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <system_error>

#include "common/Cp1252.h"
#include "common/FixedColumns.h"
#include "common/ProgramFolder.h"
#include "stations/StationDatabase.h"

namespace farlo::cli {

namespace {
// The registry is a function-local static, so CliRegistration constructors that run from static
// initialisers in other files find it already built, whatever order those files are initialised
// in.
std::vector<CliCommand>& Registry() {
  static std::vector<CliCommand> commands;
  return commands;
}

// Passes Windows-1252 bytes on as UTF-8, without a buffer of its own, so
// that text written around it to the same target stays in order.
class CUtf8Buffer final : public std::streambuf {
 public:
  explicit CUtf8Buffer(std::ostream& target) : m_target(target) {}

 protected:
  // With no put area, every single character lands here. EOF counts as success and writes nothing.
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    xsputn(&c, 1);
    return ch;
  }
  // An all-ASCII chunk is written straight through. Any other chunk is converted as a whole. The
  // return is the caller's byte count n, not the longer UTF-8 length, or 0 once the target has
  // failed.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::string_view bytes(s, static_cast<std::size_t>(n));
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
      m_target.write(s, n);
    } else {
      const std::string utf8 = Cp1252ToUtf8(bytes);
      m_target.write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
    }
    return m_target ? n : 0;
  }
  int sync() override {
    m_target.flush();
    return m_target ? 0 : -1;
  }

 private:
  std::ostream& m_target;
};

void PrintUsage(std::ostream& out) {
  out << "usage: farlo-cli COMMAND [ARGS...]\n       farlo-cli help [COMMAND]\n\ncommands:\n";
  // Sorting a copy keeps the registry in registration order, which Dispatch and "help COMMAND"
  // search.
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
    // Only text starting with "--" plus at least one more character is an option. "-x" is always
    // positional. A bare "--" is dropped the first time and ends the options, so every later word,
    // including another "--", is positional.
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
      // When a value option repeats, the last value wins: "--a 1 --a 2" keeps "2". A repeated flag
      // simply stays in the set.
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

std::string ShownListFolder(const CProgramFolder& folder) {
  std::filesystem::path path = folder.Root() / std::string(kListFilesFolder);
  std::error_code ec;
  // If the absolute path cannot be formed, the relative one is shown instead. lexically_normal
  // drops "." parts from either.
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (!ec) path = absolute;
  return path.lexically_normal().string();
}

void ReportNoStationLists(std::ostream& err, const CProgramFolder& folder) {
  err << kNoStationListsMessage << '\n'
      << "farlo-cli: no station list (XXX.lst.txt) in " << ShownListFolder(folder) << '\n';
}

namespace {
int Dispatch(const std::vector<std::string>& args, CliStreams& io);
}  // namespace

int RunCli(const std::vector<std::string>& given, CliStreams& io) {
  // "--encoding" belongs to every command, so it is taken out here.
  std::vector<std::string> args;
  std::string encoding = "utf8";
  // "--encoding" is removed anywhere before "--". From "--" on, everything is copied unchanged,
  // the "--" included, so the command still sees where its options end.
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (given[i] == "--") {
      args.insert(args.end(), given.begin() + static_cast<std::ptrdiff_t>(i), given.end());
      break;
    }
    if (given[i] != "--encoding") {
      args.push_back(given[i]);
      continue;
    }
    if (i + 1 >= given.size()) {
      io.err << "farlo-cli: --encoding needs a value: utf8 or cp1252\n";
      return 2;
    }
    // The value is upper-cased before matching, so "utf-8" and "Windows-1252" are both accepted.
    encoding = ToUpperAscii(given[++i]);
    if (encoding == "UTF8" || encoding == "UTF-8") {
      encoding = "utf8";
    } else if (encoding == "CP1252" || encoding == "WINDOWS-1252") {
      encoding = "cp1252";
    } else {
      io.err << "farlo-cli: --encoding: unknown encoding '" << given[i] << "' (utf8 or cp1252)\n";
      return 2;
    }
  }
  // A non-null `bytes` means `out` already converts, so the stream is not wrapped a second time.
  if (encoding == "cp1252" || io.bytes != nullptr) return Dispatch(args, io);
  CUtf8Buffer buffer(io.out);
  std::ostream utf8(&buffer);
  // `bytes` points at the raw stream, so Bytes() writes files' contents without conversion.
  CliStreams converting{io.in, utf8, io.err, &io.out};
  const int code = Dispatch(args, converting);
  // The buffer writes through at once. Flushing here reaches its sync, which flushes io.out before
  // the code is returned.
  utf8.flush();
  return code;
}

namespace {
int Dispatch(const std::vector<std::string>& args, CliStreams& io) {
  // "help COMMAND" is checked first. With "help a b", two extra words give "2 given" and exit code
  // 2.
  if (args.size() >= 2 && args[0] == "help") {
    // One command's usage line, the same line the list and the manual page show.
    if (args.size() > 2) {
      io.err << "farlo-cli help: one COMMAND at most, " << args.size() - 1 << " given\n";
      return 2;
    }
    for (const auto& c : Registry()) {
      if (args[1] == c.name) {
        io.out << "usage: farlo-cli " << c.usage << '\n';
        return 0;
      }
    }
    io.err << "farlo-cli help: unknown command '" << args[1] << "'\n";
    PrintUsage(io.err);
    return 2;
  }
  // Plain "help", "--help" or "-h" lists the commands on `out` and returns 0. No arguments at all
  // lists them on `err` and returns 2.
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    if (args.empty()) io.err << "farlo-cli: COMMAND needed\n";
    PrintUsage(args.empty() ? io.err : io.out);
    return args.empty() ? 2 : 0;
  }
  for (const auto& c : Registry()) {
    // The handler gets the arguments after the command name.
    if (args[0] == c.name) return c.run({args.begin() + 1, args.end()}, io);
  }
  io.err << "farlo-cli: unknown command '" << args[0] << "'\n";
  PrintUsage(io.err);
  return 2;
}
}  // namespace

}  // namespace farlo::cli
