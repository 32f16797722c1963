/*
 * Takes the ad provider from its remote configuration through downloads over a routed host to
 * requested, shown and closed ads, and checks its events in order. Begin sets up the library, the
 * ad views and the provider, then listens to the interstitial events, each of which adds a line to
 * `seen`. Tests go through Request, Show and CloseAd, and the callbacks given to Show write to the
 * same list, so their place among the events is checked too. Take empties the list, so each check
 * covers what happened since the one before. Update changes the configuration while the provider
 * is running.
 */
#include "kit/ads/own/corvane_ad_provider.h"

#include "engine/io/files.h"
#include "engine/net/http.h"
#include "screens/ad_views.h"
#include "tests/kit/ads/ads_test.h"

namespace Testing {
namespace {

using Corvane::Ads::CorvaneAds::CorvaneAdProvider;

// Creatives a, b and c on a routed host, each a two-second clip, but d's, which is damaged.
class OwnVideoProvider : public AdsTest {
 protected:
  OwnVideoProvider() {
    const std::string clip = *Files::Read(QUENDRIX_FIXTURES "/video/two_seconds.webm");
    // The handler keeps its own copy of the clip, as it answers long after this constructor has
    // returned. The damaged creative also gets status 200, so it can be turned down only for its
    // content, not for a failed request.
    Http::Get().Route("cdn.test", [clip](const HttpRequest& request) {
      return HttpResponse{.status = 200, .body = request.url.ends_with("d.webm") ? "damaged" : clip};
    });
  }

  // Builds the configuration's ad section. `more` is placed beside the creative list, for settings
  // such as the impression limit. `weights` is either empty, which gives each creative 1, or holds
  // a value for each id, as it is read by the same index.
  static std::string Creatives(const std::vector<std::string>& ids, std::string_view more = "",
                               const std::vector<float>& weights = {}) {
    std::vector<std::string> creatives;
    for (std::size_t i = 0; i < ids.size(); ++i)
      creatives.push_back(fmt::format(R"({{"id": "{0}", "video_url": "https://cdn.test/{0}.webm",
          "redirect_url": "https://example.com/{0}", "probability": {1}, "close_button_delay_time": 0}})",
                                      ids[i], weights.empty() ? 1 : weights[i]));
    // The comma belongs to `more` and is left out with it, since a trailing one would not be valid
    // JSON.
    return fmt::format(R"("corvane_ads": {{"interstitials": {{"creatives": [{}]{}{}}}}})", Join(creatives, ","),
                       more.empty() ? "" : ",", more);
  }
  void Begin(const std::string& corvane) {
    Start({R"("max_rewarded_videos": [])", corvane});
    Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
      Kestrel::BuildAdViews(parent);
      return *parent.FindNode("Ads");
    });
    // The subscriptions follow at once and before time runs on, so events raised during the wait
    // below are not missed.
    provider->Init(Ads());
    auto& events = provider->InterstitialAd;
    events.Loaded.Subscribe(*provider, [this](const AdInfo& info) { seen.push_back("loaded " + info.CreativeId); });
    events.FailedToLoad.Subscribe(*provider, [this](const ErrorInfo& error) { seen.push_back("no " + error.Message); });
    events.Shown.Subscribe(*provider, [this](const AdInfo& info) { seen.push_back("shown " + info.CreativeId); });
    events.Hidden.Subscribe(*provider, [this](const AdInfo& info) { seen.push_back("hidden " + info.CreativeId); });
    events.FailedToDisplay.Subscribe(*provider,
                                     [this](const ErrorInfo& error) { seen.push_back("failed " + error.Message); });
    // Time for the downloads: the first test counts its three videos right after Begin.
    RunSeconds(0.5);
  }
  void Update(const std::string& corvane) {
    Configure({R"("max_rewarded_videos": [])", corvane});
    // Announces the changed values to the running provider; the wait then lets it fetch whatever
    // the new list needs.
    Corvane::SDK::RemoteConfig().NewValuesFetched(JsonObject());
    RunSeconds(0.5);
  }
  void Request() { provider->RequestInterstitial(provider->InterstitialAdUnitId(), -1, settings); }
  // The name is written when the provider reports that the ad is over, so "done" shows where in
  // the events that call came.
  void Show(std::string name = "done") {
    provider->ShowInterstitial(provider->InterstitialAdUnitId(), [this, name] { seen.push_back(name); });
  }
  void CloseAd() {
    RunSeconds(2.2);  // To the video's end, where the close button shows.
    // Within a helper this leaves only CloseAd, not the test, but it keeps the next line from
    // using a canvas that is not there.
    ASSERT_TRUE(provider->videoPlayer->Canvas());
    provider->videoPlayer->Canvas()->RequestClose();
  }
  std::vector<std::string> Take() { return std::exchange(seen, {}); }

  std::shared_ptr<CorvaneAdProvider> provider = std::make_shared<CorvaneAdProvider>();
  Corvane::Ads::AdUnitSettings settings{[] { return std::string("corvane_interstitial"); }};
  std::vector<std::string> seen;
};

