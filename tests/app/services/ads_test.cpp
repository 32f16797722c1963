/*
 * Runs the ad commands and the reward component against the fixture's ad library and checks what
 * their callers hear. Each scenario first sets how the library behaves, then asks for ads and lets
 * time run on.
 */
#include "app/services/ads.h"
#include "app/services/review_us.h"
#include "gameplay/core/game_states.h"
#include "shared/shell/app_state.h"

#include "tests/kit/ads/ads_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using AdCommands = AdsTest;

TEST_F(AdCommands, TheCallerHearsBackExactlyOnceWhateverGoesWrong) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"no manager", [] {}},
      {"not configured", [] { Ads(); }},
      {"still starting", [this] { Library().answerDelay = 100, Start(); }},
      {"no fill", [this] { Library().failToLoad = {"a", "video"}, Start({Interstitials({"a"})}); }},
      {"a late display failure",
       [this] {
         // Loading is asked for before the failure and the delay are set, so they bear on what
         // follows the start.
         Start({Interstitials({"a"})});
         Library().failToShow = {"a", "video"};
         Library().answerDelay = 1;
       }},
      {"a rule that throws",
       [this] {
         Library().failToLoad = {"video"};
         Start({R"("placements": {"p": {}})"});
         Ads().RegisterCustomInterstitialRestriction("broken", [](auto&) -> bool { throw std::runtime_error("!"); });
         ++expectedFaults;
       }},
  };
  for (const auto& [name, prepare] : cases) {
    SCOPED_TRACE(name);
    // Starts each case afresh, so that no failure set for one case reaches the next.
    Restart();
    prepare();
    int interstitials = 0;
    std::vector<bool> rewards;
    ShowInterstitialCmd::Execute("p", [&] { ++interstitials; });
    ShowRewardAdCmd::Execute("p", [&](bool rewarded) { rewards.push_back(rewarded); });
    RequestInterstitialCmd::Execute();
    RequestRewardedVideoCmd::Execute();
    ShowBannerAdCmd::Execute();
    RunSeconds(1.5);
    // Counting the calls catches a callback that comes twice as well as one that never comes; the
    // reward must come once too, as false.
    EXPECT_EQ(interstitials, 1);
    EXPECT_THAT(rewards, ElementsAre(false));
    EXPECT_FALSE(recorder && recorder->blocking);
  }
}

TEST_F(AdCommands, ADynamicListenerHearsOfOneAdAndASceneMayGoDuringAnother) {
  Start();
  Handle<RewardAdCtrl> ctrl;
  LoadScene([&](Node& root) { ctrl = root.Add<RewardAdCtrl>(); });
  std::string heard;
  ctrl->onAdCompleted.Subscribe(WholeRun(), [&](bool rewarded) { heard += rewarded ? "Y" : "N"; });
  ctrl->OnAdCompletedDynamic.Subscribe(WholeRun(), [&] { heard += "d"; });

  ctrl->ShowAd();
  RunSeconds(3.1);
  ctrl->ShowAd();
  CloseAd();
  ctrl->ShowAd();
  LoadScene([](Node&) {});
  RunSeconds(3.1);
  // The first ad runs to its end and gives "Yd". The second, closed at once, adds only "N",
  // without the dynamic listener. The third loses its scene and adds nothing.
  EXPECT_EQ(heard, "YdN");
  EXPECT_EQ(LastPayload("Ad_Close_Rewarded")["placement"], "revive_rewarded");
}

}  // namespace
}  // namespace Testing
