// The ads module's own screen for testers. It opens only where the proxy says the install is a debug one, shows what
// could be shown now, shows any loaded unit for a chosen placement and times the show, and flips the module's developer
// switches. Every switch writes through at once to its owner, so closing the screen loses nothing. The game builds the
// screen from `ScreenTemplate()`.
#pragma once

#include "engine/ui/controls.h"
#include "kit/ads/ad_unit.h"
#include "kit/ads/ads_config.h"
#include "prelude.h"

namespace Corvane::Ads {

class AdManager;

class DebugScreenAdPlacementsDropdown : public Component {
 public:
  static constexpr std::string_view InterstitialPrefsKey = "CRV_DebugScreen_InterstitialPlacement",
                                    RewardedVideoPrefsKey = "CRV_DebugScreen_RewardedVideoPlacement";

  void Init(const std::vector<InterstitialPlacement>& placements);
  void Init(const std::vector<RewardedVideoPlacement>& placements);
  // Selects the stored id, or the first. Only the player's later choices are stored.
  void Init(std::vector<std::string> placementIds, std::string_view prefsKey);
  std::string SelectedPlacement() const;

  Handle<Dropdown> dropdown;
};

class DebugScreenAdUnitButton : public Component {
 public:
  void InitAsEnabled(const std::string& content, std::function<void()> onClick);
  void InitAsDisabled();

  Handle<Text> title;
  Handle<Button> button;
};

class DebugScreen : public Component {
 public:
  static constexpr std::string_view ShowBannerAdButtonText = "Show Banner", HideBannerAdButtonText = "Hide Banner",
                                    RulesBypassPrefsKey = "CRV_AdManager_RulesBypassEnabled";
  static constexpr double UnitsRefreshSeconds = 0.8, MessageSeconds = 1;

  static Template& ScreenTemplate() { return Static<Holder>().CorvaneAdsDebugScreen; }
  // Null where the install is no debug one or the game has no template.
  static DebugScreen* Show(AdManager& adManager);
  // The caption of a unit's button.
  static std::string GetAdUnitStatus(const IAdUnit* adUnit);

  void Close();
  void ShowMediationDebugger();
  void ToggleBannerAd();
  void LoadFakeAdInterstitial();
  void LoadFakeAdRewardedVideo();
  void MediationLogs();
  void EnableFakeAds();
  void EnableFakeAdsAutoLoad();
  void SetRules();
  void SetMetaTestMode();
  Routine IdfaButtonPressed();
  void UpdateAdUnitsStatus();
  Routine ShowInterstitialAd(std::weak_ptr<IAdUnit> adUnit) { return ShowAd(AdType::Interstitial, adUnit); }
  Routine ShowRewardedAd(std::weak_ptr<IAdUnit> adUnit) { return ShowAd(AdType::RewardedVideo, adUnit); }

  Handle<AdManager> adManager;
  Handle<Text> idfa, idfaStatus, infoText, toggleBannerAdsText;
  Handle<Toggle> mediationLogsToggle, fakeAdsEnabledToggle, fakeAdsAutoLoadToggle, freqRulesToggle, metaTestModeToggle;
  Handle<DebugScreenAdPlacementsDropdown> rewardedVideoAdPlacements, interstitialAdPlacements;
  std::vector<Handle<DebugScreenAdUnitButton>> rewardedAdUnitButtons, interstitialAdButtons;
  Handle<Text> packageVersionText, primaryMediationText, timeCounterText, timeCounterBeforeShowText,
      timeCounterAfterShowText;
  float timeCounter = 0;

 private:
  struct Holder {
    Template CorvaneAdsDebugScreen;
  };

  void OnStart() override { Start(); }
  void Update() override;
  Routine Start();
  Task<> UpdateIdfaStatus();
  void RestoreControls();
  Routine RefreshUnits();
  void ShowLoadedAdUnits(AdType type, const AdUnitList& selection,
                         const std::vector<Handle<DebugScreenAdUnitButton>>& buttons);
  Routine ShowAd(AdType type, std::weak_ptr<IAdUnit> adUnit);
  Routine ShowMessage(std::string message);
};

}  // namespace Corvane::Ads
