/*
 * Keeps one script per ad format and plays it back as ad events. A request only notes its id, and
 * a Debug call later raises the load result. The info of a loaded ad stays in the script, so that
 * Show sends the same info with its events.
 */
#include "kit/ads/adapters/dummy_ad_provider.h"

namespace Corvane::Ads {

Task<> DummyAdProvider::InitNetwork() {
  Instance() = this;
  CreateRewardedVideoAdSlot([this] { return rewarded_.defaultId; });
  co_await RealSeconds(0.01);
  Initialized = true;
}

void DummyAdProvider::RequestInterstitial(const std::string& adUnitId, float, const IAdUnitSettings&) {
  interstitial_.requestedId = adUnitId;
}

void DummyAdProvider::RequestRewardedVideo(const std::string& adUnitId, float, const IAdUnitSettings&) {
  rewarded_.requestedId = adUnitId;
}

void DummyAdProvider::ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) {
  Show(AdType::Interstitial, adUnitId, std::move(callback));
}

void DummyAdProvider::ShowRewardedVideo(const std::string& adUnitId, std::function<void(bool)> callback) {
  Show(AdType::RewardedVideo, adUnitId, [callback = std::move(callback)] { callback(true); });
}

void DummyAdProvider::DebugLoad(AdType type, std::optional<std::string> adUnitId, std::optional<AdInfo> adInfo) {
  Script& script = ScriptOf(type);
  AdInfo info = adInfo.value_or(AdInfo{.NetworkName = "dummy_network", .CreativeId = script.creative});
  info.AdUnitId = adUnitId.value_or(script.requestedId);
  script.loaded[info.AdUnitId] = info;
  EventsOf(type).Loaded.RaiseGuarded(info);
}

void DummyAdProvider::DebugFailToLoad(AdType type, std::optional<std::string> adUnitId) {
  EventsOf(type).FailedToLoad.RaiseGuarded({adUnitId.value_or(ScriptOf(type).requestedId), "FAILED"});
}

Routine DummyAdProvider::Show(AdType type, std::string adUnitId, std::function<void()> callback) {
  Script& script = ScriptOf(type);
  AdEvents& events = EventsOf(type);
  // Both flags are cleared as they are read, so they count for one show. A pending click is used
  // up even if this show fails to display.
  const bool click = std::exchange(script.shouldClick, false);
  if (std::exchange(script.shouldFailToDisplay, false)) {
    events.FailedToDisplay.RaiseGuarded({script.defaultId, "FAILED"});
  } else {
    // Keeps the info that DebugLoad stored; a unit that was not loaded gets an empty info and is
    // shown all the same.
    const AdInfo info = script.loaded.try_emplace(adUnitId, AdInfo::Empty(adUnitId)).first->second;
    events.Shown.RaiseGuarded(info);
    if (click) events.Clicked.RaiseGuarded(info);
    events.Hidden.RaiseGuarded(info);
  }
  // With a duration of zero the callback runs at once, without a wait.
  if (TestAdDuration > TimeSpan()) co_await RealSeconds(TestAdDuration.TotalSeconds());
  callback();
}

}  // namespace Corvane::Ads
