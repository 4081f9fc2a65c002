/*
 * Turns a decoded station state and replay statistics into text, one "label: value" line per item.
 * WriteStationText writes the main fields, the AF lists, the EON entries in use and the PS and RT
 * histories, then hands over to WriteExtrasText; StationText collects the same output into a
 * string. WriteChangeLines writes one time-prefixed line per change flag, with ChangedValue
 * picking the field that flag names. ReplayInputNotes and ReplayNothingUsed turn ReplayStats into
 * notes and into the reason an input gave nothing.
 */
#include "sources/ReplayReport.h"

#include <cstdio>
#include <ostream>
#include <sstream>

#include "common/Cp1252.h"
#include "rds/RdsFlags.h"
#include "rds/RdsTables.h"

namespace farlo {

namespace {

// Values go out as a window shows them: the state's "&&" (kept for the
// labels that take '&' as a mnemonic) is one '&' here.
void WriteLine(std::ostream& out, std::string_view label, std::string_view value) {
  out << label << ": " << ShownText(value) << '\n';
}

void WriteHistory(std::ostream& out, std::string_view label, const std::vector<RdsHistoryEntry>& history) {
  // Each history entry becomes its own line, its time and then its text, in the order the vector
  // holds them.
  for (const RdsHistoryEntry& h : history) out << label << ": " << h.time << ' ' << ShownText(h.text) << '\n';
}

}  // namespace

void WriteExtrasText(const RdsStationState& s, std::ostream& out) {
  const RdsSentExtras& x = s.extras;
  if (!x.ptynText.empty()) WriteLine(out, "PTYN", x.ptynText);
  if (!x.longPsUtf8.empty()) WriteLine(out, "Long PS", Utf8ToCp1252(x.longPsUtf8));
  if (!x.rtPlusText.empty()) WriteLine(out, "RT+", x.rtPlusText);
  if (!x.ertUtf8.empty()) WriteLine(out, "eRT", Utf8ToCp1252(x.ertUtf8));
  for (const RdsOdaApp& app : x.apps) WriteLine(out, "ODA", OdaAppText(app));
  // A TMC line appears once any one of tmcLtn, tmcSid, the provider text or a message count is
  // set; a negative number stands for "not received".
  if (x.tmcLtn >= 0 || x.tmcSid >= 0 || !x.tmcProviderText.empty() || x.tmcMessages > 0) {
    WriteLine(out, "TMC", TmcText(x));
  }
  // These ids go out as three hex digits, and only when not negative.
  if (x.tmcId >= 0) WriteLine(out, "TMC id", HexText(static_cast<unsigned>(x.tmcId), 3));
  if (x.pagingId >= 0) WriteLine(out, "Paging id", HexText(static_cast<unsigned>(x.pagingId), 3));
  if (x.ewsChannel >= 0) WriteLine(out, "EWS channel", HexText(static_cast<unsigned>(x.ewsChannel), 3));
  if (x.broadcasterBits >= 0) WriteLine(out, "Broadcaster bits", HexText(static_cast<unsigned>(x.broadcasterBits), 3));
  // The state's EON table and the extras' EON table are read by the same index, so x.eon must be
  // at least as long as s.eon.
  for (std::size_t i = 0; i < s.eon.size(); ++i) {
    const RdsEonExtras& e = x.eon[i];
    if (!s.eon[i].InUse()) continue;
    // Each line begins with the network's PI.
    std::string line = PiDigits(s.eon[i].pi) + ' ';
    // head marks the end of the "PI " prefix: each later line is cut back to it, so the prefix is
    // built once and shared by the AF, mapped and linkage lines.
    const std::size_t head = line.size();
    if (!e.afCodes.empty()) {
      for (std::uint8_t code : e.afCodes) AppendAfListText(code, line);
      line.pop_back();
      WriteLine(out, "EON AF", line);
    }
    if (!e.mappings.empty()) {
      // The AF line may have lengthened the buffer; without this cut, its codes would run into the
      // mappings.
      line.resize(head);
      line += EonMappingsText(e, "->");
      WriteLine(out, "EON mapped", line);
    }
    if (e.hasLinkage) {
      line.resize(head);
      line += EonLinkageText(e.linkage);
      WriteLine(out, "EON linkage", line);
    }
  }
}

void WriteStationText(const RdsStationState& s, std::ostream& out) {
  WriteLine(out, "PI", s.piText);
  WriteLine(out, "PTY", s.ptyName);
  WriteLine(out, "TP", s.tpText);
  WriteLine(out, "TA", s.taText);
  WriteLine(out, "MS", s.msText);
  WriteLine(out, "CT", s.ctText);
  WriteLine(out, "PIN", s.pinText);
  WriteLine(out, "DI", s.diText);
  WriteLine(out, "ECC", s.eccText);
  WriteLine(out, "PS", s.psText);
  WriteLine(out, "Country", s.countryText);
  WriteLine(out, "based on", s.basedOn);
  WriteLine(out, "Lang", s.languageText);
  WriteLine(out, "RT", s.rtText);
  WriteLine(out, "AF", s.afText);
  for (const RdsAfList& list : s.afLists) {
    if (!list.text.empty()) WriteLine(out, "AF list", list.text);
  }
  for (const RdsEonEntry& e : s.eon) {
    if (e.InUse()) WriteLine(out, "EON", EonEntryText(e));
  }
  WriteHistory(out, "PS history", s.psHistory);
  WriteHistory(out, "RT history", s.rtHistory);
  WriteExtrasText(s, out);
}

std::string StationText(const RdsStationState& state) {
  std::ostringstream out;
  WriteStationText(state, out);
  return out.str();
}

std::string EonEntryText(const RdsEonEntry& e) {
  // Other networks' PIs may lie below 0x1000; all four digits are shown.
  std::string text = PiDigits(e.pi);
  // The fields are joined by single spaces in a fixed order. An empty field still adds its space,
  // so, for example, a missing PS gives two spaces after the PI.
  for (const std::string* field : {&e.psText, &e.ptyName, &e.pinText, &e.tpText, &e.taText}) {
    text += ' ';
    text += *field;
  }
  return text;
}

// Takes a single flag bit. A combined value or an unknown flag falls to the default and gives an
// empty string.
std::string ChangedValue(const RdsStationState& s, std::uint32_t flag) {
  switch (flag) {
    case rdsflag::kNewPi:
      return s.piText;
    case rdsflag::kCountry:
      return s.countryText + "; based on: " + s.basedOn;
    case rdsflag::kDi:
      return s.diText;
    case rdsflag::kMs:
      return s.msText;
    case rdsflag::kPty:
      return s.ptyName;
    case rdsflag::kTa:
      return s.taText;
    case rdsflag::kTp:
      return s.tpText;
    case rdsflag::kAf:
      return s.afText;
    case rdsflag::kCt:
      return s.ctText;
    case rdsflag::kEcc:
      return s.eccText;
    case rdsflag::kEon:
      // An eonLastIndex past the table gives an empty value rather than reading outside it.
      return s.eonLastIndex < s.eon.size() ? EonEntryText(s.eon[s.eonLastIndex]) : std::string();
    case rdsflag::kLic:
      return s.languageText;
    case rdsflag::kPin:
      return s.pinText;
    case rdsflag::kPs:
      return s.psText;
    case rdsflag::kRt:
      return s.rtText;
    default:
      return {};
  }
}

void WriteChangeLines(const RdsStationState& state, std::uint32_t flags, std::string_view time, std::ostream& out) {
  // Tests each single bit in turn, lowest first. The lines therefore come out in flag-bit order,
  // each starting with the same time.
  for (std::uint32_t flag = 1; flag <= rdsflag::kAll; flag <<= 1) {
    if ((flags & flag) == 0) continue;
    out << time << ' ';
    WriteLine(out, rdsflag::Name(flag), ChangedValue(state, flag));
  }
}

void WriteXdrReport(const std::string& frequencyText, const RdsStationState& state, bool hasSignal, double level,
                    std::ostream& out) {
  // The block is always the frequency line, the full station text and a Signal line. The Signal
  // line stays empty until an S report came, and a level of 38.76 is shown as "38.8 dBf".
  out << "Freq: " << frequencyText << '\n';
  WriteStationText(state, out);
  out << "Signal: ";
  if (hasSignal) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dBf", level);
    out << text;
  }
  out << '\n';
}

