/*
 * Drives the download queue, the network probe, the configuration cache, the plain web client and
 * the asset bundles against a simulated server. The tests set what is served and how long an
 * answer takes, queue requests, let frames or seconds pass, and then compare the outcomes and the
 * addresses that were asked for. Watch gathers the outcomes in the order in which they arrive, so
 * most queue tests check order and number at once.
 */
#include "engine/io/files.h"
#include "engine/json/parsed_ahead.h"
#include "gameplay/core/inv_hand_config_utils.h"
#include "kit/core/file_downloader.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/config_load_job.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/network_state.h"
#include "shared/content/rest_client.h"
#include "shared/content/shipped_bundles.h"
#include "shared/services/saved_values.h"
#include "shared/shell/event_hubs.h"
#include "tests/support/test_bundles.h"

namespace Kestrel {
namespace {

using testing::ElementsAre, testing::IsNull, testing::Not, testing::NotNull, testing::Pointee;

struct Downloads : Testing::BundleTest {
  static DownloadOrchestratorCtrl& Queue() { return DownloadOrchestratorCtrl::Instance(); }
  // A request that is tried again reports each failed attempt, so one request can leave several
  // entries.
  HttpReqHandlerPtr Watch(HttpReqHandlerPtr request) {
    request->OnComplete.Subscribe(WholeRun(), [this](const std::string& text) { outcomes.push_back(text); });
    request->OnFailed.Subscribe(WholeRun(), [this] { outcomes.push_back("failed"); });
    return request;
  }
  // The body served is the name itself, so an outcome tells which request it belongs to. The
  // address must not be queued yet: a duplicate yields an empty handle, which Watch would
  // dereference.
  HttpReqHandlerPtr Get(const std::string& name, int priority = 0) {
    served[UrlOf(name)] = name;
    return Watch(AddHttpGetReqToQueueCmd::Execute(UrlOf(name), priority));
  }

