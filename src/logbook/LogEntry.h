#pragma once
// The station log entry and its three line forms.
//
// Day-file line, one per logged reception, in the file named by its UTC date:
//   "%6s %4s %8s %7s %3s %s|%s"  frequency, PI, PS, UTC, country, station, notes
//   columns 0-5 frequency, 7-10 PI, 12-19 PS, 21-27 UTC ("2215.07"),
//   29-31 country code (blanks when unidentified), 33- station "|" notes.
// Full entry line, handed to the "Station Log edit" dialog:
//   "%6s %4s %8s %4s %2s %2s %7s %3s %5s %6s %s|%s"  frequency, PI, PS, year,
//   month, day, UTC, country, distance, area, station, notes
// Edit line, returned by the dialog:
//   "%6s %4s %8s %10s %7s %3s %s|%s"  frequency, PI, PS, date ("2006 10 25"),
//   UTC, country, station, notes
//
// The fixed fields are written exactly at their width (right-aligned, cut
// when longer), so a field that came in too long can never shift the columns
// that the readers take by position. Line breaks inside the station text or
// the notes become blanks for the same reason: they would cut the entry in two.

#include <cstddef>
#include <string>
#include <string_view>

namespace farlo {

inline constexpr std::size_t kDayFileMinLine = 34;  // shorter day-file lines are not entries
inline constexpr std::string_view kDayFileExtension = ".txt";

// Mismatch flags of an interactive Log Station.
namespace mismatch {
inline constexpr int kPi = 1;
inline constexpr int kFrequency = 2;
}  // namespace mismatch

struct LogEntry {
  // "20061025" while logging (the day-file name); "2006 10 25" in the Station
  // Log window.
  std::string date;
  std::string utc;        // "2215.07"
  std::string frequency;  // " 87.60", "101.10"
  std::string pi;         // "62C1", or empty / blanks when unknown
  std::string ps;         // 8 characters as received, or empty
  std::string country;    // "FIN", or three blanks when unidentified
  std::string distance;   // whole kilometres, or empty
  std::string station;    // station text (name, location)
  std::string notes;
  std::string area;  // locator of the matched station, or empty
};

std::string FormatDayFileLine(const LogEntry& entry);
std::string FormatFullEntryLine(const LogEntry& entry);
std::string FormatEditLine(const LogEntry& entry);

// One day-file line into frequency, PI, PS, UTC, country, station and notes
// (date, distance and area untouched). False for a line shorter than 34
// characters, which is not an entry.
bool ParseDayFileLine(std::string_view line, LogEntry& entry);

// The dialog's view of a full entry line: every field taken by its columns
// when the line reaches it, and trimmed at both ends.
LogEntry ParseFullEntryLine(std::string_view line);

// What an edit line changes. Log Station keeps the date of its time stamp;
// the Station Log window takes the date from the line.
enum class EditDate { kKeep, kTake };

// Applies an edit line: frequency, PI, PS, (date), UTC and country by
// columns when the line reaches them; with 45 characters or more the station
// and notes from column 44, both trimmed. Returns true when the station and
// notes were taken (distance and area must then be derived again); otherwise
// the caller empties distance and area.
bool ApplyEditLine(LogEntry& entry, std::string_view line, EditDate date);

// Station and notes of the free part of a line: split at the first "|",
// both trimmed; no "|" gives empty notes.
void SplitStationAndNotes(std::string_view text, std::string& station, std::string& notes);

// True for eight digits that name a day of the calendar ("20061025"); a day
// file is named only by such a date ("20230230" and "99999999" are not).
bool IsDayFileDate(std::string_view digits);

// "20061025" as "2006 10 25" and back. DayFileDigits gives an empty text
// unless the date, once its blanks are removed, is such a date.
std::string WindowDate(std::string_view digits);
std::string DayFileDigits(std::string_view date);
// Year, month and day texts of either date form.
struct DateParts {
  std::string year;
  std::string month;
  std::string day;
};
DateParts SplitDate(std::string_view date);

// "20061025.txt" for the date digits.
std::string DayFileName(std::string_view digits);

// Why the fields of an entry as the "Station Log edit" dialog gives them
// cannot be logged, or empty when they can: a frequency that is not one of
// the band (the reason of CheckFrequencyText), a PI that is not four
// hexadecimal digits (empty is allowed: no PI received), a date that names
// no day of the calendar, a time that is not HHMM.SS of a day. The texts
// are taken trimmed; the PS, station and notes are free.
std::string CheckEditedEntry(const LogEntry& entry);

// True for "HHMM.SS" with hour 0-23, minute and second 0-59.
bool IsLogTime(std::string_view utc);

// "PI mismatch     ", "Frequency mismatch" or "Frequency and PI mismatch"
// for flags 1, 2 and 3; empty otherwise.
std::string_view MismatchMessage(int flags);

// What the cross-checks of an interactive Log Station compared.
struct MismatchDetail {
  std::string listedFrequency;  // of the selected row; empty without one
  std::string listedPi;
  std::string currentFrequency;  // the receiver's
  std::string receivedPi;
  bool rowSetAside = false;  // the row was another station: the entry is what was received
};
// The mismatch message with both sides named, e.g. "Frequency mismatch: the
// receiver is on 100.20 MHz, the selected station on  96.70 MHz"; empty for
// flags 0.
std::string MismatchText(int flags, const MismatchDetail& detail);

// OK of "Station Log edit": with mismatch flags and a tuner model selected
// (not "None"), the message to show; the flags are cleared, so a second OK
// accepts. Otherwise empty: the dialog closes at once.
std::string_view EditDialogOkMessage(int& flags, bool tunerIsNone);

// A text for a fixed field: right-aligned in `width` columns, cut when longer.
std::string FitRight(std::string_view text, std::size_t width);

}  // namespace farlo
