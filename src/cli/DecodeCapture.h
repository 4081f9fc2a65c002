#pragma once
// `farlo-cli decode --input capture`: replays a port capture (RDS bits and
// tuner bytes, see sources/CaptureFormat.h) through the serial reader and
// prints the tuner's final state before the RDS station state.

#include <string>
#include <vector>

#include "cli/Cli.h"

namespace farlo::cli {

// One line of `farlo-cli help`/`decode --help` for the capture input.
extern const char* const kDecodeCaptureHelp;

// args: the arguments of "decode" (without the command name):
//   --input capture [--tuner TYPE] [--keep-rds INDEX] [--freq MHZ]
//   [--validity-on N] [--validity-off S] [--rbds] [--full-ps]
//   [--start YYYY-MM-DDTHH:MM:SS] [--events] [--realtime] [FILE|-]
// Prints "Freq: " with the final frequency text, for a tuner type other
// than "None" the "FM mode: ", "Ant: ", "Attn: " and "IF-filter: " lines,
// then the station state as `decode` prints it. Returns 0, 1 when the
// input cannot be read, 2 for a usage error.
int RunDecodeCapture(const std::vector<std::string>& args, CliStreams& io);

}  // namespace farlo::cli
