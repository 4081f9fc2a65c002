/*
 * Turns a source text into a kind, a target and a display name by trying the tuner-server prefix
 * first, then each entry of the prefix table in order, and otherwise taking the whole text as a
 * serial port. Hex and MPX paths that are "-" or a named pipe become stream kinds, and an MPX path
 * first loses a trailing rate option. Tuner-server and rtl_tcp addresses go through their own
 * parsers, which fill the error text. IsLiveSourceKind and IsSdrSourceKind sort the resulting
 * kinds for the callers.
 */
#include "sources/ParsedSource.h"

#include "sources/RtlTcp.h"

#include <charconv>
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
    {"xdr-serial:", SourceKind::kXdrSerial},  {"xdr-file:", SourceKind::kXdrFile}, {"mpx:", SourceKind::kMpxReplay},
    {"rtltcp://", SourceKind::kRtlTcp},       {"rtlsdr:", SourceKind::kRtlSdr},
};

// ",rate=R" at the end of an MPX path: the rate of raw samples.
void TakeRate(ParsedSource& chosen) {
  constexpr std::string_view kRate = ",rate=";
  // The last ",rate=" counts: "mpx:rec.raw,rate=250000" leaves target "rec.raw" and sampleRate
  // 250000. A text without it keeps the default rate.
  const std::size_t at = chosen.target.rfind(kRate);
  if (at == std::string::npos) return;
  const std::string value = chosen.target.substr(at + kRate.size());
  int rate = 0;
  // The end check rejects trailing text such as "250000Hz", and a number too large for an int
  // fails with result_out_of_range. On any error the target keeps the option and sampleRate stays
  // unchanged.
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), rate);
  if (value.empty() || ec != std::errc() || end != value.data() + value.size() || rate < 120000 || rate > 2000000) {
    chosen.error = "the rate must be a whole number of Hz from 120000 to 2000000, not '" + value + "'";
    return;
  }
  chosen.sampleRate = rate;
  chosen.target.resize(at);
}

constexpr std::string_view kServerPrefix = "xdr://";

bool IsNamedPipe(const std::string& path) {
#ifdef _WIN32
  (void)path;
  // On Windows no path counts as a pipe, so only "-" makes a stream.
  return false;
#else
  std::error_code ec;
  // The bytes are taken as UTF-8. A missing file or any other status error gives false, so that
  // path stays a replay and opening it reports the problem.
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
    // The parser is given the text with its prefix still on. Its error text is returned as it
    // stands, with no further check here.
    xdr::ParseServerAddress(text, chosen.server, chosen.error);
    return chosen;
  }
  for (const Prefix& prefix : kPrefixes) {
    if (!text.starts_with(prefix.text)) continue;
    chosen.kind = prefix.kind;
    chosen.target = std::string(text.substr(prefix.text.size()));
    // The rate comes off before the stream tests below, so the pipe check sees the bare path.
    if (chosen.kind == SourceKind::kMpxReplay) TakeRate(chosen);
    if (chosen.kind == SourceKind::kHexReplay && (chosen.target == "-" || IsNamedPipe(chosen.target)))
      chosen.kind = SourceKind::kHexStream;
    if (chosen.kind == SourceKind::kMpxReplay && (chosen.target == "-" || IsNamedPipe(chosen.target)))
      chosen.kind = SourceKind::kMpxStream;
    if (chosen.kind == SourceKind::kRtlTcp) {
      RtlTcpAddress address;
      // The parsed address is not kept here; only the check and its error text are used. On
      // failure the return skips the display name and the empty-target test.
      if (!ParseRtlTcpAddress(chosen.target, address, chosen.error)) return chosen;
      chosen.displayName = "rtl_tcp server " + chosen.target;
    }
    if (chosen.kind == SourceKind::kRtlSdr) chosen.displayName = "RTL-SDR " + chosen.target;
    // The error.empty() test keeps an earlier rate error. A live kind with nothing after its
    // prefix ("xdr-serial:", "mpx:") fails here, while an empty replay path such as "hex:" is left
    // to opening.
    if (chosen.error.empty() && IsLiveSourceKind(chosen.kind) && chosen.target.empty())
      chosen.error = "the source names no port or file";
    return chosen;
  }
  // Any text matching no prefix, "" included, is a serial port named as written.
  chosen.kind = SourceKind::kSerialPort;
  chosen.target = std::string(text);
  return chosen;
}

// kMpxReplay counts as live even though it replays a file. Serial ports, captures, bit and hex
// replays fall to the default.
bool IsLiveSourceKind(SourceKind kind) {
  switch (kind) {
    case SourceKind::kHexStream:
    case SourceKind::kXdrSerial:
    case SourceKind::kXdrServer:
    case SourceKind::kXdrFile:
    case SourceKind::kMpxReplay:
    case SourceKind::kMpxStream:
    case SourceKind::kRtlTcp:
    case SourceKind::kRtlSdr:
      return true;
    default:
      return false;
  }
}

// Every kind listed here is also a live kind.
bool IsSdrSourceKind(SourceKind kind) {
  return kind == SourceKind::kMpxReplay || kind == SourceKind::kMpxStream || kind == SourceKind::kRtlTcp ||
         kind == SourceKind::kRtlSdr;
}

}  // namespace farlo
