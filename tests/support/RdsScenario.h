#pragma once
// Readable RDS group lists for scenario tests and benchmarks: the groups a
// station sends for its PS, radiotext, AF lists, clock time, ECC, language
// and EON, and a stream builder that renders one scenario both as a bit
// stream and as hex group lines, with the same simulated time in each.
//
//   const Station yle{0x6201, 10};
//   CScenarioStream stream;
//   stream.Repeat(PsGroups(yle, "YLE X3M "), 5).Silence(12).Add(CtGroup(yle, 14, 32, +4));
//   replay.Replay(stream.BitText(), ReplayInput::kBits);
//   replay.Replay(stream.HexText(), ReplayInput::kHex);

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/RdsEncoder.h"

namespace farlo::test {

// What block B carries for every group of a station (and DI, MS and TA for
// type 0). DI bit i is the one sent with segment i.
struct Station {
  std::uint16_t pi = 0x6201;
  std::uint8_t pty = 0;
  bool tp = false;
  bool ta = false;
  bool music = true;
  std::uint8_t di = 0;
};

// Block B of a group: type, version, TP and PTY of the station, and the five
// low bits.
std::uint16_t BlockBWord(const Station& station, int groupType, bool versionB, unsigned low5);

// The AF code of a frequency in MHz (87.6 -> 1, 107.9 -> 204).
std::uint8_t AfCode(double mhz);

// An AF pair of a 0A group's block C.
using AfPair = std::pair<std::uint8_t, std::uint8_t>;
// The pair that carries nothing (two filler codes 205).
inline constexpr AfPair kAfFiller{205, 205};
// Method A: the count code (224 + n) with the first frequency, then the
// others two by two (a filler completes an odd last pair).
std::vector<AfPair> AfMethodA(std::initializer_list<double> mhz);
// Method B: the count code with the tuning frequency, then the tuning
// frequency paired with each other one.
std::vector<AfPair> AfMethodB(double tuningMhz, std::initializer_list<double> othersMhz);

// 0A groups of a PS (8 characters, padded with spaces): at least one per
// segment, and one per AF pair, cycling through the segments.
std::vector<Group> PsGroups(const Station& station, std::string_view ps, std::span<const AfPair> af = {});

// 2A radiotext: four characters per segment; a text shorter than 64 ends
// with a CR, the last segment padded with spaces.
std::vector<Group> RtGroups(const Station& station, bool abFlag, std::string_view text);
// 2B radiotext: two characters per segment, at most 32.
std::vector<Group> Rt2BGroups(const Station& station, bool abFlag, std::string_view text);

// 4A clock time: UTC hour and minute and the local offset in signed half hours.
Group CtGroup(const Station& station, int utcHour, int utcMinute, int offsetHalfHours);

// Programme item number: day, hour, minute.
struct Pin {
  int day = 0;
  int hour = 0;
  int minute = 0;
};
std::uint16_t PinWord(const Pin& pin);
// 1A with variant 0 (ECC) or variant 3 (language code), and the PIN in block D.
Group EccGroup(const Station& station, std::uint8_t ecc, const Pin& pin);
Group LanguageGroup(const Station& station, std::uint8_t lic, const Pin& pin);

// 14A groups about another network.
std::vector<Group> EonPsGroups(const Station& station, std::uint16_t otherPi, std::string_view ps, bool otherTp);
Group EonMappedGroup(const Station& station, std::uint16_t otherPi, double tuningMhz, double mappedMhz, bool otherTp);
Group EonPtyTaGroup(const Station& station, std::uint16_t otherPi, std::uint8_t pty, bool ta, bool otherTp);
Group EonPinGroup(const Station& station, std::uint16_t otherPi, const Pin& pin, bool otherTp);

// Blocks of a group that were not received, by bit: 1 A, 2 B, 4 C, 8 D.
inline constexpr std::uint8_t kMissA = 1, kMissB = 2, kMissC = 4, kMissD = 8;

// "6201 0408 E20D 5349", "----" for each missing block.
std::string HexLine(const Group& group, std::uint8_t missing = 0);
std::string HexLines(std::span<const Group> groups);

// One scenario as a bit stream and as hex lines. Every step adds whole
// groups' time to both, so the two replays see the same simulated clock.
class CScenarioStream {
 public:
  CScenarioStream& Add(const Group& group);
  CScenarioStream& Add(std::span<const Group> groups);
  CScenarioStream& Repeat(std::span<const Group> groups, std::size_t times);
  // A group whose blocks in `missing` were damaged on air: in the bit stream
  // each has one bit flipped (the synchroniser then loses the rest of the
  // group, as live), in hex it is "----".
  CScenarioStream& Damaged(const Group& group, std::uint8_t missing);
  // No signal for at least `seconds`: zero bits, or lines "---- ---- ---- ----".
  CScenarioStream& Silence(double seconds);
  // A noise burst of `groups` groups' length: random bits, or garbage lines
  // (binary junk, near-misses of the group format, an over-long line) and
  // empty groups.
  CScenarioStream& Noise(std::size_t groups, std::uint32_t seed);

  const Bits& BitStream() const { return m_bits; }
  std::string BitText() const { return ToAscii(m_bits); }
  const std::string& HexText() const { return m_hex; }
  // Simulated length in groups (104 bits each).
  std::size_t GroupCount() const { return m_groups; }

 private:
  Bits m_bits;
  std::string m_hex;
  std::size_t m_groups = 0;
};

// Hex group lines as an XDR receiver reports the same groups: "R", the four
// blocks, the error byte (class 3 for a lost block).
std::string HexToXdrLines(const std::string& hexText);

}  // namespace farlo::test
