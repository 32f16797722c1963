// The kit's view of the device: identifiers, language, memory, install data and screen density. Whatever the device
// answers in its own time is waited for only so long, and has a stated value for "no answer".
// The kit offers this to games; this game uses it in part.
#pragma once

#include "platform/device.h"
#include "prelude.h"

namespace Corvane {

// Descriptions that analytics passes on unread.
struct NativeAndroidData {
  static std::string GetCarrierData() { return Platform::Device::Get().carrierData; }
  static std::string GetDeviceData() { return Platform::Device::Get().deviceData; }
  static std::string GetDeviceInstallData() { return Platform::Device::Get().installData; }
  static std::string GetPlayStoreAvailableData() { return Platform::Device::Get().playStoreData; }
  // Empty below API level 30.
  static std::string GetInstallSourceData();
  static int GetSdkVersion() { return Platform::Device::Get().apiLevel; }
  // This one has no time limit.
  static Task<std::string> RequestInstallReferrerData() { return Platform::Device::Get().installReferrer; }
};

struct MemoryInfo {
  std::int64_t TotalMemoryMb() const { return TotalMemory / (1 << 20); }
  std::int64_t AvailableMemoryMb() const { return AvailableMemory / (1 << 20); }

  std::int64_t TotalMemory = 0, AvailableMemory = 0;
  bool IsLowMemory = false;
};

struct MemoryPlugin {
  static constexpr const char *TotalMemoryAnalyticsKey = "memory_total",
                              *AvailableMemoryAnalyticsKey = "memory_available",
                              *IsLowMemoryAnalyticsKey = "memory_is_low";

  static MemoryInfo GetMemoryInfo();
};

// The advertising id is called IDFA on every platform.
struct IDFAPlugin {
  using Status = Platform::TrackingStatus;
  static constexpr const char* ZeroIDFA = "00000000-0000-0000-0000-000000000000";

  // The zero id when the user limits tracking or the device fails.
  static Task<std::string> RequestIDFA();
  static Status AuthorizationStatus() { return Platform::Device::Get().trackingStatus; }
  static Task<Status> RequestAuthorization() { return CompletedTask(AuthorizationStatus()); }
};

class IDFAHelper {
 public:
  static constexpr const char* ZeroIDFA = IDFAPlugin::ZeroIDFA;

  // The zero id until the device has answered.
  static std::string Get();
  // Waits up to 10 s for the answer.
  static Task<std::string> GetAsync();
  static Task<std::string> ForceRefresh();
  static Event<>& ForceRefreshed();
};

struct SetAppIdPlugin {
  // Nothing when there is no answer within 10 s.
  static Task<std::optional<std::string>> RequestSetAppId();
};

struct PushTokenUtils {
  // Looks that many times, a second apart.
  static Task<std::optional<std::string>> GetAndroidPushToken(int attemptsCount);
};

struct LanguageCode {
  static constexpr const char* EnglishDefaultCode = "en-US";

  // "en-GB"; for Chinese the script in place of the region, "zh-Hans".
  static std::string Get();
};

struct StartupTime {
  static bool Initialized() { return true; }
  // Milliseconds since the process began.
  static std::int64_t GetTimeFromStartup();
  // Another platform's measure.
  static std::int64_t GetTimeFromStartupSysctl() { return 0; }
};

struct BuildNumber {
  static std::string GetBuildNumber() { return ToText(Platform::Device::Get().versionCode); }
};

struct AndroidManifest {
  static const Json& Metadata() { return Platform::Device::Get().manifestMetadata; }
  static bool HasKey(std::string_view key) { return Metadata().Find(key) != nullptr; }
  static bool GetBool(std::string_view key) { return Metadata()[key].Or(false); }
  static int GetInt(std::string_view key) { return Metadata()[key].Or(0); }
  static std::optional<std::string> GetString(std::string_view key);
};

// Another platform's property list, which holds nothing here.
struct InfoPlist {
  static bool HasKey(std::string_view) { return false; }
  static bool GetBool(std::string_view) { return false; }
  static int GetInt(std::string_view) { return 0; }
  static std::string GetString(std::string_view) { return ""; }
};

struct CrossPromoHelper {
  struct App {
    void Members(JsonMembers& m);
    std::string BundleId, UrlScheme;
  };

  // The maker's other apps, from the resource "CrossPromoApps". Throws when that cannot be read.
  static std::vector<App> Apps();
  // Their bundle ids.
  static std::vector<std::string> InstalledApps();
};

struct CRVScreen {
  // A remote override for this model, else the known density of the model, else what the device reports.
  static float dpi();
  static void UpdateOverrides();
};

struct DeviceDisplay {
  static float width() { return kScreenSize.x; }
  static float height() { return kScreenSize.y; }
  static float scaleFactor() { return CRVScreen::dpi() / 160; }
  static float nativeScaleFactor() { return scaleFactor(); }
  static int statusBarHeightInPixels() { return 0; }
};

}  // namespace Corvane
