#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  farlo::cli::CliStreams io{std::cin, std::cout, std::cerr};
  return farlo::cli::RunCli(args, io);
}
