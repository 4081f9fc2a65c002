#pragma once
// `farlo-cli decode --input mpx|iq`: demodulates a recording of the FM
// multiplex (or of the IQ samples of a software radio) and prints the station
// as the other inputs do, with the block error rate after it.

#include <string>
#include <vector>

#include "cli/Cli.h"

namespace farlo::cli {

extern const char* const kDecodeSdrHelp;

// True when the arguments of "decode" ask for an mpx or iq input.
bool IsSdrInput(const std::vector<std::string>& args);

// Returns 0, 1 when the input cannot be read (or the build has no software
// radio), 2 for a usage error.
int RunDecodeSdr(const std::vector<std::string>& args, CliStreams& io);

}  // namespace farlo::cli
