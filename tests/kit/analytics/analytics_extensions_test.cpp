/*
 * Checks which events a start of the app logs and with what payloads, and then how links that open
 * the app are read and announced. The startup tests run the real front end with a recording
 * tracker beside the two vendor trackers, on a device whose answers each test sets before the
 * start. The link tests work on the query parser, the settings asset and a link object built on a
 * pipeline that stores events instead of passing them on. In each case the device or launch state
 * must be in place first, because it is read during the start or when the first listener
 * subscribes.
 */
#include "kit/analytics/analytics_extensions.h"

#include "engine/io/preferences.h"
#include "kit/analytics/adjust_manager.h"
#include "kit/analytics/deeplinks.h"
#include "kit/analytics/firebase_analytics_tracker.h"
#include "kit/core/lifecycle.h"
#include "kit/core/logging.h"
#include "platform/device.h"
#include "platform/launch.h"
#include "tests/support/app_test.h"
#include "tests/support/recording_tracker.h"

namespace Testing {
namespace {

using namespace Corvane;
using Platform::Device;

// Each event since the last call as "Name trigger" or "Name", in order.
struct StartupEventsTest : AppTest {
  std::vector<std::string> Start() {
    SDK::Stats().Init();
    // The recorder is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing. With the default one it would delete memory that the fixture destroys itself.
    SDK::Analytics().SetTrackers({{&recorder, [](auto*) {}},
                                  std::make_shared<FirebaseAnalyticsTracker>(),
                                  std::make_shared<AdjustAnalyticsTracker>()});
    SDK::Analytics().Init();
    // Drops whatever the initialisation logged, so that the returned list begins with the startup
    // events.
    recorder.events.clear();
    AnalyticsExtensions::LogStartupEvents();
    // Events logged on later frames still get into the list, as long as they come within this
    // second.
    RunSeconds(1);
    std::vector<std::string> lines;
    for (const Json& event : recorder.events) {
      const Json& trigger = event["Payload"]["trigger"];
      lines.push_back(event["Name"].ToString() + (trigger.IsNull() ? "" : " " + trigger.ToString()));
    }
    return lines;
  }

  RecordingTracker recorder;
};

// Restart keeps the stored preferences, and the three starts build on that: the first finds none,
// the second finds an older version, and the third finds the version that the second one left
// behind, so it logs its start time and nothing else.
TEST_F(StartupEventsTest, FirstUpdatedAndPlainStartsLogWhatTheyShould) {
  Device::Get().installReferrer = CompletedTask(std::string());
  Device::Get().advertisingId = CompletedTask(Platform::AdvertisingId{"00000000-0000-0000-0000-000000000000"});
  EXPECT_EQ(Start(),
            (std::vector<std::string>{"App_Start_Time_First", "App_First_Open", "LAT", "InstallSourceInfo firstopen",
                                      "GP_Init firstopen", "PackageInfo_Android firstopen", "CarrierInfo firstopen",
                                      "DeviceInfo firstopen", "User_IDs firstopen"}));

  Restart();
  // A stored version other than the running one turns the next start into an update: App_Update
  // takes the place of App_First_Open, and the trigger changes from firstopen to update.
  Preferences::SetString("CRV_AppVersion", "0.9");
  Device::Get().installReferrer = CompletedTask(std::string(R"({"referrer": "utm_source=x"})"));
  const auto updated = Start();
  EXPECT_EQ(updated, (std::vector<std::string>{"App_Start_Time", "App_Update", "InstallSourceInfo update",
                                               "GP_Init update", "PackageInfo_Android update", "GP_Install_Referrer",
                                               "CarrierInfo update", "DeviceInfo update", "User_IDs update"}));

  Restart();
  EXPECT_EQ(Start(), std::vector<std::string>{"App_Start_Time"});
}

TEST_F(StartupEventsTest, PayloadsCarryTheirValuesAndATextThatIsNoObjectIsDropped) {
  Logger::SetLogLevel(Logger::Level::Verbose);
  Device::Get().carrierData = "not json";
  // Written before the first start. App_Update and App_Start_Time_First then both appear in the
  // same run, so an update and a first start are decided independently of each other.
  Preferences::SetString("CRV_AppVersion", "0.9");
  const auto lines = Start();
  EXPECT_EQ(std::ranges::count(lines, "App_Update"), 1);
  EXPECT_EQ(std::ranges::count(lines, "CarrierInfo firstopen"), 0);
  EXPECT_TRUE(Logged("Not a JSON object: not json"));

  const Json update = recorder.Last("App_Update");
  EXPECT_EQ(update["ArgumentType"], "to");
  EXPECT_EQ(update["ArgumentValue"], SDK::Stats().AppVersion());
  EXPECT_EQ(update["ScreenName"], "App_Start");
  EXPECT_EQ(update["Payload"], Json(JsonObject{{"from", "0.9"}, {"to", SDK::Stats().AppVersion()}}));
  // The keys are collected into a list so that their order is checked along with their names. The
  // values are left out of the comparison.
  std::vector<std::string> keys;
  const Json startTime = recorder.Last("App_Start_Time_First")["Payload"];
  for (const auto& [key, value] : startTime.Entries()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "engine", "sysctl"}));
  const Json ids = recorder.Last("User_IDs")["Payload"];
  EXPECT_EQ(ids["adjust_id"].ToString().size(), 32u);
  EXPECT_FALSE(ids["firebase_instance_id"].ToString().empty());
  EXPECT_FALSE(ids["appsflyer_id"].ToString().empty());
}

