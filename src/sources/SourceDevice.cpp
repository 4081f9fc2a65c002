/*
 * Turns a source text into the device the serial reader listens to, together with the texts shown
 * to the listener. Kinds that are not file replays get the system serial port. The four file kinds
 * must name a plain file, which is read whole into memory and replayed through CCaptureDevice;
 * that device keeps a reference to the returned input. PortOpenFailure reopens a POSIX device only
 * to learn the system's reason.
 */
#include "sources/SourceDevice.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "sources/ParsedSource.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include "sources/PosixSerialDevice.h"
#endif

namespace farlo {

namespace {

// "COM1 (/dev/ttyS0)" where a port name stands for a device path.
std::string DescribePort(const std::string& portName) {
#ifndef _WIN32
  // An empty path means the name maps to no device, and a path equal to the name needs no second
  // spelling.
  const std::string path = PosixPortPath(portName);
  if (!path.empty() && path != portName) return portName + " (" + path + ")";
#endif
  return portName;
}

}  // namespace

std::string PortOpenFailure(const std::string& portName) {
#ifdef _WIN32
  (void)portName;
  return "the port is missing or in use by another program";
#else
  const std::string path = PosixPortPath(portName);
  if (path.empty()) return "not a port name: COM1 to COM4, or a device path such as /dev/ttyUSB0";
  // Asked again, without taking the port, so the system can say why.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    std::string reason = std::strerror(error);
    if (error == EACCES) reason += " (the user needs access to the device, often through the group dialout)";
    return reason;
  }
  // The open worked, so the device exists and may be used; isatty separates a terminal that
  // rejected the setup from a file that is no serial device at all.
  const bool terminal = ::isatty(fd) != 0;
  ::close(fd);
  return terminal ? "in use by another program, or it refused the line settings" : "not a serial device";
#endif
}

SourceDevice OpenSource(const std::string& source, const std::string& storedPortName, ICaptureReplayHooks* hooks) {
  SourceDevice result;
  const ParsedSource chosen = ParseSource(source);
  const SourceKind kind = chosen.kind;
  // Every kind but the four file kinds, live XDR sources included, gets the system port device.
  // The source text becomes the port name unless it is empty.
  if (kind != SourceKind::kCaptureReplay && kind != SourceKind::kBitReplay && kind != SourceKind::kHexReplay &&
      kind != SourceKind::kHexStream) {
    result.portName = source.empty() ? storedPortName : source;
    result.description = DescribePort(result.portName);
    result.device = CreateSystemSerialDevice();
    return result;
  }
  const std::string& path = chosen.target;
  result.description = "replay of " + path;
  // A replay reads its whole file at once: a folder, a pipe or a device
  // would leave nothing to replay, hold up the window or never end.
  std::error_code ec;
  // The path's bytes are taken as UTF-8. When status fails, for a missing file say, both checks
  // are skipped and the open below reports the reason.
  const auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
  if (!ec && std::filesystem::is_directory(status)) {
    result.error = "it is a folder, not a file";
    return result;
  }
  if (!ec && !std::filesystem::is_regular_file(status)) {
    result.error = kind == SourceKind::kHexReplay || kind == SourceKind::kHexStream
                       ? "not a plain file"
                       : "not a plain file (groups from a pipe are read with hex:PATH)";
    return result;
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    result.error = errno != 0 ? std::strerror(errno) : "the file cannot be read";
    return result;
  }
  if (kind == SourceKind::kCaptureReplay) {
    // A capture is already in the replay format and is copied as it stands. Bit and group files
    // are converted to capture text first.
    auto stream = std::make_unique<std::stringstream>();
    *stream << file.rdbuf();
    result.input = std::move(stream);
  } else {
    result.input = std::make_unique<std::istringstream>(kind == SourceKind::kBitReplay ? BitsToCapture(file)
                                                                                       : HexGroupsToCapture(file));
  }
  result.device = std::make_unique<CCaptureDevice>(*result.input, true, hooks);
  result.portName = path;
  result.replay = true;
  result.knowsFrequency = kind == SourceKind::kCaptureReplay;
  return result;
}

}  // namespace farlo
