#include "platform/ad_networks.h"
#include "backend/server.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "engine/net/http.h"
#include "kit/ads/adapters/bidding_ad_provider.h"
#include "kit/ads/adapters/postbid_ad_provider.h"
#include "kit/core/game_server.h"
#include "platform/launch.h"
#include "tests/kit/ads/ads_test.h"
#include "tests/support/test_server.h"

namespace Testing {
namespace {

using Platform::BiddingNetwork;
using Platform::BidPartner;
using Platform::ExchangeNetwork;
using Platform::FirstPartyData;
using Platform::NetworkPlugin;
using Platform::PlaceholderAd;
using Platform::PostBidNetwork;

// Probability 1 takes chance out of showing at "p", and frequency 1 makes the second show there a
// pair.
const std::string kPairs =
    R"("placements": {"p": {"interstitial_probability": 1, "interstitial_back_to_back_frequency": 1}})";

// The server and the recorded bid requests belong to the fixture object, so within one test they
// outlive a `Restart`. A test that counts requests has to allow for those of its earlier cases.
class AdNetworks : public AdsTest {
 protected:
  // Bid requests go to the stand-in server's handler, in this process.
  void UseBiddingServer() {
    // The launch argument names the same host as the route below. If one changes without the
    // other, the auction no longer reaches this handler.
    Platform::Launch::Get().arguments["bksurl"] = "https://bids.test";
    Engine::Http::Get().Route("bids.test", [this](const HttpRequest& request) {
      // The body is kept before the server answers, so the list holds the requests in the order in
      // which they were sent, whatever the answer is.
      bidRequests.push_back(Json::Parse(request.body));
      return server.Answer(request);
    });
  }
  // The calls since the last time that begin so, without that beginning.
  static std::vector<std::string> TakeCalls(std::vector<std::string>& calls, std::string_view prefix) {
    // The whole list is emptied, so calls with another beginning are lost as well. To check two
    // kinds of call from one period, take them together with an empty prefix. This overload also
    // hides the fixture's one-argument `TakeCalls`, which reads the mediation's calls.
    std::vector<std::string> found;
    for (const std::string& call : std::exchange(calls, {}))
      if (call.starts_with(prefix)) found.push_back(call.substr(prefix.size()));
    return found;
  }
  // Unlike `TakeCalls` this leaves the events where they are, so a loop can poll it each frame and
  // the check after the loop still sees the same failures.
  std::vector<std::string> LoadFailures() {
    std::vector<std::string> errors;
    for (const auto& event : recorder->events)
      if (event.Name == "Ad_Request_FailedToLoad_Interstitial") errors.push_back(event.Payload->at("error").ToString());
    return errors;
  }
  // A name other than the first two falls through to the bidding network, so a new mediation needs
  // its own line here.
  static NetworkPlugin& PluginOf(std::string_view mediation) {
    if (mediation == "google") return PostBidNetwork::Get();
    if (mediation == "bidmachine") return ExchangeNetwork::Get();
    return BiddingNetwork::Get();
  }

