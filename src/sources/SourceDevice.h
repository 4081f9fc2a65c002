#pragma once
// Where the serial reader takes its input from: the system's serial port, or
// a recorded file replayed in real time through the same reader thread, so a
// replay exercises exactly the live path.
//
//   COM1, /dev/ttyUSB0  a serial port
//   capture:FILE        a port capture (line changes, tuner bytes, pauses)
//   bits:FILE           an ASCII RDS bit stream ("0"/"1", other characters ignored)
//   hex:FILE            group lines "6201 0408 E20D 5349", "----" for a lost block

#include <iosfwd>
#include <memory>
#include <string>

#include "sources/CaptureReplay.h"
#include "sources/SerialDevice.h"

namespace farlo {

struct SourceDevice {
  std::unique_ptr<std::istream> input;  // must outlive the device
  std::unique_ptr<ISerialDevice> device;
  std::string portName;     // what OpenAndStart gets
  std::string description;  // for the listener: "COM1 (/dev/ttyS0)", "replay of FILE"
  bool replay = false;
  // False for replays of groups or bits, which carry no tuner words: the
  // frequency shown is then only what the listener typed.
  bool knowsFrequency = true;
  std::string error;  // non-empty: the source could not be used
};

// `source` empty: the system port named `storedPortName` (the COMport setting).
SourceDevice OpenSource(const std::string& source, const std::string& storedPortName, ICaptureReplayHooks* hooks);

// Why the system port `portName` cannot be opened, in the system's words
// ("No such file or directory", "Permission denied", ...).
std::string PortOpenFailure(const std::string& portName);

}  // namespace farlo
