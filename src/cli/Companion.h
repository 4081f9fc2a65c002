#pragma once
// farlo-cli carries what every run needs. The software radios' libraries
// (liquid-dsp, libsndfile and the codecs it brings, librtlsdr and libusb)
// cost each process that loads them over 2 MB and a millisecond, so a
// script that sweeps hundreds of logs must not pay for them: they live in a
// companion program, farlo-cli-sdr, built from the same commands with the
// software radios in, and farlo-cli hands such runs over to it.

#include <string>

#include "cli/Cli.h"

namespace farlo::cli {

// Called by main() with the process's own arguments, so that a command can
// hand the whole run over. Commands run inside a test never see them.
void RememberProcessArguments(int argc, char** argv);

// Replaces this process with the companion program, run with the same
// arguments and streams. Returns only when that is not possible: not built,
// not found, or (as `why` says) the system refused to start it.
void RunInCompanion(CliStreams& io, std::string& why);

}  // namespace farlo::cli
