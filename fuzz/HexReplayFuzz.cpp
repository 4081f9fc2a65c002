// Arbitrary bytes as hex group lines, handed over in two chunks split at a
// point the input chooses, so lines that continue across chunks and
// over-long lines are covered as well as the groups themselves, with and
// without the lines' own time stamps as the clock. The input detection and
// the line reader look at the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sources/Replay.h"
#include "sources/ReplayReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const unsigned pick = size > 0 ? data[0] : 0;
  (void)farlo::DetectReplayInput(text);
  farlo::HexGroup group;
  (void)farlo::ReadHexLine(text.substr(0, text.find('\n')), group);

  farlo::ReplayOptions options;
  options.settings.validityOn = 1 + static_cast<int>(pick % 3);
  options.settings.validityOff = (pick & 0x40) != 0 ? 1 : 60;
  options.settings.fullPs = (pick >> 3) & 1;
  options.settings.rbds = (pick >> 4) & 1;
  options.lineTimes = (pick & 0x80) == 0;
  farlo::CRdsReplay replay(options);
  const std::size_t cut = size > 1 ? (static_cast<std::size_t>(data[size - 1]) * 257u) % size : 0;
  replay.TakeHexText(text.substr(0, cut));
  replay.TakeHexText(text.substr(cut));
  replay.EndHexText();

  const std::string report = farlo::StationText(replay.State());
  if (report.empty()) __builtin_trap();
  (void)farlo::ReplayInputNotes(replay.Stats());
  (void)farlo::ReplayNothingUsed(replay.Stats(), farlo::ReplayInput::kHex);
  return 0;
}
