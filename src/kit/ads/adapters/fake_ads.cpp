/*
 * Simulates the loading and showing of ads on the device. FakeAdProvider has one unit per format,
 * created in InitNetwork; Load raises its Loaded event, and Show opens a FakeAdScreen whose
 * buttons raise the later events. FakeAdUnitSelector asks the selector it wraps and may put a fake
 * unit in front of the result. Two stored preferences steer this: one switches the fakes on, the
 * other lets the units load by themselves.
 */
#include "kit/ads/adapters/fake_ads.h"

#include "engine/io/preferences.h"
#include "kit/ads/ad_manager.h"

namespace Corvane::Ads::Fake {
namespace {

// The ids follow from the format alone, which is why the request and show methods ignore the id
// they are given.
AdInfo FakeInfo(AdType type) {
  const std::string_view format = FormatNames::Of(type).analytics;
  return {fmt::format("fake_{}_adunit", format), "fake", fmt::format("fake_{}_creative", format)};
}

}  // namespace

void FakeAdScreen::Setup(AdType adType, const std::string& placementName, std::function<void()> clickCallback,
                         std::function<void(bool)> closeCallback) {
  adTypeInfoText->text = "Fake " + EnumName(adType);
  placementInfoText->text = "Placement: " + placementName;
  // ShowInterstitial drops the reward flag, so a choice about the reward would mean nothing there.
  closeWithNoRewardButton->SetActive(adType == AdType::RewardedVideo);
  clickCallback_ = std::move(clickCallback);
  closeCallback_ = std::move(closeCallback);
}

void FakeAdScreen::End(bool rewarded) {
  GetNode().Destroy();
  // The callback is taken out before it runs, so a second press finds none and the ad ends once.
  if (const auto callback = std::exchange(closeCallback_, {})) callback(rewarded);
}

bool FakeAdProvider::IsAllowed() const { return adManager->Proxy->DebugMode(); }
bool FakeAdProvider::IsEnabled() { return Preferences::GetInt(EnabledPrefsKey) == 1; }
void FakeAdProvider::SetIsEnabled(bool enabled) { Preferences::SetInt(EnabledPrefsKey, enabled); }
bool FakeAdProvider::AutoLoad() { return Preferences::GetInt(AutoLoadPrefsKey) == 1; }

void FakeAdProvider::SetAutoLoad(bool autoLoad) {
  Preferences::SetInt(AutoLoadPrefsKey, autoLoad);
  // Before InitNetwork there are no units to load; it reads the stored preference itself when it
  // creates them.
  if (!autoLoad || !Initialized) return;
  Load(AdType::Interstitial);
  Load(AdType::RewardedVideo);
}

Task<> FakeAdProvider::InitNetwork() {
  const auto slotWithOneUnit = [this](AdType type, AdUnitList& units) {
    const auto settings = std::make_shared<AdUnitSettings>([type] { return FakeInfo(type).AdUnitId; });
    IAdUnit& unit = *units.emplace_back(GetAdUnit(type, "default", settings));
    // Set directly, so no Loaded event is raised for this starting state.
    unit.IsLoaded = AutoLoad();
    unit.AdInfo = FakeInfo(type);
    return std::make_shared<ProxyAdSlotLayout>(units);
  };
  InterstitialAdSlot = slotWithOneUnit(AdType::Interstitial, Interstitials);
  RewardedVideoAdSlot = slotWithOneUnit(AdType::RewardedVideo, RewardedVideos);
  Initialized = true;
  return CompletedTask();
}

// Throws until InitNetwork has created the units.
const std::shared_ptr<IAdUnit>& FakeAdProvider::UnitOf(AdType type) const {
  return (type == AdType::Interstitial ? Interstitials : RewardedVideos).at(0);
}

void FakeAdProvider::Load(AdType type) {
  if (!UnitOf(type)->IsLoaded) return EventsOf(type).Loaded.RaiseGuarded(FakeInfo(type));
  AdsLog("Fake").Info("{} adunit is already loaded", type == AdType::Interstitial ? "Interstitial" : "Rewarded video");
}

void FakeAdProvider::RequestInterstitial(const std::string&, float, const IAdUnitSettings&) {
  // Without auto load the request stays open until Load is called.
  if (AutoLoad()) Load(AdType::Interstitial);
}

void FakeAdProvider::RequestRewardedVideo(const std::string&, float, const IAdUnitSettings&) {
  if (AutoLoad()) Load(AdType::RewardedVideo);
}

void FakeAdProvider::ShowInterstitial(const std::string&, std::function<void()> callback) {
  Show(AdType::Interstitial, [callback = std::move(callback)](bool) { callback(); });
}

void FakeAdProvider::ShowRewardedVideo(const std::string&, std::function<void(bool)> callback) {
  Show(AdType::RewardedVideo, std::move(callback));
}

void FakeAdProvider::Show(AdType type, std::function<void(bool)> callback) {
  const AdInfo info = FakeInfo(type);
  if (const Template& build = FakeAdScreen::ScreenTemplate()) {
    EventsOf(type).Shown.RaiseGuarded(info);
    const Handle self(this);
    Instantiate<FakeAdScreen>(Scenes::Get().Persistent(), build)
        .Setup(
            type, CurrentPlacement(type), [=] { self->EventsOf(type).Clicked.RaiseGuarded(info); },
            [=](bool rewarded) {
              self->EventsOf(type).Hidden.RaiseGuarded(info);
              callback(rewarded);
            });
  } else {
    AdsLog("Fake").Error("Failed to show fake ad screen. The template CorvaneAdsFakeScreen could not be loaded.");
    EventsOf(type).FailedToDisplay.RaiseGuarded({info.AdUnitId, "No fake ad screen"});
    // The show still ends, with no reward, so that the caller is not left waiting.
    callback(false);
  }
  // Runs while the screen may still be open. Load raises its event only if the unit no longer
  // counts as loaded.
  if (AutoLoad()) Load(type);
}

AdUnitList FakeAdUnitSelector::Select(JsonObject& customAnalyticsParams) const {
  AdUnitList units = selector_->Select(customAnalyticsParams);
  if (!FakeAdProvider::IsEnabled() || !adProvider_->IsAllowed()) return units;

  // The fake unit of the wanted format comes first if it is loaded. Otherwise a loaded one of the
  // substitute format takes its place and the reason is noted; with neither, the wrapped
  // selector's list is returned unchanged.
  if (const auto& own = adProvider_->UnitOf(type_); own->IsLoaded) {
    units.insert(units.begin(), own);
  } else if (const auto substitute = AdUnitSelectorHelper::SubstituteFor(type_, *adProvider_->Config());
             substitute && adProvider_->UnitOf(*substitute)->IsLoaded) {
    customAnalyticsParams["swap_reason"] = "no_fill";
    units.insert(units.begin(), adProvider_->UnitOf(*substitute));
  }
  return units;
}

}  // namespace Corvane::Ads::Fake
