#pragma once
// The RDS settings record: the document's copy of the `RDS` settings section,
// which the decoder copies whole when settings are applied.

#include <cstdint>
#include <string>

namespace farlo {

struct RdsSettings {
  std::int32_t rbds = 0;                // RBDS: 1 selects the RBDS programme-type names
  std::int32_t validityOn = 3;          // ValidityOn: PI repetitions to adopt a PI; 0 switches decoding off
  std::int32_t validityOff = 60;        // ValidityOff: seconds without the PI before clearing; 60 or more: never
  std::int32_t underlinePs = 0;         // Underline_PS
  std::int32_t underlineEonPs = 0;      // Underline_EONPS
  std::int32_t fullPs = 0;              // FullPS
  std::int32_t showCr = 1;              // ShowCR
  std::int32_t showLf = 1;              // ShowLF
  std::int32_t qualityInterval = 1000;  // QualityInterval, milliseconds
  std::int32_t qualityAvgOn = 0;        // QualityAvgOn
  std::int32_t dst = 0;                 // DST: summer offsets for the country identification

  // Carried with the record but not read by the decoder.
  std::string portName = "COM1";  // COMport, written by Ostrin
  std::string countryString;      // CountryString: 243 '0'/'1' flags

  bool operator==(const RdsSettings&) const = default;
};

}  // namespace farlo
