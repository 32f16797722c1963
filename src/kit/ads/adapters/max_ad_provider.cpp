/*
 * Translates between the mediation library's callbacks and the kit's ad events. InitNetwork
 * subscribes to the library, sets its options and then starts it; the task it returns ends when
 * the library reports that it is ready. Requests and shows go to the library, and the handlers
 * made in Subscribe raise the matching events. A show leaves its callback in shows_, in the order
 * of the calls, and a Hidden or DisplayFailed event takes it out again through EndShow. The banner
 * is tracked apart from these, in banner_.
 */
#include "kit/ads/adapters/max_ad_provider.h"

#include "kit/ads/ad_manager.h"
#include "platform/mediation.h"

namespace Corvane::Ads::MAX {
namespace {

using Platform::Mediation;

const Logging::ILogger& MaxLog() { return AdsLog("MAX"); }

Mediation::Format LibraryFormat(AdType type) {
  return type == AdType::Interstitial ? Mediation::Format::Interstitial : Mediation::Format::Rewarded;
}

AdInfo ConvertAdInfo(const std::string& adUnitId, const Mediation::Ad& ad) {
  const auto orNull = [](const std::string& text) { return text.empty() ? "null" : text; };
  return {orNull(adUnitId), orNull(ad.networkName), orNull(ad.creativeIdentifier), ad.revenue};
}

ErrorInfo ConvertError(const std::string& adUnitId, Mediation::Error error) {
  return {adUnitId, fmt::format("code: {}", static_cast<int>(error))};
}

// Those of this mediation: the interstitial slots' and then the rewarded ones'.
std::vector<AdUnitData> UnitsInSlots(const AdsConfig& config) {
  std::vector<AdUnitData> units;
  for (AdType type : {AdType::Interstitial, AdType::RewardedVideo}) {
    if (!config.SlotsOf(type)) continue;
    for (const auto& [name, slot] : config.SlotsOf(type)->AdSlots)
      for (const AdUnitDataExtended& entry : slot.AdUnits)
        if (entry.AdUnit.Mediation == "max") units.push_back(entry.AdUnit);
  }
  return units;
}

}  // namespace

Task<> MAXAdProvider::InitNetwork() {
  MaxLog().Info("Init");
  Mediation& library = Mediation::Get();
  // The handler below holds a copy, and setting the result on it completes the task returned at
  // the end.
  const CompletionSource<> ready;
  library.OnInitialized.Subscribe(*this, [this, ready] {
    Initialized = true;
    ready.SetResult();
  });
  CreateRewardedVideoAdSlot([this] { return adManager->Proxy->RemoteConfig().MaxRewardedVideoAdUnitId(); });
  DisableSequentialLoadingForAdUnits();

  Subscribe(AdType::Interstitial);
  Subscribe(AdType::RewardedVideo);
  Mediation::Callbacks& banner = library.CallbacksOf(Mediation::Format::Banner);
  banner.Loaded.Subscribe(*this, [this](auto& id, auto& ad) { BannerAdLoaded.RaiseGuarded(ConvertAdInfo(id, ad)); });
  banner.Clicked.Subscribe(*this, [this](auto& id, auto& ad) { BannerAdClicked.RaiseGuarded(ConvertAdInfo(id, ad)); });

  bidPartner_ = std::make_unique<MAXBidPartnerHelper>(*adManager);
  bidPartner_->Init(IAdManager::DebugLogsEnabled());
  library.userId = adManager->Proxy->GameServerExternalId();
  if (IAdManager::DebugLogsEnabled()) library.verboseLogging = true;
  library.muted = true;
  // Comes last, so that no early callback is missed and the options above are in place when the
  // library starts.
  library.Initialize(AdUnitsToInit());
  return ready.GetTask();
}

// A unit counts as sequential unless its data says otherwise. MaxRewardedVideos is read only when
// the configuration has no rewarded slots, the same rule as in AdUnitsToInit.
void MAXAdProvider::DisableSequentialLoadingForAdUnits() const {
  const auto config = Config();
  std::vector<std::string> ids;
  for (const AdUnitData& unit : UnitsInSlots(*config))
    if (!unit.GetCustomData("sequential_loading_enabled", true)) ids.push_back(unit.AdUnitId());
  if (!config->RewardedAdSlots && config->MaxRewardedVideos)
    for (const MaxAdUnitData& unit : *config->MaxRewardedVideos)
      if (!unit.SequentialLoadingEnabled) ids.push_back(unit.AdUnitId());

  // Ids "a" and "b" are passed as "a,b"; with none to name, the parameter is not set.
  if (!ids.empty()) Mediation::Get().SetExtraParameter("disable_b2b_ad_unit_ids", Join(ids, ","));
  MaxLog().Info("Disabled sequential loading for adunits: [{}]", Join(ids, ","));
}

// Returns no list at all when selective init is off. Otherwise the rewarded ids come from the
// first source that is present: the slots, then MaxRewardedVideos, then the single id of the
// remote config.
std::optional<std::vector<std::string>> MAXAdProvider::AdUnitsToInit() const {
  const auto config = Config();
  if (!config->MAXSettings.SelectiveInit) {
    MaxLog().Info("Selective init disabled");
    return std::nullopt;
  }
  std::vector<std::string> ids;
  for (const AdUnitData& unit : UnitsInSlots(*config)) ids.push_back(unit.AdUnitId());
  if (!config->RewardedAdSlots) {
    if (config->MaxRewardedVideos)
      for (const MaxAdUnitData& unit : *config->MaxRewardedVideos) ids.push_back(unit.AdUnitId());
    else
      ids.push_back(adManager->Proxy->RemoteConfig().MaxRewardedVideoAdUnitId());
  }
  ids.push_back(BannerID());
  std::erase(ids, "");
  MaxLog().Info("Selective init adunits: [{}]", Join(ids, ","));
  return ids;
}

void MAXAdProvider::Subscribe(AdType type) {
  Mediation::Callbacks& from = Mediation::Get().CallbacksOf(LibraryFormat(type));
  AdEvents& to = EventsOf(type);
  const std::string_view format = FormatNames::Of(type).prose;
  // The one on screen is the oldest of its id, and one that the library turns down is the newest.
  const auto oldest = [this](const std::string& id) { return std::ranges::find(shows_, id, &PendingShow::adUnitId); };
  const auto newest = [this](const std::string& id) {
    const auto found = std::ranges::find(shows_.rbegin(), shows_.rend(), id, &PendingShow::adUnitId);
    // base() points one past the element found from the back. With shows for a, b and a, the last
    // a is at index 2 and base() at 3, and prev leads back to 2.
    return found == shows_.rend() ? shows_.end() : std::prev(found.base());
  };

  from.Loaded.Subscribe(*this, [&to, format](auto& id, auto& ad) {
    MaxLog().Info(R"(Loaded {} "{}")", format, id);
    to.Loaded.RaiseGuarded(ConvertAdInfo(id, ad));
  });
  from.LoadFailed.Subscribe(*this, [&to, format](auto& id, auto error) {
    MaxLog().Info(R"(Failed to load {} "{}". Error code {})", format, id, error);
    to.FailedToLoad.RaiseGuarded(ConvertError(id, error));
  });
  from.DisplayFailed.Subscribe(*this, [this, &to, format, newest](auto& id, auto error) {
    MaxLog().Info(R"(Failed to display {} "{}". Error code {})", format, id, error);
    to.FailedToDisplay.RaiseGuarded(ConvertError(id, error));
    // If the second of two shows of one unit is turned down, its own callback ends without a
    // reward and the first show stays in the list.
    EndShow(newest(id));
  });
  // Shown is tied to the revenue callback, so it stands for an ad that the library has reported as
  // paid, not for the mere display.
  from.RevenuePaid.Subscribe(*this, [&to](auto& id, auto& ad) { to.Shown.RaiseGuarded(ConvertAdInfo(id, ad)); });
  from.Clicked.Subscribe(*this, [&to](auto& id, auto& ad) { to.Clicked.RaiseGuarded(ConvertAdInfo(id, ad)); });
  // Only marks the show. The callback gets the mark when the ad is hidden, so the reward has to be
  // reported before that to count.
  from.ReceivedReward.Subscribe(*this, [this, oldest](auto& id, auto&) {
    if (const auto show = oldest(id); show != shows_.end()) show->rewarded = true;
  });
  from.Hidden.Subscribe(*this, [this, &to, oldest](auto& id, auto& ad) {
    to.Hidden.RaiseGuarded(ConvertAdInfo(id, ad));
    EndShow(oldest(id));
  });
}

void MAXAdProvider::RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) {
  // Retries are on by default here and off for rewarded videos.
  Request(AdType::Interstitial, adUnitId, cpmFloor, settings.Get("retry_enabled", true));
  // The helper is created in InitNetwork; before that there is none to ask.
  if (bidPartner_) bidPartner_->LoadInterstitial(adUnitId);
}

