// What the kit's start logs once per app start about the start, the install and the device. Most of it only on an
// install's first start or the first start after an update, with "trigger" saying which; the install referrer once
// per install, asked again at each start until the device answers it.
#pragma once

#include "prelude.h"

namespace Corvane {

struct AnalyticsExtensions {
  static constexpr std::string_view InstallReferrerLoggedKey = "CRV_InstallData_InstallReferrerDataWasLogged";
  // The start-time events' key for the engine's own measure.
  static constexpr std::string_view EngineTimeKey = "engine";

  // In this order.
  static void LogStartupEvents();

  static void LogStartupTime();
  static void LogIfAppFirstStartup();
  static Task<> LogAdTrackingStatus();
  static void LogIfAppUpdated();
  static Task<> LogAndroidInstallData();
  static void LogAndroidCarrierData();
  static void LogAndroidDeviceData();
  static Task<> LogUserIds();

  static void LogAppStartTime(std::int64_t inhouseMilliseconds, std::int64_t engineMilliseconds,
                              std::int64_t sysctlMilliseconds, bool firstStartup);
  // Nothing for an empty text; a text that is no JSON object is logged and dropped.
  static void LogEventWithTrigger(const std::string& eventName, const std::string& payloadJson);

  static bool InstallReferrerDataWasLogged();
  static void SetInstallReferrerDataWasLogged(bool logged);
};

}  // namespace Corvane