TEST_F(OwnVideoProvider, CreativesTakeTurnsAndASessionAllowsOnlyItsLimit) {
  Begin(Creatives({"a", "b", "c"}, R"("per_session_impression_limit": 2)"));
  EXPECT_EQ(provider->InterstitialAdUnitId(), "corvane_interstitial");
  EXPECT_EQ(provider->videoDownloader->DownloadedVideos.size(), 3);
  for (int ad = 0; ad < 2; ++ad) {
    Request();
    Show();
    CloseAd();
  }
  // The third request of a session limited to two is refused, and it does not use up a turn, as
  // the next requests show.
  Request();
  EXPECT_THAT(Take(), ElementsAre("loaded a", "shown a", "hidden a", "done", "loaded b", "shown b", "hidden b", "done",
                                  "no Session impression limit reached"));
  Ads().Proxy->SessionStarted().Raise();
  // After a and b the next turn is c's, and the rewarded video takes it, so the interstitial that
  // follows wraps round to a. A refused request that had taken c's turn would have led to b here.
  provider->RequestRewardedVideo("corvane_interstitial", -1, settings);  // It takes c's turn.
  Request();
  EXPECT_THAT(Take(), ElementsAre("loaded a"));
}

TEST_F(OwnVideoProvider, EqualZeroWeightsAlwaysChooseTheFirstAndAnUpdateMayDropTheChosenCreative) {
  Begin(Creatives({"a", "b"}, R"("enable_probability": true)", {0, 0}));
  // With weights in use the creatives no longer take turns: b is never reached, however often an
  // ad is requested.
  for (int i = 0; i < 3; ++i) Request();
  EXPECT_THAT(Take(), ElementsAre("loaded a", "loaded a", "loaded a"));

  Update(Creatives({"b"}));
  EXPECT_FALSE(provider->selectedInterstitialCreative);
  // The update dropped the chosen creative and nothing was requested since, so the show picks b
  // itself and no "loaded" line comes first.
  Show();
  CloseAd();
  EXPECT_THAT(Take(), ElementsAre("shown b", "hidden b", "done"));

  Request();
  Update(R"("corvane_ads": {"interstitials": {"creatives": []}})");
  EXPECT_EQ(provider->InterstitialAdUnitId(), "");
  // With no creative left the caller's completion still runs, here ahead of the failure event, so
  // a caller waiting for the ad is not left hanging.
  Show();
  EXPECT_THAT(Take(), ElementsAre("loaded b", "done", "failed No valid creative selected"));
}

// A download that is no video is never offered. A file damaged after its check fails to display and closes, and is
// offered no more until an update has fetched it again.
TEST_F(OwnVideoProvider, ADamagedVideoFailsToDisplayAndIsFetchedAgainByTheNextUpdate) {
  Begin(Creatives({"d", "a"}));
  EXPECT_THAT(provider->videoDownloader->DownloadedVideos, ElementsAre("https://cdn.test/a.webm"));

  const std::string file = provider->videoDownloader->DownloadedFilePaths.at("https://cdn.test/a.webm");
  // The request below still offers this creative, as its file passed the check when it was
  // downloaded. The damage comes to light in the play, after "shown a", and the file is then
  // deleted.
  Files::Write(file, "damaged");
  Request();
  Show();
  RunFrames(2);
  EXPECT_THAT(Take(), ElementsAre("loaded a", "shown a", testing::StartsWith("failed "), "hidden a", "done"));
  EXPECT_FALSE(Files::Exists(file));
  // One creative never had a valid video and the other's file is now gone, so nothing is left to
  // offer.
  Request();
  EXPECT_THAT(Take(), ElementsAre("no No suitable creative available"));

  // The configuration is the same as before, so it is the missing file, not a changed list, that
  // leads to the new download.
  Update(Creatives({"d", "a"}));
  Request();
  Show();
  CloseAd();
  EXPECT_THAT(Take(), ElementsAre("loaded a", "shown a", "hidden a", "done"));

  // A rewarded video too.
  Files::Write(file, "damaged");
  std::vector<bool> rewarded;
  // A rewarded video that cannot play must answer once, with false, so the player gets no reward
  // and the caller still gets its reply.
  provider->RequestRewardedVideo("corvane_interstitial", -1, settings);
  provider->ShowRewardedVideo("corvane_interstitial", [&](bool earned) { rewarded.push_back(earned); });
  RunFrames(2);
  EXPECT_THAT(rewarded, ElementsAre(false));
  EXPECT_FALSE(Files::Exists(file));
}

// The chosen creative's video is opened as the ad loads, for its show to take.
TEST_F(OwnVideoProvider, TheLoadedCreativesVideoIsOpenedAheadOfItsShow) {
  Begin(Creatives({"a"}));
  Request();
  RunFrames(5);
  const std::string file = provider->videoDownloader->DownloadedFilePaths.at("https://cdn.test/a.webm");
  EXPECT_TRUE(provider->videoPlayer->IsOpenedAhead(file));
  Show();
  // The show uses up the video opened in advance, so it is no longer held for another play.
  EXPECT_FALSE(provider->videoPlayer->IsOpenedAhead(file));
  CloseAd();
  EXPECT_THAT(Take(), ElementsAre("loaded a", "shown a", "hidden a", "done"));
}

TEST_F(OwnVideoProvider, ASecondAdShownFromTheFirstOnesCompletionKeepsItsOwnCompletion) {
  Begin(Creatives({"a", "b"}));
  Request();
  // This callback runs while the first ad is ending and sets a new completion from inside the old
  // one. Were the provider to clear its held completion after calling it, "second done" would
  // never be written.
  provider->ShowInterstitial("corvane_interstitial", [this] {
    seen.push_back("first done");
    Request();
    Show("second done");
  });
  // The first call ends ad a, whose completion puts b on screen; the second waits through b's own
  // clip before closing it.
  CloseAd();
  CloseAd();
  EXPECT_THAT(Take(), ElementsAre("loaded a", "shown a", "hidden a", "first done", "loaded b", "shown b", "hidden b",
                                  "second done"));
}

}  // namespace
}  // namespace Testing
