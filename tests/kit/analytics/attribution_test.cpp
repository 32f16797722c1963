#include "platform/attribution.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "kit/analytics/adjust_manager.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "kit/core/game_server.h"
#include "kit/core/lifecycle.h"
#include "kit/core/logging.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Corvane;
using AppsFlyer = Platform::AppsFlyerVendor;
using Adjust = Platform::AdjustVendor;

std::vector<std::string> AppsFlyerNames() {
  std::vector<std::string> names;
  for (const auto& [name, values] : AppsFlyer::Get().events) names.push_back(name);
  return names;
}

struct AttributionTest : AppTest {
  AttributionTest() { Logger::SetLogLevel(Logger::Level::Verbose); }
  // The front end with the recording tracker first, then the one under test.
  void StartWith(std::shared_ptr<Tracking::AnalyticsTracker> tracker) {
    SDK::Stats().Init();
    SDK::Analytics().SetTrackers({{&recorder, [](auto*) {}}, std::move(tracker)});
    SDK::Analytics().Init();
    recorder.events.clear();
    AppsFlyer::Get().events.clear();
    Adjust::Get().events.clear();
  }
  // Counts matching lines instead of asking whether there is one, because the tests must show that
  // a change was reported once and not again.
  int LinesLogged(std::string_view text) const {
    return static_cast<int>(std::ranges::count_if(log, [&](const std::string& line) { return Contains(line, text); }));
  }

  RecordingTracker recorder;
};

TEST_F(AttributionTest, TheFirstConversionDataIsLoggedOnceAndOnlyAChangeIsStored) {
  StartWith(std::make_shared<AppsFlyerAnalyticsTracker>());
  EXPECT_TRUE(AppsFlyer::Get().started);
  EXPECT_EQ(AppsFlyer::Get().customerUserId, SDK::GameServer().ExternalId());
  // The stand-in's organic install comes on the next frame: no media source, so nothing changed.
  EXPECT_EQ(Preferences::GetInt(AppsFlyerManager::ConversionEventSentKey), 0);
  // The organic report arrives here. It marks the conversion event as sent but stores no media
  // source, since an empty source equals what was there before.
  RunFrames();
  EXPECT_EQ(Preferences::GetInt(AppsFlyerManager::ConversionEventSentKey), 1);
  EXPECT_FALSE(Preferences::HasKey(AppsFlyerManager::MediaSourceKey));
  EXPECT_FALSE(Logged("Attribution data changed"));
  recorder.events.clear();  // Its conversion event; no later one is sent.

  auto& manager = AppsFlyerManager::Instance();
  int heard = 0;
  manager.OnConversionDataReceived.Subscribe(WholeRun(), [&] { ++heard; });
  // The null field must survive: the raw data is compared with this whole object below.
  const JsonObject paid{{"media_source", "ads_net"}, {"campaign", "spring"}, {"af_siteid", nullptr}};
  // Three reports, two notifications: listeners hear the repeated data again, while missing data
  // raises nothing. The change itself is logged once, as the second report matches what is already
  // stored.
  manager.HandleConversionData(paid);
  manager.HandleConversionData(paid);
  manager.HandleConversionData(std::nullopt);
  EXPECT_EQ(heard, 2);
  // An empty result means that no such event was recorded. The mark left by the organic report
  // keeps the paid one from sending a second conversion event.
  EXPECT_EQ(recorder.Last("AF_Conversion_Data"), Json());
  EXPECT_EQ(manager.MediaSource(), "ads_net");
  EXPECT_EQ(manager.Campaign(), "spring");
  EXPECT_EQ(manager.RawAttributionData(), Json(paid));
  EXPECT_EQ(LinesLogged(R"(Attribution data changed "" -> "ads_net", "" -> "spring")"), 1);
}

