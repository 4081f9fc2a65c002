// The screen dump reader on arbitrary bytes, and the writer on whatever the
// reader accepts.
//
// An input whose first byte is even is read as a dump as it is. One whose
// first byte is odd edits a well-formed dump instead: the rest is cut at
// '\n' into edits whose first byte picks a line (and, with its top bit, an
// insert instead of a replacement), so the fuzzer reaches the later parts of
// the format without a seed corpus.
//
// Checked: nothing crashes or grows without bound; every dump the reader
// accepts is written so that the reader accepts it again; and without
// ampersands (whose older doubled form the reader keeps), writing what was
// read back gives the same text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/ScreenDumpFile.h"
#include "rds/StationState.h"

namespace {

std::vector<std::string> TemplateLines() {
  farlo::RdsStationState s;
  s.piText = "62C1";
  s.eccText = "E2";
  s.ptyName = "Pop Music";
  s.psText = "YLE X3M ";
  s.psTime = "1432.07";
  s.psHistory = {{"1431.55", "  YLE   "}, {"1431.20", "RADIO 1 "}};
  s.ctText = "16:32 LT (UTC+2h)";
  s.tpText = "1";
  s.taText = "0";
  s.msText = "1";
  s.diText = "1 0 ";
  s.languageText = "Finnish";
  s.basedOn = "ECC";
  s.countryText = "Finland";
  s.rtTime = "1430.12";
  s.rtText = "Rock and Roll all night";
  s.rtHistory = {{"1425.00", "News at half past"}};
  s.afMethod = 'B';
  s.tuningFrequency = 66;
  s.afLists[0].text = "94.1 97.6 ";
  s.afLists[1].text = "100.3 101.1 ";
  s.eonCount = 2;
  s.eonTuningCodes[0] = 66;
  for (std::size_t i = 0; i < 2; ++i) {
    s.eon[i].pi = 0x6205 + static_cast<std::uint32_t>(i);
    s.eon[i].piText = i == 0 ? "6205" : "6206";
    s.eon[i].psText = "YLE X3M ";
    s.eon[i].ptyName = "Pop M";
    s.eon[i].tpText = "1";
    s.eon[i].taText = "0";
    s.eon[i].pinText = "12 14:30";
    s.eon[i].mappedCodes[0] = 100;
  }
  farlo::DumpTuner tuner;
  tuner.frequencyText = " 94.10";
  tuner.tunerType = "Sony ST-SE700";
  const std::string text = farlo::ScreenDumpText(s, tuner, {87, 65}, {2024, 3, 15, 14, 32, 7});
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

std::string EditedTemplate(std::string_view edits) {
  static const std::vector<std::string> kTemplate = TemplateLines();
  std::vector<std::string> lines = kTemplate;
  std::size_t start = 0;
  while (start < edits.size() && lines.size() < 4 * kTemplate.size()) {
    std::size_t end = edits.find('\n', start);
    if (end == std::string_view::npos) end = edits.size();
    const std::string_view edit = edits.substr(start, end - start);
    start = end + 1;
    if (edit.empty()) continue;
    const auto pick = static_cast<unsigned char>(edit[0]);
    const std::size_t at = (pick & 0x7F) % lines.size();
    std::string line(edit.substr(1));
    line += "\r\n";
    if ((pick & 0x80) != 0) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    } else {
      lines[at] = line;
    }
  }
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string text = size > 0 && (data[0] & 1) != 0 ? EditedTemplate(input.substr(1)) : std::string(input);

  farlo::ScreenDumpSnapshot first;
  if (farlo::ParseScreenDump(text, first) != farlo::DumpReadStatus::kOk) return 0;
  farlo::RdsStationState state;
  farlo::ApplySnapshot(first, state);

  const std::string written = farlo::FormatScreenDump(first);
  farlo::ScreenDumpSnapshot second;
  if (farlo::ParseScreenDump(written, second) != farlo::DumpReadStatus::kOk) __builtin_trap();
  if (text.find('&') == std::string::npos && farlo::FormatScreenDump(second) != written) __builtin_trap();
  return 0;
}
