#include "kit/ads/ad_manager.h"

#include "engine/audio/audio.h"
#include "kit/ads/adapters/bidding_ad_provider.h"
#include "kit/ads/adapters/exchange_ad_provider.h"
#include "kit/ads/adapters/fake_ads.h"
#include "kit/ads/adapters/first_party_data.h"
#include "kit/ads/adapters/postbid_ad_provider.h"
#include "kit/ads/debug_screen.h"
#include "kit/ads/own/corvane_ad_provider.h"
#include "kit/core/command_line.h"
#include "kit/core/validation.h"

namespace Corvane {

Ads::IAdManager& SDK::Ads() { return SDKCore::Service<Ads::IAdManager, Ads::AdManager>(); }

}  // namespace Corvane

namespace Corvane::Ads {

AdManager::AdManager(std::shared_ptr<IProxy> proxy) : Proxy(std::move(proxy)) { StaticProxy() = Proxy; }

Task<> AdManager::Init() {
  if (initTask_) return initTask_;
  AdsLog().Info("Init {}", Version);
  if (!CommandLine::Get("adlogs").empty()) SetDebugLogsEnabled(true);

  // The rules subscribe first, so that they have each new configuration before the manager reads it.
  rules.Init();
  Proxy->RemoteConfig().Updated().Subscribe(*this, &AdManager::LoadRemoteConfigSettings);
  Proxy->ApplicationPaused().Subscribe(*this, [this](bool paused, float) {
    if (!paused) CheckIfAdsExpired();
  });
  // A network's player may leave the audio output in a bad way.
  AdWasShown.Subscribe(*this, [] { Audio::Get().ResetDevice(); });

  // The task exists before any of start-up runs, so that a listener which calls Init is given it too.
  const CompletionSource<> done;
  initTask_ = done.GetTask();
  InitAdProvider(done);
  return initTask_;
}

Task<> AdManager::InitAdProvider(CompletionSource<> done) {
  try {
    if (Proxy->FirstStartup()) {
      co_await WhenAny(Proxy->RemoteConfig().FetchingTask(), AsTask(Seconds(MediationInitMaxDelay)));
      // The fetch is over before its update reaches the rules, and the slots and the mediation are chosen only now.
      rules.UpdateConfig();
    }
    co_await StartProviders();

    Proxy->SessionStarted().Subscribe(*this, &AdManager::OnSessionStart);
    InitAdLoaders();
    InitializeCompleted.Raise();
    Initialized = true;

    adProvider->BannerAdClicked.Subscribe(*this, &AdManager::OnBannerClicked);
    adProvider->BannerAdLoaded.Subscribe(*this, &AdManager::OnBannerLoaded);
    LoadRemoteConfigSettings();
    InitialRequest(AdType::Interstitial);
    InitialRequest(AdType::RewardedVideo);
    if (bannerShouldBeShown_) ShowBanner();
    done.SetResult();
  } catch (const std::exception&) {
    AdsLog().Exception();
    done.SetException(std::current_exception());
  }
}

std::shared_ptr<AdProvider> AdManager::CreatePostbidAdProvider() {
  return std::make_shared<PostBid::PostBidAdProvider>();
}
std::shared_ptr<AdProvider> AdManager::CreateMetaAdProvider() { return std::make_shared<Bidding::BiddingAdProvider>(); }
std::shared_ptr<AdProvider> AdManager::CreateBidMachineAdProvider() {
  return std::make_shared<Exchange::ExchangeAdProvider>();
}
std::shared_ptr<AdProvider> AdManager::CreateCorvaneAdProvider() {
  return std::make_shared<CorvaneAds::CorvaneAdProvider>();
}

std::shared_ptr<Fake::FakeAdProvider> AdManager::CreateFakeAdProvider() {
  return std::make_shared<Fake::FakeAdProvider>();
}

Task<> AdManager::StartProviders() {
  adProvider = AdProviderFactory->Create(*Config());
  postbidAdProvider = CreatePostbidAdProvider();
  metaAdProvider = CreateMetaAdProvider();
  bidMachineAdProvider = CreateBidMachineAdProvider();
  fakeAdProvider = CreateFakeAdProvider();
  corvaneAdProvider = CreateCorvaneAdProvider();
  analytics.MigrateAnalyticsMilestones();

  const DateTime started = DateTime::UtcNow();
  AdsLog().Info("Waiting for ad provider to be initialized");
  const std::vector<std::shared_ptr<AdProvider>> providers{adProvider,           postbidAdProvider, metaAdProvider,
                                                           bidMachineAdProvider, fakeAdProvider,    corvaneAdProvider};
  for (const auto& provider : providers)
    if (provider) co_await provider->Init(*this);
  analytics.LogEvent("Ad_Manager_Initialized", {{"time", (DateTime::UtcNow() - started).TotalMilliseconds()}});
  AdsLog().Info("Ad provider initalized");
}

void AdManager::InitAdLoaders() {
  const auto config = Config();
  interstitial_.selector = std::make_unique<AdSlotAdUnitSelector>(*this, AdType::Interstitial);
  if (config->InterstitialAdSlots) InitConfigurableAdLoaders(interstitial_, *config->InterstitialAdSlots);

  if (config->RewardedAdSlots) {
    rewarded_.selector = std::make_unique<AdSlotAdUnitSelector>(*this, AdType::RewardedVideo);
    InitConfigurableAdLoaders(rewarded_, *config->RewardedAdSlots);
  } else {
    rewarded_.selector = std::make_unique<RewardedVideoAdUnitSelector>(*this);
    InitRewardedVideoAdLoaders();
  }

  if (corvaneAdProvider && corvaneAdProvider->InterstitialAdSlot)
    interstitial_.rootLoaders.push_back(
        AddLoader(interstitial_, "corvane_interstitial", corvaneAdProvider->InterstitialAdSlot));

  if (!fakeAdProvider) return;
  for (Format* format : {&interstitial_, &rewarded_})
    format->selector =
        std::make_unique<Fake::FakeAdUnitSelector>(*fakeAdProvider, format->type, std::move(format->selector));
}

std::shared_ptr<AdSlotLoader> AdManager::AddLoader(Format& format, std::string name,
                                                   std::shared_ptr<IAdSlotLayout> layout) {
  const auto loader = std::make_shared<AdSlotLoader>(*this, std::move(name), format.type, std::move(layout));
  loader->RequestThrottler = format.throttler;
  return format.loaders.emplace_back(loader);
}

void AdManager::InitConfigurableAdLoaders(Format& format, const AdSlotsConfig& slots) {
  AdsLog().Info("Using server controlled {} adslot layout", FormatNames::Of(format.type).prose);
  ValidationResult validation;
  slots.Validate(validation);
  if (validation.IsError()) AdsLog().Warning("Incorrect configuration. {}", validation.Errors.front());

  std::map<std::string, std::shared_ptr<AdSlotLoader>> loaders;
  for (const auto& [name, slot] : slots.AdSlots)
    loaders[name] = AddLoader(format, name, std::make_shared<CustomAdSlotLayout>(*this, format.type, name));

  for (const auto& [name, slot] : slots.AdSlots) {
    if (slot.Parent.empty())
      format.rootLoaders.push_back(loaders[name]);
    else if (loaders.contains(slot.Parent))
      loaders[name]->FollowParent(*loaders[slot.Parent]);
    else
      AdsLog().Warning(R"(Failed to find parent adslot "{}" for adslot "{}")", slot.Parent, name);
  }
}

void AdManager::InitRewardedVideoAdLoaders() {
  if (!adProvider->RewardedVideoAdSlot) return;
  const auto mediation = AddLoader(rewarded_, "rewarded_video", adProvider->RewardedVideoAdSlot);
  rewarded_.rootLoaders.push_back(mediation);

  if (!postbidAdProvider || !postbidAdProvider->RewardedVideoAdSlot) return;
  postbidRewardedVideoLoader_ = AddLoader(rewarded_, "postbid_rewarded_video", postbidAdProvider->RewardedVideoAdSlot);
  postbidRewardedVideoLoader_->FollowParent(*mediation);
}

std::shared_ptr<IAdUnit> AdManager::GetAdUnit(AdType type, const std::string& mediation, const std::string& tag,
                                              std::shared_ptr<IAdUnitSettings> settings) {
  for (const auto& provider : {postbidAdProvider, metaAdProvider, bidMachineAdProvider, adProvider})
    if (provider && provider->Name == mediation) return provider->GetAdUnit(type, tag, std::move(settings));
  AdsLog().Warning(R"(Unsupported mediation "{}" for {} ad unit "{}")", mediation, FormatNames::Of(type).analytics,
                   settings->AdUnitId());
  return nullptr;
}

void AdManager::LoadRemoteConfigSettings() {
  const auto config = Config();
  interstitial_.requestAt = config->InterstitialPrefetchDelay;
  interstitial_.throttler->Threshold = config->InterstitialRequestThrottlingThreshold;
  rewarded_.requestAt = config->RewardedVideoPrefetchDelay;
  rewarded_.throttler->Threshold = config->RewardedVideoRequestThrottlingThreshold;
  FirstParty::FirstPartyDataHelper::SetFirstPartyData(config->LiftoffSettings);
}

Routine AdManager::InitialRequest(AdType type) {
  Format& format = FormatOf(type);
  const double started = Time::Get().real;
  AdsLog().Info("Initial delay before {} request {} seconds", FormatNames::Of(type).prose, format.requestAt);
  co_await Until([&] { return Time::Get().real - started >= format.requestAt; });
  Request(format);
}

void AdManager::Request(Format& format) {
  if (!Initialized) return AdsLog().Warning("Request{} was called before initialization completed", format.type);
  for (const auto& loader : format.rootLoaders) loader->Load();
}

void AdManager::OnSessionStart() {
  for (const Format* format : {&interstitial_, &rewarded_})
    for (const auto& loader : format->rootLoaders) loader->ResetRequestLimit();
}

void AdManager::CheckIfAdsExpired() {
  if (!adProvider) return;
  AdSlotLoaders loaders = interstitial_.rootLoaders;
  std::ranges::copy(rewarded_.rootLoaders, std::back_inserter(loaders));
  if (postbidRewardedVideoLoader_) loaders.push_back(postbidRewardedVideoLoader_);
  for (const auto& unit : AdUnitSelectorHelper::CollectAdUnits(loaders)) unit->CheckIfExpired();
}

void AdManager::RegisterCustomCounter(const std::string& key, std::function<int()> accessFunc) {
  rules.RegisterCustomCounter(key, std::move(accessFunc));
}
void AdManager::UnregisterCustomCounter(const std::string& key) { rules.UnregisterCustomCounter(key); }

void AdManager::RegisterCustomInterstitialRestriction(const std::string& analyticsKey, Restriction restriction) {
  rules.InterstitialRestrictions[analyticsKey] = std::move(restriction);
}
void AdManager::UnregisterCustomInterstitialRestriction(const std::string& analyticsKey) {
  rules.InterstitialRestrictions.erase(analyticsKey);
}

void AdManager::ShowDebugScreen() { DebugScreen::Show(*this); }

void AdManager::ShowMediationDebugger() {
  if (!adProvider) return AdsLog().Info("ShowMediationDebugger: no ad provider");
  adProvider->ShowMediationDebugger();
}

void AdManager::ShowBanner(BannerPosition position) {
  AdsLog().Info("ShowBanner({})", position);
  bannerShouldBeShown_ = true;
  BannerController->SetBannerPosition(position);
  if (!Initialized) return;
  if (!BannerController->BannerEnabled()) return AdsLog().Info("Banners are disabled by controller");
  if (bannerShouldBeSuppressed_) return;
  BannerCpmFloor = Config()->BannerCpmFloor;
  adProvider->ShowBanner(BannerController->BannerPosition(), BannerCpmFloor);
}

void AdManager::HideBanner() {
  AdsLog().Info("HideBanner()");
  bannerShouldBeShown_ = false;
  if (Initialized) adProvider->HideBanner();
}

void AdManager::SuppressBanner() {
  bannerShouldBeSuppressed_ = true;
  if (Initialized && bannerShouldBeShown_) adProvider->HideBanner();
}

void AdManager::UnsuppressBanner() {
  bannerShouldBeSuppressed_ = false;
  if (Initialized && bannerShouldBeShown_) ShowBanner();
}

// Each load of a banner is one impression.
void AdManager::OnBannerLoaded(const AdInfo& info) {
  Proxy->SetCrashMetadata("ad_type", "banner");
  Proxy->SetCrashMetadata("banner_ts", TimestampForCrashMetadata());
  Proxy->SetCrashMetadata("banner_network", info.NetworkName);
  Proxy->SetCrashMetadata("banner_creative_id", info.CreativeId);
  JsonObject payload{{"cpm_floor", BannerCpmFloor}};
  AnalyticsHelper::SetAdInfoAnalyticsPayload(payload, info);
  analytics.LogEvent("Ad_Impression_Banner", std::move(payload));
  analytics.ProcessAdRevenue(info, adProvider->Name, "banner");
}

void AdManager::OnBannerClicked(const AdInfo& info) {
  JsonObject payload;
  AnalyticsHelper::SetAdInfoAnalyticsPayload(payload, info);
  analytics.LogEvent("Ad_Click_Banner", std::move(payload));
}

}  // namespace Corvane::Ads
