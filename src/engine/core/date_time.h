// Dates and durations, counted in ticks of 100 ns; a date counts from the start of year 1. The wall clock is reached
// only through Clock, so that the driver and the tests can replace it.
#pragma once

#include "engine/core/static_state.h"

namespace Engine {

// Arithmetic saturates, so a wild number from a file gives a far-off time and never an overflow.
struct TimeSpan {
  static constexpr std::int64_t kMillisecond = 10'000, kSecond = 1000 * kMillisecond, kMinute = 60 * kSecond,
                                kHour = 60 * kMinute, kDay = 24 * kHour;

  std::int64_t ticks = 0;

  static TimeSpan FromMilliseconds(double count);
  static TimeSpan FromSeconds(double count);
  static TimeSpan FromMinutes(double count);
  static TimeSpan FromHours(double count);
  static TimeSpan FromDays(double count);
  // "[-][d.]hh:mm[:ss[.fffffff]]", or a whole number of days.
  static std::optional<TimeSpan> Parse(std::string_view text);

  int Days() const { return ticks / kDay; }
  int Hours() const { return ticks / kHour % 24; }
  int Minutes() const { return ticks / kMinute % 60; }
  int Seconds() const { return ticks / kSecond % 60; }
  double TotalHours() const { return static_cast<double>(ticks) / kHour; }
  double TotalMinutes() const { return static_cast<double>(ticks) / kMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks) / kSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks) / kMillisecond; }
  // "[-][d.]hh:mm:ss[.fffffff]"
  std::string ToString() const;

  TimeSpan operator-() const { return TimeSpan() - *this; }
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  auto operator<=>(const TimeSpan&) const = default;
};

enum class DateKind { Unspecified, Utc, Local };

// A reading of a calendar and clock. Comparing and subtracting look at the readings alone, whatever their kinds, and
// adding stops at the ends of years 1 and 9999. The default value is the earliest date.
struct DateTime {
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  std::int64_t ticks = 0;
  DateKind kind = DateKind::Unspecified;

  static constexpr DateTime Min() { return {}; }
  static constexpr DateTime Max() { return {kMaxTicks}; }
  static constexpr DateTime UnixEpoch() { return {621'355'968'000'000'000, DateKind::Utc}; }
  // Throws std::out_of_range when there is no such date.
  static DateTime Of(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                     DateKind kind = DateKind::Unspecified);
  static DateTime FromUnixSeconds(std::int64_t seconds);
  static DateTime UtcNow();
  static DateTime Now() { return UtcNow().ToLocal(); }
  static DateTime Today() { return Now().Date(); }

  // ISO 8601 ("2026-03-04", "2026-03-04T12:00[:00[.5]][Z|+02:00]", a blank for the T) or "03/04/2026[ 12:00:00]".
  // "Z" gives a UTC date, an offset gives the instant in local time, and neither leaves the kind unspecified.
  static std::optional<DateTime> Parse(std::string_view text);
  // The whole text must match the pattern; see Format.
  static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfWeek() const { return (ticks / TimeSpan::kDay + 1) % 7; }  // Sunday is 0.
  int Hour() const { return TimeOfDay().Hours(); }
  int Minute() const { return TimeOfDay().Minutes(); }
  int Second() const { return TimeOfDay().Seconds(); }
  TimeSpan TimeOfDay() const { return {ticks % TimeSpan::kDay}; }
  DateTime Date() const { return {ticks - TimeOfDay().ticks, kind}; }

  DateTime WithKind(DateKind newKind) const { return {ticks, newKind}; }
  // Each takes an unspecified date to be of the other kind.
  DateTime ToUtc() const;
  DateTime ToLocal() const;
  // A local date is converted first; an unspecified one counts as UTC.
  std::int64_t UnixSeconds() const;

  DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
  DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }

  // In English. The pattern has runs of y, M, d, H, h, m, s, f, F (a fraction without trailing zeros), t (AM or PM),
  // z (the offset) and K ("Z", the offset or nothing, by kind), and literals, which may be 'quoted' or \escaped. Or it
  // is one of "O" (round trip, seven decimals), "s" (sortable), "u", "R" (as in HTTP), "d" and "G".
  std::string Format(std::string_view pattern) const;
  // "2026-03-04T12:00:00.5Z": only the decimals that are needed.
  std::string ToIso() const { return Format("yyyy-MM-ddTHH:mm:ss.FFFFFFFK"); }
  // "03/04/2026 12:00:00"
  std::string ToString() const { return Format("G"); }

  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const { return *this + -span; }
  TimeSpan operator-(DateTime other) const { return TimeSpan{ticks} - TimeSpan{other.ticks}; }
  bool operator==(const DateTime& other) const { return ticks == other.ticks; }
  auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }
};

// The system's clock and time zone, until it is made virtual.
class Clock : public StaticState<Clock> {
 public:
  // From now on the time is `utcNow` plus the real time that the frame loop counts, in a zone with a fixed offset.
  void SetVirtual(DateTime utcNow, TimeSpan utcOffset = {});
  // Moves a virtual clock, as a player who changes the device's date does.
  void Advance(TimeSpan span) { virtualStart_ = virtualStart_.value() + span; }

  DateTime UtcNow() const;
  // How far local time is ahead of UTC at that instant.
  TimeSpan UtcOffset(DateTime utc) const;

 private:
  std::optional<DateTime> virtualStart_;
  TimeSpan virtualOffset_;
};

}  // namespace Engine

template <class T>
  requires std::same_as<T, Engine::DateTime> || std::same_as<T, Engine::TimeSpan>
struct fmt::formatter<T, char> : fmt::formatter<fmt::string_view> {
  auto format(T value, auto& context) const { return formatter<string_view>::format(value.ToString(), context); }
};
