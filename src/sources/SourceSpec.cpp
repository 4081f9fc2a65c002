/*
 * Sorts a source text by its prefix into a SourceKind and a target, with a display name and, for
 * bad input, an error text. The tuner-server scheme is checked first, and its address is parsed by
 * xdr::ParseServerAddress. The prefixes in kPrefixes are then tried in order, and any other text,
 * an empty one included, is taken whole as a serial port name.
 */
#include "sources/SourceSpec.h"

#include <filesystem>
#include <system_error>

namespace farlo {

namespace {

struct Prefix {
  std::string_view text;
  SourceKind kind;
};

constexpr Prefix kPrefixes[] = {
    {"capture:", SourceKind::kCaptureReplay}, {"bits:", SourceKind::kBitReplay},   {"hex:", SourceKind::kHexReplay},
    {"xdr-serial:", SourceKind::kXdrSerial},  {"xdr-file:", SourceKind::kXdrFile},
};

constexpr std::string_view kServerPrefix = "xdr://";

bool IsNamedPipe(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  std::error_code ec;
  const auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
  // A failed status call counts as no pipe; on Windows no path is one.
  return !ec && status.type() == std::filesystem::file_type::fifo;
#endif
}

}  // namespace

SourceSpec ParseSource(std::string_view text) {
  SourceSpec spec;
  spec.displayName = std::string(text);
  if (text.starts_with(kServerPrefix)) {
    spec.kind = SourceKind::kXdrServer;
    spec.target = std::string(text.substr(kServerPrefix.size()));
    // Shown before the address is known to be good: everything after the
    // last '@', which is where a password ends.
    const std::size_t at = text.rfind('@');
    if (at != std::string_view::npos) spec.displayName = "tuner server " + std::string(text.substr(at + 1));
    xdr::ParseServerAddress(text, spec.server, spec.error);
    return spec;
  }
  for (const Prefix& prefix : kPrefixes) {
    if (!text.starts_with(prefix.text)) continue;
    spec.kind = prefix.kind;
    spec.target = std::string(text.substr(prefix.text.size()));
    // "hex:-", or "hex:" naming a named pipe, becomes kHexStream instead of kHexReplay.
    if (spec.kind == SourceKind::kHexReplay && (spec.target == "-" || IsNamedPipe(spec.target)))
      spec.kind = SourceKind::kHexStream;
    // Only the live kinds get an error for an empty target.
    if (IsLiveSourceKind(spec.kind) && spec.target.empty()) spec.error = "the source names no port or file";
    return spec;
  }
  spec.kind = SourceKind::kSerialPort;
  spec.target = std::string(text);
  return spec;
}

bool IsLiveSourceKind(SourceKind kind) {
  switch (kind) {
    case SourceKind::kHexStream:
    case SourceKind::kXdrSerial:
    case SourceKind::kXdrServer:
    case SourceKind::kXdrFile:
      return true;
    default:
      return false;
  }
}

}  // namespace farlo
