#include "logbook/ScreenDumpFile.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <istream>
#include <sstream>
#include <streambuf>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/Cp1252.h"
#include "common/FixedColumns.h"
#include "common/GuardedStreamReader.h"
#include "rds/RdsFlags.h"
#include "rds/RdsTables.h"

namespace farlo {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// ---------------------------------------------------------------------------
// The columns of each line, for the writer and the reader alike. A field is
// right-aligned in its width ("%<width>s", "%<width>d"); fields are parted by
// one blank unless the line says otherwise. A line is complete when it
// reaches the end of its last field.

struct DumpColumn {
  std::size_t start;
  std::size_t width;
  constexpr std::size_t End() const { return start + width; }
};

// "%6s %20s %1d %1d %1d %1d"
namespace tunerline {
constexpr DumpColumn kFrequency{0, 6};
constexpr DumpColumn kTunerType{7, 20};
constexpr DumpColumn kFmMode{28, 1};
constexpr DumpColumn kAntenna{30, 1};
constexpr DumpColumn kFilter{32, 1};
constexpr DumpColumn kAttenuator{34, 1};
}  // namespace tunerline

// "%3d %3d"
namespace qualityline {
constexpr DumpColumn kPercentage{0, 3};
constexpr DumpColumn kAverage{4, 3};
}  // namespace qualityline

// "%4s %2s %16s %8s"
namespace stationline {
constexpr DumpColumn kPi{0, 4};
constexpr DumpColumn kEcc{5, 2};
constexpr DumpColumn kPtyName{8, 16};
constexpr DumpColumn kPs{25, kPsLength};
}  // namespace stationline

// "%7s: %8s" (PS) and "%7s: %s" (radiotext, from column 9 to the end).
namespace historyline {
constexpr DumpColumn kTime{0, 7};
constexpr std::string_view kSeparator = ": ";
constexpr DumpColumn kPs{9, kPsLength};
constexpr DumpColumn kRt{9, kDumpMaxRtText};
// A radiotext line holds at least one character of text.
constexpr std::size_t kRtMinLength = kRt.start + 1;
}  // namespace historyline

// "%8s %20s %1s %1s %1s %4s %16s %4s %1s"
namespace flagsline {
constexpr DumpColumn kReserved{0, 8};
constexpr DumpColumn kCt{9, 20};
constexpr DumpColumn kTp{30, 1};
constexpr DumpColumn kTa{32, 1};
constexpr DumpColumn kMs{34, 1};
constexpr DumpColumn kDi{36, 4};
constexpr DumpColumn kLanguage{41, 16};
constexpr DumpColumn kBasedOn{58, 4};
constexpr DumpColumn kAfMethod{63, 1};
}  // namespace flagsline

// "%75s"; the whole line, so a longer text is kept whole.
constexpr std::size_t kCountryWidth = 75;

// "%2d %2d %3d %c"
namespace afheader {
constexpr DumpColumn kChangeBits{0, 2};
constexpr DumpColumn kReserved{3, 2};
constexpr DumpColumn kTuningCode{6, 3};
constexpr DumpColumn kAfMethod{10, 1};
}  // namespace afheader

// "%2d %2d %2d"
namespace eonheader {
constexpr DumpColumn kLastIndex{0, 2};
constexpr DumpColumn kChangeBits{3, 2};
constexpr DumpColumn kCount{6, 2};
}  // namespace eonheader

// The EON AF line "%3d %3d %3d %3d" and the six codes that start an EON
// entry line: code i at column 4 i.
constexpr DumpColumn EonCode(std::size_t i) { return {4 * i, 3}; }

// "%3d %3d %3d %3d %3d %3d %4s %8s %8s %1s %1s %8s"
namespace eonline {
constexpr DumpColumn kPi{24, 4};
constexpr DumpColumn kPs{29, kPsLength};
constexpr DumpColumn kPtyName{38, 8};
constexpr DumpColumn kTp{47, 1};
constexpr DumpColumn kTa{49, 1};
constexpr DumpColumn kPin{51, 8};
}  // namespace eonline

static_assert(EonCode(kDumpEonEntryCodes - 1).End() + 1 == eonline::kPi.start);
static_assert(tunerline::kAttenuator.End() == 35 && stationline::kPs.End() == 33 && historyline::kPs.End() == 17 &&
              flagsline::kAfMethod.End() == 64 && afheader::kAfMethod.End() == 11 && eonheader::kCount.End() == 8 &&
              EonCode(kDumpEonTuningCodes - 1).End() == 15 && eonline::kPin.End() == 59);

// ---------------------------------------------------------------------------
// Reading

// Reads lines of at most kDumpMaxLineLength characters from a stream buffer.
// The rest of a longer line is skipped only when the next line is asked
// for, so a caller that gives up on a cut line reads no further.
class CLineReader {
 public:
  explicit CLineReader(std::istream& in) : m_in(in) {}