  Backend::Server server;
  std::vector<Json> bidRequests;
};

// Two slots with a unit apiece give the pair its two ads. The whole path is run for each network:
// load, show the placeholder, let it end, and report mediation and revenue on closing.
TEST_F(AdNetworks, EachPluginNetworkFillsShowsItsPlaceholderAndEndsBackToBackPairs) {
  const struct {
    std::string mediation, role;
  } networks[] = {{"google", "Ads/Role/PostBid"}, {"bidmachine", "Ads/Role/Exchange"}, {"meta", "Ads/Role/Bidding"}};
  for (const auto& [mediation, role] : networks) {
    SCOPED_TRACE(mediation);
    Restart();
    UseBiddingServer();
    Start({Slots({Slot("a", {Unit("pub_a", "", mediation)}), Slot("b", {Unit("pub_b", "", mediation)})}), kPairs});
    RunSeconds(1);
    ASSERT_TRUE(Ads().HasCachedInterstitial());
    // The first show at "p" has one ad and the second has two, because the frequency of 1 asks for
    // one single show before a pair. The number in the list is therefore also the expected count
    // of ads.
    for (const std::size_t ads : {1u, 2u}) {
      const AdShowResult shown = ShowInterstitial("p");
      RunFrames(2);
      ASSERT_TRUE(PlaceholderAd::Get().playing);
      EXPECT_EQ(PlaceholderAd::Get().playing->roleTerm, role);
      // Long enough for two placeholder ads in a row; other tests here wait four seconds for one.
      RunSeconds(8);
      // The pair's second ad starts inside the first's completion, which must not erase the second's.
      EXPECT_TRUE(shown.Task.IsDone() && IsIdle());
      EXPECT_EQ(shown.Ads->size(), ads);
    }
    EXPECT_EQ(LastPayload("Ad_Close_Interstitial")["mediation"], mediation);
    // The bidding network's revenue is its bid's price, 12 in the server's content.
    const double revenue = mediation == "meta" ? 0.012 : PluginOf(mediation).price / 1000;
    EXPECT_NEAR(LastPayload("Ad_Close_Interstitial")["revenue"].As<double>(), revenue, 1e-6);
  }
}

// The mediation loads first, and its price becomes the floor that the post-bid network has to
// reach. At 12 against a floor of 10 the post-bid ad is shown, at 8 the mediation's own ad is.
TEST_F(AdNetworks, APostBidRewardedVideoShowsOnlyWhenItOutbidsTheMediation) {
  const std::string postbid = R"("postbid": {"rewarded_video": {"google_android_id": "pb"}})";
  // The post-bid network's price is a setting, 12 as shipped.
  const struct {
    // Without a value the shipped price stays in force.
    std::optional<std::string> setting;
    std::string shown;
  } cases[] = {{std::nullopt, "google_postbid"}, {R"({"postbid_cpm": 8})", "max"}};
  for (const auto& [setting, shown] : cases) {
    SCOPED_TRACE(shown);
    Restart();
    // The override comes before `Start`, since the post-bid request is made, and answered by
    // price, in the first frames after it.
    if (setting) Resources::Override("AdNetworkStandIns", *setting);
    Start({postbid});
    RunFrames(3);
    // The mediation's ad pays 0.01, a CPM of 10: the floor of the post-bid request.
    EXPECT_THAT(TakeCalls(PostBidNetwork::Get().calls, "requestRewardedVideo "), ElementsAre("pb 10"));
    const Task<bool> rewarded = ShowRewardedVideo("revive").Task;
    // The ad plays to its end here, which is what earns the reward. The last part of this test
    // closes the ad after two frames instead.
    RunSeconds(4);
    EXPECT_TRUE(rewarded.IsDone() && rewarded.Result());
    EXPECT_EQ(LastPayload("Ad_Close_Rewarded")["mediation"], shown);
  }

  // Closed before its end: no reward, and the input is free.
  Restart();
  Start({postbid});
  RunFrames(3);
  const Task<bool> closed = ShowRewardedVideo("revive").Task;
  RunFrames(2);
  PlaceholderAd::Get().Close();
  RunFrames(2);
  // Closing early still has to finish the task, with false as its result. A task left open would
  // keep the caller waiting, and `IsIdle` checks that the blocker and the showing flag were
  // released too.
  EXPECT_TRUE(closed.IsDone() && !closed.Result() && IsIdle());
}

// The provider is driven directly, without the ad manager, so that two of its units can be shown
// one inside the other's completion.
TEST_F(AdNetworks, APostBidRewardedVideoShownFromInsideTheFirstsCompletionKeepsItsOwn) {
  Library().failToLoad = {"video"};  // The post-bid network is asked only by this test.
  Start({R"("postbid": {"rewarded_video": {"google_android_id": "pb"}})"});
  auto& provider = *Ads().postbidAdProvider;
  // Both requests share these settings; it is the id passed to each request that keeps "x" and "y"
  // apart.
  const Corvane::Ads::AdUnitSettings settings([] { return "x"; });
  provider.RequestRewardedVideo("x", 1, settings);
  provider.RequestRewardedVideo("y", 1, settings);
  RunFrames(2);
  std::vector<std::string> completions;
  // The second show starts while the first one's completion is still running. A provider that
  // cleared its stored completion after calling it would wipe out the one just stored for "y", so
  // it has to let go of the old one first.
  provider.ShowRewardedVideo("x", [&](bool rewarded) {
    completions.push_back(fmt::format("x {}", rewarded));
    provider.ShowRewardedVideo("y", [&](bool rewarded) { completions.push_back(fmt::format("y {}", rewarded)); });
  });
  // Time for "x" to end and for "y" to have begun, but not for "y" to end as well.
  RunSeconds(4);
  ASSERT_THAT(completions, ElementsAre("x true"));
  EXPECT_TRUE(PlaceholderAd::Get().playing);
  // Ending "y" early gives it another result than "x", so the last check shows both that its
  // completion survived and that it got its own outcome.
  PlaceholderAd::Get().Close();
  RunFrames(2);
  EXPECT_THAT(completions, ElementsAre("x true", "y false"));
}

// With no settings the floor stays at the base. With the waterfall and a base of 10 the lines give
// 20, 10 x 1.5 = 15 and 10 x 1 = 10; the third failure wraps round to 20, and after a fill the
// floor is 20 again. The range has its own test below.
TEST_F(AdNetworks, ThePostBidFloorFollowsTheWaterfallOrTheRange) {
  const struct {
    std::string settings;
    std::vector<float> floors;  // Base 10: three failures, a fill, and the next.
  } cases[] = {
      {"", {10, 10, 10, 10, 10}},
      {R"("cpm_waterfall": {"lines": [{"type": "fixed", "value": 20}, {"type": "multiplier", "value": 1.5},
                                      {"type": "multiplier", "value": 1}]})",
       {20, 15, 10, 20, 20}},
  };
  for (const auto& [settings, floors] : cases) {
    SCOPED_TRACE(settings);
    Restart();
    Library().failToLoad = {"video"};  // So that nothing is asked of the post-bid network before the test.
    // Doubled braces are literal ones for the formatter. The comma is added only when there are
    // settings, because a trailing one would spoil the JSON.
    Start({fmt::format(R"("postbid": {{"rewarded_video": {{"google_android_id": "pb"{}{}}}}})",
                       settings.empty() ? "" : ",", settings)});
    const auto& unit = Ads().postbidAdProvider->RewardedVideos.front();
    // The base is set by hand, as the mediation's video fails to load and so supplies no price.
    unit->CpmFloorProvider->BaseCpmFloor = 10;
    std::vector<float> seen;
    for (int failure = 0; failure < 3; ++failure) {
      // The floor is read before the outcome is reported, so each number is the one that request
      // would have carried.
      seen.push_back(unit->CpmFloorProvider->CpmFloor());
      unit->CpmFloorProvider->OnFailedToLoad();
    }
    seen.push_back(unit->CpmFloorProvider->CpmFloor());
    unit->CpmFloorProvider->OnLoaded();
    seen.push_back(unit->CpmFloorProvider->CpmFloor());
    EXPECT_THAT(seen, testing::Pointwise(testing::FloatEq(), floors));
  }
}

