/*
 * Writes and reads the three fixed-column forms of a log entry (day-file line, full entry line for
 * the edit dialog, edit line returned by it), converts between the eight-digit and blank-separated
 * date forms, and checks edited fields before logging. Writers give each fixed field exactly its
 * width plus one blank through FitRight, so the parsers can take fields by fixed column positions.
 * Station and notes always form the last, unbounded part, joined and split at '|'. The mismatch
 * helpers turn the Log Station cross-check flags into dialog texts and decide whether OK must be
 * pressed twice.
 */
#include "logbook/LogEntry.h"

#include "common/Clock.h"
#include "common/FixedColumns.h"
#include "rds/FrequencyText.h"

namespace farlo {

namespace {

// Each fixed field takes exactly `width` columns plus one blank, so a field starts at the sum of
// the earlier widths plus one per earlier field: in the day-file line frequency 0, PI 7, PS 12,
// UTC 21, country 29, free part 33.
void AppendField(std::string& out, std::string_view text, std::size_t width) {
  out += FitRight(text, width);
  out += ' ';
}

// The free part is last and unbounded; station and notes each pass through OneLine and are joined
// by the '|' that SplitStationAndNotes splits at.
void AppendFree(std::string& out, const LogEntry& entry) {
  out += OneLine(entry.station);
  out += '|';
  out += OneLine(entry.notes);
}

std::string TrimmedColumn(std::string_view line, std::size_t start, std::size_t count) {
  return std::string(Trim(Column(line, start, count)));
}

}  // namespace

// Longer text keeps its first `width` characters; shorter text is padded on the left, e.g. "87.6"
// at width 6 becomes "  87.6".
std::string FitRight(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  std::string out(width - text.size(), ' ');
  out.append(text);
  return out;
}

std::string FormatDayFileLine(const LogEntry& entry) {
  std::string out;
  // The fixed fields take 33 columns and the '|' one more, so an entry with empty station and
  // notes is exactly kDayFileMinLine (34) long.
  out.reserve(40 + entry.station.size() + entry.notes.size());
  AppendField(out, entry.frequency, 6);
  AppendField(out, entry.pi, 4);
  AppendField(out, entry.ps, 8);
  AppendField(out, entry.utc, 7);
  AppendField(out, entry.country, 3);
  AppendFree(out, entry);
  return out;
}

std::string FormatFullEntryLine(const LogEntry& entry) {
  // SplitDate accepts either date form, and year, month and day with their blanks fill ten columns
  // from 21, the same span the edit line gives its date, so UTC sits at 32 in both forms.
  const DateParts date = SplitDate(entry.date);
  std::string out;
  AppendField(out, entry.frequency, 6);
  AppendField(out, entry.pi, 4);
  AppendField(out, entry.ps, 8);
  AppendField(out, date.year, 4);
  AppendField(out, date.month, 2);
  AppendField(out, date.day, 2);
  AppendField(out, entry.utc, 7);
  AppendField(out, entry.country, 3);
  // Distance and area appear only in this form, which pushes the free part to column 57.
  AppendField(out, entry.distance, 5);
  AppendField(out, entry.area, 6);
  AppendFree(out, entry);
  return out;
}

std::string FormatEditLine(const LogEntry& entry) {
  std::string out;
  AppendField(out, entry.frequency, 6);
  AppendField(out, entry.pi, 4);
  AppendField(out, entry.ps, 8);
  // Country stays at 40 as in the full line, but without distance and area the free part starts at
  // 44.
  AppendField(out, entry.date, 10);
  AppendField(out, entry.utc, 7);
  AppendField(out, entry.country, 3);
  AppendFree(out, entry);
  return out;
}

bool ParseDayFileLine(std::string_view line, LogEntry& entry) {
  // A line shorter than 34 cannot reach the '|' at column 33. Fields are kept untrimmed, padding
  // included.
  if (line.size() < kDayFileMinLine) return false;
  entry.frequency = std::string(Column(line, 0, 6));
  entry.pi = std::string(Column(line, 7, 4));
  entry.ps = std::string(Column(line, 12, 8));
  entry.utc = std::string(Column(line, 21, 7));
  entry.country = std::string(Column(line, 29, 3));
  SplitStationAndNotes(ColumnFrom(line, 33), entry.station, entry.notes);
  return true;
}

LogEntry ParseFullEntryLine(std::string_view line) {
  LogEntry e;
  const std::size_t n = line.size();
  // Each guard is the end column of its field, so a short line leaves later fields empty: a
  // 40-character line fills frequency through UTC, but not country.
  if (n >= 6) e.frequency = TrimmedColumn(line, 0, 6);
  if (n >= 11) e.pi = TrimmedColumn(line, 7, 4);
  if (n >= 20) e.ps = TrimmedColumn(line, 12, 8);
  if (n >= 31) e.date = TrimmedColumn(line, 21, 10);
  if (n >= 39) e.utc = TrimmedColumn(line, 32, 7);
  if (n >= 43) e.country = TrimmedColumn(line, 40, 3);
  if (n >= 49) e.distance = TrimmedColumn(line, 44, 5);
  if (n >= 56) e.area = TrimmedColumn(line, 50, 6);
  if (n >= 58) SplitStationAndNotes(ColumnFrom(line, 57), e.station, e.notes);
  return e;
}

bool ApplyEditLine(LogEntry& entry, std::string_view line, EditDate date) {
  const std::size_t n = line.size();
  // Unlike ParseFullEntryLine, the fixed fields are not trimmed here.
  if (n >= 6) entry.frequency = std::string(Column(line, 0, 6));
  if (n >= 11) entry.pi = std::string(Column(line, 7, 4));
  if (n >= 20) entry.ps = std::string(Column(line, 12, 8));
  // With EditDate::kKeep the date columns are ignored, whatever the line holds.
  if (date == EditDate::kTake && n >= 31) entry.date = std::string(Column(line, 21, 10));
  if (n >= 39) entry.utc = std::string(Column(line, 32, 7));
  if (n >= 43) entry.country = std::string(Column(line, 40, 3));
  // A line ending before column 45 leaves station and notes unchanged; the false result tells the
  // caller to clear distance and area.
  if (n < 45) return false;
  SplitStationAndNotes(ColumnFrom(line, 44), entry.station, entry.notes);
  return true;
}

void SplitStationAndNotes(std::string_view text, std::string& station, std::string& notes) {
  // Only the first '|' splits, so a '|' inside the notes stays in the notes.
  const std::size_t bar = text.find('|');
  if (bar == std::string_view::npos) {
    station = std::string(Trim(text));
    notes.clear();
    return;
  }
  station = std::string(Trim(text.substr(0, bar)));
  notes = std::string(Trim(text.substr(bar + 1)));
}

std::string WindowDate(std::string_view digits) {
  std::string out(Column(digits, 0, 4));
  out += ' ';
  out += Column(digits, 4, 2);
  out += ' ';
  out += Column(digits, 6, 2);
  return out;
}

bool IsDayFileDate(std::string_view digits) {
  if (digits.size() != 8) return false;
  int value[3] = {0, 0, 0};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const char c = digits[i];
    if (c < '0' || c > '9') return false;
    // Digits 0-3 build the year, 4-5 the month and 6-7 the day: "20061025" gives 2006, 10 and 25
    // for IsCalendarDate.
    int& part = value[i < 4 ? 0 : i < 6 ? 1 : 2];
    part = part * 10 + (c - '0');
  }
  return IsCalendarDate(value[0], value[1], value[2]);
}

