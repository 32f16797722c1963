/*
 * Builds the test screen, fills it and keeps it current until its node is destroyed. `Show()`
 * checks the debug mode and the template, then hands over the manager on which the rest relies.
 * The start routine waits for the advertising id, then sets the labels, restores the switches and
 * starts the loop that redraws the unit buttons. A press on one of those leads to `ShowAd()`,
 * which checks the unit again, reads the chosen placement and notes the time counter before and
 * after the show.
 */
#include "kit/ads/debug_screen.h"

#include "engine/core/wait.h"
#include "engine/io/preferences.h"
#include "engine/scene/scenes.h"
#include "kit/ads/ad_manager.h"
#include "kit/ads/adapters/bidding_ad_provider.h"
#include "kit/ads/adapters/fake_ads.h"
#include "kit/ads/ads_config.h"
#include "platform/system.h"

namespace Corvane::Ads {
namespace {

constexpr std::string_view kNoAdvertisingId = "00000000-0000-0000-0000-000000000000", kAdStackVersion = "19.4.0";

std::string OneDecimal(float seconds) { return fmt::format("{:.1f}", seconds); }

template <class Placement>
std::vector<std::string> IdsOf(const std::vector<Placement>& placements) {
  std::vector<std::string> ids;
  for (const Placement& placement : placements) ids.push_back(placement.Id);
  return ids;
}

// A long network id keeps its start and its end.
std::string ShownAdUnitId(const std::string& id) {
  constexpr std::string_view kLongPrefix = "ca-app-pub-";
  // The size check ensures that four characters follow the prefix. `ca-app-pub-1234567890/98765`
  // becomes `ca-..1234..98765`; an id without the prefix is shown whole.
  if (!id.starts_with(kLongPrefix) || id.size() < kLongPrefix.size() + 4) return id;
  return fmt::format("ca-..{}..{}", id.substr(kLongPrefix.size(), 4),
                     id.substr(id.size() - std::min<size_t>(5, id.size())));
}

}  // namespace

void DebugScreenAdPlacementsDropdown::Init(const std::vector<InterstitialPlacement>& placements) {
  Init(IdsOf(placements), InterstitialPrefsKey);
}

void DebugScreenAdPlacementsDropdown::Init(const std::vector<RewardedVideoPlacement>& placements) {
  Init(IdsOf(placements), RewardedVideoPrefsKey);
}

void DebugScreenAdPlacementsDropdown::Init(std::vector<std::string> placementIds, std::string_view prefsKey) {
  // Brings the unrestricted placement to the front and keeps the order of the rest: a, b, always
  // becomes always, a, b. It is then the choice at index 0 when no stored id matches.
  if (const auto always = std::ranges::find(placementIds, Placements::AlwaysShow); always != placementIds.end())
    std::rotate(placementIds.begin(), always, always + 1);
  dropdown->options = placementIds;
  const std::string stored = Preferences::GetString(prefsKey);
  const auto found = std::ranges::find(placementIds, stored);
  dropdown->SetValue(!stored.empty() && found != placementIds.end() ? int(found - placementIds.begin()) : 0,
                     Notify::No);
  // A repeated `Init()` must not leave the earlier handler in place, as that one would go on
  // writing under its own key.
  dropdown->OnValueChanged.Unsubscribe(*this);
  // The key is copied into a string because the handler outlives the view that was passed in.
  dropdown->OnValueChanged.Subscribe(*this, [this, key = std::string(prefsKey)](int index) {
    Preferences::SetString(key, dropdown->options.at(index));
    Preferences::Save();
  });
}

std::string DebugScreenAdPlacementsDropdown::SelectedPlacement() const {
  const auto& options = dropdown->options;
  // With no options the check gives an empty id instead of a read past the end.
  return dropdown->Value() < std::ssize(options) ? options[dropdown->Value()] : "";
}

void DebugScreenAdUnitButton::InitAsEnabled(const std::string& content, std::function<void()> onClick) {
  GetNode().SetActive(true);
  title->text = content;
  // The refresh loop sets up the same button again every 0.8 seconds. Without this the handlers
  // would pile up, and one press would start several shows.
  button->OnClicked.Clear();
  button->OnClick(*this, std::move(onClick));
}

void DebugScreenAdUnitButton::InitAsDisabled() { GetNode().SetActive(false); }

DebugScreen* DebugScreen::Show(AdManager& adManager) {
  if (!adManager.Proxy->DebugMode()) {
    AdsLog().Error("Failed to show debug screen. Not an internal test user.");
    return nullptr;
  }
  const Template& screenTemplate = ScreenTemplate();
  if (!screenTemplate) {
    AdsLog().Error("Failed to show debug screen. The object template CorvaneAdsDebugScreen could not be loaded.");
    return nullptr;
  }
  Node& root = Instantiate(Scenes::Get().Persistent(), screenTemplate);
  DebugScreen& screen = *Handle(root.Find<DebugScreen>(Search::IncludeInactive));
  // The start routine and the button handlers go through this handle, so it has to be set before
  // they run.
  screen.adManager = adManager;
  return &screen;
}

std::string DebugScreen::GetAdUnitStatus(const IAdUnit* adUnit) {
  if (!adUnit) return "No ad cached";
  // A unit can exist without holding an ad, so its ad info is used only once it is loaded.
  if (!adUnit->IsLoaded) return adUnit->IsLoading ? "Ad is loading.." : "No cached ad";
  return fmt::format("Mediation: {}\nAdUnit: {}\nNetwork: {}", adUnit->Mediation,
                     ShownAdUnitId(adUnit->AdInfo.AdUnitId), adUnit->AdInfo.NetworkName);
}

void DebugScreen::Close() { GetNode().Destroy(); }

void DebugScreen::ShowMediationDebugger() { adManager->ShowMediationDebugger(); }

void DebugScreen::ToggleBannerAd() {
  // Read before the change, so the caption offers the opposite: a banner that was up is now
  // hidden, and the button says to show it.
  const bool shown = adManager->BannerShouldBeShown();
  if (shown)
    adManager->HideBanner();
  else
    adManager->ShowBanner();
  toggleBannerAdsText->text = shown ? ShowBannerAdButtonText : HideBannerAdButtonText;
}

void DebugScreen::LoadFakeAdInterstitial() {
  if (adManager->fakeAdProvider) adManager->fakeAdProvider->Load(AdType::Interstitial);
}

void DebugScreen::LoadFakeAdRewardedVideo() {
  if (adManager->fakeAdProvider) adManager->fakeAdProvider->Load(AdType::RewardedVideo);
}

void DebugScreen::MediationLogs() { IAdManager::SetDebugLogsEnabled(mediationLogsToggle->IsOn()); }
void DebugScreen::EnableFakeAds() { Fake::FakeAdProvider::SetIsEnabled(fakeAdsEnabledToggle->IsOn()); }

void DebugScreen::EnableFakeAdsAutoLoad() {
  // Goes through the provider instance, so without one the switch changes nothing, while the
  // switch for fake ads as a whole is static and needs none.
  if (adManager->fakeAdProvider) adManager->fakeAdProvider->SetAutoLoad(fakeAdsAutoLoadToggle->IsOn());
}

// `RestoreControls()` takes exactly 1 as on, so any other stored value shows the switch as off.
void DebugScreen::SetRules() { Preferences::SetInt(RulesBypassPrefsKey, freqRulesToggle->IsOn() ? 1 : 0); }
void DebugScreen::SetMetaTestMode() { Bidding::BiddingAdProvider::SetTestMode(metaTestModeToggle->IsOn()); }

Routine DebugScreen::IdfaButtonPressed() {
  IIDFAProxy& service = adManager->Proxy->IDFA();
  if (co_await service.Get() == kNoAdvertisingId) {
    co_await service.RequestAuthorization();
    // The answer to the request can change both the id and the status, so both labels are read
    // anew.
    co_await UpdateIdfaStatus();
    ShowMessage("IDFA status updated");
  } else {
    Platform::System::SetClipboard(co_await service.Get());
    ShowMessage("Copied to clipboard");
  }
}

void DebugScreen::UpdateAdUnitsStatus() {
  ShowLoadedAdUnits(AdType::Interstitial, adManager->SelectInterstitialAdUnit(), interstitialAdButtons);
  ShowLoadedAdUnits(AdType::RewardedVideo, adManager->SelectRewardedVideoAdUnit(), rewardedAdUnitButtons);
}

void DebugScreen::Update() {
  // Runs on for as long as the screen is open. The two show labels are snapshots of it: 12.5
  // before and 42.7 after mean that 30.2 seconds passed between the press and the end of the show.
  timeCounter += Time::Get().delta;
  timeCounterText->text = OneDecimal(timeCounter);
}

Routine DebugScreen::Start() {
  // Everything below waits for the id, so until it arrives the switches do not yet reflect the
  // stored state and the unit buttons have no handlers.
  co_await UpdateIdfaStatus();
  packageVersionText->text = fmt::format("Version: {}\nAd stack: {}", AdManager::Version, kAdStackVersion);
  primaryMediationText->text =
      "Primary mediation: " + (adManager->adProvider ? adManager->adProvider->Name : std::string("none"));
  toggleBannerAdsText->text = adManager->BannerShouldBeShown() ? HideBannerAdButtonText : ShowBannerAdButtonText;
  RestoreControls();
  // Comes after the dropdowns are filled, because a press on a unit button reads them. It is not
  // awaited, as its loop has no end.
  RefreshUnits();
}

Task<> DebugScreen::UpdateIdfaStatus() {
  // The screen may close while the id is on its way.
  const Handle<DebugScreen> self(this);
  IIDFAProxy& service = adManager->Proxy->IDFA();
  const std::string id = co_await service.Get();
  if (!self) co_return;
  idfa->text = "IDFA: " + id;
  idfaStatus->text = "IDFA Status: " + service.Status();
}

void DebugScreen::RestoreControls() {
  const auto restore = [](const Handle<Toggle>& toggle, bool isOn) {
    // A template may leave out a switch, so an empty handle is passed over. The change is silent
    // because this only mirrors the owner's state and must not count as a tester's choice.
    if (toggle) toggle->SetOn(isOn, Notify::No);
  };
  restore(freqRulesToggle, Preferences::GetInt(RulesBypassPrefsKey) == 1);
  restore(fakeAdsEnabledToggle, Fake::FakeAdProvider::IsEnabled());
  restore(fakeAdsAutoLoadToggle, Fake::FakeAdProvider::AutoLoad());
  restore(mediationLogsToggle, IAdManager::DebugLogsEnabled());
  restore(metaTestModeToggle, Bidding::BiddingAdProvider::TestMode());
  if (interstitialAdPlacements) interstitialAdPlacements->Init(Placements::GetAllInterstitialPlacements());
  if (rewardedVideoAdPlacements) rewardedVideoAdPlacements->Init(Placements::GetAllRewardedVideoPlacements());
}

Routine DebugScreen::RefreshUnits() {
  while (true) {
    UpdateAdUnitsStatus();
    // The screen polls instead of listening for loads, so a change in the units can take up to 0.8
    // seconds to appear.
    co_await Engine::Seconds(UnitsRefreshSeconds);
  }
}

void DebugScreen::ShowLoadedAdUnits(AdType type, const AdUnitList& selection,
                                    const std::vector<Handle<DebugScreenAdUnitButton>>& buttons) {
  const auto showOnClick = [this, type](const std::shared_ptr<IAdUnit>& unit) {
    // Held weakly: a reload may replace the unit before the click.
    return [this, type, weak = std::weak_ptr(unit)] {
      type == AdType::Interstitial ? ShowInterstitialAd(weak) : ShowRewardedAd(weak);
    };
  };
  const IAdUnit* first = selection.empty() ? nullptr : selection.front().get();
  // The first button stays active even with nothing to show; its press then passes no unit and
  // leaves the choice to the manager. `at` throws on an empty list, so each ad type needs at least
  // one button.
  buttons.at(0)->InitAsEnabled(GetAdUnitStatus(first),
                               showOnClick(selection.empty() ? std::shared_ptr<IAdUnit>() : selection.front()));
  // Buttons keep the index of their unit, and gaps are not closed. With five buttons and three
  // units of which the second is not loaded, buttons 0 and 2 are active and 1, 3 and 4 are hidden.
  for (size_t i = 1; i < buttons.size(); ++i)
    if (i < selection.size() && selection[i]->IsLoaded)
      buttons[i]->InitAsEnabled(GetAdUnitStatus(selection[i].get()), showOnClick(selection[i]));
    else
      buttons[i]->InitAsDisabled();
}

Routine DebugScreen::ShowAd(AdType type, std::weak_ptr<IAdUnit> adUnit) {
  timeCounterBeforeShowText->text = OneDecimal(timeCounter);
  // The strong reference lives in the routine, so a usable unit stays in memory until its show has
  // ended, even if its slot lets go of it.
  std::shared_ptr<IAdUnit> unit = adUnit.lock();
  // A unit that a reload has replaced, or that has shown meanwhile, would never end its show: the manager then
  // chooses, as for a normal show.
  if (unit && !(unit->IsAlive() && unit->IsLoaded)) unit = nullptr;
  const bool interstitial = type == AdType::Interstitial;
  const Handle<DebugScreenAdPlacementsDropdown> dropdown =
      interstitial ? interstitialAdPlacements : rewardedVideoAdPlacements;
  // A screen without the dropdown uses the placement that no rule applies to, so frequency limits
  // do not hold back a test show.
  const std::string placement = dropdown ? dropdown->SelectedPlacement() : std::string(Placements::AlwaysShow);
  const AdShowResult result =
      interstitial ? adManager->ShowInterstitial(placement, unit) : adManager->ShowRewardedVideo(placement, unit);
  // The routine ends with the screen, should it close before the ad does.
  co_await result.Task;
  timeCounterAfterShowText->text = OneDecimal(timeCounter);
}

Routine DebugScreen::ShowMessage(std::string message) {
  infoText->text = std::move(message);
  infoText->GetNode().SetActive(true);
  co_await Engine::Seconds(MessageSeconds);
  // The label may be gone after the wait, so its handle is tested again.
  if (infoText) infoText->GetNode().SetActive(false);
}

}  // namespace Corvane::Ads