// The hooks answer as the plug-in would, for the ad unit named, or with none the first of the list.
TEST_F(AdNetworks, ThePostBidDebugHooksAnswerAsThePlugInWould) {
  Library().failToLoad = {"video"};  // So that nothing else is asked of the post-bid network.
  Start({R"("postbid": {"rewarded_video": {"google_android_id": "pb"}})"});
  // The debug hooks belong to the concrete provider, not to the interface that the manager holds.
  // The cast to a reference throws if the manager holds another type, which fails the test at
  // once.
  auto& provider = dynamic_cast<PostBid::PostBidAdProvider&>(*Ads().postbidAdProvider);
  provider.ReloadRewardedVideoAdUnits();
  EXPECT_EQ(provider.RewardedVideos.front()->AdUnitId, "pb");
  std::vector<std::string> seen;
  // Both formats write to one list, so an answer raised on the wrong format's events would show up
  // in the final comparison.
  for (const auto& [format, events] :
       {std::pair("interstitial", &provider.InterstitialAd), std::pair("rewarded", &provider.RewardedAd)}) {
    events->Loaded.Subscribe(provider, [&seen, format](const Corvane::Ads::AdInfo& info) {
      seen.push_back(
          fmt::format("{} loaded {} {} {} {}", format, info.AdUnitId, info.NetworkName, info.CreativeId, info.Revenue));
    });
    events->FailedToLoad.Subscribe(provider, [&seen, format](const Corvane::Ads::ErrorInfo& error) {
      seen.push_back(fmt::format("{} failed {} \"{}\"", format, error.AdUnit, error.Message));
    });
  }
  provider.DebugLoadRewardedVideo();
  provider.DebugFailToLoadRewardedVideo("other");
  provider.DebugLoadInterstitial("int");
  // No interstitial unit is configured, so there is no first one to fall back on and the id is
  // empty. That is why the expected text has two spaces in a row after "failed".
  provider.DebugFailToLoadInterstitial();
  EXPECT_THAT(seen,
              ElementsAre("rewarded loaded pb Google AdMob postbid_creative 1", R"(rewarded failed other "")",
                          "interstitial loaded int Google AdMob postbid_creative 1", R"(interstitial failed  "")"));
}