  // False at the end of the input. A last line without a line end counts.
  bool Next(std::string& line) {
    using Traits = std::char_traits<char>;
    line.clear();
    m_cut = false;
    if (m_in.Failed()) return false;
    if (m_skipRest) {
      m_skipRest = false;
      for (;;) {
        const Traits::int_type c = m_in.Bump();
        if (Traits::eq_int_type(c, Traits::eof())) return false;
        if (Traits::to_char_type(c) == '\n') break;
      }
    }
    bool any = false;
    for (;;) {
      const Traits::int_type c = m_in.Bump();
      if (Traits::eq_int_type(c, Traits::eof())) {
        if (!any) return false;
        break;
      }
      any = true;
      const char ch = Traits::to_char_type(c);
      if (ch == '\n') break;
      line.push_back(ch);
      if (line.size() > kDumpMaxLineLength) {
        // One character more than is kept: a CR there would have ended the line.
        if (line.back() == '\r' && Traits::eq_int_type(m_in.Peek(), Traits::to_int_type('\n'))) {
          m_in.Bump();
        } else {
          m_skipRest = true;
          m_cut = true;
        }
        break;
      }
    }
    if (m_cut) {
      line.resize(kDumpMaxLineLength);
    } else if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    return true;
  }

  // Whether the line last read was longer than kDumpMaxLineLength.
  bool Cut() const { return m_cut; }
  // The stream failed to read (an I/O error); the input ended there.
  bool Failed() const { return m_in.Failed(); }