  std::vector<std::string> outcomes;
};

TEST_F(Downloads, TenRunAtOnceAndTheRestFollowByPriority) {
  delay = 1;
  List({"a", "b"});
  Serve("a");
  AddAssetBundlesToQueueCmd::Execute({"a", "b"}, 0);
  // One bundle takes the first of the ten places, so 0 to 8 start at once whatever their priority.
  // Then 11, 10 and 9 follow, highest priority first. The bundles are not watched and leave no
  // outcome.
  for (int i = 0; i < 12; ++i) Get(ToText(i), i);
  EXPECT_EQ(Queue().GetTotalActiveDownloads(), 10);
  EXPECT_EQ(Queue().AssetBundleHandlerGroup.ActiveDownloadsList.size(), 1u);
  EXPECT_FALSE(AddHttpGetReqToQueueCmd::Execute(UrlOf("11"), 0));
  // It is cancelled while still waiting for a place, so its address must not reach the server.
  Get("unwanted")->Cancel();

  RunSeconds(3);
  EXPECT_THAT(outcomes, ElementsAre("0", "1", "2", "3", "4", "5", "6", "7", "8", "11", "10", "9"));
  EXPECT_THAT(requests, Not(testing::Contains(UrlOf("unwanted"))));
}

TEST_F(Downloads, ASilentServerIsTriedFiveTimesAndAgainWhenTheNetworkReturns) {
  delay = 100;
  Get("levels");
  // Five failures within 40 seconds mean that an attempt is given up after eight seconds at most
  // on average, long before the answer at 100.
  RunSeconds(40);
  EXPECT_EQ(outcomes, std::vector<std::string>(5, "failed"));
  EXPECT_TRUE(Queue().DataHttpReqHandlerGroup.ContainsFailedRequest(UrlOf("levels")));

  delay = 0;
  // The queue was not offline before; the call alone is enough to bring the failed request back.
  NetworkState::SetIsOfflineMode(false);
  RunFrames(5);
  EXPECT_EQ(outcomes.back(), "levels");
}

TEST_F(Downloads, ARequestCancelledBetweenAttemptsEnds) {
  delay = 100;
  const auto request = Get("levels");
  // The failure callback runs between two attempts. The cancelled request must leave the queue and
  // not wait there for its next try.
  request->OnFailed.Subscribe(WholeRun(), [&] { request->Cancel(); });
  RunSeconds(7);
  EXPECT_FALSE(Queue().ContainsRequest(UrlOf("levels")));
}

TEST_F(Downloads, OnlyARequestThatHadNotBegunWaitsForTheNetwork) {
  delay = 1;
  Get("begun");
  RunFrames(5);
  NetworkState::SetIsOfflineMode(true);
  // Queued while offline, this request makes no attempt that could fail, and it is answered once
  // the network is back. The one already under way fails twice and has no answer by the end.
  Get("parked");
  RunSeconds(2);
  NetworkState::SetIsOfflineMode(false);
  RunSeconds(2);
  EXPECT_THAT(outcomes, ElementsAre("failed", "failed", "parked"));
}

TEST_F(Downloads, ReplaceCancelsTheOldBundleRequestAndQueuesTheNew) {
  delay = 0.5;
  Serve("a");
  List({"a"});
  const auto old = Watch(AddAssetBundleToQueueCmd::Execute("a", 0));
  RunFrames(3);
  Watch(AddAssetBundleToQueueCmd::Execute("a", 0, HttpReqDuplicateStrategies::Replace));
  RunSeconds(2);
  // The replaced request ends without an outcome of its own, so the single entry below belongs to
  // the new one.
  EXPECT_EQ(old->HttpReqState, HttpReqStates::Cancelled);
  EXPECT_THAT(outcomes, ElementsAre("a"));
}

TEST_F(Downloads, AListenerMayQueueAndCancelWhileItIsCalled) {
  // Both callbacks change the queue while it is reporting a state. They are attached after Get has
  // queued the request, so they hear only later changes.
  Get("first")->OnHttpReqStateChanged.Subscribe(WholeRun(), [] { Queue().CancelAllDownloads(); });
  Get("second")->OnHttpReqStateChanged.Subscribe(WholeRun(), [this] { Get("third"); });
  RunFrames(10);
  EXPECT_THAT(outcomes, ElementsAre("failed", "third"));
}

TEST_F(Downloads, TheTotalCountsTheFinishedKeys) {
  DownloadState::UpdateProgress("a", -1);
  DownloadState::UpdateProgress("b", -1);
  DownloadState::UpdateProgress("a", 1);
  // With one of two keys unfinished the total is about 0.67, not the half that a plain average
  // would give.
  EXPECT_FLOAT_EQ(DownloadState::GetTotalProgress(), 1 - 1.f / 3);
  DownloadState::UpdateProgress("b", 1);
  EXPECT_EQ(DownloadState::GetTotalProgress(), 1);
}

TEST_F(Downloads, DifficultyFilesStopAtOneThatIsAlreadyQueued) {
  Get("b.json");
  // The empty address is skipped and the blank in the second is removed. The third is already
  // queued, which ends the walk with false, so c.json is not requested.
  EXPECT_FALSE(InvHandConfigUtils::DownloadConfigs({"", UrlOf("a .json"), UrlOf("b.json"), UrlOf("c.json")}));
  RunFrames(5);
  EXPECT_THAT(requests, ElementsAre(UrlOf("b.json"), UrlOf("a.json")));
}

TEST_F(Downloads, TheProbeAnnouncesEachChangeTwiceAndTakesOnly200InTime) {
  HttpResponse answer{.status = 200, .body = std::string(32 << 10, ' '), .delay = 4.9};
  // The route reads the answer by reference, so changing it below changes what the next probe
  // gets.
  Http::Get().Route("probe.test", [&](const HttpRequest&) { return answer; });
  std::vector<NetworkStates> states;
  NetworkEvents::Get().OnNetworkStateChanged.Subscribe(WholeRun(),
                                                       [&] { states.push_back(GetNetworkStateQry::Execute()); });
  Root().Add<RefreshNetworkStateCtrl>().pingAddress = "http://probe.test/";
  RunSeconds(6);
  EXPECT_FALSE(GetIsSlowConnectionQry::Execute());

  // The 204 takes the state offline, and the late 200 and the 500 leave it there without a new
  // announcement. The quick 200 brings it back, and the last one changes nothing but the speed: 4
  // bytes in a second count as slow, 32 KiB in 4.9 seconds did not.
  for (const auto [status, seconds] : {std::pair(204, 0.), {200, 5.1}, {500, 0.}, {200, 0.}, {200, 1.}}) {
    answer = {.status = status, .body = "tiny", .delay = seconds};
    // Losing and regaining focus sets off the next probe.
    app->SetFocused(false);
    app->SetFocused(true);
    RunSeconds(6);
  }
  using enum NetworkStates;
  EXPECT_THAT(states, ElementsAre(Online, WentOffline, Offline, WentOnline, Online));
  EXPECT_TRUE(GetIsSlowConnectionQry::Execute());
}

TEST_F(Downloads, AConfigurationFileIsFetchedOncePerAddressAndABadOneReplacesNothing) {
  const auto job =
      std::make_shared<ConfigLoadJob<std::vector<int>>>("list", std::make_shared<PreferencesSaveService>());
  const auto fetch = [&](const std::string& name) {
    // Two fetches of one address at the same time must share one request, which the count of
    // requests checks below.
    const Task<> both = WhenAll(std::vector{job->FetchData(UrlOf(name)), job->FetchData(UrlOf(name))});
    RunFrames(15);
    // The tasks succeed even when the address is missing or its text is bad. A failure shows only
    // in the data and the cached address staying as they were.
    EXPECT_EQ(both.Status(), TaskStatus::Succeeded);
    return job->LoadData();
  };
  served = {{UrlOf("one"), "[1]"}, {UrlOf("two"), "[2,"}};
  EXPECT_THAT(fetch("one"), Pointee(ElementsAre(1)));
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_THAT(fetch("missing"), Pointee(ElementsAre(1)));

  // In turn a list cut short, no text, an object where a list is due, and bytes that are not
  // UTF-8.
  for (const char* bad : {"[2,", "", "{\"a\":1}", "\xff\xfe"}) {
    served[UrlOf("two")] = bad;
    EXPECT_THAT(fetch("two"), Pointee(ElementsAre(1))) << bad;
    EXPECT_EQ(job->CachedUrl(), UrlOf("one"));
  }
  // A second job of the same name finds the list too, so it is stored outside the first job.
  const auto again =
      std::make_shared<ConfigLoadJob<std::vector<int>>>("list", std::make_shared<PreferencesSaveService>());
  EXPECT_THAT(again->LoadData(), Pointee(ElementsAre(1)));

  served[UrlOf("two")] = "[2]";
  EXPECT_THAT(fetch("two"), Pointee(ElementsAre(2)));
  // Spoils the stored file itself. The job that could load it before now yields nothing and no
  // longer reports cached data.
  Files::Write(Corvane::FileDownloader::Instance().LocalFilenameForUrl(UrlOf("two")), "[2,");
  EXPECT_FALSE(again->LoadData());
  EXPECT_FALSE(again->HasCachedData());
}

// A large answer is parsed before its listeners have it: every listener's parse of the text reads that one tree, or
// fails as its parse failed, and a configuration made from it is as before. A small answer is parsed by each listener.
TEST_F(Downloads, ALargeAnswerComesToItsListenersParsedOnce) {
  // 40000 sevens, 39999 commas and two brackets make 80001 characters. The cut text lacks just its
  // last bracket, so parsing fails at the very end.
  const std::string list = "[" + Join(std::vector<std::string>(40000, "7"), ",") + "]";
  served = {{UrlOf("list"), list}, {UrlOf("cut"), list.substr(0, list.size() - 1)}, {UrlOf("small"), "[7]"}};
  std::map<std::string, std::vector<std::shared_ptr<const Json>>> handed;  // Null for no JSON.
  for (const std::string name : {"list", "cut", "small"}) {
    const auto request = AddHttpGetReqToQueueCmd::Execute(UrlOf(name), 0);
    for (int listener = 0; listener < 2; ++listener)
      request->OnComplete.Subscribe(WholeRun(), [&, name](const std::string& text) {
        try {
          handed[name].push_back(JsonParsedAhead::TreeOf(text));
        } catch (const JsonSyntaxError&) {
          handed[name].push_back(nullptr);
        }
      });
  }
  const auto job =
      std::make_shared<ConfigLoadJob<std::vector<int>>>("list", std::make_shared<PreferencesSaveService>());
  // This address is still queued from the loop above, and the job must get its data all the same.
  const Task<> fetched = job->FetchData(UrlOf("list"));
  RunFrames(15);
  ASSERT_THAT(handed["list"], ElementsAre(NotNull(), NotNull()));
  // Compares pointers, not contents: both listeners must hold the same tree.
  EXPECT_EQ(handed["list"][0], handed["list"][1]) << "each listener parsed it";
  EXPECT_THAT(handed["cut"], ElementsAre(IsNull(), IsNull()));
  ASSERT_THAT(handed["small"], ElementsAre(NotNull(), NotNull()));
  EXPECT_NE(handed["small"][0], handed["small"][1]);
  EXPECT_EQ(fetched.Status(), TaskStatus::Succeeded);
  EXPECT_THAT(job->LoadData(), Pointee(testing::SizeIs(40000)));
}

TEST_F(Downloads, ThePlainClientChecksTheAddressAndGivesUpInTime) {
  using Restfulmodule::RestClient;
  delay = 1;
  // The client adds an empty token to the address of a CDN call, so the served address has to
  // carry it.
  served = {{UrlOf("page"), "text"}, {UrlOf("list?token="), "[3]"}};
  const auto spaced = RestClient::SendWebRequestAsync(UrlOf("pa ge"), 2);
  // Half a second is less than the server's delay of one. The newer call reports such a failure in
  // its result, while the older one below ends as cancelled.
  const auto late = RestClient::SendWebRequestAsync(UrlOf("page"), 0.5);
  const auto missing = RestClient::SendWebRequestAsyncOld(UrlOf("gone"), 2);
  const auto list = RestClient::CallGetFromCdn<std::vector<int>>(UrlOf("list"), JsonObject());
  RunSeconds(3);
  EXPECT_EQ(spaced.Result().data, "text");
  EXPECT_EQ(late.Result().error, "Timeout occurred for url: " + UrlOf("page"));
  EXPECT_EQ(missing.Status(), TaskStatus::Cancelled);
  EXPECT_EQ(list.Result().Data, std::vector{3});
  // Read without running a frame, so the refusal has to be there at once.
  EXPECT_EQ(RestClient::SendWebRequestAsync("ftp://cdn.test/page", 1).Result().error, "URL not valid");
  EXPECT_THROW(RestClient::CallPost<Json>("/init", JsonObject()).Result(), std::logic_error);
}

using GameBundles = Testing::BundleTest;

TEST_F(GameBundles, AreNamedByTheRules) {
  // A single digit between dashes gets a leading zero, but the 6 at the end of the name does not.
  // The reverse drops the zero of 07 and keeps a lone 0.
  EXPECT_EQ(FixAssetBundleIdCmd::Execute("a-7-b-12-c-345-6"), "a-07-b-12-c-345-6");
  EXPECT_EQ(FixAssetBundleIdCmd::ExecuteRemoveLeading("a-07-b-0-c"), "a-7-b-0-c");
  EXPECT_EQ(RewardsAssetBundleNameVariants("x-awards").assetBundleNameWithVersionRewards, "x-rewards-v3");
  EXPECT_EQ(GetValidAssetBundleNameQry::Execute("a-v3b"), "a-v3b");
  EXPECT_EQ(GetAssetRequestTypeQry::Execute("lumivo-journey-shared-videos-rewards"),
            HttpAssetReqTypes::JourneyAwardBundle);
}

TEST_F(GameBundles, AMissingAwardBundleIsDownloadedAndThenFoundUnderEitherName) {
  Serve("x-rewards-v3", Testing::AtlasFiles("Awards", "cup"));
  List({"x-rewards-v3"});
  // The failed lookup is itself what starts the download; nothing else in this test asks for the
  // bundle.
  EXPECT_FALSE(AssetBundleState::GetSpriteByName("x-rewards-v3", "cup"));
  RunFrames(10);
  EXPECT_TRUE(AssetBundleState::GetSpriteByName("x-awards", "cup"));
  AssetBundleState::UnloadBundles();
  EXPECT_FALSE(AssetBundleState::GetSpriteByName("x-awards", "cup"));
}

TEST_F(GameBundles, AShippedOneCannotBeNamedOutsideItsFolder) {
  std::string failure;
  LoadShippedBundleQry::Execute("../blocks", nullptr, [&](const std::string& text) { failure = text; });
  RunFrames(2);
  EXPECT_EQ(failure, "Cant load Streaming asset bundle for ../blocks ConnectionError");
}

TEST_F(GameBundles, AnAtlasOfTheSharedBundleIsBoundWhenThatArrives) {
  Root().Add<SpriteAtlasCtrl>();
  std::shared_ptr<const Atlas> answer;
  // The request comes before any bundle holds the atlas, so its callback has to be kept until one
  // arrives.
  LateAtlases::Request("Gems", [&](auto atlas) { answer = atlas; });
  RunFrames(5);
  EXPECT_EQ(DownloadState::GetProgressForKey("Blocks_Atlas"), 1);
  EXPECT_FALSE(answer);

  ZipFiles files = Testing::AtlasFiles("Gems", "test/ruby");
  files.merge(Testing::AtlasFiles("Bees", "test/bee"));
  Serve("shared", files);
  List({"shared"});
  LoadCommonAssetBundlesCmd::ExecuteOnline();
  RunFrames(10);
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->Find("test/ruby"));
  // The second atlas of the bundle is bound as well, though nothing asked for it.
  EXPECT_TRUE(Sprite::Exists("test/bee"));
}

}  // namespace
}  // namespace Kestrel
