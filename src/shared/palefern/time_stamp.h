// Unix seconds against the player's calendar, for the best scores of the day, week, month and year.
// The library offers these to games; this game calls only some of them.
#pragma once

#include "engine/core/date_time.h"
#include "prelude.h"

namespace Palefern::TimeStamp {

inline constexpr std::string_view kDefaultDateFormat = "d MMMM yyyy";

std::int64_t NowInUnixTimeSeconds();
// In local time, as are the four tests below.
DateTime UnixToDateTime(std::int64_t unixSeconds);

bool IsToday(std::int64_t unixTimeSeconds);
// Weeks start on Sunday.
bool IsThisWeek(std::int64_t unixTimeSeconds);
bool IsThisMonth(std::int64_t unixTimeSeconds);
bool IsThisYear(std::int64_t unixTimeSeconds);

// These two are in UTC. A text that does not match the format throws std::invalid_argument.
std::string EpochToDateString(std::int64_t epochTime, std::string_view dateFormat = kDefaultDateFormat);
std::int64_t DateStringToEpoch(std::string_view dateString, std::string_view dateFormat = kDefaultDateFormat);

}  // namespace Palefern::TimeStamp
