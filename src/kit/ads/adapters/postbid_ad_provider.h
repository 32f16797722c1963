// The post-bid network, "google". After the mediation has filled a rewarded video, the manager asks this network for
// one at a floor made from the mediation ad's price, so it is shown only when it pays more. Its own rewarded unit moves
// its floor along the configured range or waterfall after each load and failure. It also serves the interstitial units
// that the server's slots give to it.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/ads/adapters/plugin_ad_provider.h"
#include "kit/ads/cpm_floors.h"
#include "prelude.h"

namespace Corvane::Ads::PostBid {

class PostBidAdProvider : public PluginAdProvider {
 public:
  static constexpr std::string_view CallbackObjectName = "CorvaneGoogleAdProviderCallbacks";
  static constexpr std::string_view UnitMediation = "google_postbid";  // Its own unit's name in analytics.

  PostBidAdProvider() : PluginAdProvider("google", "Google") {}

  void RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) override;
  void ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) override;
  void RequestRewardedVideo(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) override;
  void ShowRewardedVideo(const std::string& adUnitId, std::function<void(bool)> callback) override;

  // Each refreshes its list's first unit's id and floor for the next request; the unit is never rebuilt. No layout of
  // this adapter runs the interstitial one.
  void ReloadInterstitialAdUnits() { ReloadFirst(Interstitials, AdType::Interstitial); }
  void ReloadRewardedVideoAdUnits() { ReloadFirst(RewardedVideos, AdType::RewardedVideo); }

  // For trying the adapter by hand: each answers as the plug-in would, for that ad unit, or with none the first of its
  // list.
  void DebugLoadInterstitial(const std::string& adUnitId = "");
  void DebugFailToLoadInterstitial(const std::string& adUnitId = "");
  void DebugLoadRewardedVideo(const std::string& adUnitId = "");
  void DebugFailToLoadRewardedVideo(const std::string& adUnitId = "");

 private:
  static void ReloadFirst(AdUnitList& units, AdType type);
  void DebugAnswer(std::string_view action, const AdUnitList& units, std::string adUnitId);
  Task<> InitNetwork() override;
  void CreateRewardedVideoAdUnit();
  bool ProcessOther(std::string_view action, const Json& message) override;
  void CompleteRewardedVideo(bool rewarded);

  bool rewardedVideoResult_ = false;
  std::function<void(bool)> rewardedVideoCallback_;
};

class PostBidRewardedVideoCpmFloorProvider : public CpmFloorProvider {
 public:
  PostBidRewardedVideoCpmFloorProvider(AdManager& manager, const IAdUnit& unit) : adManager_(manager), adUnit_(unit) {}

  // The waterfall wins over the range; with neither, the base floor.
  float CpmFloor() const override;
  void OnLoaded() override;
  void OnFailedToLoad() override;

 private:
  Handle<AdManager> adManager_;
  const IAdUnit& adUnit_;  // Which owns this provider.
  int rangeAdjustmentSteps_ = 0, waterfallLine_ = 0;
};

}  // namespace Corvane::Ads::PostBid
