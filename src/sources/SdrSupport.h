#pragma once
// Whether this build has the software-radio inputs (MPX and IQ recordings,
// rtl_tcp servers, RTL-SDR dongles). They need liquid-dsp; a build without it
// still knows their names and says why they cannot be used.

#include <cstdint>
#include <string_view>

namespace farlo {

#if defined(FARLO_HAVE_SDR)
inline constexpr bool kSdrBuilt = true;
#else
inline constexpr bool kSdrBuilt = false;
#endif

inline constexpr std::string_view kSdrNotBuiltMessage =
    "this Farlo was not built with software-radio support (it needs liquid-dsp)";

// The block error rate of demodulated bits: the share of the blocks `bits`
// could hold that the synchroniser did not find (0 to 1).
inline double BlockErrorRate(std::uint64_t bits, std::uint64_t blocks) {
  const std::uint64_t possible = bits / 26;
  if (possible == 0) return 1.0;
  return blocks >= possible ? 0.0 : 1.0 - static_cast<double>(blocks) / static_cast<double>(possible);
}

}  // namespace farlo
