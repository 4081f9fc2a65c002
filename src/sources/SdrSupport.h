#pragma once
// Whether this build has the software-radio inputs (MPX and IQ recordings,
// rtl_tcp servers, RTL-SDR dongles). They need liquid-dsp; a build without it
// still knows their names and says why they cannot be used.

#include <string_view>

namespace farlo {

#if defined(FARLO_HAVE_SDR)
inline constexpr bool kSdrBuilt = true;
#else
inline constexpr bool kSdrBuilt = false;
#endif

inline constexpr std::string_view kSdrNotBuiltMessage =
    "this Farlo was not built with software-radio support (it needs liquid-dsp)";

}  // namespace farlo
