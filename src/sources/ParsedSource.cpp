#include "sources/ParsedSource.h"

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
  return !ec && status.type() == std::filesystem::file_type::fifo;
#endif
}

}  // namespace

ParsedSource ParseSource(std::string_view text) {
  ParsedSource chosen;
  chosen.displayName = std::string(text);
  if (text.starts_with(kServerPrefix)) {
    chosen.kind = SourceKind::kXdrServer;
    chosen.target = std::string(text.substr(kServerPrefix.size()));
    // Shown before the address is known to be good: everything after the
    // last '@', which is where a password ends.
    const std::size_t at = text.rfind('@');
    if (at != std::string_view::npos) chosen.displayName = "tuner server " + std::string(text.substr(at + 1));
    xdr::ParseServerAddress(text, chosen.server, chosen.error);
    return chosen;
  }
  for (const Prefix& prefix : kPrefixes) {
    if (!text.starts_with(prefix.text)) continue;
    chosen.kind = prefix.kind;
    chosen.target = std::string(text.substr(prefix.text.size()));
    if (chosen.kind == SourceKind::kHexReplay && (chosen.target == "-" || IsNamedPipe(chosen.target)))
      chosen.kind = SourceKind::kHexStream;
    if (IsLiveSourceKind(chosen.kind) && chosen.target.empty()) chosen.error = "the source names no port or file";
    return chosen;
  }
  chosen.kind = SourceKind::kSerialPort;
  chosen.target = std::string(text);
  return chosen;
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