TEST_F(AttributionTest, AFreshInstallLogsItsConversionEventAndAnUnsetKeyStopsTheStart) {
  // Before the start, so that the stand-in's organic report reaches the recorder.
  SDK::Analytics().SetTrackers({{&recorder, [](auto*) {}}, std::make_shared<AppsFlyerAnalyticsTracker>()});
  SDK::Analytics().Init();
  RunFrames();
  // Fields absent from the report are sent as empty strings and not left out.
  EXPECT_EQ(recorder.Last("AF_Conversion_Data")["Payload"],
            Json(JsonObject{{"source", ""}, {"campaign", ""}, {"site_id", ""}}));

  Restart();
  Resources::Override("AppsFlyerConfig", R"({"devKey": ""})");
  AppsFlyerManager::Instance().Init();
  EXPECT_TRUE(Logged("[CRVSDK][AppsFlyer] Failed to initialize. Dev key is not set\nPlease go to Edit"));
  EXPECT_FALSE(AppsFlyer::Get().started);
  // Refusing the start does not block sending: the event still reaches the vendor's list.
  AppsFlyerManager::Instance().SendEvent("still_sent", {});
  EXPECT_EQ(AppsFlyerNames(), std::vector<std::string>{"still_sent"});
}

// The event's name is lowered before the lookup but the list is taken as written, so game_end
// admits Game_End, while the entry Mixed_Case matches nothing. GC_pro passes without being listed.
// The last name adapts to My_Events_name, since the apostrophe is dropped and not replaced, and so
// misses my_event_s_name.
TEST_F(AttributionTest, OnlyAllowedEventsPassUnderTheirAdaptedNamesWithTheirStandardFields) {
  UseRemoteConfig(R"({"appsflyer_event_allowlist": ["game_end", "Mixed_Case", "my_event_s_name"]})");
  StartWith(std::make_shared<AppsFlyerAnalyticsTracker>());
  for (const char* name : {"Game_End", "Mixed_Case", "GC_pro", "Session_Start", "_My Event's_name_"})
    SDK::Analytics().LogEvent(Tracking::Event{
        .Name = name, .ScreenName = "Lobby", .ArgumentType = "reason", .Payload = JsonObject{{"score", 3}}});
  EXPECT_EQ(AppsFlyerNames(), (std::vector<std::string>{"Game_End", "GC_pro"}));
  // The payload's score stays behind and the unset argument value is left out, so just the two
  // filled standard fields arrive.
  EXPECT_EQ(AppsFlyer::Get().events[0].second,
            (AppsFlyerManager::Values{{"screen_name", "Lobby"}, {"argument_type", "reason"}}));

  // Underscores and spaces are trimmed from both ends, the apostrophe goes, and inner spaces
  // become underscores. A name made of underscores alone ends up empty.
  EXPECT_EQ(AppsFlyerAnalyticsTracker::AdaptedName("_ My event's name _"), "My_events_name");
  EXPECT_EQ(AppsFlyerAnalyticsTracker::AdaptedName("__"), "");

  Restart();
  // Under this key the list is one text, split at the commas without trimming. Its last entry
  // therefore keeps the leading space, and " x" is allowed where "x" is not.
  UseRemoteConfig(R"({"appsflyer_event_whitelist": "game_end,level_won, x"})");
  AppsFlyerAnalyticsTracker tracker;
  tracker.Init();
  EXPECT_TRUE(tracker.IsAllowed("Level_Won"));
  EXPECT_TRUE(tracker.IsAllowed(" x"));
  EXPECT_FALSE(tracker.IsAllowed("x"));
}

