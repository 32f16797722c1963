/*
 * Sends requests and shows to the platform's network and gets the answers back as JSON through one
 * callback. The base handles the interstitial answers, and ProcessOther adds the rewarded ones,
 * where the reward is noted first and handed over when the ad closes. The floor provider keeps its
 * position between requests: each load or failure moves it, and ReloadFirst later writes the
 * resulting floor into the unit. InitNetwork must run first, since it sets up the slot, the unit
 * and the callback.
 */
#include "kit/ads/adapters/postbid_ad_provider.h"

#include "kit/ads/ad_manager.h"
#include "platform/ad_networks.h"

namespace Corvane::Ads::PostBid {
namespace {

using Platform::PostBidNetwork;

const PostBidRewardedVideoConfig& RewardedSettings(const AdsConfig& config) { return config.PostBid.RewardedVideo; }

}  // namespace

Task<> PostBidAdProvider::InitNetwork() {
  // This lambda and the callback below capture this, so the provider must outlive both the slot
  // and the callback's registration.
  RewardedVideoAdSlot = std::make_shared<ProxyAdSlotLayout>(RewardedVideos, [this] { ReloadRewardedVideoAdUnits(); });
  // Rewarded slots from the config replace the built-in unit. Without it the list starts empty,
  // which ReloadFirst accepts.
  if (!Config()->RewardedAdSlots) CreateRewardedVideoAdUnit();
  PostBidNetwork::Get().SetCallbackObject(std::string(CallbackObjectName),
                                          [this](const std::string& json) { ProcessCallback(json); });
  Initialized = true;
  co_return;
}

void PostBidAdProvider::CreateRewardedVideoAdUnit() {
  // Both values are read through lambdas because a remote update replaces the config record.
  // Copies taken here would keep the old id and limit.
  const auto settings =
      std::make_shared<AdUnitSettings>([this] { return RewardedSettings(*Config()).GoogleAndroidId; },
                                       [this] { return RewardedSettings(*Config()).RequestCountLimit; });
  const auto unit = std::make_shared<RewardedVideoAdUnit>(*this, "postbid", settings);
  // The unit has to exist first, because the floor provider holds a reference to it for its log
  // lines.
  unit->CpmFloorProvider = std::make_unique<PostBidRewardedVideoCpmFloorProvider>(*adManager, *unit);
  unit->Mediation = UnitMediation;
  RewardedVideos.push_back(unit);
}

void PostBidAdProvider::ReloadFirst(AdUnitList& units, AdType type) {
  if (units.empty()) return;
  IAdUnit& unit = *units.front();
  if (unit.Type != type) return;
  // The id and floor are refreshed together. A step made by OnLoaded or OnFailedToLoad has no
  // effect on the unit's floor until this runs.
  unit.AdUnitId = unit.Settings->AdUnitId();
  unit.CpmFloor = unit.CpmFloorProvider ? unit.CpmFloorProvider->CpmFloor() : kNoFloor;
}

void PostBidAdProvider::DebugAnswer(std::string_view action, const AdUnitList& units, std::string adUnitId) {
  if (adUnitId.empty() && !units.empty()) adUnitId = units.front()->AdUnitId;
  // One message shape serves loads and failures: it has the members both converters require, and a
  // failure gets an empty error text because there is no "error_message".
  ProcessCallback(Json(JsonObject{{"action", action},
                                  {"adunit_id", adUnitId},
                                  {"network_name", "Google AdMob"},
                                  {"revenue", 1.0},
                                  {"creative_id", "postbid_creative"}})
                      .Dump());
}

void PostBidAdProvider::DebugLoadInterstitial(const std::string& adUnitId) {
  DebugAnswer("OnInterstitialLoadedEvent", Interstitials, adUnitId);
}
void PostBidAdProvider::DebugFailToLoadInterstitial(const std::string& adUnitId) {
  DebugAnswer("OnInterstitialLoadFailedEvent", Interstitials, adUnitId);
}
void PostBidAdProvider::DebugLoadRewardedVideo(const std::string& adUnitId) {
  DebugAnswer("OnRewardedAdLoadedEvent", RewardedVideos, adUnitId);
}
void PostBidAdProvider::DebugFailToLoadRewardedVideo(const std::string& adUnitId) {
  DebugAnswer("OnRewardedAdLoadFailedEvent", RewardedVideos, adUnitId);
}

void PostBidAdProvider::RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings&) {
  Log().Info(R"(Request interstitial "{}" cpm: {})", adUnitId, cpmFloor);
  PostBidNetwork::Get().RequestInterstitial(adUnitId, cpmFloor);
}

void PostBidAdProvider::ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) {
  // Stored before the network is called, so that an answer arriving during the call would still
  // find its caller.
  interstitialCallback = std::move(callback);
  PostBidNetwork::Get().ShowInterstitial(adUnitId);
}