// A fill moves the range one step up and a failure one step down; a step that the limits hold back is not counted.
TEST_F(AdNetworks, ThePostBidRangeFloorStepsWithEachFillAndFailureWithinItsLimits) {
  // With a base of 10 a step of 0.25 is worth 2.5. In the first case two fills lead from 10 to 15,
  // the third is held at the top, and one failure then gives 12.5. Had the held step been counted,
  // that failure would have left the floor at 15.
  const struct {
    std::string name, range, events;  // `+` a fill, `-` a failure.
    std::vector<float> floors;        // Base 10: before the events, then after each.
  } cases[] = {
      {"up to the top, and down at once",
       R"({"min": 0.5, "initial": 1, "max": 1.5, "step": 0.25})",
       "+++-",
       {10, 12.5, 15, 15, 12.5}},
      {"down to the bottom, and up at once",
       R"({"min": 0.5, "initial": 1, "max": 1.5, "step": 0.25})",
       "----+",
       {10, 7.5, 5, 5, 5, 7.5}},
      {"reversed limits: no floor", R"({"min": 2, "initial": 1, "max": 1, "step": 0.5})", "+", {-1, -1}},
      {"a waterfall too: the waterfall counts",
       R"({"min": 0.5, "initial": 1, "max": 1.5, "step": 0.25}, "cpm_waterfall": {"lines": [{"type": "fixed", "value": 30}]})",
       "+-",
       {30, 30, 30}},
  };
  for (const auto& [name, range, events, floors] : cases) {
    SCOPED_TRACE(name);
    Restart();
    Library().failToLoad = {"video"};  // So that nothing is asked of the post-bid network before the test.
    // The range's text goes in as it stands, so a case can close the range object and add a member
    // beside it, as the last one does with its waterfall.
    Start({fmt::format(R"("postbid": {{"rewarded_video": {{"google_android_id": "pb", "cpm_range": {}}}}})", range)});
    CpmFloorProvider& provider = *Ads().postbidAdProvider->RewardedVideos.front()->CpmFloorProvider;
    provider.BaseCpmFloor = 10;
    // The list starts with the floor before any event, so `floors` holds one number more than
    // there are events.
    std::vector<float> seen{provider.CpmFloor()};
    for (const char event : events) {
      event == '+' ? provider.OnLoaded() : provider.OnFailedToLoad();
      seen.push_back(provider.CpmFloor());
    }
    EXPECT_THAT(seen, testing::Pointwise(testing::FloatEq(), floors));
  }
}

