// Fake ads let a tester see the game's ad moments without any network: a local screen names the format and the
// placement, and has a button for each way an ad can end. They act only on a debug install, and only when switched on.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/ads/ad_provider.h"
#include "kit/ads/selectors.h"
#include "prelude.h"

namespace Corvane::Ads::Fake {

class FakeAdScreen : public Component {
 public:
  // How the game builds the screen. Without it a fake ad fails to display.
  static Template& ScreenTemplate() { return Static<Holder>().CorvaneAdsFakeScreen; }

  void Setup(AdType adType, const std::string& placementName, std::function<void()> clickCallback,
             std::function<void(bool rewarded)> closeCallback);
  void AdClicked() const { clickCallback_(); }
  void Close() { End(true); }
  void CloseWithNoReward() { End(false); }

  Handle<Text> adTypeInfoText, placementInfoText;
  Handle<Node> closeWithNoRewardButton;

 private:
  struct Holder {
    Template CorvaneAdsFakeScreen;
  };

  void End(bool rewarded);

  std::function<void()> clickCallback_;
  std::function<void(bool)> closeCallback_;
};

class FakeAdProvider : public AdProvider {
 public:
  static constexpr std::string_view EnabledPrefsKey = "CRV_AdManager_FakeAds_Enabled",
                                    AutoLoadPrefsKey = "CRV_AdManager_FakeAds_AutoLoad";

  FakeAdProvider() : AdProvider("fake") {}

  bool IsAllowed() const;
  static bool IsEnabled();
  static void SetIsEnabled(bool enabled);
  // Whether the two units are loaded at all times, or only through Load.
  static bool AutoLoad();
  void SetAutoLoad(bool autoLoad);

  void Load(AdType type);
  const std::shared_ptr<IAdUnit>& UnitOf(AdType type) const;
  std::string& CurrentPlacement(AdType type) {
    return type == AdType::Interstitial ? CurrentInterstitialPlacement : CurrentRewardedPlacement;
  }

  void RequestInterstitial(const std::string&, float, const IAdUnitSettings&) override;
  void RequestRewardedVideo(const std::string&, float, const IAdUnitSettings&) override;
  void ShowInterstitial(const std::string&, std::function<void()> callback) override;
  void ShowRewardedVideo(const std::string&, std::function<void(bool)> callback) override;

  std::string CurrentInterstitialPlacement = "No Data", CurrentRewardedPlacement = "No Data";

 private:
  Task<> InitNetwork() override;
  void Show(AdType type, std::function<void(bool)> callback);
};

// Puts a loaded fake unit ahead of what another selector chooses.
class FakeAdUnitSelector : public IAdUnitSelector {
 public:
  FakeAdUnitSelector(FakeAdProvider& adProvider, AdType type, std::unique_ptr<IAdUnitSelector> selector)
      : adProvider_(adProvider), type_(type), selector_(std::move(selector)) {}

  AdUnitList Select(JsonObject& customAnalyticsParams) const override;

 private:
  Handle<FakeAdProvider> adProvider_;
  const AdType type_;
  const std::unique_ptr<IAdUnitSelector> selector_;
};

}  // namespace Corvane::Ads::Fake