void MAXAdProvider::RequestRewardedVideo(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) {
  Request(AdType::RewardedVideo, adUnitId, cpmFloor, settings.Get("retry_enabled", false));
}

void MAXAdProvider::Request(AdType type, const std::string& adUnitId, float cpmFloor, bool retry) {
  MaxLog().Info(R"(Request {} "{}" cpm: {} autoretry: {})", FormatNames::Of(type).prose, adUnitId, cpmFloor,
                ToText(retry));
  Mediation& library = Mediation::Get();
  if (cpmFloor >= 0) library.SetAdParameter(adUnitId, MaxCpmFloorKey, ToText(cpmFloor));
  // The key disables retries, so the flag is turned round: a retry of true is sent as "false".
  library.SetAdParameter(adUnitId, MaxDisableAutoRetriesKey, retry ? "false" : "true");
  library.Load(LibraryFormat(type), adUnitId);
}

void MAXAdProvider::ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) {
  Show(AdType::Interstitial, adUnitId, [callback = std::move(callback)](bool) { callback(); });
}

void MAXAdProvider::ShowRewardedVideo(const std::string& adUnitId, std::function<void(bool)> callback) {
  Show(AdType::RewardedVideo, adUnitId, std::move(callback));
}

void MAXAdProvider::Show(AdType type, const std::string& adUnitId, std::function<void(bool)> callback) {
  MaxLog().Info(R"(Show {} "{}")", FormatNames::Of(type).prose, adUnitId);
  // Listed before the library is called, since a refusal may come back inside that call and has to
  // find its entry.
  shows_.push_back({adUnitId, std::move(callback)});
  Mediation::Get().Show(LibraryFormat(type), adUnitId);
}