// A plug-in call of a request that throws is the unit's failed load, and the unit is asked again later.
TEST_F(AdNetworks, AnExchangeRequestThatThrowsEndsInAFailedLoad) {
  // `fault` points to the flag of the plug-in that the case turns on, so one loop body can set and
  // clear either.
  const struct {
    std::string name;
    bool ExchangeNetwork::* fault;
    std::string expected;
  } cases[] = {
      {"ad unit object", &ExchangeNetwork::adUnitThrows, "The exchange network's plug-in has no ad unit class"},
      {"request", &ExchangeNetwork::requestThrows, "The exchange network's ad unit did not take the request"},
  };
  for (const auto& [name, fault, expected] : cases) {
    SCOPED_TRACE(name);
    Restart();
    ExchangeNetwork& network = ExchangeNetwork::Get();
    network.*fault = true;
    // A refresh period of one second makes the repeated request come soon after the failure.
    Start({Slots({Slot("a", {Unit("a", "", "bidmachine")}, R"("refresh_settings": {"period": 1})")})});
    // The exchange makes its first request some time after the start, so the loop waits for the
    // failure itself, with a limit on the frames. Stopping at the first failure keeps the retries
    // out of the list.
    for (int frame = 0; frame < 120 && LoadFailures().empty(); ++frame) RunFrames(1);
    EXPECT_THAT(LoadFailures(), ElementsAre(expected));
    EXPECT_FALSE(Ads().HasCachedInterstitial());
    // This calls the manager directly, not the fixture's helper, so no frame passes: with nothing
    // cached the refusal has to be complete on return.
    EXPECT_TRUE(Ads().ShowInterstitial("p").Task.IsDone() && IsIdle());

    // With the fault gone, the slot's own retry has to bring in an ad; the test makes no request
    // itself.
    network.*fault = false;
    for (int frame = 0; frame < 600 && !Ads().HasCachedInterstitial(); ++frame) RunFrames(1);
    EXPECT_TRUE(Ads().HasCachedInterstitial());
  }
}

TEST_F(AdNetworks, TheExchangeWaitsForItsLibraryAndAnExpiredAdIsOffOffer) {
  Start({Slots({Slot("a", {Unit("a", "", "bidmachine")})})});
  ExchangeNetwork& network = ExchangeNetwork::Get();
  EXPECT_THAT(TakeCalls(network.calls, ""), ElementsAre("configure CorvaneBidMachineAdProviderCallbacks"));
  RunSeconds(0.3);
  EXPECT_THAT(network.calls, IsEmpty());
  RunSeconds(0.4);
  // A floor of -1 stands for none, as this unit has no floor settings.
  EXPECT_THAT(TakeCalls(network.calls, ""), ElementsAre("getInterstitialAdUnit a", "requestWithCpmFloor a -1"));
  RunFrames(2);
  ASSERT_TRUE(Ads().HasCachedInterstitial());

  // Expiry has to take the ad off offer and report it within a frame. The slot then loads again by
  // itself within the second that follows.
  network.Expire("a");
  RunFrames(1);
  EXPECT_FALSE(Ads().HasCachedInterstitial());
  EXPECT_EQ(LastPayload("Ad_Expired_Interstitial")["adunit"], "a");
  RunSeconds(1);
  // The same unit object asks again.
  EXPECT_THAT(TakeCalls(network.calls, ""), ElementsAre("requestWithCpmFloor a -1"));
  EXPECT_TRUE(Ads().HasCachedInterstitial());

  Ads().bidMachineAdProvider->RequestRewardedVideo("a", 1, Corvane::Ads::AdUnitSettings([] { return "a"; }));
  bool called = false;
  // For rewarded videos this provider does nothing: neither the request nor the show reaches the
  // plug-in, and the completion is not called. Code that waits for that completion would wait for
  // good.
  Ads().bidMachineAdProvider->ShowRewardedVideo("a", [&](bool) { called = true; });
  RunFrames(2);
  EXPECT_THAT(network.calls, IsEmpty());
  EXPECT_FALSE(called);
}

