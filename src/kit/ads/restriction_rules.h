// Holds the ads configuration in force, and decides by it whether a placement may show an interstitial now. Every
// restriction is asked, even after one has refused, so that the event "Ad_Check" tells the verdict of each.
#pragma once

#include "kit/ads/ads_config.h"
#include "prelude.h"

namespace Corvane::Ads {

struct IProxy;

class AdsConfigManager : public Object {
 public:
  static constexpr std::string_view RulesBypassEnabledPrefsKey = "CRV_AdManager_RulesBypassEnabled",
                                    NewcomersIntertstitialCountPrefsKey = "CRV_AdConfig_NewcomersIntertstitialCount";

  explicit AdsConfigManager(IProxy& proxy) : proxy_(proxy) {}
  void Init();
  void UpdateConfig();

  // A key that is already there keeps its counter.
  void RegisterCustomCounter(const std::string& key, std::function<int()> accessFunc);
  void UnregisterCustomCounter(const std::string& key) { customCounters_.erase(key); }

  // `adInfo` is of the ad that would be shown, or null.
  bool CheckIfInterstitialAvailableForPlacement(const std::string& placement, const AdInfo* adInfo);

  void InterstitialWillBeShown(const std::string& placement);
  void InterstitialShown(const std::string& placement, const std::string& networkName);
  void RewardedVideoShown(const std::string& placement, const std::string& networkName);

  // Seconds until that retry of the slot, counting from 1.
  float GetRetryRequestTimeout(int retryCount, const std::string& adSlot) const;

  static bool RulesBypassEnabled();
  // How many checks of listed placements this installation has made.
  static int NewcomersIntertstitialCount();

  std::shared_ptr<const AdsConfig> Config;  // Null before Init.
  // By the key under which "Ad_Check" reports each, and asked in this order.
  OrderedMap<std::string, IAdManager::Restriction> InterstitialRestrictions;
  std::optional<std::string> NetworkThatShowedLastImpression;

 private:
  struct CustomCounter {
    void UpdateCachedValue() { cachedValue = valueAccessFunc(); }

    std::function<int()> valueAccessFunc;
    int cachedValue = 0;
  };
  struct DateTimeWithPause {
    DateTime Date;
    float Pause;  // The app's total time in the background until then.
  };

  bool CheckNewcomers(const PlacementConfig& placement);
  bool CheckFrequency(const PlacementConfig& placement);
  bool CheckProbability(const PlacementConfig& placement);
  bool CheckImpressionCpm(const PlacementConfig& placement);
  bool CheckNewcomersCpm(const PlacementConfig& placement);
  bool CheckTimeRule(const Rule& rule) const;
  bool CheckCounterRule(const Rule& rule) const;
  float Cooldown(const Rule& rule) const;
  DateTimeWithPause Now() const;
  double SecondsPassed(DateTimeWithPause since, bool includePauseTime) const;

  IProxy& proxy_;
  std::optional<Random> random_;
  std::map<std::string, CustomCounter> customCounters_;
  std::map<std::string, DateTimeWithPause> interstitialShownTimes_, rewardedShownTimes_;
  int interstitialShownCount_ = 0;
  std::optional<double> checkedCpm_;
};

}  // namespace Corvane::Ads
