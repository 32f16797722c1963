// The game's view of the wall clock: a provider for injected services, and queries for static code.
// The shell offers all of these; this game asks only some of them.
#pragma once

#include "engine/core/date_time.h"
#include "prelude.h"

namespace Kestrel {

struct IDateTimeProvider {
  virtual ~IDateTimeProvider() = default;
  // A local date, so `ToUtc()` gives the instant.
  virtual DateTime Now() const = 0;
};

struct SystemDateTimeProvider : IDateTimeProvider {
  DateTime Now() const override { return DateTime::Now(); }
};

struct GetNowQry {
  static DateTime Execute() { return DateTime::Now(); }
};

// None unless the text is a tick count within the range of dates.
struct GetDateTimeFromTicksQry {
  static std::optional<DateTime> Execute(std::string_view ticks);
};

}  // namespace Kestrel