// Two units load at start, so two requests are recorded, and their members are checked one by one.
// The expected values are a contract with the bidding server, so a changed name, order or default
// here means a changed protocol.
TEST_F(AdNetworks, ABidRequestCarriesTheNetworksMembersAndTheBidsPrice) {
  UseBiddingServer();
  Start({Slots({Slot("a", {Unit("123_456", "", "meta")}), Slot("b", {Unit("whole", "", "meta")})})});
  RunFrames(5);
  // An assertion, because the lines below index both requests.
  ASSERT_EQ(bidRequests.size(), 2);
  const Json& first = bidRequests[0]["bidder_data"]["facebook"];
  // The number before the dash comes from a counter kept in the preferences: 1 for the first
  // request and 2 for the second.
  EXPECT_EQ(first["id"], Json("1-" + Corvane::SDK::GameServer().ExternalId()));
  EXPECT_EQ(bidRequests[1]["bidder_data"]["facebook"]["id"].ToString().substr(0, 2), "2-");
  EXPECT_EQ(first["imp"], Json::Parse(R"([{"id": "wont-affect-bidding-but-cant-be-null", "tagid": "123_456",
      "banner": {"w": 0, "h": 0}, "instl": 1, "secure": 1, "bidfloor": -1}])"));
  // The publisher is the part of the unit id before the underscore, "123" of "123_456". An id
  // without an underscore, such as "whole", is used complete.
  EXPECT_EQ(first["app"]["publisher"]["id"], "123");
  EXPECT_EQ(first["ext"]["platformid"], "123");
  EXPECT_EQ(bidRequests[1]["bidder_data"]["facebook"]["ext"]["platformid"], "whole");
  EXPECT_EQ(first["test"], 0);
  EXPECT_EQ(first["user"], Json::Parse(R"({"buyeruid": "stand-in-bidding-token", "ext": {"consent": -1}})"));
  EXPECT_FALSE(first["device"].Contains("model") || first["device"].Contains("make"));
  EXPECT_EQ(first["device"]["os"], "android");
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.Entries()) keys.push_back(key);
  // The order of the members is compared as well as their names.
  EXPECT_THAT(keys, ElementsAre("id", "imp", "app", "device", "regs", "test", "at", "tmax", "cur", "ext", "user"));
  EXPECT_THAT(TakeCalls(BiddingNetwork::Get().calls, "loadInterstitial "),
              ElementsAre(testing::StartsWith("123_456 quendrix-bid:123_456:"), testing::StartsWith("whole ")));
  EXPECT_TRUE(Ads().HasCachedInterstitial());
  // The stored counter is the number for the next request, so after two requests it is 3.
  EXPECT_EQ(Preferences::GetInt(Bidding::BiddingAdProvider::RequestCounterPrefsKey), 3);

  // The bid's price is the revenue; a unit without a bid reports -1.
  const AdShowResult shown = ShowInterstitial("x");
  RunSeconds(4);
  EXPECT_NEAR(shown.AdInfo->Revenue, 0.012, 1e-6);
  EXPECT_NEAR(LastPayload("Ad_Impression_Interstitial")["revenue"].As<double>(), 0.012, 1e-6);
}

// Whatever goes wrong, the unit must end in exactly one failed load with its own message, and a
// show after it must be refused without leaving the input blocked.
TEST_F(AdNetworks, AnyFailureOfABidRequestEndsInAFailedLoad) {
  const struct {
    std::string name, expected;
    std::function<void(AdNetworks&)> cause;
  } cases[] = {
      {"floor over the price", "Bidder made no bids", [](AdNetworks&) {}},
      {"token", "The bidding network's plug-in is missing",
       [](AdNetworks&) { BiddingNetwork::Get().tokenFails = true; }},
      {"no bids member", "Bidder made no bids",
       [](AdNetworks&) {
         // A second route for the same host takes the place of the one that `UseBiddingServer`
         // made. An answer without the member is treated like one with no bids.
         Engine::Http::Get().Route("bids.test", [](const HttpRequest&) {
           return HttpResponse{.status = 200, .body = R"({"auction_id": "x"})"};
         });
       }},
      {"unknown payload", "The bid payload is unknown",
       [](AdNetworks&) {
         // The price of 50 meets the unit's floor, which leaves the payload as the reason for the
         // failure.
         Engine::Http::Get().Route("bids.test", [](const HttpRequest&) {
           return HttpResponse{
               .status = 200,
               .body = R"({"bids": [{"price": 50, "sdk_rendering_data": {"bid_payload": "elsewhere"}}]})"};
         });
       }},
      {"no server", "Bid request failed",
       [](AdNetworks&) { Engine::Http::Get().Route("bids.test", [](const HttpRequest&) { return HttpResponse(); }); }},
  };
  for (const auto& [name, expected, cause] : cases) {
    SCOPED_TRACE(name);
    Restart();
    UseBiddingServer();
    // The cause runs after the server is set up, so that its route wins, and before `Start`, so
    // that the first request already meets it.
    cause(*this);
    // Every case asks for at least 50 while the server's content bids 12. That alone makes the
    // first case fail, which is why its cause is empty.
    Start({Slots({Slot(
        "a", {Unit("a", R"("cpm_floor": {"waterfall": {"lines": [{"type": "fixed", "value": 50}]}})", "meta")})})});
    RunFrames(5);
    EXPECT_THAT(LoadFailures(), ElementsAre(expected));
    EXPECT_FALSE(Ads().HasCachedInterstitial());
    EXPECT_TRUE(ShowInterstitial("p").Task.IsDone() && IsIdle());
  }
}