TEST_F(AttributionTest, GcProFiresOnceWhenGamesAndTheInterstitialsAverageAreEnough) {
  UseRemoteConfig(R"({"appsflyer_gc_pro_events": [{"games": 10, "interstitial_count": 5, "interstitial_avg_cpm": 2.0},
                                                  {"games": 1, "interstitial_count": 0, "interstitial_avg_cpm": 0}]})");
  StartWith(std::make_shared<AppsFlyerAnalyticsTracker>());
  // Written on the first start of an install that runs the manager. GC_pro depends on it, as the
  // next test shows.
  EXPECT_EQ(Preferences::GetInt(AppsFlyerManager::FreshUserKey), 1);
  auto& manager = AppsFlyerManager::Instance();
  const auto gameEnds = [&](int count) {
    for (int i = 0; i < count; ++i) SDK::Analytics().LogEvent("Game_End");
    return recorder.Take();
  };
  manager.SetRevenueValues({0.002, 0.002, 0.002, 0.002});
  EXPECT_EQ(gameEnds(10), std::vector<std::string>(10, "Game_End"));  // Only four interstitials.
  // Just the first five values count, as many as the rule asks for. They average 0.00198, or 1.98
  // per thousand, which is below 2.0. If the sixth value were included, the average would be far
  // above it.
  manager.SetRevenueValues({0.002, 0.002, 0.002, 0.002, 0.0019, 5});
  EXPECT_EQ(gameEnds(1), std::vector<std::string>{"Game_End"});  // An average of 1.98.
  // The first five now average 3.0 per thousand, and more than ten games are complete, so both
  // conditions hold. The second Game_End brings no further GC_pro.
  manager.SetRevenueValues({0.003, 0.003, 0.003, 0.003, 0.003, 0});
  EXPECT_EQ(gameEnds(2), (std::vector<std::string>{"GC_pro", "Game_End", "Game_End"}));
  // 10 + 1 + 2 games: counting goes on after the event has fired.
  EXPECT_EQ(Preferences::GetInt(AppsFlyerManager::CompletedGamesCountKey), 13);

  // A rule that counts no interstitials never fires, and divides by nothing.
  Restart();
  UseRemoteConfig(R"({"appsflyer_gc_pro_events": [{"games": 1, "interstitial_count": 0}]})");
  // The first run set this flag. It is cleared so that the silence below comes from the rule and
  // not from the event having fired already.
  Preferences::SetInt(AppsFlyerManager::GcProEventLoggedKey, 0);
  StartWith(std::make_shared<AppsFlyerAnalyticsTracker>());
  EXPECT_EQ(gameEnds(2), std::vector<std::string>(2, "Game_End"));
}

TEST_F(AttributionTest, OnlyAnInstallWhoseFirstStartRanTheManagerMayFireGcPro) {
  // Uses up the first start without the manager. After the restart the install no longer counts as
  // fresh, so the manager leaves its mark unwritten.
  SDK::Stats().Init();
  Restart();
  UseRemoteConfig(R"({"appsflyer_gc_pro_events": [{"games": 0, "interstitial_count": 1}]})");
  StartWith(std::make_shared<AppsFlyerAnalyticsTracker>());
  EXPECT_FALSE(Preferences::HasKey(AppsFlyerManager::FreshUserKey));
  // One interstitial and no required games would be enough for this rule, so the missing mark is
  // what holds GC_pro back.
  AppsFlyerManager::Instance().SetRevenueValues({1});
  SDK::Analytics().LogEvent("Game_End");
  EXPECT_EQ(recorder.Take(), std::vector<std::string>{"Game_End"});
}

struct AdjustTest : AttributionTest {
  // The stored preference names the resource that holds the token map, so both must be set before
  // the manager starts. The test that restarts calls this again by hand.
  void SetUp() override {
    Resources::Override("AdjustSection", R"({"android_token_remap": {"Game_Start": "gs01", "iap_purchase": "ip01"}})");
    Preferences::SetString("CRV_InitSectionConfigProvider_adjust_config", "resources://AdjustSection");
  }
};

