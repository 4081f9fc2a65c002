#include "sources/XdrProtocol.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/FixedColumns.h"
#include "rds/FrequencyText.h"

namespace farlo::xdr {

namespace {

// `count` hex digits from `text` at `at`; -1 when one is not a hex digit.
long HexValue(std::string_view text, std::size_t at, std::size_t count) {
  long value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int d = HexDigitValue(text[at + i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

bool ParseInt(std::string_view text, std::int32_t& value) {
  if (text.empty()) return false;
  // The whole text must be a number: "12x", an empty text or a value outside int32 all give false.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

Report MalformedReport() {
  Report r;
  r.kind = ReportKind::kMalformed;
  return r;
}

// 18 hex digits carry four blocks and an error byte; 14 carry blocks 2 to 4, with block 1 taken
// from the last P report. Only blocks whose error class is at most maxErrorClass count as
// received; the others are stored as 0.
Report ParseGroup(std::string_view hex, int lastPi, int lastPiDoubt, int maxErrorClass) {
  Report r;
  r.kind = ReportKind::kGroup;
  std::array<long, 4> words{};
  long errors = 0;
  if (hex.size() == 18) {
    for (std::size_t i = 0; i < 4; ++i) words[i] = HexValue(hex, i * 4, 4);
    errors = HexValue(hex, 16, 2);
    // Block 1 takes the top two bits of the error byte: "4C" (0x4C) gives classes 1, 0, 3, 0.
    for (std::size_t i = 0; i < 4; ++i) r.errorClass[i] = static_cast<int>((errors >> (6 - 2 * i)) & 3);
  } else if (hex.size() == 14) {
    words[0] = lastPi;
    for (std::size_t i = 1; i < 4; ++i) words[i] = HexValue(hex, (i - 1) * 4, 4);
    errors = HexValue(hex, 12, 2);
    // Without a kept PI, block 1 is class 3; otherwise its class is the number of '?' in its P
    // report, capped at 3.
    r.errorClass[0] = lastPi < 0 ? 3 : std::min(lastPiDoubt, 3);
    // This form reads its error bits the other way round, with block 2 in the lowest two bits:
    // 0x34 gives classes 0, 1 and 3 for blocks 2, 3 and 4.
    r.errorClass[1] = static_cast<int>(errors & 3);
    r.errorClass[2] = static_cast<int>((errors >> 2) & 3);
    r.errorClass[3] = static_cast<int>((errors >> 4) & 3);
  } else {
    return MalformedReport();
  }
  if (errors < 0) return MalformedReport();
  for (std::size_t i = (hex.size() == 18 ? 0 : 1); i < 4; ++i)
    if (words[i] < 0) return MalformedReport();
  for (std::size_t i = 0; i < 4; ++i) {
    r.group.received[i] = words[i] >= 0 && r.errorClass[i] <= maxErrorClass;
    r.group.words[i] = r.group.received[i] ? static_cast<std::uint16_t>(words[i]) : 0;
  }
  return r;
}

Report ParseSignal(std::string_view rest) {
  if (rest.empty()) return MalformedReport();
  Report r;
  r.kind = ReportKind::kSignal;
  // 's' and 'S' set stereo, 'M' and 'S' set forced, 'm' sets neither; any other character is
  // malformed.
  switch (rest[0]) {
    case 'm':
      break;
    case 's':
      r.stereo = true;
      break;
    case 'M':
      r.forced = true;
      break;
    case 'S':
      r.stereo = true;
      r.forced = true;
      break;
    default:
      return MalformedReport();
  }
  std::string_view number = rest.substr(1);
  number = number.substr(0, number.find(','));
  // The level runs up to an optional comma and is at most 16 characters long. strtod must use all
  // of it, and IsSignalLevel must accept the result.
  if (number.empty() || number.size() > 16) return MalformedReport();
  // std::from_chars for double is not in every library this builds with.
  const std::string text(number);
  char* end = nullptr;
  const double level = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !IsSignalLevel(level)) return MalformedReport();
  r.level = level;
  return r;
}

}  // namespace

bool IsSignalLevel(double dbf) { return std::isfinite(dbf) && dbf >= kMinSignalDbf && dbf <= kMaxSignalDbf; }

// The kHz value goes out as decimal digits: 98500 gives the line T98500 with its line end.
std::string TuneCommand(std::int32_t khz) { return "T" + std::to_string(khz) + "\n"; }

Report ParseLine(std::string_view line, int lastPi, int lastPiDoubt, int maxErrorClass) {
  // A trailing carriage return is dropped, so CRLF and LF lines parse alike. An empty line gives a
  // default Report.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return {};
  const std::string_view rest = line.substr(1);
  switch (line[0]) {
    case 'T': {
      Report r;
      r.kind = ReportKind::kFrequency;
      // Only the text before a comma is the frequency, and it must be a positive whole number of
      // kHz.
      if (!ParseInt(rest.substr(0, rest.find(',')), r.khz) || r.khz <= 0) return MalformedReport();
      return r;
    }
    case 'S':
      return ParseSignal(rest);
    case 'P': {
      std::size_t digits = rest.find('?');
      if (digits == std::string_view::npos) digits = rest.size();
      if (digits != 4) return MalformedReport();
      const long pi = HexValue(rest, 0, 4);
      if (pi < 0) return MalformedReport();
      for (char c : rest.substr(4))
        if (c != '?') return MalformedReport();
      Report r;
      r.kind = ReportKind::kPi;
      r.pi = static_cast<std::uint16_t>(pi);
      r.piDoubt = static_cast<int>(rest.size() - 4);
      return r;
    }
    case 'R':
      return ParseGroup(rest, lastPi, lastPiDoubt, maxErrorClass);
    default: {
      // Reports of no use here: antenna, filter, gain, volume, squelch,
      // users online, the server's own lines. Anything else is no report.
      constexpr std::string_view kOthers = "ABCDFGIMNOQUVWXYZaox";
      Report r;
      r.kind = kOthers.find(line[0]) != std::string_view::npos ? ReportKind::kIgnored : ReportKind::kMalformed;
      return r;
    }
  }
}

void CLineReader::Feed(std::string_view bytes, const Sink& sink) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (!m_overlong) {
      // A line that would grow past kMaxLineLength is given up. Its text is dropped, and the rest
      // of it, up to the next newline, is skipped.
      if (m_partial.size() + piece.size() > kMaxLineLength) {
        m_overlong = true;
        m_partial.clear();
      } else {
        m_partial.append(piece);
      }
    }
    if (end == std::string_view::npos) return;
    bytes.remove_prefix(end + 1);
    if (m_overlong) {
      Overlong(sink);
    } else {
      Line(m_partial, sink);
    }
    m_partial.clear();
  }
}

void CLineReader::Finish(const Sink& sink) {
  if (m_overlong) {
    Overlong(sink);
  } else if (!m_partial.empty()) {
    Line(m_partial, sink);
  }
  m_partial.clear();
  m_overlong = false;
}

void CLineReader::Reset() {
  m_partial.clear();
  m_overlong = false;
  m_lastPi = -1;
  m_lastPiDoubt = 0;
}

void CLineReader::Overlong(const Sink& sink) {
  ++m_lines;
  ++m_malformed;
  m_overlong = false;
  if (sink) sink(MalformedReport());
}

void CLineReader::Line(std::string_view line, const Sink& sink) {
  if (line.empty() || line == "\r") return;
  ++m_lines;
  const Report r = ParseLine(line, m_lastPi, m_lastPiDoubt, m_maxErrorClass);
  switch (r.kind) {
    case ReportKind::kMalformed:
      ++m_malformed;
      break;
    case ReportKind::kPi:
      m_lastPi = r.pi;
      m_lastPiDoubt = r.piDoubt;
      break;
    case ReportKind::kFrequency:  // the PI kept for the older group form is another station's
    case ReportKind::kGroup:      // the P report belongs to the group that follows it
      m_lastPi = -1;
      break;
    default:
      break;
  }
  if (sink) sink(r);
}

std::string CLogin::OnLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  switch (m_state) {
    case State::kAwaitSalt: {
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      // The trimmed salt and the password are hashed together. The answer and the start command go
      // out as one string, and later lines are read as the verdict.
      std::string bytes(line);
      bytes += m_password;
      m_state = State::kAwaitResult;
      return m_sha1Hex(bytes) + "\n" + std::string(kStartCommand);
    }
    case State::kAwaitResult:
      if (line.substr(0, 2) == "OK") {
        m_state = State::kAuthorised;
      } else if (!line.empty() && line[0] == 'a') {
        m_state = State::kRefused;
      }
      return {};
    default:
      return {};
  }
}

bool ParseServerAddress(std::string_view text, ServerAddress& address, std::string& error) {
  constexpr std::string_view kScheme = "xdr://";
  if (text.substr(0, kScheme.size()) != kScheme) {
    error = std::string(kServerAddressForm);
    return false;
  }
  std::string_view rest = text.substr(kScheme.size());
  ServerAddress parsed;
  // The password may itself hold '@' or ':'; the host part never does.
  const std::size_t at = rest.rfind('@');
  if (at != std::string_view::npos) {
    parsed.password = std::string(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  std::string_view host = rest;
  std::string_view port;
  bool hasPort = false;
  if (!rest.empty() && rest.front() == '[') {  // [IPv6 address][:port]
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos || (close + 1 < rest.size() && rest[close + 1] != ':')) {
      error = "a numeric IPv6 address is written in brackets: xdr://[::1]:7373";
      return false;
    }
    host = rest.substr(1, close - 1);
    hasPort = close + 1 < rest.size();
    if (hasPort) port = rest.substr(close + 2);
  } else if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    if (host.find(':') != std::string_view::npos) {
      error = "a numeric IPv6 address is written in brackets: xdr://[::1]:7373";
      return false;
    }
    port = rest.substr(colon + 1);
    hasPort = true;
  }
  if (hasPort) {
    std::int32_t number = 0;
    if (!ParseInt(port, number) || number < 1 || number > 65535) {
      error = "the port of a tuner server is a number from 1 to 65535";
      return false;
    }
    parsed.port = number;
  }
  rest = host;
  if (rest.empty()) {
    error = "the tuner server's host name is missing";
    return false;
  }
  parsed.host = std::string(rest);
  // The address is written only on success. Without a port, parsed.port keeps the value a
  // default-constructed ServerAddress has.
  address = parsed;
  return true;
}

std::string PasswordFromEnvironment() {
  const char* value = std::getenv(kPasswordVariable);
  return value != nullptr ? std::string(value) : std::string();
}

void TakePasswordFromEnvironment(ServerAddress& address) {
  if (address.password.empty()) address.password = PasswordFromEnvironment();
}

std::string ServerAddressText(const ServerAddress& address) {
  // A host holding ':' is an IPv6 address and is put back in brackets, as ParseServerAddress
  // expects.
  const bool v6 = address.host.find(':') != std::string::npos;
  return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

std::string FrequencyTextOf(std::int32_t khz) {
  if (khz < kBandLowKhz || khz > kBandHighKhz) return {};
  return KhzToFrequencyText(khz);
}

}  // namespace farlo::xdr
