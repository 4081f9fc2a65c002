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
//   mpx:FILE[,rate=R]            an FM multiplex recording (raw S16LE at R Hz,
//                                default 171000, or a WAV/FLAC file), at real time
//   mpx:-  mpx:FIFO[,rate=R]     the multiplex from standard input or a named
//                                pipe (rtl_fm -M fm -s 171k ... | farlo --source mpx:-)
//   rtltcp://host[:port]         an rtl_tcp server (port 1234 unless given)
//   rtlsdr:INDEX  rtlsdr:SERIAL  an RTL-SDR dongle on this machine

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
  kMpxReplay,
  kMpxStream,
  kRtlTcp,
  kRtlSdr,
};

struct ParsedSource {
  SourceKind kind = SourceKind::kSerialPort;
  // The port or the path; for a tuner server the text after "xdr://".
  std::string target;
  // kXdrServer: the parsed address, with the password as written.
  xdr::ServerAddress server;
  // kMpxReplay, kMpxStream: the rate of raw samples in Hz.
  double sampleRate = 171000.0;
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

// Sources that deliver whole groups, lines or samples on a thread of their
// own (the XDR kinds, hex streams and the software radios), rather than
// through the serial reader.
bool IsLiveSourceKind(SourceKind kind);

// The software-radio kinds: MPX recordings and pipes, rtl_tcp, RTL-SDR.
bool IsSdrSourceKind(SourceKind kind);

}  // namespace farlo
