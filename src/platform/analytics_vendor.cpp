/*
 * Creates a lower-case, hyphen-free GUID on first use and stores it in the preferences, so later
 * calls return the same id.
 */
#include "platform/analytics_vendor.h"

#include "engine/core/random.h"
#include "engine/io/preferences.h"

namespace Engine::Platform {

std::string AnalyticsVendor::AppInstanceId() const {
  static constexpr std::string_view kKey = "Platform_AnalyticsInstanceId";
  if (!Preferences::HasKey(kKey)) Preferences::SetString(kKey, ToLower(Replace(NewGuid(), "-", "")));
  return Preferences::GetString(kKey);
}

}  // namespace Engine::Platform
