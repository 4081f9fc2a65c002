#pragma once
// Runs farlo-cli in-process with string streams, for the command tests.

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace farlo::test {

struct CliResult {
  int code = 0;
  std::string out;
  std::string err;
};

inline CliResult RunCliCapture(const std::vector<std::string>& args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  cli::CliStreams io{in, out, err};
  CliResult r;
  r.code = cli::RunCli(args, io);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace farlo::test