TEST_F(AdjustTest, OnlyMappedEventsReachTheVendorUnderTheirTokens) {
  StartWith(std::make_shared<AdjustAnalyticsTracker>());
  EXPECT_EQ(Adjust::Get().globalCallbackParameters.at("external_id"), SDK::GameServer().ExternalId());
  EXPECT_EQ(Adjust::Get().config->environment, "sandbox");
  SDK::Analytics().LogEvent("Game_Start", "game_start_type", "new", {});
  // Has no entry in the map and is dropped, which leaves one event at the vendor.
  SDK::Analytics().LogEvent("Game_End");
  ASSERT_EQ(Adjust::Get().events.size(), 1u);
  EXPECT_EQ(Adjust::Get().events[0].token, "gs01");
  EXPECT_EQ(Adjust::Get().events[0].callbackParameters,
            (IAdjustManager::Values{{"argument_type", "game_start_type"}, {"argument_value", "new"}}));

  // The purchase is sent under the token mapped to iap_purchase. The transaction id becomes the
  // deduplication id, and the decimal price is passed on as a floating-point number.
  IAdjustManager::Instance().SendPurchaseEvent("EUR", *Decimal::Parse("1.99"), "T-1");
  EXPECT_EQ(Adjust::Get().events.back(),
            (Adjust::TrackedEvent{.token = "ip01", .revenue = 1.99, .currency = "EUR", .deduplicationId = "T-1"}));

  // The provider is matched exactly, case included: max has a source name of its own, while Max
  // and an empty name fall back to publisher_sdk. The currency is USD in all four cases.
  for (const auto& [provider, source] : {std::pair{"max", "applovin_max_sdk"},
                                         {"ironsource", "ironsource_sdk"},
                                         {"Max", "publisher_sdk"},
                                         {"", "publisher_sdk"}}) {
    IAdjustManager::Instance().SendAdRevenue(provider, "net", "unit", "banner", 0.5);
    EXPECT_EQ(Adjust::Get().adRevenues.back(), (Adjust::AdRevenue{source, "net", "unit", "banner", "USD", 0.5}));
  }
}

TEST_F(AdjustTest, TheSameAttributionTwiceIsStoredOnceAndTheIdComesOnceStarted) {
  // Requested before the start on purpose: the task has to stay open and complete once the vendor
  // is running.
  const Task<std::string> id = IAdjustManager::Instance().GetId();
  StartWith(std::make_shared<AdjustAnalyticsTracker>());
  ASSERT_TRUE(id.IsDone());
  EXPECT_EQ(id.Result().size(), 32u);
  // The stand-in reported its organic install at the start.
  EXPECT_EQ(IAdjustManager::Instance().MediaSource(), "Organic");
  EXPECT_EQ(IAdjustManager::Instance().RawAttributionData()["TrackerName"], "Organic");
  auto& manager = static_cast<AdjustManager&>(IAdjustManager::Instance());
  // Feeds the stored attribution back in unchanged. The single change line in the log is the one
  // from the start.
  manager.HandleAttribution(IAdjustManager::Instance().RawAttributionData().Entries());
  EXPECT_EQ(LinesLogged("[CRVSDK][Adjust] Attribution data changed"), 1);

  Restart();
  SetUp();
  Logger::SetLogLevel(Logger::Level::Verbose);
  Resources::Override("AdjustConfig", R"({"androidAppToken": ""})");
  // With the start refused, nothing completes this task, and it is still open after a second of
  // frames.
  const Task<std::string> never = IAdjustManager::Instance().GetId();
  IAdjustManager::Instance().Init();
  RunSeconds(1);
  EXPECT_TRUE(Logged("[CRVSDK][Adjust] Failed to initialize. App token is not configured"));
  EXPECT_FALSE(never.IsDone());
  IAdjustManager::Instance().SendEvent("Game_Start");
  EXPECT_EQ(Adjust::Get().events.size(), 1u);  // Still looked up and tracked.
}

TEST_F(AdjustTest, WithoutATokenMapNothingIsSent) {
  // The preference names a resource that does not exist. That counts as no map at all: the shipped
  // one does not step in, and no event is sent.
  Preferences::SetString("CRV_InitSectionConfigProvider_adjust_config", "resources://Missing");
  StartWith(std::make_shared<AdjustAnalyticsTracker>());
  SDK::Analytics().LogEvent("Game_Start");
  EXPECT_TRUE(Adjust::Get().events.empty());
  EXPECT_TRUE(Logged("[CRVSDK][Adjust] Token remap config is not configured"));
}

TEST_F(AdjustTest, TheShippedTokenMapIsTheFallback) {
  // With the preference gone, as opposed to pointing at a missing resource, the shipped map is
  // used. Game_End, which the fixture's own map lacks, now finds a token.
  Preferences::DeleteKey("CRV_InitSectionConfigProvider_adjust_config");
  StartWith(std::make_shared<AdjustAnalyticsTracker>());
  SDK::Analytics().LogEvent("Game_End");
  ASSERT_EQ(Adjust::Get().events.size(), 1u);
  EXPECT_EQ(Adjust::Get().events[0].token, "q1gmen");
}

}  // namespace
}  // namespace Testing
