/*
 * Converts between calendar times and seconds since 1970 with integer day arithmetic, checks and
 * parses calendar dates, and implements the three clocks and the text forms built on them.
 * DaysFromCivil and CivilFromDays undo each other on the proleptic Gregorian calendar;
 * DateTimeToUnix and UnixToDateTime add the seconds of the day around them. The system clock takes
 * both halves of a reading from the operating system, while the manual and tick clocks keep a
 * count of seconds and derive both halves through UnixToDateTime when read. CClockHelper takes one
 * reading when built and formats every string from it.
 */
#include "common/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "common/FixedColumns.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace farlo {

namespace {

// Days from 1970-01-01 to a civil date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as months 13 and 14 of the year before, so the leap day falls at
  // the end of the shifted year. Worked for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306,
  // doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2 ? 1 : 0;
  // Rounds the 400-year era down rather than toward zero for years before year 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: z is shifted to count from the same March-based epoch, split into
// 400-year eras of 146097 days, and the year, month and day are rebuilt from the day of the era.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

// Used only by the non-Windows Now, hence the attribute for Windows builds; tm counts years from
// 1900 and months from 0.
[[maybe_unused]] DateTime FromTm(const std::tm& tm) {
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  return t;
}

}  // namespace

std::int64_t DateTimeToUnix(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// Integer division truncates toward zero, so a negative count leaves a negative remainder that
// must borrow a day. For -1 seconds: days 0 and rest -1 become days -1 and rest 86399, that is
// 1969-12-31 23:59:59.
DateTime UnixToDateTime(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

bool IsCalendarDate(int year, int month, int day) {
  // Years outside 1970..9999 are refused before any month lookup, and month is checked before it
  // indexes kDays.
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year, 1900 is not; so 2024-02-29 passes and 2023-02-29 fails.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsCalendarDateTime(const DateTime& t) {
  return IsCalendarDate(t.year, t.month, t.day) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

bool ParseIsoDateTime(std::string_view text, DateTime& t) {
  static constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
  // Only the exact 19-character shape is accepted; no zone suffix, fraction or spaces.
  if (text.size() != kPattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A 'd' in the pattern demands a digit, every other pattern character must match literally, so
    // the number lambda below only ever sees digits.
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return false;
  }
  const auto number = [text](std::size_t at, std::size_t width) {
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  // Parsed into a local first so that `t` is left alone when the calendar check fails, as with
  // "2024-02-30T10:00:00", which has the right shape.
  const DateTime parsed{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
  if (!IsCalendarDateTime(parsed)) return false;
  t = parsed;
  return true;
}

#if defined(_WIN32)
namespace {
DateTime FromSystemTime(const SYSTEMTIME& st) {
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}
}  // namespace

ClockReading CSystemClock::Now() const {
  // The zone Windows is set to, with its own daylight-saving rules. The C
  // runtime's localtime would follow a TZ variable instead, which the
  // runtime reads only in its own old form ("CET-1CEST") and takes as UTC
  // when it holds anything else, such as "Europe/Helsinki".
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  GetSystemTime(&utc);
  // When the conversion fails, local time falls back to UTC rather than leaving zeros.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  return {FromSystemTime(utc), FromSystemTime(local)};
}
#else
ClockReading CSystemClock::Now() const {
  // Both halves come from the same time_t, so UTC and local always show one instant; the time is
  // truncated to whole seconds.
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  std::tm local{};
  gmtime_r(&now, &utc);
  localtime_r(&now, &local);
  return {FromTm(utc), FromTm(local)};
}
#endif

CManualClock::CManualClock(const DateTime& utc, int localOffsetMinutes)
    : m_seconds(DateTimeToUnix(utc)), m_localOffsetMinutes(localOffsetMinutes) {}

ClockReading CManualClock::Now() const {
  // The offset is widened to 64 bits before multiplying, so the product cannot overflow int.
  return {UnixToDateTime(m_seconds), UnixToDateTime(m_seconds + std::int64_t{m_localOffsetMinutes} * 60)};
}

void CManualClock::Set(const DateTime& utc) {
  m_seconds = DateTimeToUnix(utc);
  // A new whole time drops any fraction left from earlier steps.
  m_fraction = 0.0;
}

void CManualClock::SetUnixSeconds(std::int64_t seconds, double fraction) {
  // floor carries the fraction into whole seconds in both directions: seconds 10 with fraction
  // -0.25 becomes 9 and 0.75, with fraction 2.5 becomes 12 and 0.5.
  const double whole = std::floor(fraction);
  m_seconds = seconds + static_cast<std::int64_t>(whole);
  m_fraction = fraction - whole;
}

void CManualClock::AdvanceSeconds(double seconds) {
  m_fraction += seconds;
  // The small tolerance lets a sum of steps that is meant to be a whole
  // second count as one despite rounding in the last bit.
  const double whole = std::floor(m_fraction + 1e-9);
  m_seconds += static_cast<std::int64_t>(whole);
  m_fraction -= whole;
  // The tolerance can take a whole second out of a fraction just under 1, such as 0.9999999999,
  // leaving about -1e-10; that is clamped to 0.
  if (m_fraction < 0.0) m_fraction = 0.0;
}

CTickClock::CTickClock(const DateTime& utc, std::uint32_t ticks, std::uint32_t perSeconds)
    : m_ticksPer(ticks), m_perSeconds(perSeconds), m_baseSeconds(DateTimeToUnix(utc)) {}

void CTickClock::SetUnixSeconds(std::int64_t seconds, double fraction) {
  const double whole = std::floor(fraction);
  m_baseSeconds = seconds + static_cast<std::int64_t>(whole);
  m_baseFraction = fraction - whole;
  m_ticks = 0;
}

std::int64_t CTickClock::WholeSeconds(double& fraction) const {
  // Ticks are scaled to seconds in integers. For 1187.5 ticks per second built as 2375 ticks in 2
  // seconds, 1188 ticks give scaled 2376: one whole second and a fraction of 1/2375.
  const std::uint64_t scaled = m_ticks * m_perSeconds;
  std::int64_t seconds = m_baseSeconds + static_cast<std::int64_t>(scaled / m_ticksPer);
  fraction = m_baseFraction + static_cast<double>(scaled % m_ticksPer) / static_cast<double>(m_ticksPer);
  // The same tolerance as CManualClock::AdvanceSeconds, so that a start
  // fraction plus the ticks that are meant to make a whole second count as
  // one whatever the rounding.
  if (fraction + 1e-9 >= 1.0) {
    ++seconds;
    // The max keeps a fraction that was just under 1 from turning slightly negative.
    fraction = std::max(fraction - 1.0, 0.0);
  }
  return seconds;
}

ClockReading CTickClock::Now() const {
  double fraction = 0.0;
  const std::int64_t seconds = WholeSeconds(fraction);
  // This clock has no zone offset, so the local half is the UTC time.
  return {UnixToDateTime(seconds), UnixToDateTime(seconds)};
}

double CTickClock::UnixSeconds() const {
  double fraction = 0.0;
  const std::int64_t seconds = WholeSeconds(fraction);
  return static_cast<double>(seconds) + fraction;
}

std::string FormatDate(const DateTime& t) { return Format("%04d%02d%02d", t.year, t.month, t.day); }

std::string FormatTime(const DateTime& t) { return Format("%02d%02d%02d", t.hour, t.minute, t.second); }

std::string FormatTimeDot(const DateTime& t) { return Format("%02d%02d.%02d", t.hour, t.minute, t.second); }

std::string ShiftTimeText(int hour, int minute, double offsetHours) {
  // The cast truncates toward zero, so -3.5 gives -3 hours and -30 minutes, both shifting the same
  // way.
  const int wholeHours = static_cast<int>(offsetHours);
  // Round the fraction to whole minutes before truncating, so that a value
  // such as 5.5 stored as 5.4999999 still gives 30 minutes.
  const int minutes = static_cast<int>((offsetHours - wholeHours) * 60.0 + (offsetHours >= 0 ? 1e-6 : -1e-6));
  int h = hour + wholeHours;
  int m = minute + minutes;
  // A single borrow or carry suffices for minutes from 0..59 plus a shift within 60. For 23:45
  // shifted by +5.5: h 28, m 75 becomes 29:15 and wraps to "05:15"; for 00:10 by -3.5: h -3, m -20
  // becomes -4:40 and wraps to "20:40".
  if (m < 0) {
    m += 60;
    --h;
  } else if (m >= 60) {
    m -= 60;
    ++h;
  }
  while (h < 0) h += 24;
  while (h > 23) h -= 24;
  return Format("%02d:%02d", h, m);
}

// The clock is read only here; every string method below formats this same stored reading.
CClockHelper::CClockHelper(const IClock& clock) : m_now(clock.Now()) {}

std::string CClockHelper::UtcDate() const { return FormatDate(m_now.utc); }
std::string CClockHelper::LocalDate() const { return FormatDate(m_now.local); }
std::string CClockHelper::UtcTime() const { return FormatTime(m_now.utc); }
std::string CClockHelper::LocalTime() const { return FormatTime(m_now.local); }
std::string CClockHelper::UtcTimeDot() const { return FormatTimeDot(m_now.utc); }
std::string CClockHelper::LocalTimeDot() const { return FormatTimeDot(m_now.local); }

std::string CClockHelper::UtcShifted(double hours) const {
  return ShiftTimeText(m_now.utc.hour, m_now.utc.minute, hours);
}

}  // namespace farlo