void PostBidAdProvider::RequestRewardedVideo(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings&) {
  Log().Info(R"(Request rewarded video "{}" cpm: {})", adUnitId, cpmFloor);
  PostBidNetwork::Get().RequestRewardedVideo(adUnitId, cpmFloor);
}

void PostBidAdProvider::ShowRewardedVideo(const std::string& adUnitId, std::function<void(bool)> callback) {
  // The flag keeps its value after a show ends. Without this reset, a reward earned in one ad
  // would also be paid for the next one that is closed early.
  rewardedVideoResult_ = false;
  rewardedVideoCallback_ = std::move(callback);
  PostBidNetwork::Get().ShowRewardedVideo(adUnitId);
}

void PostBidAdProvider::CompleteRewardedVideo(bool rewarded) {
  if (const auto callback = std::exchange(rewardedVideoCallback_, nullptr)) Guarded([&] { callback(rewarded); });
}

bool PostBidAdProvider::ProcessOther(std::string_view action, const Json& message) {
  AdEvents& events = RewardedAd;
  if (action == "OnRewardedAdLoadedEvent") {
    events.Loaded.RaiseGuarded(ConvertAdInfo(message));
  } else if (action == "OnRewardedAdLoadFailedEvent") {
    events.FailedToLoad.RaiseGuarded(ConvertError(message));
  } else if (action == "OnRewardedAdDisplayFailedEvent") {
    events.FailedToDisplay.RaiseGuarded(ConvertError(message));
    // Passes false whatever the flag says, since an ad that could not be displayed earns nothing.
    CompleteRewardedVideo(false);
  } else if (action == "OnRewardedAdHiddenEvent") {
    events.Hidden.RaiseGuarded(ConvertAdInfo(message));
    CompleteRewardedVideo(rewardedVideoResult_);
  } else if (action == "OnRewardedAdRevenuePaidEvent") {
    events.Shown.RaiseGuarded(ConvertAdInfo(message));
  } else if (action == "OnRewardedAdClickedEvent") {
    events.Clicked.RaiseGuarded(ConvertAdInfo(message));
  } else if (action == "OnRewardedAdReceivedRewardEvent") {
    // Only noted here, because the show is not over yet. The Hidden branch passes the flag on, so
    // true reaches the caller if this message came before that one.
    rewardedVideoResult_ = true;
  } else {
    return false;
  }
  return true;
}

float PostBidRewardedVideoCpmFloorProvider::CpmFloor() const {
  // The pointer is held in a local because settings refers into the record, which a remote update
  // may replace.
  const auto config = adManager_->Config();
  const PostBidRewardedVideoConfig& settings = RewardedSettings(*config);
  const auto& log = AdsLog("Google");
  if (settings.CpmWaterfall) {
    const float floor = CpmHelper::CalculateWaterfallCpm(BaseCpmFloor, waterfallLine_, *settings.CpmWaterfall);
    log.Info("Waterfall cpm floor: {} -> {} {}", waterfallLine_, floor, adUnit_.ToString());
    return floor;
  }
  if (settings.CpmRange) {
    const float floor = CpmHelper::CalculateRangeCpm(BaseCpmFloor, rangeAdjustmentSteps_, *settings.CpmRange);
    log.Info("Range cpm floor: {} -> {} {}", rangeAdjustmentSteps_, floor, adUnit_.ToString());
    return floor;
  }
  log.Info("Fixed cpm floor: {} {}", BaseCpmFloor, adUnit_.ToString());
  return BaseCpmFloor;
}

void PostBidRewardedVideoCpmFloorProvider::OnLoaded() {
  const auto config = adManager_->Config();
  // The range step moves up on a load and down on a failure, so one load followed by one failure
  // asks for +1 and then -1. The waterfall instead starts again from its first line after any
  // load.
  rangeAdjustmentSteps_ =
      CpmHelper::UpdateCpmRangeAdjustment(rangeAdjustmentSteps_, +1, RewardedSettings(*config).CpmRange);
  waterfallLine_ = 0;
}

void PostBidRewardedVideoCpmFloorProvider::OnFailedToLoad() {
  const auto config = adManager_->Config();
  const PostBidRewardedVideoConfig& settings = RewardedSettings(*config);
  rangeAdjustmentSteps_ = CpmHelper::UpdateCpmRangeAdjustment(rangeAdjustmentSteps_, -1, settings.CpmRange);
  if (!settings.CpmWaterfall) return;
  // With three lines, failures in a row move the index from 0 to 1, then to 2, then back to 0, so
  // it stays below the number of lines checked here.
  if (++waterfallLine_ >= static_cast<int>(settings.CpmWaterfall->Lines.size())) {
    waterfallLine_ = 0;
    AdsLog("Google").Info("Rewarded video waterfall reset to top");
  }
}

}  // namespace Corvane::Ads::PostBid