 private:
  CGuardedStreamReader m_in;
  bool m_skipRest = false;
  bool m_cut = false;
};

// A text as the station state holds it: a lone '&' of the file becomes
// "&&"; a pair, as older versions wrote it, stays a pair.
std::string StateText(std::string_view fileText) {
  std::string out;
  out.reserve(fileText.size() + 4);
  for (std::size_t i = 0; i < fileText.size(); ++i) {
    if (fileText[i] != '&') {
      out.push_back(fileText[i]);
    } else if (i + 1 < fileText.size() && fileText[i + 1] == '&') {
      out.append("&&");
      ++i;
    } else {
      out.append("&&");
    }
  }
  return out;
}

bool AllBlank(std::string_view text) { return Trim(text).empty(); }

// A field whose text has a fixed width by its making (PI, ECC, PS, DI, PIN,
// time texts): the columns as they are, blanks and all, or empty when the
// field holds nothing but blanks.
std::string ExactField(std::string_view line, DumpColumn c) {
  const std::string_view column = Column(line, c.start, c.width);
  if (AllBlank(column)) return {};
  return StateText(column);
}

// A right-aligned field of variable width (PTY name, CT, language, ...).
std::string TrimmedField(std::string_view line, DumpColumn c) {
  return StateText(Trim(Column(line, c.start, c.width)));
}

std::string RawField(std::string_view line, DumpColumn c) { return std::string(Column(line, c.start, c.width)); }

int NumberField(std::string_view line, DumpColumn c) { return ColumnInt(line, c.start, c.width); }

char CharField(std::string_view line, DumpColumn c) { return line[c.start]; }

int SettingDigit(char c) { return c == '1' ? 1 : 0; }

std::uint32_t CodeOrNone(int value) {
  return value >= 0 && value <= 255 ? static_cast<std::uint32_t>(value) : kNoAfCode;
}

std::string FormatTenths(const char* format, std::uint32_t code) {
  return Format(format, static_cast<double>(875 + code) / 10.0);
}

// The shared tuning table's codes are shown with "%5.1f" in a dump.
std::string DumpTuningText(std::uint32_t code) {
  return code == kNoAfCode ? std::string() : FormatTenths("%5.1f", code);
}

// An EON entry's codes: "%7.1f" below 100 MHz, "%6.1f" from 100 MHz on.
std::string DumpEonCodeText(std::uint32_t code) {
  if (code == kNoAfCode) return {};
  return FormatTenths(code < 125 ? "%7.1f" : "%6.1f", code);
}

// The PI of an EON entry's text; 0 (never a broadcast PI) when the text is
// not hexadecimal, so the entry still counts as in use.
std::uint32_t PiFromText(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return 0;
  std::uint32_t pi = 0;
  for (const char c : text) {
    const int v = HexDigitValue(c);
    if (v < 0) return 0;
    pi = pi * 16 + static_cast<std::uint32_t>(v);
  }
  return pi;
}

char AfMethodFrom(char c) { return c == 'A' || c == 'B' ? c : kNoAfMethod; }

// The header lines are short in every dump; a cut one means the file is
// something else, and nothing more of it is read (the archive opens every
// file below "ScreenDumps").
DumpReadStatus ReadHeader(CLineReader& reader, ScreenDumpHeader& header) {
  std::string line;
  if (!reader.Next(line) || reader.Cut()) return DumpReadStatus::kCorrupted;
  header.fileName = line;

  // "ver 3.00 ...": the digit tells the layout; 1 and 2 have no quality
  // line. Anything else is not a dump this program can read.
  if (!reader.Next(line) || reader.Cut()) return DumpReadStatus::kCorrupted;
  if (line.size() < 5 || line.compare(0, 4, "ver ") != 0) return DumpReadStatus::kCorrupted;
  const char digit = line[4];
  if (digit < '1' || digit > '3') return DumpReadStatus::kCorrupted;
  header.versionText = line;
  header.hasQualityLine = digit > '2';

  if (!reader.Next(line) || reader.Cut()) return DumpReadStatus::kCorrupted;
  using namespace tunerline;
  if (line.size() < kFrequency.End()) return DumpReadStatus::kCorrupted;
  header.tuner = DumpTuner{};
  header.tuner.frequencyText = RawField(line, kFrequency);
  if (line.size() >= kAttenuator.End()) {
    header.tuner.tunerType = std::string(Trim(Column(line, kTunerType.start, kTunerType.width)));
    header.tuner.fmMode = SettingDigit(CharField(line, kFmMode));
    header.tuner.antenna = SettingDigit(CharField(line, kAntenna));
    header.tuner.filter = SettingDigit(CharField(line, kFilter));
    header.tuner.attenuator = SettingDigit(CharField(line, kAttenuator));
  }
  return DumpReadStatus::kOk;
}

// Reads history lines up to the empty line that ends them. PS lines must
// have exactly 17 characters (others are skipped); RT lines at least 10
// (a shorter one is a fault).
bool ReadHistory(CLineReader& reader, bool ps, std::vector<RdsHistoryEntry>& history) {
  std::string line;
  for (;;) {
    if (!reader.Next(line)) return false;
    if (line.empty()) return true;
    if (ps && line.size() != historyline::kPs.End()) continue;
    if (!ps && line.size() < historyline::kRtMinLength) return false;
    if (history.size() >= kDumpHistoryPairs) continue;
    RdsHistoryEntry entry;
    entry.time = RawField(line, historyline::kTime);
    if (ps) {
      entry.text = ExactField(line, historyline::kPs);
    } else {
      entry.text = StateText(Column(line, historyline::kRt.start, historyline::kRt.width));
    }
    history.push_back(std::move(entry));
  }
}

DumpReadStatus ParseBody(CLineReader& reader, const ScreenDumpHeader& header, ScreenDumpSnapshot& out) {
  constexpr DumpReadStatus kBad = DumpReadStatus::kCorrupted;
  std::string line;
  if (!reader.Next(line)) return kBad;  // the empty line after the tuner

  out.quality = {};
  if (header.hasQualityLine) {
    if (!reader.Next(line) || line.size() != qualityline::kAverage.End()) return kBad;
    out.quality.percentage = NumberField(line, qualityline::kPercentage);
    out.quality.average = NumberField(line, qualityline::kAverage);
    if (!reader.Next(line)) return kBad;
  }

  if (!reader.Next(line) || line.size() < stationline::kPs.End()) return kBad;
  out.piText = ExactField(line, stationline::kPi);
  out.eccText = ExactField(line, stationline::kEcc);
  out.ptyName = TrimmedField(line, stationline::kPtyName);
  out.psText = ExactField(line, stationline::kPs);

  if (!reader.Next(line)) return kBad;
  if (!line.empty()) {
    if (line.size() != historyline::kPs.End()) return kBad;
    // The pair's text is the PS of the station line again.
    out.psTime = RawField(line, historyline::kTime);
    if (!ReadHistory(reader, true, out.psHistory)) return kBad;
  }

  if (!reader.Next(line) || line.size() < flagsline::kAfMethod.End()) return kBad;
  out.ctText = TrimmedField(line, flagsline::kCt);
  out.tpText = TrimmedField(line, flagsline::kTp);
  out.taText = TrimmedField(line, flagsline::kTa);
  out.msText = TrimmedField(line, flagsline::kMs);
  out.diText = ExactField(line, flagsline::kDi);
  out.languageText = TrimmedField(line, flagsline::kLanguage);
  out.basedOn = TrimmedField(line, flagsline::kBasedOn);
  // The last column repeats the AF method; the AF header's copy is the one taken.

  if (!reader.Next(line)) return kBad;
  out.countryText = StateText(Trim(line));

  if (!reader.Next(line)) return kBad;
  if (!line.empty()) {
    if (line.size() < historyline::kRtMinLength) return kBad;
    out.rtTime = RawField(line, historyline::kTime);
    out.rtText = StateText(Column(line, historyline::kRt.start, historyline::kRt.width));
    if (!ReadHistory(reader, false, out.rtHistory)) return kBad;
  }

  if (!reader.Next(line) || line.size() < afheader::kAfMethod.End()) return kBad;
  out.afChangeBits = static_cast<std::uint32_t>(std::max(0, NumberField(line, afheader::kChangeBits)));
  out.afReserved = NumberField(line, afheader::kReserved);
  out.tuningFrequency = CodeOrNone(NumberField(line, afheader::kTuningCode));
  out.afMethod = AfMethodFrom(CharField(line, afheader::kAfMethod));
  if (!reader.Next(line)) return kBad;
  out.afText = StateText(line);
  for (;;) {
    if (!reader.Next(line)) return kBad;
    if (line.empty()) break;
    if (out.afListTexts.size() < kDumpAfLists) out.afListTexts.push_back(StateText(line));
  }

  if (!reader.Next(line) || line.size() < eonheader::kCount.End()) return kBad;
  const int last = NumberField(line, eonheader::kLastIndex);
  out.eonLastIndex =
      last >= 0 && static_cast<std::size_t>(last) < kEonEntryCount ? static_cast<std::uint32_t>(last) : 0;
  out.eonChangeBits = static_cast<std::uint32_t>(std::max(0, NumberField(line, eonheader::kChangeBits)));
  out.eonCount = std::clamp(NumberField(line, eonheader::kCount), 0, static_cast<int>(kEonEntryCount));

  if (!reader.Next(line) || line.size() < EonCode(kDumpEonTuningCodes - 1).End()) return kBad;
  for (std::size_t i = 0; i < kDumpEonTuningCodes; ++i) {
    out.eonTuningCodes[i] = CodeOrNone(NumberField(line, EonCode(i)));
    out.eonTuningTexts[i] = DumpTuningText(out.eonTuningCodes[i]);
  }

  for (;;) {
    if (!reader.Next(line)) return kBad;  // the last line, empty, is part of the dump
    if (line.empty()) break;
    if (line.size() < eonline::kPin.End()) return kBad;
    if (out.eonEntries.size() >= kEonEntryCount) continue;
    DumpEonEntry e;
    for (std::size_t i = 0; i < kDumpEonEntryCodes; ++i) {
      e.codes[i] = CodeOrNone(NumberField(line, EonCode(i)));
      e.codeTexts[i] = DumpEonCodeText(e.codes[i]);
    }
    e.piText = ExactField(line, eonline::kPi);
    e.pi = PiFromText(e.piText);
    e.psText = ExactField(line, eonline::kPs);
    e.ptyName = TrimmedField(line, eonline::kPtyName);
    e.tpText = TrimmedField(line, eonline::kTp);
    e.taText = TrimmedField(line, eonline::kTa);
    e.pinText = ExactField(line, eonline::kPin);
    // A dump written before impossible numbers were refused may hold one.
    if (!IsProgrammeItemText(e.pinText)) e.pinText.clear();
    out.eonEntries.push_back(std::move(e));
  }
  return DumpReadStatus::kOk;
}

// ---------------------------------------------------------------------------
// Writing

// A text as it goes into a file: shown form (one '&' for "&&"), and never a
// line break inside a record.
std::string FileText(std::string_view stateText) { return OneLine(ShownText(stateText)); }

// "%<width>s" of the shown text, cut to the width so the columns after it
// stay where readers look for them.
void AppendField(std::string& out, std::string_view stateText, std::size_t width) {
  std::string text = FileText(stateText);
  if (text.size() > width) text.resize(width);
  out.append(width - text.size(), ' ');
  out.append(text);
}

// "%<width>d", kept within the width: a number that would not fit is
// written as the largest that does.
void AppendNumber(std::string& out, long long value, int width) {
  long long top = 9;
  for (int i = 1; i < width; ++i) top = top * 10 + 9;
  long long bottom = width > 1 ? -(top / 10) : 0;
  value = std::clamp(value, bottom, top);
  out.append(Format("%*lld", width, value));
}

void EndLine(std::string& out) { out.append(kCrLf); }

// Writes one line field by field at the columns of its table; what lies
// between two fields is blank unless written as a literal.
class CDumpLineWriter {
 public:
  explicit CDumpLineWriter(std::string& out) : m_out(out), m_start(out.size()) {}

