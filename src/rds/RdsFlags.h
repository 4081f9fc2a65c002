#pragma once
// Change flags returned by the group decoder (and by the screen-dump copy):
// each names the panels whose texts have changed.

#include <cstdint>
#include <string_view>

namespace farlo::rdsflag {

inline constexpr std::uint32_t kNewPi = 0x0001;    // a new PI was adopted
inline constexpr std::uint32_t kCountry = 0x0002;  // the country identification rose to a higher level
inline constexpr std::uint32_t kDi = 0x0004;
inline constexpr std::uint32_t kMs = 0x0008;
inline constexpr std::uint32_t kPty = 0x0010;
inline constexpr std::uint32_t kTa = 0x0020;
inline constexpr std::uint32_t kTp = 0x0040;
inline constexpr std::uint32_t kAf = 0x0080;
inline constexpr std::uint32_t kCt = 0x0100;
inline constexpr std::uint32_t kEcc = 0x0200;
inline constexpr std::uint32_t kEon = 0x0400;
inline constexpr std::uint32_t kLic = 0x0800;
inline constexpr std::uint32_t kPin = 0x1000;
inline constexpr std::uint32_t kPs = 0x2000;
inline constexpr std::uint32_t kRt = 0x4000;
// The basic fields. kExtras lies beyond: the change lines of a replay and
// everything built on these fifteen leave it alone.
inline constexpr std::uint32_t kAll = 0x7FFF;
// Something of RdsSentExtras changed (ODA list, RT+, PTYN, long PS, eRT,
// slow-labelling extras, TMC); the clock's date comes with kCt, the other
// networks' extras with kEon.
inline constexpr std::uint32_t kExtras = 0x8000;

// Short name of one flag ("PI", "Country", "DI", "MS", "PTY", "TA", "TP",
// "AF", "CT", "ECC", "EON", "Lang", "PIN", "PS", "RT"); empty for anything
// that is not exactly one known flag.
constexpr std::string_view Name(std::uint32_t flag) {
  switch (flag) {
    case kNewPi:
      return "PI";
    case kCountry:
      return "Country";
    case kDi:
      return "DI";
    case kMs:
      return "MS";
    case kPty:
      return "PTY";
    case kTa:
      return "TA";
    case kTp:
      return "TP";
    case kAf:
      return "AF";
    case kCt:
      return "CT";
    case kEcc:
      return "ECC";
    case kEon:
      return "EON";
    case kLic:
      return "Lang";
    case kPin:
      return "PIN";
    case kPs:
      return "PS";
    case kRt:
      return "RT";
    default:
      return {};
  }
}

}  // namespace farlo::rdsflag

namespace farlo::eonfield {

// Field bits of the EON entry the decoder touched last.
inline constexpr std::uint32_t kPs = 0x01;
inline constexpr std::uint32_t kTuningFrequency = 0x02;  // a slot of the shared tuning table was filled
inline constexpr std::uint32_t kMappedFrequency = 0x04;  // a matching frequency of the entry was filled
inline constexpr std::uint32_t kPtyTa = 0x08;
inline constexpr std::uint32_t kPin = 0x10;
inline constexpr std::uint32_t kPi = 0x20;
inline constexpr std::uint32_t kTp = 0x40;
inline constexpr std::uint32_t kAf = 0x80;        // variant 4: an AF of the other network
inline constexpr std::uint32_t kLinkage = 0x100;  // variant 12
inline constexpr std::uint32_t kAll = 0x1FF;

}  // namespace farlo::eonfield