std::string DayFileDigits(std::string_view date) {
  std::string digits;
  for (char c : date) {
    // Blanks are dropped wherever they stand, so "2006 10 25" and "20061025" both give "20061025".
    if (c == ' ') continue;
    if (c < '0' || c > '9') return {};
    digits += c;
  }
  return IsDayFileDate(digits) ? digits : std::string();
}

DateParts SplitDate(std::string_view date) {
  // The window form has a blank after the year and after the month.
  if (date.size() >= 10 && date[4] == ' ') {
    return {std::string(Column(date, 0, 4)), std::string(Column(date, 5, 2)), std::string(Column(date, 8, 2))};
  }
  // Otherwise the eight-digit form is assumed and split at 4 and 6.
  return {std::string(Column(date, 0, 4)), std::string(Column(date, 4, 2)), std::string(Column(date, 6, 2))};
}

std::string DayFileName(std::string_view digits) {
  std::string name(digits);
  name += kDayFileExtension;
  return name;
}

bool IsLogTime(std::string_view utc) {
  if (utc.size() != 7 || utc[4] != '.') return false;
  int value[3] = {0, 0, 0};
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u}) {
    const char c = utc[i];
    if (c < '0' || c > '9') return false;
    // The dot at index 4 is checked first; indexes 0-1 build the hour, 2-3 the minute and 5-6 the
    // second, so "2215.07" gives 22, 15 and 7.
    int& part = value[i < 2 ? 0 : i < 4 ? 1 : 2];
    part = part * 10 + (c - '0');
  }
  return value[0] <= 23 && value[1] <= 59 && value[2] <= 59;
}

