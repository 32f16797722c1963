/*
 * Runs one unit through its request, the answer, the show and the end of the ad. The constructor
 * hooks the unit to its provider's events for the format, and Follow lets through only those that
 * carry the unit's current id. Handlers that change the state do so before they raise the unit's
 * own event, because the slot loader may answer it with a new request at once. The subclasses
 * choose the provider call that requests or shows the ad.
 */
#include "kit/ads/ad_unit.h"

#include "kit/ads/ad_manager.h"

namespace Corvane::Ads {
namespace {

const std::string& UnitIdOf(const AdInfo& info) { return info.AdUnitId; }
const std::string& UnitIdOf(const ErrorInfo& error) { return error.AdUnit; }
const std::string& UnitIdOf(const std::string& id) { return id; }

}  // namespace

template <class Notice>
void IAdUnit::Follow(Event<const Notice&>& event, auto handler) {
  event.Subscribe(*this, [this, handler](const Notice& notice) {
    if (UnitIdOf(notice) != AdUnitId) return;
    // A listener may make the slot drop this unit, which could otherwise be freed while the
    // handler still runs.
    const auto keptAlive = shared_from_this();
    handler(notice);
  });
}

// Members are initialised in the order of the header, so Settings has to stay declared before
// AdUnitId, and AdUnitId before AdInfo.
IAdUnit::IAdUnit(AdType type, AdProvider& provider, std::string tag, std::shared_ptr<IAdUnitSettings> settings)
    : Type(type),
      Settings(std::move(settings)),
      Tag(std::move(tag)),
      Mediation(provider.Name),
      AdUnitId(Settings->AdUnitId()),
      AdInfo(AdInfo::Empty(AdUnitId)),
      provider_(provider) {
  AdProvider::AdEvents& events = provider.EventsOf(type);
  Follow(events.Loaded, [this](const auto& info) { Loaded(info); });
  Follow(events.FailedToLoad, [this](const auto& error) { FailedToLoad(error); });
  Follow(events.Shown, [this](const auto& info) { OnShown.Raise(*this, info); });
  Follow(events.Clicked, [this](const auto& info) { OnClicked.Raise(*this, info); });
  Follow(events.Hidden, [this](const auto& info) {
    // Emptied before OnHidden, since the loader answers that event with Load, which may request
    // this unit again. Listeners still get the ad's details in info.
    AdInfo = AdInfo::Empty(AdUnitId);
    OnHidden.Raise(*this, info);
  });
  Follow(events.FailedToDisplay, [this](const auto& error) {
    ForgetAd("Failed to display");
    OnFailedToDisplay.Raise(*this, error);
  });
  Follow(events.Expired, [this](const auto&) {
    // A network may report the expiry itself; the ad must be off offer before anyone hears of it.
    IsLoaded = false;
    ForgetAd("Expired");
    LogEvent("Ad_Expired", {});
    OnExpired.Raise(*this);
  });
}

std::string_view IAdUnit::AnalyticsType() const { return FormatNames::Of(Type).analytics; }
double IAdUnit::RankingRevenue() const { return AdInfo.Revenue * Settings->RevenueMultiplier(); }

std::string IAdUnit::RankingRevenueDescription() const {
  return fmt::format("{} * {}", AdInfo.Revenue, Settings->RevenueMultiplier());
}

std::string IAdUnit::ToString() const {
  return fmt::format(R"(({},"{}",{}))", Mediation, AdUnitId, FormatNames::Of(Type).brief);
}

void IAdUnit::Request(int retryCount) {
  const std::string_view format = FormatNames::Of(Type).prose;
  AdsLog().Info("Request {} {}", format, ToString());
  if (!IsConfigured() || IsLoading || IsLoaded)
    return AdsLog().Info("Request {} skipped: configured={} loading={} loaded={}", format, ToText(IsConfigured()),
                         ToText(IsLoading), ToText(IsLoaded));

  requestCount_ = ++provider_->adManager->Stats.Of(Type).RequestCount;
  FunnelId = AdStats::NextFunnelId();
  // The settings may have a new id by now. It is taken over only while the unit is idle, as Follow
  // would drop an answer to the old one.
  AdUnitId = Settings->AdUnitId();
  CpmFloor = CpmFloorProvider->CpmFloor();
  LogEvent("Ad_Request", {{"count", requestCount_}, {"retry_count", retryCount}, {"cpm_floor", CpmFloor}});
  RequestStartedTime = DateTime::UtcNow();
  if (!provider_->Initialized) return;

  // Set before the call, because an answer that comes inside it clears the flag; set afterwards,
  // it would stay true and block the slot.
  IsLoading = true;
  const auto keptAlive = shared_from_this();  // The answer may come at once.
  RequestInternal();
}

void IAdUnit::CheckIfExpired() {
  if (!IsLoaded || !provider_->HasExpired(Type, AdUnitId)) return;
  IsLoaded = false;
  // Goes through the provider's event, so that an expiry found here takes the same path as one
  // that the network reports. The id is copied because a listener's new request assigns AdUnitId.
  provider_->EventsOf(Type).Expired.RaiseGuarded(std::string(AdUnitId));
}

void IAdUnit::Show(std::function<void(bool)> callback) {
  // Cleared first, so that the ad is off offer while it shows. Nothing here checks that one was
  // loaded; that is up to the caller.
  IsLoaded = false;
  ShowInternal(std::move(callback));
}

void IAdUnit::Destroy() {
  // One loop per event type, since a braced list of pointers needs a single type.
  for (auto* event : {&OnLoaded, &OnShown, &OnClicked, &OnHidden}) event->Clear();
  for (auto* event : {&OnFailedToLoad, &OnFailedToDisplay}) event->Clear();
  OnExpired.Clear();
  EndLife();
}

void IAdUnit::Loaded(const Ads::AdInfo& info) {
  AdInfo = info;
  IsLoading = false;
  IsLoaded = true;
  AdsLog().Info("Loaded {} {}", FormatNames::Of(Type).prose, ToString());
  JsonObject payload{
      {"count", requestCount_}, {"time", MillisecondsSinceRequest()}, {"adunit_tag", Tag}, {"cpm_floor", CpmFloor}};
  AnalyticsHelper::SetAdInfoAnalyticsPayload(payload, info);
  // Logged before OnLoaded, where the loader generates a new request slot id, so the success still
  // carries the id of its own request.
  LogEvent("Ad_Request_Success", std::move(payload));
  OnLoaded.Raise(*this, info);
}

void IAdUnit::FailedToLoad(const ErrorInfo& error) {
  // Both flags fall before OnFailedToLoad leads into Load, which returns while a unit is loading
  // or loaded.
  IsLoading = IsLoaded = false;
  ForgetAd("Failed to load");
  LogEvent("Ad_Request_FailedToLoad", {{"count", requestCount_},
                                       {"time", MillisecondsSinceRequest()},
                                       {"cpm_floor", CpmFloor},
                                       {"error", error.Message}});
  OnFailedToLoad.Raise(*this, error);
}

void IAdUnit::ForgetAd(std::string_view why) {
  AdInfo = AdInfo::Empty(AdUnitId);
  AdsLog().Info("{} {} {}", why, FormatNames::Of(Type).prose, ToString());
}

void IAdUnit::LogEvent(std::string_view stem, JsonObject payload) const {
  Merge(payload, {{"adunit", AdUnitId},
                  {"adunit_tag", Tag},
                  {"mediation", Mediation},
                  {"ad_slot_id", AdSlotId},
                  {"funnel_id", FunnelId},
                  {"request_slot_id", RequestSlotId->id}});
  provider_->adManager->analytics.LogEvent(stem, Type, std::move(payload));
}

float InterstitialAdUnit::NetworkMultiplier() const {
  // A network without an entry counts as 1, which leaves the ranking unchanged. With an entry of
  // 0.5, a ranking of 0.03 drops to 0.015.
  return provider_->Config()->NetworkRankingMultiplier.InterstitialRankings.ValueOr(AdInfo.NetworkName, 1);
}

std::string InterstitialAdUnit::RankingRevenueDescription() const {
  return fmt::format("{} * {} ({})", IAdUnit::RankingRevenueDescription(), NetworkMultiplier(), AdInfo.NetworkName);
}

void InterstitialAdUnit::RequestInternal() { provider_->RequestInterstitial(AdUnitId, CpmFloor, *Settings); }
void InterstitialAdUnit::ShowInternal(std::function<void(bool)> callback) {
  provider_->ShowInterstitial(AdUnitId, [callback = std::move(callback)] { callback(true); });
}

void RewardedVideoAdUnit::RequestInternal() { provider_->RequestRewardedVideo(AdUnitId, CpmFloor, *Settings); }
void RewardedVideoAdUnit::ShowInternal(std::function<void(bool)> callback) {
  provider_->ShowRewardedVideo(AdUnitId, std::move(callback));
}

}  // namespace Corvane::Ads