// The bidding server over real HTTP, with the troubles that a network has.
TEST_F(AdNetworks, AnAuctionThatGoesWrongOverHttpFailsAndIsAskedAgainLater) {
  // A late answer, an error status, a broken connection and an unreadable body all end in the same
  // error, and each must leave the slot able to try again.
  const struct {
    std::string name;
    std::function<void(TestServer&)> cause;
  } cases[] = {
      {"slow", [](TestServer& server) { server.Delay("/bks/auction", 8); }},
      {"500", [](TestServer& server) { server.Fail("/bks/auction", 500); }},
      {"cut", [](TestServer& server) { server.Cut("/bks/auction"); }},
      {"bad body",
       [](TestServer& server) {
         // The object is not closed, so parsing fails although the answer itself arrives.
         server.Tamper("/bks/auction", [](HttpResponse& answer) { answer.body = "{\"bids\": 7"; });
       }},
  };
  expectedFaults = 1;  // The body that cannot be read is logged as such.
  for (const auto& [name, cause] : cases) {
    SCOPED_TRACE(name);
    Restart();
    // A new server for each case, so the trouble and the recorded requests of one case do not
    // reach the next.
    TestServer bidding;
    bidding.Connect();
    Platform::Launch::Get().arguments["bksurl"] = bidding.Url();
    cause(bidding);
    Start({Slots({Slot("a", {Unit("a", "", "meta")}, R"("refresh_settings": {"period": 1})")})});
    for (int frame = 0; frame < 600 && LoadFailures().empty(); ++frame) RunFrames(1);
    EXPECT_THAT(LoadFailures(), ElementsAre("Bid request failed"));
    EXPECT_TRUE(ShowInterstitial("p").Task.IsDone() && IsIdle());

    bidding.Mend();
    for (int frame = 0; frame < 600 && !Ads().HasCachedInterstitial(); ++frame) RunFrames(1);
    EXPECT_TRUE(Ads().HasCachedInterstitial());
    // The failed auction and the one that filled make two. There may be more, as a retry can fail
    // before the server is mended.
    EXPECT_GE(bidding.Requests("/bks/auction").size(), 2);
  }
}

// The value is accepted as a number or as text that reads as one. A missing value, other text or a
// list counts as no value, and start-up carries on.
TEST_F(AdNetworks, FirstPartyDataFollowsEachConfigurationAndABadValueStopsNothing) {
  const struct {
    std::string settings;
    std::optional<double> value;
  } cases[] = {
      {"{}", std::nullopt},
      {R"({"first_party_data": {"other": 1}})", std::nullopt},
      {R"({"first_party_data": {"ltv_normalised_360": "lots"}})", std::nullopt},
      {R"({"first_party_data": {"ltv_normalised_360": [1]}})", std::nullopt},
      {R"({"first_party_data": {"ltv_normalised_360": 2.25}})", 2.25},
      {R"({"first_party_data": {"ltv_normalised_360": "1.5"}})", 1.5},
  };
  for (const auto& [settings, value] : cases) {
    SCOPED_TRACE(settings);
    Restart();
    // A value from before the start, so that the cases without one prove that it was cleared and
    // not just left unset.
    FirstPartyData::Get().SetLast30DaysUserPltvUsd(9);
    ShowBanner();
    Start({Interstitials({"a"}), R"("liftoff": )" + settings, R"("enable_banners": true)"});
    EXPECT_EQ(FirstPartyData::Get().last30DaysUserPltvUsd, value);
    // The clear comes before the new value is stored; the other way round it would wipe out the
    // 2.25 or the 1.5.
    EXPECT_EQ(FirstPartyData::Get().calls[1], "clearAll");
    // Start-up went on to its requests and the banner that was asked for before it.
    EXPECT_TRUE(Ads().HasCachedInterstitial());
    EXPECT_TRUE(Library().banner);
  }

  // An update without the value clears it.
  Configure({Interstitials({"a"})});
  // `Configure` sets up the new answer, and this tells the kit that it has arrived. The last case
  // left 1.5 behind, so the check below sees a real clearing.
  Corvane::SDK::RemoteConfig().NewValuesFetched(JsonObject());
  RunFrames(2);
  EXPECT_FALSE(FirstPartyData::Get().last30DaysUserPltvUsd);
}

