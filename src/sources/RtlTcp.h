#pragma once
// Software radios: the rtl_tcp network protocol, the tuning of a dongle so
// that its DC spike stays off the station, and the texts that name them.
//
// rtl_tcp (port 1234 by default): the server first sends a 12-byte header,
// "RTL0", the tuner type and the number of gain steps (both 32-bit
// big-endian), then unsigned 8-bit IQ pairs for as long as the connection
// lasts. The client sends 5-byte commands: the command byte and a 32-bit
// big-endian value.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sources/NetClient.h"

namespace farlo {

namespace rtltcp {

inline constexpr int kDefaultPort = 1234;
inline constexpr std::size_t kHeaderSize = 12;

enum class Command : std::uint8_t {
  kFrequency = 0x01,       // centre frequency, Hz
  kSampleRate = 0x02,      // samples per second
  kGainMode = 0x03,        // 0 automatic, 1 manual
  kGain = 0x04,            // tenths of a dB
  kFreqCorrection = 0x05,  // ppm (signed)
};

std::array<std::uint8_t, 5> EncodeCommand(Command command, std::uint32_t value);

struct Header {
  std::uint32_t tunerType = 0;
  std::uint32_t gainCount = 0;
};
// False when the 12 bytes are no rtl_tcp header.
bool ParseHeader(std::string_view bytes, Header& header);
// "R820T" for the tuner types librtlsdr knows, "unknown tuner N" otherwise.
std::string TunerName(std::uint32_t tunerType);

}  // namespace rtltcp

// How a dongle is set for one station: the rate, and a centre away from the
// station so that the DC spike at the centre lies outside its channel.
struct SdrTuning {
  std::uint32_t sampleRate = 0;
  std::uint32_t centreHz = 0;
  double offsetHz = 0.0;  // the station, from the centre
};
inline constexpr std::uint32_t kSdrSampleRate = 1024000;
inline constexpr double kSdrTuningOffset = 250000.0;
SdrTuning PlanTuning(std::uint32_t stationHz);

// rtltcp://host[:port] (a name, an IPv4 address or [IPv6]).
struct RtlTcpAddress {
  std::string host;
  int port = rtltcp::kDefaultPort;
};
// False with the reason for a text that names no server.
bool ParseRtlTcpAddress(std::string_view text, RtlTcpAddress& address, std::string& error);

struct SdrSettings {
  // Tenths of a dB; negative for the tuner's automatic gain.
  int gainTenths = -1;
  int ppm = 0;
};

// A connection to an rtl_tcp server: reads the header, tunes, then hands
// every IQ byte on as it arrives (nothing is kept, whatever the server
// sends). Events come on the client's worker thread (see NetClient.h); a
// server that closes, stalls or sends something other than the protocol
// ends in one `failed`.
class CRtlTcpClient final : public CNetClient {
 public:
  struct Events {
    std::function<void(const rtltcp::Header& header)> ready;
    std::function<void(std::string_view iqBytes)> samples;
    std::function<void(const std::string& reason)> failed;
  };

  explicit CRtlTcpClient(Events events);
  ~CRtlTcpClient() override;
  CRtlTcpClient(const CRtlTcpClient&) = delete;
  CRtlTcpClient& operator=(const CRtlTcpClient&) = delete;

  // Connects and, once the header is in, sets the rate, gain, correction and
  // `tuning`'s centre. `timeout` bounds the connection, the header and any
  // pause in the samples.
  void Open(const RtlTcpAddress& address, const SdrTuning& tuning, const SdrSettings& settings,
            std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // A new centre frequency (any thread).
  void Tune(std::uint32_t centreHz);

 private:
  void OnConnected() override;
  void OnBytes(std::string_view bytes) override;
  void OnFailed(const std::string& reason) override;
  void Send(rtltcp::Command command, std::uint32_t value);

  Events m_events;
  std::chrono::milliseconds m_timeout{0};
  SdrTuning m_tuning;
  SdrSettings m_settings;
  // Worker thread only.
  std::string m_header;
  bool m_haveHeader = false;
  std::chrono::steady_clock::time_point m_deadlineSet;
};

}  // namespace farlo
