#pragma once
// The frequency text: the current frequency as 6 characters in MHz with two
// decimals, right-aligned (" 87.50", "100.00"). The station database
// compares it as text, so every producer must write exactly this form.

#include <cstdint>
#include <string>

namespace farlo {

// The FM band that frequencies are accepted in, in kHz.
inline constexpr std::int32_t kBandLowKhz = 87500;
inline constexpr std::int32_t kBandHighKhz = 108000;

// A frequency in kHz as frequency text. The 1 kHz digit is dropped, not
// rounded (87525 gives " 87.52"). Meant for frequencies within the band;
// others still give a text, never wider than the number.
std::string KhzToFrequencyText(std::int32_t khz);

// Turns what the listener typed ("88,3", "883", "1079", " 101.5 ") into
// frequency text. Returns false, leaving the text as it was, when the text
// is not a frequency from 87.50 to 108.00 MHz.
bool NormaliseFrequencyText(std::string& text);

}  // namespace farlo
