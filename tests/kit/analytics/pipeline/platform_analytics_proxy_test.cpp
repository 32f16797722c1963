/*
 * Checks the proxy through which the analytics pipeline gets its settings, its stored values and
 * its uploads. Settings are read through one config object before and after the remote
 * configuration changes. Stored values are written on one side, the proxy or the preferences, and
 * read back on the other. The upload test needs a connected server and a started game server
 * before it builds its body, because the body carries the proxy's token.
 */
#include "kit/analytics/pipeline/platform_analytics_proxy.h"

#include "engine/io/preferences.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/corvane_analytics_tracker.h"
#include "kit/core/game_server.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"
#include "tests/support/test_server.h"

namespace Corvane {
namespace {

using testing::ElementsAre;

struct PlatformProxy : Testing::AppTest {
  PlatformAnalyticsProxy proxy;
};

TEST_F(PlatformProxy, ReadsTheRemoteSettingsAtEveryAccessWithTheirOwnDefaults) {
  expectedFaults = 1;  // The remote configuration reports the value that does not convert.
  // The reference is taken once, before the remote configuration changes, so the later checks fail
  // if the object holds on to values from its creation.
  const IAnalyticsConfigData& config = proxy.GetConfigData();
  EXPECT_EQ(config.AnalyticsBatchingStartupDuration(), 20000);
  EXPECT_EQ(config.AnalyticsBatchingDelay(), 2000);
  EXPECT_EQ(config.AnalyticsBatchingDelayStartup(), 15000);
  // The lists have no fallback value: an unset key reads as nullopt, which differs from a list
  // that is set but empty.
  EXPECT_EQ(config.AppsflyerEventAllowlist(), std::nullopt);
  EXPECT_EQ(config.AppsflyerEventWhitelist(), std::nullopt);
  EXPECT_EQ(config.AnalyticsMilestones(), std::nullopt);

  Testing::UseRemoteConfig(R"({"analytics_batching_delay": 500, "analytics_batching_delay_startup": "soon",
      "appsflyer_event_allowlist": ["Game_End"], "appsflyer_event_whitelist": "Game_Start",
      "analytics_milestones": {"Game_End": [1, 5]}})");
  EXPECT_EQ(config.AnalyticsBatchingDelay(), 500);
  EXPECT_EQ(config.AnalyticsBatchingDelayStartup(), 15000);  // What does not convert reads as the default.
  EXPECT_THAT(config.AppsflyerEventAllowlist().value(), ElementsAre("Game_End"));
  EXPECT_EQ(config.AppsflyerEventWhitelist(), "Game_Start");
  EXPECT_THAT(config.AnalyticsMilestones().value()["Game_End"], ElementsAre(1, 5));
}

// The round and the counter are the front end's own keys, so the two stacks see one another's changes.
TEST_F(PlatformProxy, SharesTheRoundIdAndTheCounterWithTheFrontEnd) {
  IAnalyticsData& data = proxy.GetAnalyticsData();
  EXPECT_EQ(data.EventCounter(), 0);
  data.SetGameRoundId("round");
  data.SetEventCounter(41);
  EXPECT_EQ(Preferences::GetString(GameRoundIdEventProcessor::PreferencesKey), "round");
  EXPECT_EQ(Preferences::GetInt(CorvaneAnalyticsTracker::EventCounterKey), 41);
  // This write goes past the proxy, so the next read sees it only if the proxy keeps no copy of
  // the round.
  Preferences::SetString(GameRoundIdEventProcessor::PreferencesKey, "");
  EXPECT_EQ(data.GameRoundId(), "");

  EXPECT_TRUE(proxy.IsIdfaAuthorized());
  EXPECT_EQ(proxy.GetSessionInfo().SessionNumber(), 0);  // Before the front end starts.
  EXPECT_EQ(proxy.GetFirebaseConfig(), nullptr);         // No start-up response has named it.
}

TEST_F(PlatformProxy, SendsABatchBodyAsItIsAndFailsOnAnythingButTwoHundred) {
  Testing::TestServer server;
  server.Connect();
  SDK::GameServer().Init();
  RunSeconds(2);
  // The odd spaces around the braces and colons are deliberate: parsing the body and writing it
  // out again would lose them, and the comparison with the received body would fail.
  const std::string body =
      fmt::format(R"({{ "wifi" : true, "token" : "{}", "events" : [{}] }})", proxy.Token(),
                  R"({"id":1,"name":"Ad_Impression","game_type":null,"screen_name":null,"argument_type":null,)"
                  R"("argument_value":null,"subgame":null,"payload":null,"created_at":"2026-03-04T12:00:00.0000000Z",)"
                  R"("app_version":"1.0.0","offline":false,"session_id":1})");
  const Task<> sent = proxy.SendAnalyticsEventsAsync(body);
  RunSeconds(2);
  EXPECT_NO_THROW(sent.Result());
  EXPECT_EQ(server.Requests("/events/log").at(0).body, body);

  // The call itself returns a task even for a refused body; the failure comes out when the result
  // is read, so callers have to look at it.
  const Task<> refused = proxy.SendAnalyticsEventsAsync("{}");
  RunSeconds(2);
  EXPECT_THAT([&] { refused.Result(); },
              testing::ThrowsMessage<std::runtime_error>(testing::StrEq("Failed to send events to server")));
}

}  // namespace
}  // namespace Corvane
