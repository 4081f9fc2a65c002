#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

#include "cli/Cli.h"
#include "cli/Companion.h"
#include "common/FileSizeSignal.h"

#ifdef _WIN32
namespace {
// The arguments as UTF-8, the form they have on Linux: the narrow argv of
// Windows is in the ANSI code page and loses every character outside it.
std::vector<std::string> WindowsArguments() {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), bytes, nullptr, nullptr);
    arg.resize(arg.size() - 1);  // the terminating zero
    args.push_back(std::move(arg));
  }
  LocalFree(wide);
  return args;
}
}  // namespace
#endif

int main(int argc, char** argv) {
  farlo::IgnoreFileSizeSignal();
#ifdef _WIN32
  // Texts and printed files go out byte for byte: a text-mode stream would
  // turn every "\r\n" of a file into "\r\r\n" and "\n" into "\r\n".
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args = WindowsArguments();
  (void)argc;
  (void)argv;
#else
  std::vector<std::string> args(argv + 1, argv + argc);
  farlo::cli::RememberProcessArguments(argc, argv);
#endif
  std::ios::sync_with_stdio(false);
  farlo::cli::CliStreams io{std::cin, std::cout, std::cerr};
  return farlo::cli::RunCli(args, io);
}
