#pragma once
// The texts that name an input, as the command line and the settings write
// them, read in one place:
//
//   COM1, /dev/ttyUSB0           a serial port (any other text too; "" is
//                                the port stored by the port selector)
//   capture:FILE                 a port capture, replayed through the reader
//   bits:FILE                    an ASCII RDS bit stream, replayed
//   hex:FILE                     group lines, replayed
//   hex:-  hex:FIFO              group lines from standard input or a named
//                                pipe, taken as they arrive
//   xdr-serial:PORT              an XDR receiver on a (USB) serial port
//   xdr://[password@]host[:port] a tuner server on the network
//   xdr-file:FILE                a recorded XDR line log, at a receiver's pace

#include <string>
#include <string_view>

#include "sources/XdrProtocol.h"

namespace farlo {

enum class SourceKind {
  kSerialPort,
  kCaptureReplay,
  kBitReplay,
  kHexReplay,
  kHexStream,
  kXdrSerial,
  kXdrServer,
  kXdrFile,
};

struct ParsedSource {
  SourceKind kind = SourceKind::kSerialPort;
  // The port or the path; for a tuner server the text after "xdr://".
  std::string target;
  // kXdrServer: the parsed address, with the password as written.
  xdr::ServerAddress server;
  // The text for the listener before the source is open; never a password
  // ("tuner server host:7373" for an address written with one).
  std::string displayName;
  // Why the text names no usable source ("" when it does).
  std::string error;
};

// Reads `text`. A hex source is a stream when its path is "-" or names a
// named pipe (the file system is asked), otherwise a replay. Whether a port
// or file exists is left to opening it.
ParsedSource ParseSource(std::string_view text);

// Sources that deliver whole groups or lines on a thread of their own (the
// XDR kinds and hex streams), rather than through the serial reader.
bool IsLiveSourceKind(SourceKind kind);

}  // namespace farlo
