/*
 * Turns station settings and text into RDS groups by packing block B with BlockBWord and filling
 * blocks C and D for each group type, then renders scenarios through CScenarioStream. The stream
 * keeps a bit stream, hex lines and a group counter side by side, and every builder method appends
 * to all three in the same call. Add goes through Damaged with no block missing, so one path
 * writes both forms. HexToXdrLines converts the finished hex text into receiver lines with an
 * error byte.
 */
#include "support/RdsScenario.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace farlo::test {

namespace {

std::uint16_t Chars(char high, char low) {
  // Bytes go through unsigned char so characters above 0x7F do not sign-extend into the high byte.
  return static_cast<std::uint16_t>((static_cast<unsigned char>(high) << 8) | static_cast<unsigned char>(low));
}

std::uint16_t Pair(const AfPair& pair) { return static_cast<std::uint16_t>((pair.first << 8) | pair.second); }

// An arbitrary Modified Julian Day (2026-03-09); the decoder reads no date.
constexpr std::uint32_t kMjd = 61108;

}  // namespace

std::uint16_t BlockBWord(const Station& station, int groupType, bool versionB, unsigned low5) {
  // Type in bits 15-12, version bit 11, TP bit 10, PTY bits 9-5, low5 bits 4-0; type 0 with TP,
  // PTY 10 and low5 8 gives 0x400 | 0x140 | 8 = 0x0548.
  return static_cast<std::uint16_t>((groupType << 12) | (versionB ? 0x0800 : 0) | (station.tp ? 0x0400 : 0) |
                                    ((station.pty & 31u) << 5) | (low5 & 31u));
}

// lround absorbs binary rounding: 94.3 - 87.5 is slightly under 6.8, yet the code is 68.
std::uint8_t AfCode(double mhz) { return static_cast<std::uint8_t>(std::lround((mhz - 87.5) * 10.0)); }

std::vector<AfPair> AfMethodA(std::initializer_list<double> mhz) {
  std::vector<std::uint8_t> codes;
  for (double f : mhz) codes.push_back(AfCode(f));
  std::vector<AfPair> pairs;
  if (codes.empty()) return pairs;
  // {94.3, 97.1, 104.6} gives codes 68, 96, 171 and pairs (227, 68), (96, 171); with only 94.3 and
  // 97.1 the last pair becomes (96, 205). An empty list returns no pairs.
  pairs.emplace_back(static_cast<std::uint8_t>(224 + codes.size()), codes[0]);
  for (std::size_t i = 1; i < codes.size(); i += 2) {
    pairs.emplace_back(codes[i], i + 1 < codes.size() ? codes[i + 1] : kAfFiller.first);
  }
  return pairs;
}

std::vector<AfPair> AfMethodB(double tuningMhz, std::initializer_list<double> othersMhz) {
  const std::uint8_t tuning = AfCode(tuningMhz);
  std::vector<AfPair> pairs;
  // The count includes the tuning frequency: 94.3 with {97.1} gives (226, 68) then (68, 96).
  pairs.emplace_back(static_cast<std::uint8_t>(224 + 1 + othersMhz.size()), tuning);
  for (double f : othersMhz) pairs.emplace_back(tuning, AfCode(f));
  return pairs;
}

std::vector<Group> PsGroups(const Station& station, std::string_view ps, std::span<const AfPair> af) {
  std::string name(ps.substr(0, 8));
  name.resize(8, ' ');
  // With six AF pairs there are six groups, covering segments 0, 1, 2, 3, 0, 1; without AF there
  // are four, each with a filler pair in block C.
  const std::size_t count = std::max<std::size_t>(4, af.size());
  std::vector<Group> groups;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned segment = static_cast<unsigned>(i % 4);
    const unsigned low5 =
        (station.ta ? 0x10u : 0u) | (station.music ? 0x08u : 0u) | (((station.di >> segment) & 1u) << 2) | segment;
    groups.push_back(Group{station.pi, BlockBWord(station, 0, false, low5), Pair(i < af.size() ? af[i] : kAfFiller),
                           Chars(name[2 * segment], name[2 * segment + 1])});
  }
  return groups;
}

