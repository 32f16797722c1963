/*
 * Follows ads from the ask to the close against a fake library and compares the events, the
 * library calls and the result handed to the caller. A show answers at once whether an ad came up,
 * and its Task ends later with the reward or without it. The library's ads run for three seconds
 * unless CloseAd ends them sooner, which is what the waits below are built on. Tests that loop
 * over cases call Restart first and set up the library before Start, so that its first loads
 * already meet those settings.
 */
#include "engine/io/preferences.h"
#include "kit/ads/adapters/dummy_ad_provider.h"
#include "kit/ads/adapters/fake_ads.h"
#include "tests/kit/ads/ads_test.h"

namespace Testing {
namespace {

using AdShows = AdsTest;

// A frequency of 1 puts one single ad between pairs, so the shows hold 1, 2, 1, 2 ads.
const std::string kPairs =
    R"("placements": {"p": {"interstitial_probability": 1, "interstitial_back_to_back_frequency": 1}})";

TEST_F(AdShows, AWatchedVideoRewardsReportsEachStepAndIsReplaced) {
  Start();
  TakeEvents();
  const AdShowResult shown = ShowRewardedVideo("revive");
  EXPECT_TRUE(shown.WasShown && recorder->blocking && Ads().IsShowingAd);
  // The only rewarded unit is on screen and its replacement is requested when it closes, so
  // nothing is cached meanwhile.
  EXPECT_FALSE(Ads().HasCachedRewardedVideo());

  Library().ClickAd();
  // The minute away does not bring the ad nearer its end: it still needs its three seconds in the
  // app, which the waits of 2.9 and 0.2 enclose.
  Background(60);
  RunSeconds(2.9);
  EXPECT_FALSE(shown.Task.IsDone());
  RunSeconds(0.2);
  EXPECT_TRUE(shown.Task.Result());
  EXPECT_TRUE(IsIdle() && Ads().HasCachedRewardedVideo());

  Json close = LastPayload("Ad_Close_Rewarded");
  // The reported time, unlike the ad's own, includes the minute away: 60 + 3 seconds, in
  // milliseconds. It varies slightly, so it is checked with a tolerance and removed before the
  // exact comparison.
  EXPECT_NEAR(close["time"].As<double>(), 63000, 50);
  close.Remove("time");
  EXPECT_EQ(close, Json::Parse(R"({"count": 1, "placement": "revive", "funnel_id": 1, "ad_type": "rewarded",
      "cpm_floor": -1, "adunit_tag": "default", "mediation": "max", "ranking_revenue": 0.01,
      "ad_slot_id": "rewarded_video", "adunit": "video", "network": "placeholder", "creative_id": "placeholder",
      "revenue": 0.01})"));
  EXPECT_EQ(LastPayload("Ad_Impression"), Json(JsonObject()));
  // The slot asks for the unit's replacement before the manager hears from it that the ad has closed; the library
  // fills it on a later frame.
  EXPECT_THAT(TakeEvents(), ElementsAre("Ad_Call_Rewarded", "Ad_Cached_Rewarded", "Ad_Call_Success_Rewarded",
                                        "Ad_Impression_Rewarded", "Ad_Impression", "Ad_Click_Rewarded",
                                        "Ad_Request_Rewarded", "Ad_Close_Rewarded", "Ad_Request_Success_Rewarded"));
  ASSERT_EQ(recorder->revenue.size(), 1);
  EXPECT_EQ(recorder->revenue[0].AdFormat, "rewardedVideo");

  Restart();
  Start();
  EXPECT_EQ(recorder->counts["Ad_Impression_Rewarded"], 1);
  // The numbering goes on across runs: 1 was the ad shown, 2 its replacement, and 3 is the first
  // request of the new run.
  EXPECT_EQ(LastPayload("Ad_Request_Rewarded")["funnel_id"], 3);
}

TEST_F(AdShows, EveryFailureEndsWithoutRewardAndUnblocksInput) {
  // "before" prepares the library between Restart and Start, and "during" acts on the open ad.
  // Cases that leave "during" out hold an empty function, which would throw if called, hence the
  // check in the loop.
  const struct {
    std::string event;
    std::function<void()> before, during;
  } cases[] = {
      {"Ad_Close_Rewarded", [] {}, [this] { CloseAd(); }},
      {"Ad_Call_Fail_NotInitialized_Rewarded", [] { Library().answerDelay = 5; }},
      {"Ad_Call_Fail_NoAdToShow_Rewarded", [] { Library().failToLoad = {"video"}; }},
      {"Ad_FailedToDisplay_Rewarded", [] { Library().failToShow = {"video"}; }},
      {"Ad_Call_Fail_StillLoading_Rewarded", [] { Library().answerDelay = 0.01; }},
  };
  for (const auto& [event, before, during] : cases) {
    SCOPED_TRACE(event);
    Restart();
    before();
    Start();
    const Task<bool> task = ShowRewardedVideo("p").Task;
    if (during) during();
    // Apart from the case that closes its ad by hand, nothing is on screen to wait for, so the
    // task has to be done already.
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(IsIdle());
    EXPECT_THAT(TakeEvents(), testing::Contains(event));
  }
}

TEST_F(AdShows, AFirstStartWaitsTwentySecondsForTheServerAndLaterOnesDoNot) {
  IAdManager::SetDebugLogsEnabled(true);
  // Asking before Start is allowed and simply shows nothing.
  EXPECT_FALSE(ShowInterstitial("p").WasShown);
  Start({R"("enable_banners": true)"}, false);
  // The wish comes before the manager is ready. It is kept, and the banner appears once the start
  // completes.
  ShowBanner();
  Ads().ShowMediationDebugger();
  // The checks at 19.5 and 20.5 seconds enclose the twenty-second limit.
  RunSeconds(19.5);
  EXPECT_FALSE(ShowRewardedVideo("p").WasShown);
  EXPECT_FALSE(Ads().Init().IsDone());
  RunSeconds(1);
  EXPECT_TRUE(Ads().HasCachedRewardedVideo());
  EXPECT_TRUE(Library().IsBannerVisible());

  Restart();
  Start({}, false);
  EXPECT_TRUE(Ads().Initialized);
}

TEST_F(AdShows, AFirstStartLaysOutItsSlotsByTheServersAnswer) {
  Start({}, false);
  Testing::UseRemoteConfig("{}");
  // The interstitial slot exists only in this answer. Finding an ad cached two frames later shows
  // that the start used the answer and did not sit out its wait.
  Corvane::SDK::RemoteConfig().NewValuesFetched(
      JsonObject{{"ad_remote_config", Json::Parse("{" + Interstitials({"a"}) + "}")}});
  RunFrames(2);
  EXPECT_TRUE(Ads().HasCachedInterstitial());
}

TEST_F(AdShows, AnAdStartedByTheEndOfAnotherAlsoEnds) {
  // An interstitial, as the rewarded unit's replacement comes only on a later frame.
  Start({Interstitials({"a"})});
  Task<bool> second;
  // The second show begins inside the callback that ends the first. The clean-up of the first must
  // therefore not release the input that the second has just blocked.
  ShowRewardedVideo("a").Task.WhenDone([&] { second = Ads().ShowInterstitial("b").Task; });
  // After 3.5 seconds the first ad is over and the second is open; after 6.5 both have ended.
  RunSeconds(3.5);
  EXPECT_TRUE(recorder->blocking);
  RunSeconds(3);
  EXPECT_TRUE(second.IsDone() && second.Result());
  EXPECT_TRUE(IsIdle());
}

TEST_F(AdShows, AnAdAskedForDuringAnotherStrandsNeitherCaller) {
  // With one unit nothing else may be ready for the second ask, while with two there is another
  // ad. Either way the second caller is answered at once and the first keeps waiting for its own
  // ad.
  for (const std::vector<std::string>& ids : {std::vector<std::string>{"a"}, {"a", "b"}}) {
    Restart();
    Start({Interstitials(ids)});
    const Task<bool> first = ShowInterstitial("p").Task;
    RequestInterstitial();
    EXPECT_TRUE(ShowInterstitial("p").Task.IsDone());
    EXPECT_FALSE(first.IsDone());
    CloseAd();
    EXPECT_TRUE(first.IsDone() && IsIdle());
  }
}

TEST_F(AdShows, EverySecondInterstitialIsAPairAndAPairWithoutItsSecondAdStillEnds) {
  Start({Interstitials({"a", "b"}), kPairs});
  int ends = 0;
  // Counts shows, not ads: the four shows below hold six ads but raise the event four times.
  Ads().InterstitialWasShown.Subscribe(WholeRun(), [&] { ++ends; });
  const auto adsInOneShow = [&] {
    const AdShowResult shown = ShowInterstitial("p");
    // Long enough for two ads of three seconds each. The number of ads is read afterwards, when a
    // pair has had its second.
    RunSeconds(6.5);
    EXPECT_TRUE(shown.Task.IsDone() && shown.Task.Result() && IsIdle());
    return shown.Ads->size();
  };
  for (int expected : {1, 2, 1, 2}) EXPECT_EQ(adsInOneShow(), expected);
  EXPECT_EQ(ends, 4);

  // Both units are still cached from before. The fifth show is a single and takes one; the sixth
  // should be a pair, takes the other and finds no partner, yet ends normally with one ad.
  Library().failToLoad = {"a", "b"};
  EXPECT_EQ(adsInOneShow(), 1);
  EXPECT_EQ(adsInOneShow(), 1);
  EXPECT_EQ(ends, 6);
}

TEST_F(AdShows, TheBestPaidAdShowsAndTheOtherFormatStandsInOnlyWhenAllowed) {
  const std::string rewardedInstead = R"("ads_enable_rewarded_instead_interstitial": true)";
  const std::string interstitialInstead = R"("ads_enable_interstitial_instead_rewarded": true)";
  const std::string halvedNetwork = R"("network_ranking_multiplier": {"interstitial": {"rich": 0.25}})";
  const std::string noVideos = R"("max_rewarded_videos": [])";
  // "low" earns 0.006, "video" 0.01 and "high" 0.02. The multiplier of 0.25 takes "high" down to
  // 0.005, below "low", and the one of 3 lifts "video" to 0.03, above "high". The other format is
  // considered only if its switch is on: the reason is "cpm" when it beats an ad that was
  // available, and "no_fill" when there was none.
  const struct {
    bool rewarded;
    std::vector<std::string> config;
    std::set<std::string> unfilled;
    std::string shown, swapReason;
  } cases[] = {
      {false, {}, {}, "high"},
      {false, {halvedNetwork}, {}, "low"},
      {false, {}, {"low", "high"}, ""},
      {false, {rewardedInstead}, {}, "high"},
      {false, {rewardedInstead}, {"high"}, "video", "cpm"},
      {false, {rewardedInstead}, {"low", "high"}, "video", "no_fill"},
      {true, {}, {}, "video"},
      {true, {interstitialInstead}, {}, "high", "cpm"},
      {true, {interstitialInstead}, {"high"}, "video"},
      {true, {interstitialInstead}, {"video", "high"}, "low", "no_fill"},
      {true, {noVideos}, {}, ""},
      {true, {noVideos, interstitialInstead}, {}, "high", "no_fill"},
      {true,
       {interstitialInstead, Slots({Slot("v", {Unit("video", R"("ranking_multiplier": 3)")})}, "rewarded_video")},
       {},
       "video"},
  };
  // The members are copied, not bound by reference, because the loop adds the interstitial slots
  // to its own config.
  for (auto [rewarded, config, unfilled, shown, swapReason] : cases) {
    SCOPED_TRACE(Join(config, ",") + " without " + Join(unfilled, ","));
    Restart();
    Library().ads = {{"low", {"poor", "c", 0.006}}, {"high", {"rich", "c", 0.02}}};
    Library().failToLoad = unfilled;
    config.push_back(Interstitials({"low", "high"}));
    Start(config);
    rewarded ? ShowRewardedVideo("p") : ShowInterstitial("p");
    EXPECT_EQ(Join(TakeCalls("Show "), ","), shown);
    // The event is named after the format asked for, even when the other one stood in. A missing
    // reason reads as empty.
    EXPECT_EQ(LastPayload(rewarded ? "Ad_Call_Rewarded" : "Ad_Call_Interstitial")["swap_reason"].Or<std::string>(""),
              swapReason);
  }
}

TEST_F(AdShows, AnExpiredAdIsReplacedOnReturningToTheApp) {
  Start();
  TakeEvents();
  Library().ExpireAds();
  // Coming back to the app is what starts the replacement, so the expiry is followed by a trip to
  // the background.
  Background(1);
  EXPECT_THAT(TakeEvents(), ElementsAre("Ad_Expired_Rewarded", "Ad_Request_Rewarded", "Ad_Request_Success_Rewarded"));
  EXPECT_TRUE(Ads().TryGetDelayedRewardedWrapper("p")->Show().WasShown);
  // The one rewarded unit is now on screen, so there is no ad left to wrap.
  EXPECT_FALSE(Ads().TryGetDelayedRewardedWrapper("p"));
}

TEST_F(AdShows, TheBannerFollowsTheWishTheSuppressionAndTheConfiguration) {
  Start();
  ShowBanner();
  EXPECT_FALSE(Library().banner);

  // Asks for the bottom while the configuration says top, and the configuration wins. The calls
  // are moved out each time, so each result holds only the calls of its own step.
  const auto show = [&](std::string_view floor) {
    Configure({fmt::format(R"("enable_banners": true, "banner_position": "top", "banner_cpm_floor": {})", floor)});
    ShowBanner(BannerPosition::Bottom);
    return std::exchange(Library().calls, {});
  };
  Library().calls.clear();
  // The floor has to be set before the banner is created. A change from 1.5 to 1.50005 is too
  // small to matter and the banner stays, whereas going to -1 destroys it and creates a new one
  // without setting a floor.
  EXPECT_THAT(show("1.5"), ElementsAre("Set strip pB2Ux=1.5", "CreateBanner strip Top", "ShowBanner strip"));
  EXPECT_EQ(LastPayload("Ad_Impression_Banner")["cpm_floor"], 1.5);
  EXPECT_THAT(show("1.50005"), ElementsAre("ShowBanner strip"));
  EXPECT_THAT(show("-1"), ElementsAre("DestroyBanner strip", "CreateBanner strip Top", "ShowBanner strip"));

  // The wish and the suppression are kept apart. A banner asked for while suppressed appears when
  // the suppression ends, and one hidden meanwhile stays away.
  Ads().SuppressBanner();
  ShowBanner();
  EXPECT_FALSE(Library().IsBannerVisible());
  Ads().UnsuppressBanner();
  EXPECT_TRUE(Library().IsBannerVisible());
  Ads().SuppressBanner();
  Ads().HideBanner();
  Ads().UnsuppressBanner();
  EXPECT_FALSE(Library().IsBannerVisible());
}

TEST_F(AdShows, TheLibraryIsStartedAndAskedAsConfigured) {
  Start({R"("mediation": "unknown", "max": {"selective_init": true})",
         Slots({Slot("s", {R"({"adunit": {"mediation": "max", "android_adunit_id": "i",
                                         "sequential_loading_enabled": false}})",
                           Unit("other", "", "google"), Unit("")})}),
         R"("max_rewarded_videos": [{"android_adunit_id": "v", "retry_enabled": false,
                                     "sequential_loading_enabled": false}])"});
  // The order matters: the units without sequential loading are named before the library starts.
  // "other" belongs to a different mediation and is left out. The retry setting is turned round on
  // its way: "retry_enabled": false becomes disable_auto_retries=true for "v", and "i", which says
  // nothing, gets false.
  EXPECT_THAT(Library().calls,
              ElementsAre("Set disable_b2b_ad_unit_ids=i,v", "Initialize i,v,strip", "Set i disable_auto_retries=false",
                          "Load i", "Set v pB2Ux=0", "Set v disable_auto_retries=true", "Load v"));
  EXPECT_TRUE(Logged(R"([CRVSDK][Ads] Unknown AdProvider name "unknown". Falling back to "max")"));
}