  void Text(DumpColumn c, std::string_view stateText) {
    MoveTo(c);
    AppendField(m_out, stateText, c.width);
  }
  void Number(DumpColumn c, long long value) {
    MoveTo(c);
    AppendNumber(m_out, value, static_cast<int>(c.width));
  }
  void Char(DumpColumn c, char ch) {
    MoveTo(c);
    m_out += ch;
  }
  // A text from the field's start to the end of the line, uncut.
  void Rest(DumpColumn c, std::string_view stateText) {
    MoveTo(c);
    m_out.append(FileText(stateText));
  }
  void Literal(std::string_view text) { m_out.append(text); }
  void End() { EndLine(m_out); }

 private:
  void MoveTo(DumpColumn c) {
    const std::size_t at = m_out.size() - m_start;
    if (at < c.start) m_out.append(c.start - at, ' ');
  }

  std::string& m_out;
  std::size_t m_start;
};

void AppendHistoryLine(std::string& out, std::string_view time, std::string_view text, bool ps) {
  CDumpLineWriter line(out);
  line.Text(historyline::kTime, time);
  line.Literal(historyline::kSeparator);
  if (ps) {
    line.Text(historyline::kPs, text);
  } else {
    line.Rest(historyline::kRt, text);
  }
  line.End();
}

void AppendHistory(std::string& out, std::string_view time, std::string_view text,
                   const std::vector<RdsHistoryEntry>& history, bool ps) {
  if (time.empty() || text.empty()) return;
  AppendHistoryLine(out, time, text, ps);
  std::size_t n = 0;
  for (const RdsHistoryEntry& e : history) {
    if (e.time.empty() || n >= kDumpHistoryPairs) break;
    ++n;
    // A radiotext line needs a text to be read back; the decoder never
    // keeps an empty one, but a line without it would spoil the whole dump.
    if (!ps && FileText(e.text).empty()) continue;
    AppendHistoryLine(out, e.time, e.text, ps);
  }
}

char SettingChar(int value) { return value != 0 ? '1' : '0'; }

// 'A' or 'B'; the byte 255 while no method has been received.
char MethodChar(char method) { return method == 'A' || method == 'B' ? method : static_cast<char>(0xFF); }

std::vector<RdsHistoryEntry> FirstPairs(const std::vector<RdsHistoryEntry>& history) {
  const auto n = static_cast<std::ptrdiff_t>(std::min(history.size(), kDumpHistoryPairs));
  return std::vector<RdsHistoryEntry>(history.begin(), history.begin() + n);
}

// ---------------------------------------------------------------------------
// The fields a dump shares with the station state, written down once for
// both directions: taking a snapshot copies every one, showing a dump copies
// those of the panel being refreshed. `block` names that panel (1 A, 2 B,
// 3 C, 4 D); the panel of block D shows the block B fields as well.

using Snap = ScreenDumpSnapshot;
using State = RdsStationState;

template <typename T>
struct SharedField {
  T Snap::*dump;
  T State::*state;
  std::uint8_t block;
};

constexpr SharedField<std::string> kSharedTexts[] = {
    {&Snap::piText, &State::piText, 1},   {&Snap::countryText, &State::countryText, 1},
    {&Snap::basedOn, &State::basedOn, 1}, {&Snap::diText, &State::diText, 2},
    {&Snap::msText, &State::msText, 2},   {&Snap::ptyName, &State::ptyName, 2},
    {&Snap::taText, &State::taText, 2},   {&Snap::tpText, &State::tpText, 2},
    {&Snap::afText, &State::afText, 3},   {&Snap::ctText, &State::ctText, 4},
    {&Snap::eccText, &State::eccText, 4}, {&Snap::languageText, &State::languageText, 4},
    {&Snap::psText, &State::psText, 4},   {&Snap::psTime, &State::psTime, 4},
    {&Snap::rtText, &State::rtText, 4},   {&Snap::rtTime, &State::rtTime, 4},
};
constexpr SharedField<std::uint32_t> kSharedCodes[] = {
    {&Snap::afChangeBits, &State::afChangeBits, 3},
    {&Snap::tuningFrequency, &State::tuningFrequency, 3},
    {&Snap::eonLastIndex, &State::eonLastIndex, 4},
    {&Snap::eonChangeBits, &State::eonChangeBits, 4},
};
constexpr SharedField<char> kSharedChars[] = {{&Snap::afMethod, &State::afMethod, 3}};
constexpr SharedField<std::int32_t> kSharedCounts[] = {{&Snap::eonCount, &State::eonCount, 4}};
// A dump keeps at most 200 earlier pairs of each history.
constexpr SharedField<std::vector<RdsHistoryEntry>> kSharedHistories[] = {
    {&Snap::psHistory, &State::psHistory, 4},
    {&Snap::rtHistory, &State::rtHistory, 4},
};

// The texts of one EON entry; its PI and AF codes go with them.
struct SharedEonText {
  std::string DumpEonEntry::*dump;
  std::string RdsEonEntry::*state;
};
constexpr SharedEonText kSharedEonTexts[] = {
    {&DumpEonEntry::piText, &RdsEonEntry::piText},   {&DumpEonEntry::psText, &RdsEonEntry::psText},
    {&DumpEonEntry::ptyName, &RdsEonEntry::ptyName}, {&DumpEonEntry::tpText, &RdsEonEntry::tpText},
    {&DumpEonEntry::taText, &RdsEonEntry::taText},   {&DumpEonEntry::pinText, &RdsEonEntry::pinText},
};

bool PanelShows(std::uint8_t panel, std::uint8_t block) { return block == panel || (panel == 4 && block == 2); }

template <typename T, std::size_t N>
void TakeFields(const SharedField<T> (&fields)[N], const State& s, Snap& d) {
  for (const SharedField<T>& f : fields) d.*f.dump = s.*f.state;
}

template <typename T, std::size_t N>
void PutFields(const SharedField<T> (&fields)[N], const Snap& d, State& s, std::uint8_t panel) {
  for (const SharedField<T>& f : fields) {
    if (PanelShows(panel, f.block)) s.*f.state = d.*f.dump;
  }
}

DumpEonEntry TakeEonEntry(const RdsEonEntry& src) {
  DumpEonEntry e;
  for (std::size_t k = 0; k < kDumpEonEntryCodes; ++k) {
    e.codes[k] = src.mappedCodes[k];
    e.codeTexts[k] = src.mappedTexts[k];
  }
  e.pi = src.pi;
  for (const SharedEonText& f : kSharedEonTexts) e.*f.dump = src.*f.state;
  return e;
}

void PutEonEntry(const DumpEonEntry& src, RdsEonEntry& e) {
  for (std::size_t k = 0; k < kDumpEonEntryCodes; ++k) {
    e.mappedCodes[k] = src.codes[k];
    e.mappedTexts[k] = src.codeTexts[k];
  }
  e.pi = src.pi;
  for (const SharedEonText& f : kSharedEonTexts) e.*f.state = src.*f.dump;
}

}  // namespace