std::vector<Group> RtGroups(const Station& station, bool abFlag, std::string_view text) {
  std::string rt(text.substr(0, 64));
  // "HELLO" becomes "HELLO\r" and is padded to 8 characters, two groups with addresses 0 and 1; a
  // text of 64 or more gets no CR and sixteen groups.
  if (rt.size() < 64) rt += '\r';
  rt.resize((rt.size() + 3) / 4 * 4, ' ');
  std::vector<Group> groups;
  for (unsigned address = 0; address * 4 < rt.size(); ++address) {
    const std::size_t p = address * 4u;
    groups.push_back(Group{station.pi, BlockBWord(station, 2, false, (abFlag ? 0x10u : 0u) | address),
                           Chars(rt[p], rt[p + 1]), Chars(rt[p + 2], rt[p + 3])});
  }
  return groups;
}

std::vector<Group> Rt2BGroups(const Station& station, bool abFlag, std::string_view text) {
  std::string rt(text.substr(0, 32));
  if (rt.size() < 32) rt += '\r';
  rt.resize((rt.size() + 1) / 2 * 2, ' ');
  std::vector<Group> groups;
  for (unsigned address = 0; address * 2 < rt.size(); ++address) {
    const std::size_t p = address * 2u;
    // Version B puts the PI again in block C, so only block D carries text, two characters per
    // group.
    groups.push_back(Group{station.pi, BlockBWord(station, 2, true, (abFlag ? 0x10u : 0u) | address), station.pi,
                           Chars(rt[p], rt[p + 1])});
  }
  return groups;
}

Group CtGroup(const Station& station, int utcHour, int utcMinute, int offsetHalfHours) {
  const unsigned sign = offsetHalfHours < 0 ? 1u : 0u;
  const unsigned offset = static_cast<unsigned>(std::abs(offsetHalfHours)) & 31u;
  const auto hour = static_cast<unsigned>(utcHour);
  const auto minute = static_cast<unsigned>(utcMinute);
  // Block B's low bits carry MJD bits 16-15, block C MJD bits 14-0 above hour bit 4, block D hour
  // bits 3-0, minute, sign and offset; offsetHalfHours -3 gives sign 1 and offset 3.
  return Group{station.pi, BlockBWord(station, 4, false, (kMjd >> 15) & 3u),
               static_cast<std::uint16_t>(((kMjd & 0x7FFFu) << 1) | (hour >> 4)),
               static_cast<std::uint16_t>(((hour & 15u) << 12) | (minute << 6) | (sign << 5) | offset)};
}

std::uint16_t PinWord(const Pin& pin) {
  // Day in bits 15-11, hour 10-6, minute 5-0, without masking, so callers keep day and hour below
  // 32 and minute below 64: day 4, 20:15 gives 0x250F.
  return static_cast<std::uint16_t>((pin.day << 11) | (pin.hour << 6) | pin.minute);
}

Group EccGroup(const Station& station, std::uint8_t ecc, const Pin& pin) {
  // Bits 14-12 of block C hold the variant: 0 here for ECC, 3 in LanguageGroup.
  return Group{station.pi, BlockBWord(station, 1, false, 0), static_cast<std::uint16_t>(0x0000 | ecc), PinWord(pin)};
}

Group LanguageGroup(const Station& station, std::uint8_t lic, const Pin& pin) {
  return Group{station.pi, BlockBWord(station, 1, false, 0), static_cast<std::uint16_t>(0x3000 | lic), PinWord(pin)};
}

std::vector<Group> EonPsGroups(const Station& station, std::uint16_t otherPi, std::string_view ps, bool otherTp) {
  std::string name(ps.substr(0, 8));
  name.resize(8, ' ');
  std::vector<Group> groups;
  for (unsigned variant = 0; variant < 4; ++variant) {
    // Bit 4 of block B is the other network's TP; variants 0-3 carry its PS two characters at a
    // time in block C, and block D always carries its PI.
    groups.push_back(Group{station.pi, BlockBWord(station, 14, false, (otherTp ? 0x10u : 0u) | variant),
                           Chars(name[2 * variant], name[2 * variant + 1]), otherPi});
  }
  return groups;
}

Group EonMappedGroup(const Station& station, std::uint16_t otherPi, double tuningMhz, double mappedMhz, bool otherTp) {
  return Group{station.pi, BlockBWord(station, 14, false, (otherTp ? 0x10u : 0u) | 5u),
               Pair({AfCode(tuningMhz), AfCode(mappedMhz)}), otherPi};
}

Group EonPtyTaGroup(const Station& station, std::uint16_t otherPi, std::uint8_t pty, bool ta, bool otherTp) {
  return Group{station.pi, BlockBWord(station, 14, false, (otherTp ? 0x10u : 0u) | 13u),
               static_cast<std::uint16_t>(((pty & 31u) << 11) | (ta ? 1u : 0u)), otherPi};
}

