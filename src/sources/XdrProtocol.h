#pragma once
// The XDR line protocol of today's FM DX receivers (the TEF668x-based ones
// over USB serial) and of the tuner servers that put such a receiver on the
// network. Pure functions and small state over bytes, no I/O: the transports
// live in the platform layer, and a recorded line log replays through the
// same reader.
//
// One report per line, a letter then its value:
//   T<kHz>                    tuned frequency ("T94000")
//   S<m|s|M|S><level>[,...]   signal level in dBf; s/S stereo, M/S forced
//   P<PI hex>[?...]           the PI, one '?' per level of doubt
//   R<hex>                    one RDS group: 18 digits (A B C D and an error
//                             byte) or the older 14 (B C D and an error byte;
//                             block A is the last P report's PI)
// Every other letter (antenna, filter, gain, users online...) is ignored.
//
// The error byte gives each block an error class 0..3 (0 none, 1 and 2
// corrected, 3 uncorrectable); a block whose class exceeds the accepted
// class counts as lost, exactly like a block the synchroniser never found.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "rds/HexGroup.h"

namespace farlo::xdr {

inline constexpr int kDefaultPort = 7373;
inline constexpr int kSerialBaud = 115200;
// Longer lines are no report of this protocol: they are dropped whole.
inline constexpr std::size_t kMaxLineLength = 128;
// Blocks of class 0 and 1 (no error, a small error corrected) are used.
inline constexpr int kDefaultMaxErrorClass = 1;

// Signal levels a receiver can report, in dBf; anything else (nan, inf,
// -1e300) is no level.
inline constexpr double kMinSignalDbf = -50.0;
inline constexpr double kMaxSignalDbf = 150.0;
bool IsSignalLevel(double dbf);

// Commands to the receiver.
inline constexpr std::string_view kStartCommand = "x\n";
std::string TuneCommand(std::int32_t khz);  // "T94000\n"

enum class ReportKind { kNone, kFrequency, kSignal, kPi, kGroup, kIgnored, kMalformed };

struct Report {
  ReportKind kind = ReportKind::kNone;
  std::int32_t khz = 0;             // kFrequency
  double level = 0.0;               // kSignal, dBf
  bool stereo = false;              // kSignal
  bool forced = false;              // kSignal: mono or stereo forced by the listener
  std::uint16_t pi = 0;             // kPi
  int piDoubt = 0;                  // kPi: the number of '?' marks
  HexGroup group;                   // kGroup: blocks within the accepted class
  std::array<int, 4> errorClass{};  // kGroup: per block A B C D, 3 when unknown
};

// One line without its line end (a trailing CR is ignored). `lastPi` and
// `lastPiDoubt` stand in for block A of the older R form; pass a negative PI
// when none was reported since the last retune.
Report ParseLine(std::string_view line, int lastPi, int lastPiDoubt, int maxErrorClass = kDefaultMaxErrorClass);

// Cuts a byte stream into lines and parses them. Bytes may arrive in any
// pieces; memory stays bounded (an overlong line is dropped as a whole and
// counted as malformed).
class CLineReader {
 public:
  using Sink = std::function<void(const Report&)>;
  explicit CLineReader(int maxErrorClass = kDefaultMaxErrorClass) : m_maxErrorClass(maxErrorClass) {}

  // Parses every line completed by `bytes` and hands each report to `sink`
  // (a malformed or overlong line as kMalformed; blank lines give none).
  void Feed(std::string_view bytes, const Sink& sink);
  // A line still waiting for its end when the input ended.
  void Finish(const Sink& sink);
  // Forgets a half line and the PI kept for the older R form (after a
  // reconnection or a retune).
  void Reset();

  std::uint64_t Lines() const { return m_lines; }
  std::uint64_t Malformed() const { return m_malformed; }

 private:
  void Line(std::string_view line, const Sink& sink);
  void Overlong(const Sink& sink);

  std::string m_partial;
  bool m_overlong = false;
  int m_lastPi = -1;
  int m_lastPiDoubt = 0;
  int m_maxErrorClass;
  std::uint64_t m_lines = 0;
  std::uint64_t m_malformed = 0;
};

// The tuner server's login: the server's first line is a salt; the client
// answers with the lower-case hex SHA-1 of the salt followed by the password,
// then the start command; the server's answer is a line "OK..." (authorised)
// or "a..." (refused). The hash comes from the caller's function
// (common/Sha1.h), so a test can see exactly which bytes are hashed.
class CLogin {
 public:
  enum class State { kAwaitSalt, kAwaitResult, kAuthorised, kRefused };
  using Sha1Hex = std::function<std::string(std::string_view bytes)>;

  CLogin(std::string password, Sha1Hex sha1Hex) : m_password(std::move(password)), m_sha1Hex(std::move(sha1Hex)) {}

  // Takes one line of the server during the login; returns what to send (may
  // be empty). Lines after the login has ended change nothing.
  std::string OnLine(std::string_view line);
  State GetState() const { return m_state; }
  bool Done() const { return m_state == State::kAuthorised || m_state == State::kRefused; }

 private:
  std::string m_password;
  Sha1Hex m_sha1Hex;
  State m_state = State::kAwaitSalt;
};

// Why a text that is not "xdr://..." names no tuner server.
inline constexpr std::string_view kServerAddressForm = "a tuner server is written xdr://[password@]host[:port]";

// A tuner server's address as the listener writes it:
// "xdr://[password@]host[:port]" (the port 7373 when none is given).
struct ServerAddress {
  std::string password;
  std::string host;
  int port = kDefaultPort;
};
// False, with the reason in `error`, when `text` is not such an address. A
// numeric IPv6 address is written in brackets ("xdr://[::1]:7373"): without
// them its colons could not be told from the port's.
bool ParseServerAddress(std::string_view text, ServerAddress& address, std::string& error);
// A password on the command line can be read by every user of the machine
// (ps), so an address written without one takes the value of this
// environment variable, when it is set.
inline constexpr const char* kPasswordVariable = "FARLO_XDR_PASSWORD";
std::string PasswordFromEnvironment();  // "" when the variable is not set
void TakePasswordFromEnvironment(ServerAddress& address);

// "host:port" for messages, "[::1]:7373" for an IPv6 address; never the
// password.
std::string ServerAddressText(const ServerAddress& address);

// The frequency of a T report as frequency text (" 94.00"), or "" when it
// lies outside the FM band.
std::string FrequencyTextOf(std::int32_t khz);

}  // namespace farlo::xdr