DumpTuner DumpTunerOf(const TunerState& state, std::string_view tunerType) {
  DumpTuner tuner;
  tuner.frequencyText = state.frequencyText;
  tuner.tunerType = std::string(tunerType);
  tuner.fmMode = state.fmMode;
  tuner.antenna = state.antenna;
  tuner.filter = state.filter;
  tuner.attenuator = state.attenuator;
  return tuner;
}

void PutTunerSettings(const DumpTuner& tuner, TunerState& state) {
  state.fmMode = tuner.fmMode;
  state.antenna = tuner.antenna;
  state.filter = tuner.filter;
  state.attenuator = tuner.attenuator;
}

std::string_view DumpReadMessage(DumpReadStatus status) {
  switch (status) {
    case DumpReadStatus::kCannotOpen:
      return kFileCannotBeOpened;
    case DumpReadStatus::kCorrupted:
      return kScreenDumpCorrupted;
    case DumpReadStatus::kOk:
      break;
  }
  return {};
}

std::string ScreenDumpFileName(std::string_view piText, const DateTime& utc) {
  const std::string pi(piText);
  const std::string date = Format("%02d%02d%02d", ((utc.year % 100) + 100) % 100, utc.month, utc.day);
  const std::string time = Format("%02d%02d%02d", utc.hour, utc.minute, utc.second);
  return Format("%4s %6s %6s", pi.c_str(), date.c_str(), time.c_str()) + std::string(kScreenDumpExtension);
}