Group EonPinGroup(const Station& station, std::uint16_t otherPi, const Pin& pin, bool otherTp) {
  return Group{station.pi, BlockBWord(station, 14, false, (otherTp ? 0x10u : 0u) | 14u), PinWord(pin), otherPi};
}

std::string HexLine(const Group& group, std::uint8_t missing) {
  const std::uint16_t words[4] = {group.a, group.b, group.c, group.d};
  std::string line;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) line += ' ';
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(words[i]));
    // Bit i of `missing` hides word i: kMissC (4) replaces the third word.
    line += (missing & (1u << i)) != 0 ? "----" : buf;
  }
  return line;
}

std::string HexLines(std::span<const Group> groups) {
  std::string text;
  for (const Group& g : groups) text += HexLine(g) + '\n';
  return text;
}

CScenarioStream& CScenarioStream::Add(const Group& group) { return Damaged(group, 0); }

CScenarioStream& CScenarioStream::Add(std::span<const Group> groups) {
  for (const Group& g : groups) Add(g);
  return *this;
}

CScenarioStream& CScenarioStream::Repeat(std::span<const Group> groups, std::size_t times) {
  for (std::size_t i = 0; i < times; ++i) Add(groups);
  return *this;
}

CScenarioStream& CScenarioStream::Damaged(const Group& group, std::uint8_t missing) {
  Bits bits = EncodeGroup(group);
  for (std::size_t block = 0; block < 4; ++block) {
    // Bit 3 of a block lies in its information word; inverting it makes that block fail its check.
    if ((missing & (1u << block)) != 0) bits[block * 26 + 3] ^= 1;
  }
  m_bits.insert(m_bits.end(), bits.begin(), bits.end());
  m_hex += HexLine(group, missing) + '\n';
  ++m_groups;
  return *this;
}

CScenarioStream& CScenarioStream::Silence(double seconds) {
  // At 1187.5 bits per second, 12 seconds is 14250 bits, 137.02 groups, rounded up to 138 groups
  // of 104 zero bits and 138 empty lines.
  const auto groups = static_cast<std::size_t>(std::ceil(seconds * 1187.5 / 104.0));
  m_bits.insert(m_bits.end(), groups * 104, 0);
  for (std::size_t i = 0; i < groups; ++i) m_hex += "---- ---- ---- ----\n";
  m_groups += groups;
  return *this;
}

CScenarioStream& CScenarioStream::Noise(std::size_t groups, std::uint32_t seed) {
  const Bits noise = RandomBits(groups * 104, seed);
  m_bits.insert(m_bits.end(), noise.begin(), noise.end());

  // The hex junk uses its own generator with the same seed, so it is reproducible but independent
  // of the noise bits.
  std::mt19937 random(seed);
  std::string junk(40, '\0');
  for (char& c : junk) {
    // Values run 1..255, never NUL, and a newline is replaced so the junk stays one line.
    c = static_cast<char>(random() % 255 + 1);
    if (c == '\n') c = '?';
  }
  m_hex += junk + '\n';
  m_hex += "6201 0408 E20D\n";            // a block short
  m_hex += "6201 0408 E20D 5349 0000\n";  // a block too many
  m_hex += "62G1 0408 E20D 5349\n";       // not hex
  m_hex += std::string(1000, '6') + '\n';
  // Only these empty lines, not the malformed ones above, are counted as groups.
  for (std::size_t i = 0; i < groups; ++i) m_hex += "---- ---- ---- ----\n";
  m_groups += groups;
  return *this;
}

std::string HexToXdrLines(const std::string& hexText) {
  std::istringstream lines(hexText);
  std::string line;
  std::string out;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    std::string blocks;
    unsigned errors = 0;
    // Words past the fourth are ignored; a line with fewer words yields fewer blocks, and an empty
    // line yields "R00".
    for (int i = 0; i < 4 && words >> word; ++i) {
      if (word == "----") {
        blocks += "0000";
        // Block i's two error bits sit at bit 6 - 2i: a lost A gives 0xC0, a lost D 0x03, so "----
        // 0408 E20D 5349" becomes "R00000408E20D5349C0".
        errors |= 3u << (6 - 2 * i);
      } else {
        blocks += word;
      }
    }
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02X", errors);
    out += "R" + blocks + byte + "\n";
  }
  return out;
}

}  // namespace farlo::test
