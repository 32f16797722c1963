// The contract of an ad network's adapter: the manager and the units reach a network in no other way. An adapter
// answers a request with Loaded or FailedToLoad, and ends every show by calling back once, also when it could not be
// displayed.
#pragma once

#include "kit/ads/ad_slots.h"
#include "prelude.h"

namespace Corvane::Ads {

class AdProvider : public Object {
 public:
  // Each names the ad unit that it is about.
  struct AdEvents {
    Event<const AdInfo&> Loaded, Shown, Clicked, Hidden;
    Event<const ErrorInfo&> FailedToLoad, FailedToDisplay;
    Event<const std::string&> Expired;
  };

  // Finishes when the network is ready.
  Task<> Init(AdManager& manager);
  std::shared_ptr<const AdsConfig> Config() const;
  AdEvents& EventsOf(AdType type) { return type == AdType::Interstitial ? InterstitialAd : RewardedAd; }

  virtual std::shared_ptr<IAdUnit> GetAdUnit(AdType type, std::string tag, std::shared_ptr<IAdUnitSettings> settings);
  virtual void RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) = 0;
  virtual void RequestRewardedVideo(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) = 0;
  virtual void ShowRewardedVideo(const std::string& adUnitId, std::function<void(bool rewarded)> callback) = 0;
  // Asked of a loaded unit: whether the network no longer holds its ad.
  virtual bool HasExpired(AdType, const std::string& /*adUnitId*/) { return false; }

  virtual void ShowBanner(BannerPosition, float /*cpmFloor*/) {}
  virtual void HideBanner() {}
  virtual BannerType GetBannerType() const { return BannerType::Banner; }
  virtual void ShowMediationDebugger() {}

  const std::string Name;  // By which the configuration picks it.
  const std::string NativeLogPrefix;
  Handle<AdManager> adManager;
  bool Initialized = false;

  // The units that the provider makes itself, and the slots over them, which may be null.
  AdUnitList Interstitials, RewardedVideos;
  std::shared_ptr<IAdSlotLayout> InterstitialAdSlot, RewardedVideoAdSlot;

  AdEvents InterstitialAd, RewardedAd;
  Event<const AdInfo&> BannerAdLoaded, BannerAdClicked;

 protected:
  explicit AdProvider(std::string name, std::string nativeLogPrefix = "")
      : Name(std::move(name)), NativeLogPrefix(std::move(nativeLogPrefix)) {}

  // Sets Initialized, in its own time.
  virtual Task<> InitNetwork() = 0;
  // For a mediation: its rewarded slot has the units of "max_rewarded_videos", or else one with this id.
  void CreateRewardedVideoAdSlot(std::function<std::string()> defaultId);

 private:
  void ReloadRewardedVideoAdUnits(const std::function<std::string()>& defaultId);
};

struct IAdProviderFactory {
  virtual ~IAdProviderFactory() = default;
  virtual std::shared_ptr<AdProvider> Create(const AdsConfig& config) = 0;
};

// Makes the mediation that the preferences name, else the one that the configuration names, else the default.
struct DefaultAdProviderFactory : IAdProviderFactory {
  static constexpr std::string_view AdProviderNameOverridePrefsKey = "CRV_AdManager_AdProviderNameOverride";

  DefaultAdProviderFactory();
  std::shared_ptr<AdProvider> Create(const AdsConfig& config) override;

  OrderedMap<std::string, std::function<std::shared_ptr<AdProvider>()>> makers;
  std::string defaultName;
};

}  // namespace Corvane::Ads
