/*
 * Turns Unix seconds into dates and text, and tests whether a moment falls in the present day,
 * week, month or year. The tests share UnixToDateTime and so follow the local calendar, while the
 * text conversions skip it and stay in UTC.
 */
#include "shared/palefern/time_stamp.h"

namespace Palefern::TimeStamp {

std::int64_t NowInUnixTimeSeconds() { return DateTime::UtcNow().UnixSeconds(); }

DateTime UnixToDateTime(std::int64_t unixSeconds) { return DateTime::FromUnixSeconds(unixSeconds).ToLocal(); }

bool IsToday(std::int64_t unixTimeSeconds) { return UnixToDateTime(unixTimeSeconds).Date() == DateTime::Today(); }

bool IsThisWeek(std::int64_t unixTimeSeconds) {
  // On a Wednesday this goes back three days to Sunday. The range is half-open, so midnight of the
  // following Sunday already belongs to the next week.
  const DateTime today = DateTime::Today(), start = today.AddDays(-today.DayOfWeek());
  const DateTime date = UnixToDateTime(unixTimeSeconds);
  return date >= start && date < start.AddDays(7);
}

bool IsThisMonth(std::int64_t unixTimeSeconds) {
  // The month number alone would also match the same month of another year.
  return IsThisYear(unixTimeSeconds) && UnixToDateTime(unixTimeSeconds).Month() == DateTime::Now().Month();
}

bool IsThisYear(std::int64_t unixTimeSeconds) {
  return UnixToDateTime(unixTimeSeconds).Year() == DateTime::Now().Year();
}

std::string EpochToDateString(std::int64_t epochTime, std::string_view dateFormat) {
  return DateTime::FromUnixSeconds(epochTime).Format(dateFormat);
}

std::int64_t DateStringToEpoch(std::string_view dateString, std::string_view dateFormat) {
  if (const auto date = DateTime::ParseExact(dateString, dateFormat)) return date->UnixSeconds();
  throw std::invalid_argument(fmt::format("\"{}\" is not a date of the form {}", dateString, dateFormat));
}

}  // namespace Palefern::TimeStamp
