#pragma once
// The frequency text: the current frequency as 6 characters in MHz with two
// decimals, right-aligned (" 87.50", "100.00"). The station database
// compares it as text, so every producer must write exactly this form.

#include <cstdint>
#include <string>
#include <string_view>

namespace farlo {

// The FM band that frequencies are accepted in, in kHz.
inline constexpr std::int32_t kBandLowKhz = 87500;
inline constexpr std::int32_t kBandHighKhz = 108000;

// A frequency in kHz as frequency text. The 1 kHz digit is dropped, not
// rounded (87525 gives " 87.52"). Meant for frequencies within the band;
// others still give a text, never wider than the number.
std::string KhzToFrequencyText(std::int32_t khz);

// What a typed frequency reads as.
struct FrequencyCheck {
  bool ok = false;
  std::string text;    // the frequency text (" 88.30", "101.50") when ok
  std::string reason;  // when not ok, why, naming the typed text
};

// Reads what the listener typed ("88,3", "883", "1079", " 101.5 ",
// "94.1 MHz"). Blanks around it are dropped, a comma stands for the point,
// and without a point "875" reads 87.5 and "1015" 101.5. Every character
// must belong to the number (a unit "MHz" may follow it): "94..3" and
// "94.00abc" are not frequencies, they are not read as 94.00. The value must
// lie from 87.50 to 108.00 MHz; more than two decimals round to the nearest
// hundredth. Every place a frequency is typed goes through this check.
FrequencyCheck CheckFrequencyText(std::string_view typed);

// The same as a replacement of `text`: true with the frequency text, or
// false leaving the text as it was.
bool NormaliseFrequencyText(std::string& text);

// A frequency text (or what a listener typed) in kHz, as a receiver is told
// to tune; 0 when it is no frequency of the band.
std::int32_t FrequencyTextToKhz(std::string_view text);

}  // namespace farlo