std::string ScreenDumpFileNamePi(std::string_view fileName) { return std::string(Column(fileName, 0, 4)); }

ScreenDumpSnapshot TakeSnapshot(const RdsStationState& s, const DumpTuner& tuner, const DumpQuality& quality) {
  ScreenDumpSnapshot d;
  d.tuner = tuner;
  d.quality = quality;
  TakeFields(kSharedTexts, s, d);
  TakeFields(kSharedCodes, s, d);
  TakeFields(kSharedChars, s, d);
  TakeFields(kSharedCounts, s, d);
  for (const SharedField<std::vector<RdsHistoryEntry>>& f : kSharedHistories) d.*f.dump = FirstPairs(s.*f.state);
  for (const RdsAfList& list : s.afLists) {
    if (list.text.empty()) continue;
    if (d.afListTexts.size() >= kDumpAfLists) break;
    d.afListTexts.push_back(list.text);
  }
  for (std::size_t i = 0; i < kDumpEonTuningCodes; ++i) {
    d.eonTuningCodes[i] = s.eonTuningCodes[i];
    d.eonTuningTexts[i] = s.eonTuningTexts[i];
  }
  const std::size_t count = static_cast<std::size_t>(std::clamp<std::int32_t>(s.eonCount, 0, kEonEntryCount));
  for (std::size_t i = 0; i < count; ++i) {
    if (s.eon[i].InUse()) d.eonEntries.push_back(TakeEonEntry(s.eon[i]));
  }
  return d;
}

