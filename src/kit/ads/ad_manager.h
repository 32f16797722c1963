// The one object of the ads module. It starts the providers, keeps ads loaded through the slots' loaders, and runs the
// shows (show_flow.cpp) and the banner. A provider is null until start-up has made it, and is skipped while it is.
#pragma once

#include "kit/ads/ad_provider.h"
#include "kit/ads/controllers.h"
#include "kit/ads/proxy.h"
#include "kit/ads/reporting.h"
#include "kit/ads/selectors.h"
#include "prelude.h"

namespace Corvane::Ads {

namespace Fake {
class FakeAdProvider;
}

class AdManager : public IAdManager {
 public:
  static constexpr std::string_view Version = "5.4.0";

  explicit AdManager(std::shared_ptr<IProxy> proxy = CreatePlatformProxy());
  // The proxy of the newest manager, for code that has none.
  static std::weak_ptr<IProxy>& StaticProxy() { return Static<std::weak_ptr<IProxy>>(); }
  static std::string TimestampForCrashMetadata() { return DateTime::UtcNow().Format("yyyy-MM-dd HH:mm:ss.fff"); }

  // Later calls give the same task. If it fails, there are no ads in this run.
  Task<> Init() override;
  std::shared_ptr<const AdsConfig> Config() const override { return rules.Config; }

  void RegisterCustomCounter(const std::string& key, std::function<int()> accessFunc) override;
  void UnregisterCustomCounter(const std::string& key) override;
  void RegisterCustomInterstitialRestriction(const std::string& analyticsKey, Restriction restriction) override;
  void UnregisterCustomInterstitialRestriction(const std::string& analyticsKey) override;

  bool HasCachedInterstitial() override { return HasCached(interstitial_); }
  void RequestInterstitial() override { Request(interstitial_); }
  AdShowResult ShowInterstitial(const std::string& placement) override { return ShowInterstitial(placement, nullptr); }
  AdShowResult ShowInterstitial(const std::string& placement, std::shared_ptr<IAdUnit> overrideAdUnit);
  std::optional<IDelayedAdWrapper> TryGetDelayedInterstitialWrapper(const std::string& placement) override;

  bool HasCachedRewardedVideo() override { return HasCached(rewarded_); }
  void RequestRewardedVideo() override { Request(rewarded_); }
  AdShowResult ShowRewardedVideo(const std::string& placement) override {
    return ShowRewardedVideo(placement, nullptr);
  }
  AdShowResult ShowRewardedVideo(const std::string& placement, std::shared_ptr<IAdUnit> overrideAdUnit);
  std::optional<IDelayedAdWrapper> TryGetDelayedRewardedWrapper(const std::string& placement) override;

  void ShowBanner() override { ShowBanner(BannerController->BannerPosition()); }
  void ShowBanner(BannerPosition position);
  void HideBanner() override;
  // Hides the banner for a while, without forgetting whether the game wants one.
  void SuppressBanner();
  void UnsuppressBanner();
  BannerType GetBannerType() const override { return adProvider ? adProvider->GetBannerType() : BannerType::Banner; }

  void ShowDebugScreen() override;
  void ShowMediationDebugger() override;
  bool BannerShouldBeShown() const { return bannerShouldBeShown_; }
  // What a show would choose from now, best first, for a look that changes nothing.
  AdUnitList SelectInterstitialAdUnit() { return Select(interstitial_); }
  AdUnitList SelectRewardedVideoAdUnit() { return Select(rewarded_); }

  // A new unit of the provider of that name. Null, with a warning, when there is no such provider.
  std::shared_ptr<IAdUnit> GetAdUnit(AdType type, const std::string& mediation, const std::string& tag,
                                     std::shared_ptr<IAdUnitSettings> settings);
  // Roots and children.
  const AdSlotLoaders& LoadersOf(AdType type) { return FormatOf(type).loaders; }

  const std::shared_ptr<IProxy> Proxy;
  AdsConfigManager rules{*Proxy};
  const AnalyticsHelper analytics{*this};