// Without the partner's settings it is not called at all. With them it is initialised once, bids
// for an interstitial when a slot id is known, and bids for the banner on a phone.
TEST_F(AdNetworks, TheBidPartnerBidsForTheFirstInterstitialAndEachBanner) {
  Start({Interstitials({"a"})});
  EXPECT_THAT(BidPartner::Get().calls, IsEmpty());

  Restart();
  BidPartner& partner = BidPartner::Get();
  // Set before `Start`, as the partner is told about logging and testing while it is initialised.
  IAdManager::SetDebugLogsEnabled(true);
  Library().isTablet = true;
  Start({Interstitials({"a"}), R"("enable_banners": true)",
         R"("amazon": {"android_sdk_key": "key", "android_banner_id": "strip-slot"})"});
  ShowBanner();
  // The empty prefix lists every call, so this also shows that neither the tablet's banner nor the
  // interstitial without a slot id asked for a bid.
  EXPECT_THAT(TakeCalls(partner.calls, ""), ElementsAre("Initialize key", "EnableLogging true", "EnableTesting true"));

  // No interstitial slot id: no bid until one arrives, and then one only.
  Configure(
      {Interstitials({"a", "b"}), R"("enable_banners": true)",
       R"("amazon": {"android_sdk_key": "key", "android_banner_id": "strip-slot", "android_interstitial_id": "int-slot"})"});
  Corvane::SDK::RemoteConfig().NewValuesFetched(JsonObject());
  RunFrames(2);
  // Two shows make the slots load again; the single bid below shows that later loads do not ask
  // the partner.
  ShowInterstitial("p");
  CloseAd();
  ShowInterstitial("p");
  CloseAd();
  RunFrames(3);
  // An interstitial bid carries no size, hence 0x0.
  EXPECT_THAT(TakeCalls(partner.calls, "LoadAd "), ElementsAre("int-slot 0x0"));
  // The extras are kept by ad unit. Of the two units one got the response, and got nothing else.
  EXPECT_EQ(Library().localExtras.size(), 1);
  ASSERT_EQ(Library().localExtras.begin()->second.size(), 1);
  EXPECT_EQ(Library().localExtras.begin()->second.begin()->first, "amazon_ad_response");

  // A phone's banner bids with the banner slot; a failed bid reaches the mediation as the error.
  Library().isTablet = false;
  partner.failBids = true;
  Configure({Interstitials({"a"}), R"("enable_banners": true, "banner_cpm_floor": 2)",
             R"("amazon": {"android_sdk_key": "key", "android_banner_id": "strip-slot"})"});
  Corvane::SDK::RemoteConfig().NewValuesFetched(JsonObject());
  RunFrames(2);
  ShowBanner();
  RunFrames(2);
  EXPECT_THAT(TakeCalls(partner.calls, "LoadAd "), ElementsAre("strip-slot 320x50"));
  // The error is passed on under the banner's unit, so the mediation's load can go ahead without a
  // bid.
  EXPECT_EQ(Library().localExtras.at("strip").at("amazon_ad_error"), "no bid for strip-slot");
}

}  // namespace
}  // namespace Testing
