// Arbitrary bytes as hex group lines, handed over in two chunks split at a
// point the input chooses, so lines that continue across chunks and
// over-long lines are covered as well as the groups themselves. The input
// detection looks at the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rds/Replay.h"
#include "rds/ReplayReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const unsigned pick = size > 0 ? data[0] : 0;
  (void)farlo::DetectReplayInput(text);

  farlo::ReplayOptions options;
  options.settings.validityOn = 1 + static_cast<int>(pick % 3);
  options.settings.validityOff = (pick & 0x40) != 0 ? 1 : 60;
  options.settings.fullPs = (pick >> 3) & 1;
  options.settings.rbds = (pick >> 4) & 1;
  farlo::CRdsReplay replay(options);
  const std::size_t cut = size > 1 ? (static_cast<std::size_t>(data[size - 1]) * 257u) % size : 0;
  replay.TakeHexText(text.substr(0, cut));
  replay.TakeHexText(text.substr(cut));
  replay.EndHexText();

  const std::string report = farlo::StationText(replay.State());
  if (report.empty()) __builtin_trap();
  return 0;
}