  // A game may replace these.
  std::shared_ptr<IAdProviderFactory> AdProviderFactory = std::make_shared<DefaultAdProviderFactory>();
  std::shared_ptr<IInterstitialController> InterstitialController =
      std::make_shared<DefaultInterstitialController>(rules);
  std::shared_ptr<IBannerController> BannerController = std::make_shared<DefaultBannerController>(rules);
  std::shared_ptr<IAdBlocker> AdBlocker = std::make_shared<DefaultAdBlocker>();
  int MediationInitMaxDelay = 20;  // How long a first start waits for the server's configuration.

  std::shared_ptr<AdProvider> adProvider;  // The mediation.
  std::shared_ptr<AdProvider> postbidAdProvider, metaAdProvider, bidMachineAdProvider, corvaneAdProvider;
  std::shared_ptr<Fake::FakeAdProvider> fakeAdProvider;

  Event<> InitializeCompleted;  // Just before Initialized is set.
  float BannerCpmFloor = 0;     // Of the last banner that was asked for.

 protected:
  virtual std::shared_ptr<AdProvider> CreatePostbidAdProvider();
  virtual std::shared_ptr<AdProvider> CreateMetaAdProvider();
  virtual std::shared_ptr<AdProvider> CreateBidMachineAdProvider();
  virtual std::shared_ptr<AdProvider> CreateCorvaneAdProvider();
  virtual std::shared_ptr<Fake::FakeAdProvider> CreateFakeAdProvider();

 private:
  // What there is one of for interstitials and one for rewarded videos.
  struct Format {
    const AdType type;
    AdSlotLoaders loaders, rootLoaders;
    std::unique_ptr<IAdUnitSelector> selector;
    const std::shared_ptr<RequestThrottler> throttler = std::make_shared<RequestThrottler>();
    float requestAt = 0;  // Seconds from start-up to the first request.
    // Of the latest show.
    DateTime shownTime;
    JsonObject analyticsParams;
  };
  // One show that has been asked for.
  struct AdData {
    std::shared_ptr<IAdUnit> AdUnit() const { return AdUnits.empty() ? nullptr : AdUnits.front(); }

    AdType type;
    std::string Placement;
    JsonObject CustomAnalyticsParams;
    AdUnitList AdUnits;
  };
  // What its caller is given to follow it by. The two ads of a back-to-back pair share it.
  struct Progress {
    CompletionSource<bool> done;
    std::shared_ptr<std::vector<AdInfo>> ads = std::make_shared<std::vector<AdInfo>>();
  };

  Format& FormatOf(AdType type) { return type == AdType::Interstitial ? interstitial_ : rewarded_; }

  Task<> InitAdProvider(CompletionSource<> done);
  Task<> StartProviders();
  void InitAdLoaders();
  void InitConfigurableAdLoaders(Format& format, const AdSlotsConfig& slots);
  void InitRewardedVideoAdLoaders();
  std::shared_ptr<AdSlotLoader> AddLoader(Format& format, std::string name, std::shared_ptr<IAdSlotLayout> layout);
  void LoadRemoteConfigSettings();
  Routine InitialRequest(AdType type);
  void Request(Format& format);
  void OnSessionStart();
  void CheckIfAdsExpired();
  void OnBannerLoaded(const AdInfo& info);
  void OnBannerClicked(const AdInfo& info);

  bool HasCached(Format& format);
  AdUnitList Select(Format& format);
  AdData CreateAdData(AdType type, const std::string& placement);
  bool MayShowInterstitial(const AdData& data);
  IDelayedAdWrapper Delay(AdData data);
  AdShowResult Show(AdData data, Progress progress);
  void Announce(const AdData& data);
  void Watch(IAdUnit& unit, Format& format);
  void LogShowEvent(std::string_view stem, const Format& format) const;
  int BackToBackFrequency(const std::string& placement) const;
  void ShowSecondOfPair(const std::string& placement, const Progress& progress);
  void Finish(AdType type, const std::string& placement, const Progress& progress, bool result);

  Task<> initTask_;
  Format interstitial_{AdType::Interstitial}, rewarded_{AdType::RewardedVideo};
  std::shared_ptr<AdSlotLoader> postbidRewardedVideoLoader_;
  std::map<std::string, int> impressionsBeforeBackToBack_;
  bool bannerShouldBeShown_ = false, bannerShouldBeSuppressed_ = false;
};

}  // namespace Corvane::Ads
