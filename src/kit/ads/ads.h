// All that a game sees of advertising, reached as `SDK::Ads()`. The one rule: a show never blocks. It answers at once,
// with a task that completes when the ad is over, or that is already false when there was none to show.
//
//   const bool rewarded = co_await SDK::Ads().ShowRewardedVideo("revive_rewarded").Task;
#pragma once

#include "kit/core/sdk.h"
#include "prelude.h"

namespace Corvane::Ads {

struct AdsConfig;

enum class AdType { Banner, Interstitial, RewardedVideo };
ENUM_NAMES(AdType, Banner, Interstitial, RewardedVideo)
enum class BannerType { Banner = 1, BigBanner };
ENUM_NAMES(BannerType, Banner, BigBanner)
enum class BannerPosition { Top = 1, Bottom };
ENUM_NAMES(BannerPosition, Top, Bottom)

struct AdInfo {
  static AdInfo Empty(std::string adUnitId) { return {std::move(adUnitId), "null", "null"}; }

  std::string AdUnitId, NetworkName, CreativeId;
  double Revenue = 0;  // US dollars for this one impression. A CPM is the price of a thousand.
};

struct ErrorInfo {
  std::string AdUnit, Message;
};

struct AdShowResult {
  static AdShowResult Fail() { return {.Task = CompletedTask(false)}; }

  bool WasShown = false;  // An ad was handed to its network, which may still fail to display it.
  std::optional<Corvane::Ads::AdInfo> AdInfo;
  std::shared_ptr<const std::vector<Corvane::Ads::AdInfo>> Ads;  // It grows when a second ad follows back to back.
  Engine::Task<bool> Task;                                       // For a rewarded video, whether it earned its reward.
};

struct AdWillBeShownEventArgs {
  std::string Placement;
};

struct AdWasShownEventArgs {
  std::string Placement;
  std::vector<AdInfo> Ads;
};

// Shows an ad that has already been chosen and allowed.
struct IDelayedAdWrapper {
  std::function<AdShowResult()> Show;
};

struct AdStats {
  struct Counts {
    int ImpressionLifetimeCount() const;
    void CountImpression() const;

    std::string_view lifetimeKey;
    int RequestCount = 0, ShowCount = 0, ShowSuccessCount = 0, DisplayFailureCount = 0;  // Of this run.
  };

  // Ties together the requests of one slot, from one fill to the next.
  struct RequestSlotId {
    void Generate() { id = NewGuid(); }
    std::string id;
  };

  Counts& Of(AdType type) { return type == AdType::Interstitial ? Interstitial : Rewarded; }
  int ImpressionLifetimeCount() const;
  // 1, 2, 3 and so on, across runs.
  static int NextFunnelId();

  Counts Interstitial{"CRV_AdManager_InterstitialImpressionLifetimeCount"};
  Counts Rewarded{"CRV_AdManager_RewardedImpressionLifetimeCount"};
};

class IAdManager : public Object, public ISDKModule {
 public:
  static constexpr std::string_view DebugLogsPrefsKey = "CRV_AdManager_EnableDebugLogs";
  using Restriction = std::function<bool(const std::string& placement)>;

  // Null before Init. Each remote update puts another record in its place.
  virtual std::shared_ptr<const AdsConfig> Config() const = 0;

  // What the "custom" frequency rules count, and further conditions on every interstitial.
  virtual void RegisterCustomCounter(const std::string& key, std::function<int()> accessFunc) = 0;
  virtual void UnregisterCustomCounter(const std::string& key) = 0;
  virtual void RegisterCustomInterstitialRestriction(const std::string& analyticsKey, Restriction restriction) = 0;
  virtual void UnregisterCustomInterstitialRestriction(const std::string& analyticsKey) = 0;

  virtual bool HasCachedInterstitial() = 0;
  virtual void RequestInterstitial() = 0;
  virtual AdShowResult ShowInterstitial(const std::string& placement) = 0;
  virtual std::optional<IDelayedAdWrapper> TryGetDelayedInterstitialWrapper(const std::string& placement) = 0;

  virtual bool HasCachedRewardedVideo() = 0;
  virtual void RequestRewardedVideo() = 0;
  virtual AdShowResult ShowRewardedVideo(const std::string& placement) = 0;
  virtual std::optional<IDelayedAdWrapper> TryGetDelayedRewardedWrapper(const std::string& placement) = 0;

  // A banner that is asked for too early appears when start-up has finished.
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual BannerType GetBannerType() const = 0;

  // Only where the install is a debug one.
  virtual void ShowDebugScreen() = 0;
  virtual void ShowMediationDebugger() = 0;
  static bool DebugLogsEnabled();
  static void SetDebugLogsEnabled(bool enabled);

  AdStats Stats;
  bool IsShowingAd = false;
  Event<const AdWillBeShownEventArgs&> AdWillBeShown, InterstitialWillBeShown, RewardedVideoWillBeShown;
  Event<const AdWasShownEventArgs&> AdWasShown, InterstitialWasShown, RewardedVideoWasShown;
};

}  // namespace Corvane::Ads