// A repeated key gathers its values in the order of the link, so level holds 4 and then 5, and %20
// comes back as a space. A key without an equals sign is kept with one empty value. Text that is
// no link gives nullopt rather than an empty map.
TEST(DeepLinkQuery, PairsAreSplitAndDecoded) {
  EXPECT_EQ(Deeplinks::QueryOf("quendrix://open?level=4&name=two%20words&level=5&flag"),
            (Deeplinks::QueryParameters{{"level", {"4", "5"}}, {"name", {"two words"}}, {"flag", {""}}}));
  EXPECT_EQ(Deeplinks::QueryOf("not a link"), std::nullopt);
}

// Serves as its own event counter, which spares the tests a second object. The processors handed
// to it are discarded, so the stored events are exactly what the link code sent.
struct RecordingPipeline : IAnalytics, IEventCounter {
  IEventCounter& EventCounter() override { return *this; }
  void IncrementCount(const std::string&) override {}
  // Reports that no count is known and leaves the output argument untouched.
  bool TryGetEventCount(const std::string&, int&) override { return false; }
  void SetEventCount(const std::string&, int) override {}
  void Init() override {}
  void SendEvent(AnalyticsEvent event) override { events.push_back(std::move(event)); }
  void AddDecorators(std::vector<std::shared_ptr<IAnalyticsDecorator>>, const Categories*) override {}
  void AddSinks(std::vector<std::shared_ptr<IAnalyticsSink>>, const Categories*) override {}
  void AddPreprocessors(std::vector<std::shared_ptr<IAnalyticsPreprocessor>>, const Categories*) override {}
  void AddPostprocessors(std::vector<std::shared_ptr<IAnalyticsPostprocessor>>, const Categories*) override {}
  std::vector<AnalyticsEvent> events;
};

TEST_F(AppTest, TheLinkSettingsLoadFromTheirAsset) {
  const auto config = Deeplinks::DeeplinksConfig::Load();
  // Asserted rather than expected, because the next lines dereference it.
  ASSERT_TRUE(config);
  EXPECT_EQ(config->webLinks, std::vector<std::string>{"https://open.quendrix.invalid"});
  EXPECT_EQ(config->deepLinks, std::vector<std::string>{"quendrix"});
}

TEST_F(AppTest, TheLaunchLinkWaitsForTheFirstSubscriberAndIsProcessedOnce) {
  Platform::Launch::Get().absoluteUrl = "https://quendrix.invalid/open?gift=1";
  const auto pipeline = std::make_shared<RecordingPipeline>();
  const auto links = std::make_shared<Deeplinks::Deeplinks>(pipeline);
  EXPECT_TRUE(pipeline->events.empty());

  std::vector<std::string> heard;
  // Two separate owners, so that one subscription can be removed while the other stays.
  struct Listener : Object {
  } first, second;
  links->DeepLinkActivated(
      first, [&](const Deeplinks::QueryParameters& query) { heard.push_back("first " + query.begin()->first); });
  // By now the launch link has gone to the first listener, so this one hears nothing until the
  // next link arrives.
  links->DeepLinkActivated(
      second, [&](const Deeplinks::QueryParameters& query) { heard.push_back("second " + query.begin()->first); });
  // The first listener joined through DeepLinkActivated but is removed from the warm event: that
  // call delivers a waiting launch link and also subscribes to later ones.
  links->WarmDeepLinkActivated.Unsubscribe(first);
  Platform::Launch::Get().DeepLinkActivated.Raise("https://quendrix.invalid/open?coins=5");
  EXPECT_EQ(heard, (std::vector<std::string>{"first gift", "second coins"}));
  // One event per link, however many listeners there are: the launch link and the one raised
  // above.
  ASSERT_EQ(pipeline->events.size(), 2u);
  EXPECT_EQ(pipeline->events[1].Name, "DeepLink_Opened");
  EXPECT_EQ(pipeline->events[1].Payload, (JsonObject{{"details", "https://quendrix.invalid/open?coins=5"}}));
  EXPECT_EQ(pipeline->events[1].Data, (JsonObject{{"screen_name", "deeplink"}}));
}

}  // namespace
}  // namespace Testing
