/*
 * Collects facts about the app start, the install and the device, and logs them as analytics
 * events. LogStartupEvents is the entry and decides from the start statistics which of the others
 * run; most of them don't check this themselves. Device data arrives as JSON text, which
 * LogEventWithTrigger parses and completes with the trigger. The functions that return a Task are
 * not awaited, so their events may come after those of later calls. Only the referrer's "was
 * logged" flag is stored here.
 */
#include "kit/analytics/analytics_extensions.h"

#include "engine/core/time.h"
#include "kit/analytics/adjust_manager.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "kit/analytics/firebase_analytics_tracker.h"
#include "kit/analytics/names.h"
#include "kit/core/device_data.h"
#include "kit/core/lifecycle.h"
#include "kit/core/storage.h"

namespace Corvane {
namespace {

bool FirstStart() { return SDK::Stats().FirstStartup(); }
bool Updated() { return SDK::Stats().AppVersion() != SDK::Stats().PrevAppVersion; }
bool FirstOrUpdated() { return FirstStart() || Updated(); }
// A first start wins if both conditions hold. It also says "update" when neither does, so callers
// check FirstOrUpdated first.
std::string Trigger() { return FirstStart() ? "firstopen" : "update"; }

// Null for a text that is no JSON object.
std::optional<JsonObject> ObjectOf(const std::string& json) {
  // Valid JSON that isn't an object, such as [1], is refused with the same warning as broken text.
  const auto parsed = Json::TryParse(json);
  if (parsed && parsed->IsObject()) return parsed->Entries();
  SDK::Logger().Warning("[CRVSDK][Analytics] Not a JSON object: {}", json);
  return std::nullopt;
}

}  // namespace

void AnalyticsExtensions::LogStartupEvents() {
  LogStartupTime();
  if (FirstStart()) {
    LogIfAppFirstStartup();
    LogAdTrackingStatus();
  }
  if (Updated()) LogIfAppUpdated();
  // Stands outside the conditions because the install referrer may still be owed from an earlier
  // start. The function itself limits its other events to a first or updated start.
  LogAndroidInstallData();
  if (FirstOrUpdated()) {
    LogAndroidCarrierData();
    LogAndroidDeviceData();
    LogUserIds();
  }
}

// The desktop's measure is ready as soon as the kit starts.
void AnalyticsExtensions::LogStartupTime() {
  if (!StartupTime::Initialized()) return;
  // The engine counts in seconds and the event in whole milliseconds, with the rest cut off:
  // 1.2345 becomes 1234.
  LogAppStartTime(StartupTime::GetTimeFromStartup(), static_cast<std::int64_t>(Time::Get().real * 1000),
                  StartupTime::GetTimeFromStartupSysctl(), FirstStart());
}

void AnalyticsExtensions::LogIfAppFirstStartup() { SDK::Analytics().LogEvent(AnalyticEvents::AppFirstOpen); }

Task<> AnalyticsExtensions::LogAdTrackingStatus() {
  const std::string id = co_await IDFAHelper::GetAsync();
  // No id and the ZeroIDFA placeholder both count as tracking being off.
  SDK::Analytics().LogEvent(
      id.empty() || id == IDFAHelper::ZeroIDFA ? AnalyticEvents::AdTrackingOff : AnalyticEvents::AdTrackingOn,
      JsonObject());
}

void AnalyticsExtensions::LogIfAppUpdated() {
  const std::string from = SDK::Stats().PrevAppVersion, to = SDK::Stats().AppVersion();
  auto& analytics = SDK::Analytics();
  // The new version is sent twice, as the event's argument and in the payload, while the old one
  // is only in the payload.
  analytics.LogEvent(AnalyticEvents::AppUpdate, "to", to, analytics.GameType, ScreenNames::AppStart,
                     JsonObject{{"from", from}, {"to", to}});
}

Task<> AnalyticsExtensions::LogAndroidInstallData() {
  if (FirstOrUpdated()) {
    if (const std::string source = NativeAndroidData::GetInstallSourceData(); !source.empty())
      LogEventWithTrigger("InstallSourceInfo", source);
    if (const std::string store = NativeAndroidData::GetPlayStoreAvailableData(); !store.empty())
      LogEventWithTrigger("GP_Init", store);
    LogEventWithTrigger("PackageInfo_Android", NativeAndroidData::GetDeviceInstallData());
  }
  // Checked before the request, so the device isn't asked again once the referrer has been logged.
  if (InstallReferrerDataWasLogged()) co_return;
  const std::string referrer = co_await NativeAndroidData::RequestInstallReferrerData();
  if (referrer.empty()) co_return;
  if (auto payload = ObjectOf(referrer)) {
    SDK::Analytics().LogEvent("GP_Install_Referrer", std::move(*payload));
    // Set only after the event was logged. An empty or unreadable answer leaves the flag alone,
    // and the next start asks again.
    SetInstallReferrerDataWasLogged(true);
  }
}

void AnalyticsExtensions::LogAndroidCarrierData() {
  LogEventWithTrigger("CarrierInfo", NativeAndroidData::GetCarrierData());
}

void AnalyticsExtensions::LogAndroidDeviceData() {
  LogEventWithTrigger("DeviceInfo", NativeAndroidData::GetDeviceData());
}

Task<> AnalyticsExtensions::LogUserIds() {
  // Taken before the waits, so it tells the state at the time of the call, however long the ids
  // take.
  const std::string trigger = Trigger();
  const std::string firebaseId = co_await FirebaseAnalyticsTracker::GetInstanceId();
  // The two ids are awaited one after the other, and the single event goes out only when both are
  // there.
  const std::string adjustId = co_await IAdjustManager::Instance().GetId();
  SDK::Analytics().LogEvent(AnalyticEvents::UserIds,
                            JsonObject{{"firebase_instance_id", firebaseId},
                                       {"appsflyer_id", AppsFlyerManager::Instance().GetAppsFlyerId()},
                                       {"adjust_id", adjustId},
                                       {"trigger", trigger}});
}

void AnalyticsExtensions::LogAppStartTime(std::int64_t inhouseMilliseconds, std::int64_t engineMilliseconds,
                                          std::int64_t sysctlMilliseconds, bool firstStartup) {
  SDK::Analytics().LogEvent(firstStartup ? AnalyticEvents::AppStartTimeFirst : AnalyticEvents::AppStartTime,
                            JsonObject{{"time", inhouseMilliseconds},
                                       {std::string(EngineTimeKey), engineMilliseconds},
                                       {"sysctl", sysctlMilliseconds}});
}

void AnalyticsExtensions::LogEventWithTrigger(const std::string& eventName, const std::string& payloadJson) {
  // Tested before parsing, since an empty text just means no data and should not cause ObjectOf's
  // warning.
  if (payloadJson.empty()) return;
  auto payload = ObjectOf(payloadJson);
  if (!payload) return;
  (*payload)["trigger"] = Trigger();
  // By now "trigger" has replaced any entry of that name in the device's data.
  SDK::Analytics().LogEvent(eventName, std::move(*payload));
}

bool AnalyticsExtensions::InstallReferrerDataWasLogged() { return PreferencesEx::GetBool(InstallReferrerLoggedKey); }
void AnalyticsExtensions::SetInstallReferrerDataWasLogged(bool logged) {
  PreferencesEx::SetBool(InstallReferrerLoggedKey, logged);
}

}  // namespace Corvane
