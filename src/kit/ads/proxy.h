// What the ads module needs of the kit around it. It asks through these interfaces, so another host can serve them.
#pragma once

#include "kit/ads/ads.h"
#include "prelude.h"

namespace Corvane {
struct AdRevenueData;
struct IAnalytics;
}  // namespace Corvane

namespace Corvane::Ads {

// It holds nothing: each read is of the values in force.
struct IRemoteConfigProxy {
  virtual ~IRemoteConfigProxy() = default;

  virtual Event<>& Updated() = 0;
  virtual Task<bool> FetchingTask() = 0;
  // Nothing when it is missing or cannot be read.
  virtual std::optional<Ads::AdsConfig> AdsConfig() = 0;
  virtual std::string MaxBannerAdUnitId() = 0;
  virtual std::string MaxRewardedVideoAdUnitId() = 0;
};

// The advertising id.
struct IIDFAProxy {
  virtual ~IIDFAProxy() = default;

  virtual Event<>& Updated() = 0;
  virtual Task<std::string> Get() = 0;
  virtual std::string Status() = 0;
  virtual Task<> RequestAuthorization() = 0;
};

struct IProxy {
  virtual ~IProxy() = default;

  virtual Event<>& SessionStarted() = 0;
  virtual Event<bool, float>& ApplicationPaused() = 0;
  virtual bool FirstStartup() = 0;
  virtual float TotalPauseTime() = 0;
  virtual float LifetimeSessionLength(bool includeBackgroundTime) = 0;

  virtual std::string AppId() = 0;
  virtual std::string GameServerExternalId() = 0;
  virtual bool DebugMode() = 0;
  virtual bool ProductionServerEnvironment() = 0;

  virtual IRemoteConfigProxy& RemoteConfig() = 0;
  virtual IIDFAProxy& IDFA() = 0;
  // Null when the kit has no analytics pipeline.
  virtual std::shared_ptr<IAnalytics> Analytics() = 0;
  virtual void SetCrashMetadata(const std::string& key, const std::string& value) = 0;
  virtual void TrackAdRevenue(const AdRevenueData& revenue) = 0;
  // Gives the path of the cached file.
  virtual Task<std::filesystem::path> DownloadFile(const std::string& url) = 0;
};

// The proxy over this kit.
std::shared_ptr<IProxy> CreatePlatformProxy();

}  // namespace Corvane::Ads