std::string FormatScreenDump(const ScreenDumpSnapshot& d) {
  std::string out;
  out.reserve(4096);
  out.append(FileText(d.fileName));
  EndLine(out);
  out.append(kScreenDumpVersionLine);
  EndLine(out);

  {
    using namespace tunerline;
    CDumpLineWriter line(out);
    line.Text(kFrequency, d.tuner.frequencyText);
    line.Text(kTunerType, d.tuner.tunerType);
    line.Char(kFmMode, SettingChar(d.tuner.fmMode));
    line.Char(kAntenna, SettingChar(d.tuner.antenna));
    line.Char(kFilter, SettingChar(d.tuner.filter));
    line.Char(kAttenuator, SettingChar(d.tuner.attenuator));
    line.End();
  }
  EndLine(out);

  {
    CDumpLineWriter line(out);
    line.Number(qualityline::kPercentage, d.quality.percentage);
    line.Number(qualityline::kAverage, d.quality.average);
    line.End();
  }
  EndLine(out);

  {
    using namespace stationline;
    CDumpLineWriter line(out);
    line.Text(kPi, d.piText);
    line.Text(kEcc, d.eccText);
    line.Text(kPtyName, d.ptyName);
    line.Text(kPs, d.psText);
    line.End();
  }

  AppendHistory(out, d.psTime, d.psText, d.psHistory, true);
  EndLine(out);

  {
    using namespace flagsline;
    CDumpLineWriter line(out);
    line.Text(kReserved, "");
    line.Text(kCt, d.ctText);
    line.Text(kTp, d.tpText);
    line.Text(kTa, d.taText);
    line.Text(kMs, d.msText);
    line.Text(kDi, d.diText);
    line.Text(kLanguage, d.languageText);
    line.Text(kBasedOn, d.basedOn);
    line.Char(kAfMethod, MethodChar(d.afMethod));
    line.End();
  }

  // The country text is right-aligned; it is the whole line, so a longer
  // text is kept whole.
  const std::string country = FileText(d.countryText);
  if (country.size() < kCountryWidth) out.append(kCountryWidth - country.size(), ' ');
  out.append(country);
  EndLine(out);

  AppendHistory(out, d.rtTime, d.rtText, d.rtHistory, false);
  EndLine(out);

  {
    using namespace afheader;
    CDumpLineWriter line(out);
    line.Number(kChangeBits, d.afChangeBits);
    line.Number(kReserved, d.afReserved);
    line.Number(kTuningCode, d.tuningFrequency);
    line.Char(kAfMethod, MethodChar(d.afMethod));
    line.End();
  }
  out.append(FileText(d.afText));
  EndLine(out);
  std::size_t lists = 0;
  for (const std::string& text : d.afListTexts) {
    const std::string line = FileText(text);
    if (line.empty() || lists >= kDumpAfLists) break;
    out.append(line);
    EndLine(out);
    ++lists;
  }
  EndLine(out);

  {
    using namespace eonheader;
    CDumpLineWriter line(out);
    line.Number(kLastIndex, d.eonLastIndex);
    line.Number(kChangeBits, d.eonChangeBits);
    line.Number(kCount, d.eonCount);
    line.End();
  }
  {
    CDumpLineWriter line(out);
    for (std::size_t i = 0; i < kDumpEonTuningCodes; ++i) line.Number(EonCode(i), d.eonTuningCodes[i]);
    line.End();
  }
  std::size_t entries = 0;
  for (const DumpEonEntry& e : d.eonEntries) {
    if (e.pi == 255) continue;
    if (entries >= kEonEntryCount) break;
    ++entries;
    using namespace eonline;
    CDumpLineWriter line(out);
    for (std::size_t k = 0; k < kDumpEonEntryCodes; ++k) line.Number(EonCode(k), e.codes[k]);
    line.Text(kPi, e.piText);
    line.Text(kPs, e.psText);
    line.Text(kPtyName, e.ptyName);
    line.Text(kTp, e.tpText);
    line.Text(kTa, e.taText);
    line.Text(kPin, e.pinText);
    line.End();
  }
  EndLine(out);
  return out;
}

