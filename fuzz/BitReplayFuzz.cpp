// Arbitrary bytes as an ASCII bit stream: every '0' and '1' goes through the
// synchroniser into the decoder. The first byte also picks the settings, so
// stations are adopted at once or after repeats, with and without FullPS.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sources/Replay.h"
#include "sources/ReplayReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const unsigned pick = size > 0 ? data[0] : 0;

  farlo::ReplayOptions options;
  options.settings.validityOn = 1 + static_cast<int>(pick % 3);
  options.settings.validityOff = (pick & 0x40) != 0 ? 1 : 60;
  options.settings.fullPs = (pick >> 3) & 1;
  options.settings.rbds = (pick >> 4) & 1;
  options.settings.underlinePs = (pick >> 5) & 1;
  farlo::CRdsReplay replay(options);
  replay.TakeBitText(text);

  const std::string report = farlo::StationText(replay.State());
  if (report.empty()) __builtin_trap();  // the labels are always written
  return 0;
}