std::string CheckEditedEntry(const LogEntry& entry) {
  const std::string_view frequency = Trim(entry.frequency);
  // Checks run in order (frequency, PI, date, UTC) and only the first failure's text is returned.
  if (frequency.empty()) return "No frequency: type the frequency heard, in MHz";
  const FrequencyCheck checked = CheckFrequencyText(frequency);
  if (!checked.ok) return checked.reason;
  const std::string_view pi = Trim(entry.pi);
  if (!pi.empty()) {
    bool hex = pi.size() == 4;
    // `hex` starts false unless there are exactly four characters, so "62C" and "62C1A" fail. Both
    // letter cases are accepted.
    for (char c : pi) hex = hex && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'));
    if (!hex) return "PI \"" + std::string(pi) + "\" is not four hexadecimal digits";
  }
  const std::string_view date = Trim(entry.date);
  // An empty date fails too: DayFileDigits gives empty for it.
  if (DayFileDigits(date).empty()) return "Date \"" + std::string(date) + "\" is not a day of the calendar";
  const std::string_view utc = Trim(entry.utc);
  if (!IsLogTime(utc)) return "UTC \"" + std::string(utc) + "\" is not a time of day (HHMM.SS)";
  return {};
}

std::string_view MismatchMessage(int flags) {
  // Only the exact values 1, 2 and 3 have a text; 0 and any other value give an empty view.
  switch (flags) {
    case mismatch::kPi:
      return "PI mismatch     ";
    case mismatch::kFrequency:
      return "Frequency mismatch";
    case mismatch::kPi | mismatch::kFrequency:
      return "Frequency and PI mismatch";
    default:
      return {};
  }
}

std::string MismatchText(int flags, const MismatchDetail& d) {
  // A blank or empty side is shown as "none".
  const auto shown = [](const std::string& text) {
    const std::string_view trimmed = Trim(text);
    return trimmed.empty() ? std::string("none") : std::string(trimmed);
  };
  std::string text;
  if ((flags & mismatch::kFrequency) != 0) {
    text += "Frequency mismatch: the receiver is on " + shown(d.currentFrequency) + " MHz, the selected station on " +
            shown(d.listedFrequency) + " MHz";
  }
  if ((flags & mismatch::kPi) != 0) {
    // With both flags the PI sentence goes on its own line after the frequency sentence.
    if (!text.empty()) text += "\n";
    text += "PI mismatch: PI " + shown(d.receivedPi) + " received, ";
    // An empty listed frequency stands for no selected row.
    text += d.listedFrequency.empty() ? std::string("no listed station selected")
                                      : "the selected station has PI " + shown(d.listedPi);
  }
  // The note about the set-aside row is added only when some mismatch text exists.
  if (!text.empty() && d.rowSetAside) {
    text += "\n\nThe entry holds what was received, not the selected station's list data.";
  }
  return text;
}

std::string_view EditDialogOkMessage(int& flags, bool tunerIsNone) {
  // Flags are cleared only when a message is returned, so the first OK shows it and the next OK,
  // now with flags 0, gets empty. With tuner "None" nothing is shown and the flags stay.
  if (flags == 0 || tunerIsNone) return {};
  const std::string_view message = MismatchMessage(flags);
  flags = 0;
  return message;
}

}  // namespace farlo