TEST_F(AdShows, TheDummyMediationDoesWhatItsDriverSays) {
  // The stored override wins over the "max" in the configuration below.
  Preferences::SetString(DefaultAdProviderFactory::AdProviderNameOverridePrefsKey, "dummy");
  Start({R"("mediation": "max")"});
  DummyAdProvider& dummy = *DummyAdProvider::Instance();
  EXPECT_FALSE(Ads().HasCachedRewardedVideo());
  dummy.DebugExpireAdUnit("dummy_rewarded");
  Background(1);
  dummy.DebugLoad(AdType::RewardedVideo);
  EXPECT_FALSE(ShowRewardedVideo("p").WasShown);

  dummy.DebugLoad(AdType::RewardedVideo);
  // The failure is called for before the ask. It is reported with the dummy's network, while the
  // show that follows still ends with the reward.
  dummy.DebugFailedToDisplay(AdType::RewardedVideo);
  const Task<bool> task = ShowRewardedVideo("p").Task;
  RunFrames(2);
  EXPECT_TRUE(task.Result());
  EXPECT_EQ(LastPayload("Ad_FailedToDisplay_Rewarded")["network"], "dummy_network");
}

TEST_F(AdShows, FakeAdsNeedADebugInstallAndFailToDisplayWithoutTheirScreen) {
  Fake::FakeAdProvider::SetIsEnabled(true);
  Start();
  Ads().fakeAdProvider->SetAutoLoad(true);
  // On an ordinary install the switch and the automatic loading have no effect.
  EXPECT_FALSE(Ads().HasCachedInterstitial());

  debugInstall = true;
  Configure({});
  const AdShowResult shown = ShowRewardedVideo("p");
  EXPECT_EQ(shown.AdInfo->AdUnitId, "fake_rewarded_adunit");
  // The fake ad is chosen and named in the result, but with no screen to display it the task ends
  // at once, unrewarded, and input is released.
  EXPECT_TRUE(shown.Task.IsDone() && !shown.Task.Result() && IsIdle());
  EXPECT_THAT(TakeEvents(), testing::Contains("Ad_FailedToDisplay_Rewarded"));
}

}  // namespace
}  // namespace Testing
