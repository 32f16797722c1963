/*
 * Opens the ads debug screen through the ads manager and checks what it lists, which switches it
 * restores and stores, and how its buttons start shows. The fixture registers the screens, Open
 * asks the manager and looks the result up in the persistent scene, and Caption turns a button
 * into text that can be compared. Tests that expect a screen set debugInstall before Start or
 * Configure. The screen belongs to the scene, so a pointer to it must not be used after Close.
 */
#include "kit/ads/debug_screen.h"

#include "engine/io/preferences.h"
#include "engine/ui/text.h"
#include "kit/ads/adapters/fake_ads.h"
#include "screens/debug_benches.h"
#include "tests/kit/ads/ads_test.h"

namespace Testing {
namespace {

class AdsDebugScreen : public AdsTest {
 protected:
  AdsDebugScreen() { Kestrel::RegisterDebugScreens(); }

  // Gives null when the manager refuses to show the screen, which the first test relies on. The
  // frames run before the lookup give the screen time to appear.
  DebugScreen* Open() {
    Ads().ShowDebugScreen();
    RunFrames(2);
    return Scenes::Get().Persistent().Find<DebugScreen>();
  }
  // A button that is switched off reads "(hidden)" whatever its title still holds, so a leftover
  // title cannot pass for a listed unit.
  static std::string Caption(const Handle<DebugScreenAdUnitButton>& button) {
    return button->GetNode().IsActiveSelf() ? button->title->text : "(hidden)";
  }
  static std::vector<std::string> Captions(const std::vector<Handle<DebugScreenAdUnitButton>>& buttons) {
    std::vector<std::string> captions;
    for (const auto& button : buttons) captions.push_back(Caption(button));
    return captions;
  }
};

TEST_F(AdsDebugScreen, OpensOnlyOnADebugInstallAndListsWhatCouldShowNow) {
  Library().ads = {{"ca-app-pub-3940256099942544/1033173712", {"rich", "c", 0.02}}};
  Start({Interstitials({"ca-app-pub-3940256099942544/1033173712"})});
  EXPECT_EQ(Open(), nullptr);
  EXPECT_TRUE(Logged("Failed to show debug screen. Not an internal test user."));

  debugInstall = true;
  Configure({Interstitials({"ca-app-pub-3940256099942544/1033173712"})});
  RequestInterstitial();
  DebugScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->packageVersionText->text, "Version: 5.4.0\nAd stack: 19.4.0");
  EXPECT_EQ(screen->primaryMediationText->text, "Primary mediation: max");
  EXPECT_EQ(screen->toggleBannerAdsText->text, "Show Banner");
  // One unit is cached, so one of the three buttons is in use. The caption shortens the id:
  // "ca-app-pub-3940256099942544/1033173712" keeps "ca-", the "3940" that opens the long number
  // and the last five digits, "73712".
  EXPECT_THAT(Captions(screen->interstitialAdButtons),
              ElementsAre("Mediation: max\nAdUnit: ca-..3940..73712\nNetwork: rich", "(hidden)", "(hidden)"));
  EXPECT_THAT(Captions(screen->rewardedAdUnitButtons),
              ElementsAre("Mediation: max\nAdUnit: video\nNetwork: placeholder", "(hidden)", "(hidden)"));

