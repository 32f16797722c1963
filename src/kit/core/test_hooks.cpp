#include "kit/core/test_hooks.h"

#include "kit/ads/ads.h"
#include "kit/analytics/analytics.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"

namespace Corvane {

Task<> AltTesterHelper::WaitForAltTester() {
  const double start = Time::Get().real;
  co_await Get().ready_.GetTask();
  Log::Info("[CRVSDK] WaitForAltTester waited {} ms", (Time::Get().real - start) * 1000);
}

void AltTesterHelper::EnableDebugLogs() {
  Logging::LoggerFactory::Default().Settings.SetLevel(Logging::LogLevel::Info);
}

void AltTesterHelper::EnableAdsDebugLogs() { Ads::IAdManager::SetDebugLogsEnabled(true); }

void AltTesterHelper::SetRemoteConfigOverrides(std::string_view json) { SDK::RemoteConfig().SetLocalOverrides(json); }

std::vector<std::string> AltTesterHelper::GetLoggedAnalyticsEvents() { return AltTesterTracker::GetLoggedEvents(); }

}  // namespace Corvane