void MAXAdProvider::EndShow(std::vector<PendingShow>::iterator show) {
  // An event whose show is not in the list, such as one that has already ended, is ignored.
  if (show == shows_.end()) return;
  // Taken out first: the callback may start the next ad.
  const PendingShow ended = std::move(*show);
  shows_.erase(show);
  Guarded([&] { ended.callback(ended.rewarded); });
}

// No age is measured here: an ad that the library does not report as ready counts as expired.
bool MAXAdProvider::HasExpired(AdType type, const std::string& adUnitId) {
  return !Mediation::Get().IsReady(LibraryFormat(type), adUnitId);
}

std::string MAXAdProvider::BannerID() const { return adManager->Proxy->RemoteConfig().MaxBannerAdUnitId(); }

void MAXAdProvider::ShowBanner(BannerPosition position, float cpmFloor) {
  if (!Initialized) return;
  const std::string id = BannerID();
  if (id.empty()) return;

  Mediation& library = Mediation::Get();
  // The banner is rebuilt when its edge, id or floor changes. Floors are compared with a margin:
  // going from 0.5 to 0.50005 keeps the banner, going to 0.51 replaces it.
  if (!banner_ || banner_->position != position || banner_->adUnitId != id ||
      std::abs(banner_->cpmFloor - cpmFloor) > 0.0001f) {
    if (banner_) library.DestroyBanner(banner_->adUnitId);
    banner_ = {id, position, cpmFloor};
    if (cpmFloor >= 0) library.SetAdParameter(id, MaxCpmFloorKey, ToText(cpmFloor));
    library.CreateBanner(id, position == BannerPosition::Top ? Mediation::Edge::Top : Mediation::Edge::Bottom);
    if (bidPartner_) bidPartner_->CreateBanner(id, GetBannerType());
  }
  // Also brings back a banner that HideBanner has hidden, since that leaves banner_ as it is.
  library.ShowBanner(id);
}

void MAXAdProvider::HideBanner() {
  if (banner_) Mediation::Get().HideBanner(banner_->adUnitId);
}

BannerType MAXAdProvider::GetBannerType() const {
  return Mediation::Get().isTablet ? BannerType::BigBanner : BannerType::Banner;
}

void MAXAdProvider::ShowMediationDebugger() { Mediation::Get().ShowDebugger(); }

}  // namespace Corvane::Ads::MAX
