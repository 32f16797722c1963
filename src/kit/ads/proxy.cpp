/*
 * Implements the ads module's proxy interfaces by passing each call on to the kit's own services
 * when it is made. The remote config and advertising id parts are members of the main proxy and
 * are handed out by reference, so a caller must keep the shared pointer for as long as it uses
 * either. The classes are local to this unit, and CreatePlatformProxy gives them out only as an
 * IProxy.
 */
#include "kit/ads/proxy.h"

#include "kit/ads/ads_config.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/pipeline.h"
#include "kit/analytics/revenue.h"
#include "kit/core/device_data.h"
#include "kit/core/file_downloader.h"
#include "kit/core/game_server.h"
#include "kit/core/lifecycle.h"
#include "kit/core/remote_config.h"

namespace Corvane::Ads {
namespace {

struct PlatformRemoteConfigProxy : IRemoteConfigProxy {
  // The kit's own event is returned, so a subscription made here sits on that event and does not
  // end with the proxy.
  Event<>& Updated() override { return SDK::RemoteConfig().Updated; }
  Task<bool> FetchingTask() override { return SDK::RemoteConfig().FetchingTask(); }
  std::optional<Ads::AdsConfig> AdsConfig() override {
    return SDK::RemoteConfig().Get<Ads::AdsConfig>(Ads::AdsConfig::kRemoteKey);
  }
  std::string MaxBannerAdUnitId() override { return SDK::RemoteConfig().GetString("ads_max_android_banner_id"); }
  std::string MaxRewardedVideoAdUnitId() override {
    return SDK::RemoteConfig().GetString("ads_max_android_rewarded_video_id");
  }
};

struct PlatformIDFAProxy : IIDFAProxy {
  Event<>& Updated() override { return IDFAHelper::ForceRefreshed(); }
  Task<std::string> Get() override { return IDFAHelper::GetAsync(); }
  std::string Status() override { return EnumName(IDFAPlugin::AuthorizationStatus()); }
  // The refresh starts only once the request has completed, so the id is read again under the
  // answer given. In the other order the helper could keep an id from before it.
  Task<> RequestAuthorization() override {
    co_await IDFAPlugin::RequestAuthorization();
    co_await IDFAHelper::ForceRefresh();
  }
};

class PlatformProxy : public IProxy {
 public:
  Event<>& SessionStarted() override { return SDK::Analytics().SessionStarted; }
  Event<bool, float>& ApplicationPaused() override { return SDK::LifecycleHelper().OnApplicationPauseEvent; }
  bool FirstStartup() override { return SDK::Stats().FirstStartup(); }
  float TotalPauseTime() override { return SDK::LifecycleHelper().TotalPauseTime(); }
  float LifetimeSessionLength(bool includeBackgroundTime) override {
    return SDK::Stats().LifetimeSessionLength(includeBackgroundTime);
  }

  // Empty when no server config can be loaded.
  std::string AppId() override {
    const auto config = GameServerConfig::Load();
    return config ? config->appId : "";
  }
  std::string GameServerExternalId() override { return SDK::GameServer().ExternalId(); }
  bool DebugMode() override { return SDK::GameServer().DebugMode(); }
  // A config that cannot be loaded counts as not production.
  bool ProductionServerEnvironment() override {
    const auto config = GameServerConfig::Load();
    return config && config->Environment() == ServerEnvironment::Production;
  }

  IRemoteConfigProxy& RemoteConfig() override { return remoteConfig_; }
  IIDFAProxy& IDFA() override { return idfa_; }
  std::shared_ptr<IAnalytics> Analytics() override { return SDKCore::GetModule<IAnalytics>(); }
  void SetCrashMetadata(const std::string& key, const std::string& value) override {
    SDK::SetCrashMetadata(key, value);
  }
  void TrackAdRevenue(const AdRevenueData& revenue) override { IRevenueTracker::Instance().TrackAdRevenue(revenue); }
  // The downloader's task is handed on without being awaited, so its outcome reaches the caller
  // directly.
  Task<std::filesystem::path> DownloadFile(const std::string& url) override {
    return FileDownloader::Instance().DownloadFile(url);
  }

 private:
  PlatformRemoteConfigProxy remoteConfig_;
  PlatformIDFAProxy idfa_;
};

}  // namespace

std::shared_ptr<IProxy> CreatePlatformProxy() { return std::make_shared<PlatformProxy>(); }

}  // namespace Corvane::Ads
