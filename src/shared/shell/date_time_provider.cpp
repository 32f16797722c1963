/*
 * Parses a tick count and checks its range, both ends included, before building a date from it.
 */
#include "shared/shell/date_time_provider.h"

#include "engine/core/strings.h"

namespace Kestrel {

std::optional<DateTime> GetDateTimeFromTicksQry::Execute(std::string_view ticks) {
  const auto count = ParseInt64(ticks);
  if (!count || *count < 0 || *count > DateTime::kMaxTicks) return std::nullopt;
  return DateTime{*count};
}

}  // namespace Kestrel
