/*
 * Connects to an rtl_tcp server and turns its byte stream into IQ samples for the caller. Open
 * stores the tuning and settings, clears any earlier header and starts the connection. OnConnected
 * sets a deadline for the header to arrive. OnBytes builds the 12-byte header across reads, then
 * sends the setup commands and fires `ready`. Every later byte goes to `samples`, and the deadline
 * is renewed at most every 100 ms. The free functions encode commands, parse the header and
 * addresses, name tuners and plan the offset centre.
 */
#include "sources/RtlTcp.h"

#include <charconv>
#include <utility>

namespace farlo {

namespace rtltcp {

// The value goes out most significant byte first, so kFrequency with 88000000 (0x053EC600) becomes
// 01 05 3E C6 00.
std::array<std::uint8_t, 5> EncodeCommand(Command command, std::uint32_t value) {
  return {static_cast<std::uint8_t>(command), static_cast<std::uint8_t>(value >> 24),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value)};
}

namespace {
// The first byte ends up most significant; callers pass exactly four bytes.
std::uint32_t BigEndian(std::string_view bytes) {
  std::uint32_t v = 0;
  for (char c : bytes) v = (v << 8) | static_cast<unsigned char>(c);
  return v;
}
}  // namespace

// On false, `header` is left untouched.
bool ParseHeader(std::string_view bytes, Header& header) {
  if (bytes.size() != kHeaderSize || bytes.substr(0, 4) != "RTL0") return false;
  header.tunerType = BigEndian(bytes.substr(4, 4));
  header.gainCount = BigEndian(bytes.substr(8, 4));
  return true;
}

std::string TunerName(std::uint32_t tunerType) {
  static constexpr const char* kNames[] = {"unknown tuner", "E4000", "FC0012", "FC0013", "FC2580", "R820T", "R828D"};
  // Index 0 is excluded, so type 0 gives "unknown tuner 0", and 7 gives "unknown tuner 7".
  if (tunerType > 0 && tunerType < std::size(kNames)) return kNames[tunerType];
  return "unknown tuner " + std::to_string(tunerType);
}

}  // namespace rtltcp

SdrTuning PlanTuning(std::uint32_t stationHz) {
  SdrTuning t;
  t.sampleRate = kSdrSampleRate;
  t.offsetHz = kSdrTuningOffset;
  // The centre sits below the station by the offset: 98500000 Hz gives a centre of 98250000 Hz.
  t.centreHz = stationHz - static_cast<std::uint32_t>(kSdrTuningOffset);
  return t;
}

bool ParseRtlTcpAddress(std::string_view text, RtlTcpAddress& address, std::string& error) {
  constexpr std::string_view kPrefix = "rtltcp://";
  if (text.starts_with(kPrefix)) text.remove_prefix(kPrefix.size());
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  // Resetting gives the default port 1234 when the text names none.
  address = {};
  std::string_view port;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
      error = "the IPv6 address has no closing ']' (rtltcp://[::1]:1234)";
      return false;
    }
    address.host = std::string(text.substr(1, close - 1));
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') {
        error = "only a port may follow the address (rtltcp://[::1]:1234)";
        return false;
      }
      port = rest.substr(1);
    }
  } else {
    // The last colon splits host from port. With no colon, substr(0, npos) keeps the whole text as
    // the host.
    const std::size_t colon = text.rfind(':');
    address.host = std::string(text.substr(0, colon));
    if (colon != std::string_view::npos) port = text.substr(colon + 1);
  }
  if (address.host.empty()) {
    error = "the address names no host (rtltcp://HOST[:PORT])";
    return false;
  }
  // A colon with nothing after it still reaches the check, so "host:" fails with the port text ''.
  if (!port.empty() || text.find(':') != std::string_view::npos) {
    int value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars must consume the whole text: "12ab", "0" and "70000" are all refused.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
      error = "the port must be a number from 1 to 65535, not '" + std::string(port) + "'";
      return false;
    }
    address.port = value;
  }
  return true;
}

CRtlTcpClient::CRtlTcpClient(Events events) : CNetClient("the rtl_tcp server"), m_events(std::move(events)) {}

CRtlTcpClient::~CRtlTcpClient() { Stop(); }

void CRtlTcpClient::Open(const RtlTcpAddress& address, const SdrTuning& tuning, const SdrSettings& settings,
                         std::chrono::milliseconds timeout) {
  // Stopping first ends any earlier connection before its state is overwritten, so a new server's
  // header is read from scratch.
  Stop();
  m_timeout = timeout;
  m_tuning = tuning;
  m_settings = settings;
  m_header.clear();
  m_haveHeader = false;
  // A host containing ':' is bracketed for messages, e.g. "[::1]:1234".
  const std::string where = (address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host) +
                            ":" + std::to_string(address.port);
  Start(address.host, static_cast<std::uint16_t>(address.port), where, timeout);
}

void CRtlTcpClient::Send(rtltcp::Command command, std::uint32_t value) {
  const auto bytes = rtltcp::EncodeCommand(command, value);
  Write(std::string(bytes.begin(), bytes.end()));
}

void CRtlTcpClient::Tune(std::uint32_t centreHz) { Send(rtltcp::Command::kFrequency, centreHz); }

void CRtlTcpClient::OnConnected() { SetDeadline(m_timeout, PeerAt(true) + " sent no rtl_tcp header"); }

void CRtlTcpClient::OnBytes(std::string_view bytes) {
  if (!m_haveHeader) {
    // Only the missing header bytes are taken; the rest of this read is already samples and is
    // handled below.
    const std::size_t take = std::min(bytes.size(), rtltcp::kHeaderSize - m_header.size());
    m_header.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (m_header.size() < rtltcp::kHeaderSize) return;
    rtltcp::Header header;
    if (!rtltcp::ParseHeader(m_header, header)) {
      Fail(PeerAt(true) + " does not speak the rtl_tcp protocol (no \"RTL0\" header)");
      return;
    }
    m_haveHeader = true;
    // The setup order is rate, gain mode (0 = automatic when gainTenths is negative), manual gain
    // only in manual mode, ppm and then the centre. A negative ppm is sent in two's complement, so
    // -2 becomes 0xFFFFFFFE.
    Send(rtltcp::Command::kSampleRate, m_tuning.sampleRate);
    Send(rtltcp::Command::kGainMode, m_settings.gainTenths < 0 ? 0 : 1);
    if (m_settings.gainTenths >= 0) Send(rtltcp::Command::kGain, static_cast<std::uint32_t>(m_settings.gainTenths));
    Send(rtltcp::Command::kFreqCorrection, static_cast<std::uint32_t>(m_settings.ppm));
    Send(rtltcp::Command::kFrequency, m_tuning.centreHz);
    // Stamping the time here delays the next renewal by at least 100 ms.
    m_deadlineSet = std::chrono::steady_clock::now();
    SetDeadline(m_timeout, PeerAt(true) + " stopped sending samples");
    if (m_events.ready) m_events.ready(header);
  }
  if (bytes.empty()) return;
  // A stall is noticed by the deadline, renewed a few times a second rather
  // than for every read.
  const auto now = std::chrono::steady_clock::now();
  if (now - m_deadlineSet > std::chrono::milliseconds(100)) {
    m_deadlineSet = now;
    SetDeadline(m_timeout, PeerAt(true) + " stopped sending samples");
  }
  if (m_events.samples) m_events.samples(bytes);
}

void CRtlTcpClient::OnFailed(const std::string& reason) {
  if (m_events.failed) m_events.failed(reason);
}

}  // namespace farlo
