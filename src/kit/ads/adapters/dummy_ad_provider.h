// The mediation "dummy", for automation from outside the app. It loads nothing by itself: whoever drives it decides
// each outcome through the Debug operations. It grants the reward even after a display failure, so it is not for
// players.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/ads/ad_provider.h"
#include "prelude.h"

namespace Corvane::Ads {

class DummyAdProvider : public AdProvider {
 public:
  DummyAdProvider() : AdProvider("dummy") {}
  // The one that was started last.
  static Handle<DummyAdProvider>& Instance() { return Static<Handle<DummyAdProvider>>(); }

  void RequestInterstitial(const std::string& adUnitId, float, const IAdUnitSettings&) override;
  void RequestRewardedVideo(const std::string& adUnitId, float, const IAdUnitSettings&) override;
  void ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) override;
  void ShowRewardedVideo(const std::string& adUnitId, std::function<void(bool)> callback) override;
  bool HasExpired(AdType, const std::string& adUnitId) override { return expiredAdUnits_.erase(adUnitId); }

  // Without an id, these two answer the last request of that type.
  void DebugLoad(AdType type, std::optional<std::string> adUnitId = {}, std::optional<AdInfo> adInfo = {});
  void DebugFailToLoad(AdType type, std::optional<std::string> adUnitId = {});
  // These two act on the next show.
  void DebugFailedToDisplay(AdType type) { ScriptOf(type).shouldFailToDisplay = true; }
  void DebugInvokeAdClickedDuringShow(AdType type) { ScriptOf(type).shouldClick = true; }
  // Takes effect at the first expiry check that finds the unit loaded.
  void DebugExpireAdUnit(const std::string& adUnitId) { expiredAdUnits_.insert(adUnitId); }

  TimeSpan TestAdDuration = TimeSpan::FromMilliseconds(1);  // From a show's events to its callback.

 private:
  struct Script {
    const std::string defaultId, creative;
    std::string requestedId = defaultId;
    std::map<std::string, AdInfo> loaded;
    bool shouldFailToDisplay = false, shouldClick = false;
  };

  Task<> InitNetwork() override;
  Script& ScriptOf(AdType type) { return type == AdType::Interstitial ? interstitial_ : rewarded_; }
  Routine Show(AdType type, std::string adUnitId, std::function<void()> callback);

  Script interstitial_{"dummy_interstitial", "interstitial_creative"}, rewarded_{"dummy_rewarded", "rewarded_creative"};
  std::set<std::string> expiredAdUnits_;
};

}  // namespace Corvane::Ads