std::vector<std::string> ReplayInputNotes(const ReplayStats& stats) {
  std::vector<std::string> notes;
  const auto count = [](std::uint64_t n) { return std::to_string(n); };
  // The note uses singular or plural wording and gives the line number of the first skipped line
  // only.
  if (stats.skippedLines == 1) {
    notes.push_back("skipped 1 line that is not an RDS group (line " + count(stats.firstSkippedLine) + ")");
  } else if (stats.skippedLines > 1) {
    notes.push_back("skipped " + count(stats.skippedLines) + " lines that are not RDS groups (first: line " +
                    count(stats.firstSkippedLine) + ")");
  }
  if (stats.badTimes == 1) {
    notes.push_back("did not use 1 time stamp that is not a real date and time (line " + count(stats.firstBadTimeLine) +
                    ")");
  } else if (stats.badTimes > 1) {
    notes.push_back("did not use " + count(stats.badTimes) +
                    " time stamps that are not real dates and times (first: line " + count(stats.firstBadTimeLine) +
                    ")");
  }
  return notes;
}

std::string ReplayNothingUsed(const ReplayStats& stats, ReplayInput input) {
  // An empty input is reported first, whatever the format.
  if (stats.bytes == 0) return "it is empty";
  if (input == ReplayInput::kXdr) {
    // Lines that merely begin with a letter the protocol ignores (a text
    // file's "A", "F", "I"...) are no sign of a receiver.
    if (stats.groupLines > 0 || stats.xdrReports > 0) return {};
    std::string reason = "no line is a report of an XDR receiver (\"T94000\", \"P6201\", \"R62010408E20D544500\")";
    // With no group and no report, every line counted here was malformed or of no use.
    if (stats.lines > 0)
      reason += "; " + std::to_string(stats.lines) + (stats.lines == 1 ? " line" : " lines") + " could not be read";
    return reason;
  }
  if (input == ReplayInput::kHex) {
    if (stats.groupLines > 0) return {};
    return "no line is an RDS group (four blocks of 4 hex digits or \"----\", such as \"6201 0408 E20D 5349\")";
  }
  // For a bit stream, any bit taken counts as use, even if no block was ever synchronised.
  if (stats.bits > 0) return {};
  return "it holds neither RDS groups nor RDS bits ('0' and '1')";
}

}  // namespace farlo
