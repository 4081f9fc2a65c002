#pragma once
// The tuner words that the tuner interface passes on: the synthesizer (PLL)
// words and status words of the Sony models, and the Kenwood synthesizer
// words. A received chunk is one or two words; its length says which.
//
// The interface taps the tuner's serial control lines at an arbitrary bit
// position, so each word is searched for its marker or sync pattern over a
// range of shifts before its fields are read.

#include <cstdint>
#include <optional>

#include "tuner/TunerRecord.h"

namespace farlo {

// Reverses the low `bits` bits: bit bits-1 becomes bit 0, and so on.
std::uint32_t ReverseBits(std::uint32_t value, int bits);

// The first four bytes of an 8-byte Sony chunk as a frequency in kHz (not
// yet checked against the band), or nothing when the marker 0x14 is missing.
std::optional<std::int32_t> DecodeSonyFrequency(const std::uint8_t* bytes);

struct SonyStatus {
  int fmMode = 0;         // 1 stereo
  int antenna = 0;        // 1 antenna B
  int filter = 0;         // 1 wide
  int attenuator = 0;     // 1 shown as "Off"
  bool hasLines = false;  // antenna, filter and attenuator were read
};

// A 4-byte Sony status chunk for the given model (marker 0x81 for the
// ST-SE520, 0x94 for the others), or nothing when the marker is missing or
// the model is not a Sony.
std::optional<SonyStatus> DecodeSonyStatus(const std::uint8_t* bytes, TunerModel model);

// Three bytes of a Kenwood chunk as a frequency in kHz (not yet checked
// against the band), or nothing without the sync pattern.
std::optional<std::int32_t> DecodeKenwoodFrequency(const std::uint8_t* bytes);

}  // namespace farlo