  // The list follows the units: a shown ad leaves it at the next refresh.
  ShowRewardedVideo("p");
  CloseAd();
  // With loads of the unit refused from here on, no new replacement can put the same caption back
  // on the button.
  Library().failToLoad = {"video"};
  ShowRewardedVideo("p");
  RunSeconds(1);
  EXPECT_NE(Caption(screen->rewardedAdUnitButtons[0]), "Mediation: max\nAdUnit: video\nNetwork: placeholder");
}

TEST_F(AdsDebugScreen, RestoresItsSwitchesSilentlyAndWritesEachChangeThrough) {
  debugInstall = true;
  Preferences::SetInt(DebugScreen::RulesBypassPrefsKey, 1);
  Fake::FakeAdProvider::SetIsEnabled(true);
  // The id is not among the placements, so restoring has to fall back while the stored text stays
  // as it is.
  Preferences::SetString(DebugScreenAdPlacementsDropdown::InterstitialPrefsKey, "gone");
  Start();
  DebugScreen& screen = *Open();
  EXPECT_TRUE(screen.freqRulesToggle->IsOn() && screen.fakeAdsEnabledToggle->IsOn());
  EXPECT_FALSE(screen.mediationLogsToggle->IsOn() || screen.fakeAdsAutoLoadToggle->IsOn());
  // A stored id that no longer exists selects the first, and nothing is written while restoring.
  EXPECT_EQ(screen.interstitialAdPlacements->SelectedPlacement(), "debug_always_show");
  EXPECT_EQ(Preferences::GetString(DebugScreenAdPlacementsDropdown::InterstitialPrefsKey), "gone");

  // The stored bypass was 1, so reading 0 afterwards proves that the toggle wrote the change and
  // that no default was read.
  screen.freqRulesToggle->SetOn(false);
  screen.mediationLogsToggle->SetOn(true);
  screen.metaTestModeToggle->SetOn(true);
  EXPECT_EQ(Preferences::GetInt(DebugScreen::RulesBypassPrefsKey), 0);
  EXPECT_TRUE(IAdManager::DebugLogsEnabled());
  EXPECT_EQ(Preferences::GetInt("CRV_AdManager_Meta_IsInTestMode"), 1);

  screen.ToggleBannerAd();
  EXPECT_EQ(screen.toggleBannerAdsText->text, "Hide Banner");
  screen.ToggleBannerAd();
  EXPECT_EQ(screen.toggleBannerAdsText->text, "Show Banner");
}

TEST_F(AdsDebugScreen, APlacementListPutsTheAlwaysShownFirstAndStoresOnlyAChoice) {
  debugInstall = true;
  Start();
  auto& choice = *Open()->rewardedVideoAdPlacements;
  // Init reads the stored choice, so it has to be in the preferences before the call.
  Preferences::SetString(DebugScreenAdPlacementsDropdown::RewardedVideoPrefsKey, "b");
  choice.Init({"a", "b", "debug_always_show"}, DebugScreenAdPlacementsDropdown::RewardedVideoPrefsKey);
  EXPECT_THAT(choice.dropdown->options, ElementsAre("debug_always_show", "a", "b"));
  EXPECT_EQ(choice.SelectedPlacement(), "b");
  // The index counts in the reordered list: 1 is "a" there, while in the list handed to Init it
  // would have been "b".
  choice.dropdown->SetValue(1);
  EXPECT_EQ(Preferences::GetString(DebugScreenAdPlacementsDropdown::RewardedVideoPrefsKey), "a");
}

TEST_F(AdsDebugScreen, AShowTimesItselfAndMayOutliveTheScreen) {
  debugInstall = true;
  Start();
  DebugScreen* screen = Open();
  RunSeconds(1);
  screen->rewardedAdUnitButtons[0]->button->OnClicked.Raise();
  RunFrames();
  // The label keeps the counter's reading from the moment of the show. The two texts are compared
  // straight after the click, before the running counter moves on.
  EXPECT_EQ(screen->timeCounterBeforeShowText->text, screen->timeCounterText->text);
  EXPECT_THAT(TakeCalls("Show "), ElementsAre("video"));
  // The dash stands until the show ends. After CloseAd the label holds a number, which std::stof
  // below needs, as it throws on a dash.
  EXPECT_EQ(screen->timeCounterAfterShowText->text, "-");
  CloseAd();
  EXPECT_GE(std::stof(screen->timeCounterAfterShowText->text), 1.f);
  EXPECT_TRUE(IsIdle());

  // The show ends after the screen has gone, and the screen's routine with it.
  RunSeconds(1);
  screen->rewardedAdUnitButtons[0]->button->OnClicked.Raise();
  // The screen closes with its ad still open. From here the test looks the screen up again and
  // leaves the old pointer alone, and the manager still has to become idle once the ad ends.
  screen->Close();
  RunFrames();
  CloseAd();
  RunFrames();
  EXPECT_EQ(Scenes::Get().Persistent().Find<DebugScreen>(), nullptr);
  EXPECT_TRUE(IsIdle());
}

TEST_F(AdsDebugScreen, AButtonWhoseUnitWasShownMeanwhileLetsTheManagerChoose) {
  debugInstall = true;
  Start();
  DebugScreen* screen = Open();
  // The unit that the button holds shows elsewhere before the list refreshes.
  Library().failToLoad = {"video"};
  ShowRewardedVideo("p");
  CloseAd();
  // Drops the record of the show just made, so that the empty list expected below speaks for the
  // button's click alone.
  TakeCalls("Show ");
  screen->rewardedAdUnitButtons[0]->button->OnClicked.Raise();
  RunFrames(2);
  EXPECT_THAT(TakeCalls("Show "), IsEmpty());
  EXPECT_TRUE(IsIdle());
  // The manager found nothing to show, yet the attempt still counts as ended and the label gets
  // its time.
  EXPECT_NE(screen->timeCounterAfterShowText->text, "-");
}

}  // namespace
}  // namespace Testing