std::string ScreenDumpText(const RdsStationState& state, const DumpTuner& tuner, const DumpQuality& quality,
                           const DateTime& utc) {
  ScreenDumpSnapshot snapshot = TakeSnapshot(state, tuner, quality);
  snapshot.fileName = ScreenDumpFileName(state.piText, utc);
  return FormatScreenDump(snapshot);
}

DumpReadStatus ReadScreenDumpHeader(std::istream& in, ScreenDumpHeader& header) {
  CLineReader reader(in);
  const DumpReadStatus status = ReadHeader(reader, header);
  return reader.Failed() ? DumpReadStatus::kCannotOpen : status;
}

DumpReadStatus ParseScreenDump(std::istream& in, ScreenDumpSnapshot& out) {
  out = ScreenDumpSnapshot{};
  CLineReader reader(in);
  ScreenDumpHeader header;
  const DumpReadStatus status = ReadHeader(reader, header);
  if (reader.Failed()) return DumpReadStatus::kCannotOpen;
  if (status != DumpReadStatus::kOk) return status;
  out.fileName = header.fileName;
  out.versionText = header.versionText;
  out.tuner = header.tuner;
  const DumpReadStatus body = ParseBody(reader, header, out);
  // A file that broke off while being read was not read: say so, rather
  // than call it corrupted (or take a part of it for the whole).
  return reader.Failed() ? DumpReadStatus::kCannotOpen : body;
}

DumpReadStatus ParseScreenDump(std::string_view text, ScreenDumpSnapshot& out) {
  std::istringstream in{std::string(text)};
  return ParseScreenDump(in, out);
}

DumpReadStatus LoadScreenDump(const std::filesystem::path& path, ScreenDumpSnapshot& out) {
  // Only plain files: a pipe or a device would never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return DumpReadStatus::kCannotOpen;
  std::ifstream in(path, std::ios::binary);
  if (!in) return DumpReadStatus::kCannotOpen;
  return ParseScreenDump(in, out);
}

std::uint32_t CopyDumpBlock(const ScreenDumpSnapshot& d, std::uint8_t blockIndex, RdsStationState& s) {
  using namespace rdsflag;
  if (blockIndex < 1 || blockIndex > 4) return 0;
  // The raw PI stays unknown (block A): with a PI the decoder would arm its
  // validity-off timer (at a settings change) and lose the "station".
  PutFields(kSharedTexts, d, s, blockIndex);
  PutFields(kSharedCodes, d, s, blockIndex);
  PutFields(kSharedChars, d, s, blockIndex);
  PutFields(kSharedCounts, d, s, blockIndex);
  PutFields(kSharedHistories, d, s, blockIndex);
  constexpr std::uint32_t kBlockB = kDi | kMs | kPty | kTa | kTp;
  switch (blockIndex) {
    case 1:
      return kNewPi | kCountry;
    case 2:
      return kBlockB;
    case 3:
      for (std::size_t i = 0; i < kAfListCount; ++i) {
        s.afLists[i].text = i < d.afListTexts.size() ? d.afListTexts[i] : std::string();
      }
      return kAf;
    default:
      for (std::size_t i = 0; i < kEonTuningCount; ++i) {
        s.eonTuningCodes[i] = i < kDumpEonTuningCodes ? d.eonTuningCodes[i] : kNoAfCode;
        s.eonTuningTexts[i] = i < kDumpEonTuningCodes ? d.eonTuningTexts[i] : std::string();
      }
      for (std::size_t i = 0; i < kEonEntryCount; ++i) {
        s.eon[i].Clear();
        if (i < d.eonEntries.size()) PutEonEntry(d.eonEntries[i], s.eon[i]);
      }
      return kBlockB | kCt | kEcc | kEon | kLic | kPs | kRt;
  }
}

void ApplySnapshot(const ScreenDumpSnapshot& snapshot, RdsStationState& state) {
  for (std::uint8_t block = 1; block <= 4; ++block) CopyDumpBlock(snapshot, block, state);
}

bool SaveScreenDump(const std::filesystem::path& folder, std::string_view fileName, std::string_view text) {
  return ReplaceFileContent(folder / PathFromText(fileName), kScreenDumpTempName, text);
}

CreateFileStatus SaveNewScreenDump(const std::filesystem::path& folder, std::string_view fileName,
                                   std::string_view text) {
  return CreateFileContent(folder / PathFromText(fileName), kScreenDumpTempName, text);
}

std::filesystem::path PathFromText(std::string_view text) {
  const std::string utf8 = Cp1252ToUtf8(text);
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string TextFromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return Utf8ToCp1252(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

}  // namespace farlo
