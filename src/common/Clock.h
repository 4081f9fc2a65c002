#pragma once
// The one place where Farlo learns the time. Everything that stamps a text
// with a time (PS and RT histories, log entries, dump names) asks an IClock,
// so tests and replays can run on a simulated clock.

#include <cstdint>
#include <string>
#include <string_view>

namespace farlo {

// A broken-down calendar time. Fields hold the usual human ranges
// (month 1..12, day 1..31, hour 0..23).
struct DateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// One reading of the clock: the same instant as UTC and as local time.
struct ClockReading {
  DateTime utc;
  DateTime local;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual ClockReading Now() const = 0;
};

// The machine's clock: UTC and the user's local time zone.
class CSystemClock final : public IClock {
 public:
  ClockReading Now() const override;
};

// A clock that only moves when told to. Local time is UTC shifted by a
// fixed number of minutes, which is all tests and replays need.
class CManualClock final : public IClock {
 public:
  explicit CManualClock(const DateTime& utc = {}, int localOffsetMinutes = 0);
  ClockReading Now() const override;

  void Set(const DateTime& utc);
  // Seconds since 1970-01-01 00:00:00 UTC with a fraction (may be negative or
  // above 1; it is carried into the whole seconds).
  void SetUnixSeconds(std::int64_t seconds, double fraction);
  void SetLocalOffsetMinutes(int minutes) { m_localOffsetMinutes = minutes; }
  // Moves the clock on; fractions of a second accumulate so that replays
  // that step by 1/1187.5 s keep exact time over hours.
  void AdvanceSeconds(double seconds);
  // Seconds since 1970-01-01 00:00:00 UTC, including the fraction.
  double UnixSeconds() const { return static_cast<double>(m_seconds) + m_fraction; }

 private:
  // Whole seconds and the fraction apart: a double of 1.7e9 seconds could
  // not hold the 1/1187.5 s steps of a bit stream exactly.
  std::int64_t m_seconds = 0;
  double m_fraction = 0.0;
  int m_localOffsetMinutes = 0;
};

// A clock driven by a count of ticks of a fixed rate (`ticks` of them in
// `perSeconds` seconds), for replays that step once per bit: moving it on is
// one integer add, and the date and time are worked out only when read.
// Whole seconds come from the tick count exactly, so hours of 1/1187.5 s
// steps never drift; a start with a fraction (SetUnixSeconds) carries it
// into the seconds as CManualClock does.
class CTickClock final : public IClock {
 public:
  CTickClock(const DateTime& utc, std::uint32_t ticks, std::uint32_t perSeconds);
  ClockReading Now() const override;

  // Sets the time of the current tick; the ticks count on from it.
  void SetUnixSeconds(std::int64_t seconds, double fraction);
  void AdvanceTicks(std::uint64_t ticks) { m_ticks += ticks; }
  // Seconds since 1970-01-01 00:00:00 UTC, including the fraction.
  double UnixSeconds() const;

 private:
  // The whole seconds since 1970 and the fraction of the next one.
  std::int64_t WholeSeconds(double& fraction) const;

  std::uint64_t m_ticksPer;
  std::uint64_t m_perSeconds;
  std::int64_t m_baseSeconds;
  double m_baseFraction = 0.0;  // 0 <= m_baseFraction < 1
  std::uint64_t m_ticks = 0;    // since the base
};

// Calendar helpers on the proleptic Gregorian calendar, independent of the
// C library's time zone handling.
std::int64_t DateTimeToUnix(const DateTime& t);
DateTime UnixToDateTime(std::int64_t seconds);

// True for a day the calendar has (no 30 February, no month 13) in the years
// 1970 to 9999 that Farlo's texts can hold.
bool IsCalendarDate(int year, int month, int day);
// True for a calendar date with a time of day from 00:00:00 to 23:59:59.
bool IsCalendarDateTime(const DateTime& t);

// "YYYY-MM-DDTHH:MM:SS" as typed on a command line; false (and `t` left
// alone) for any other text or a time the calendar does not have.
bool ParseIsoDateTime(std::string_view text, DateTime& t);

// Takes the time once and gives every text form Farlo writes, so that a date
// and a time taken together always belong to the same instant.
class CClockHelper {
 public:
  explicit CClockHelper(const IClock& clock);
  explicit CClockHelper(const ClockReading& reading) : m_now(reading) {}

  const ClockReading& Reading() const { return m_now; }

  std::string UtcDate() const;       // "%04d%02d%02d"
  std::string LocalDate() const;     // "%04d%02d%02d"
  std::string UtcTime() const;       // "%02d%02d%02d"
  std::string LocalTime() const;     // "%02d%02d%02d"
  std::string UtcTimeDot() const;    // "%02d%02d.%02d", the 7-character form
  std::string LocalTimeDot() const;  // "%02d%02d.%02d"
  // UTC shifted by a number of hours that may carry a fraction (+5.5, -3.5):
  // whole hours go to the hour, the fraction times 60 (truncated) to the
  // minutes, minutes borrow across the hour, hours wrap into 0..23.
  std::string UtcShifted(double hours) const;  // "%02d:%02d"

 private:
  ClockReading m_now;
};

// The shift on its own, for callers that already hold an hour and minute.
std::string ShiftTimeText(int hour, int minute, double offsetHours);

std::string FormatDate(const DateTime& t);     // "%04d%02d%02d"
std::string FormatTime(const DateTime& t);     // "%02d%02d%02d"
std::string FormatTimeDot(const DateTime& t);  // "%02d%02d.%02d"

}  // namespace farlo
