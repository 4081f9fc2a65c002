#pragma once
// `farlo-cli listen rtltcp://HOST[:PORT] | rtlsdr:N --freq MHZ`: a software
// radio tuned to a station for a while, then the station as "decode" prints
// it with the radio's level, RDS SNR and block error rate.

#include "cli/Cli.h"
#include "sources/ParsedSource.h"

namespace farlo::cli {

extern const char* const kListenSdrHelp;

// `chosen` is an rtltcp:// or rtlsdr: source. Returns 0, 1 when the radio
// cannot be reached or delivers nothing, 2 for a usage error.
int ListenSdr(const ParsedSource& chosen, const ParsedArgs& parsed, int seconds, CliStreams& io);

}  // namespace farlo::cli
