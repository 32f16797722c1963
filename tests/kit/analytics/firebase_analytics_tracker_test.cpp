#include "kit/analytics/firebase_analytics_tracker.h"

#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "platform/analytics_vendor.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using Corvane::FirebaseAnalyticsTracker;
using Corvane::Tracking::Event;
using Vendor = Platform::AnalyticsVendor;
using VendorEvent = Vendor::LoggedEvent;

struct FirebaseTracker : AppTest {
  // Returns the same object that `tracker` points to, so a test may chain its first call and go on
  // through the pointer. Allow-lists and vendor flags are set before this call, because Init()
  // runs here.
  FirebaseAnalyticsTracker& Start() {
    tracker->Init();
    // Drops anything recorded up to the end of Init(), so that the tests can compare the whole
    // list with their own events alone.
    Vendor::Get().events.clear();
    return *tracker;
  }
  // A start-up answer that named this allow-list in an earlier run.
  void AllowOnly(std::string_view list) {
    // `list` is pasted in as raw JSON, so it must be a complete array with its brackets and
    // quotes.
    Resources::Override("FirebaseSection", fmt::format(R"({{"event_allowlist": {}}})", list));
    // The preference holds a reference to the overridden resource, not the JSON itself.
    Preferences::SetString("CRV_InitSectionConfigProvider_firebase_config", "resources://FirebaseSection");
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& event : Vendor::Get().events) names.push_back(event.name);
    return names;
  }

  // Constructed with the fixture but not yet initialised, which leaves a test room to prepare
  // preferences or the vendor first.
  std::shared_ptr<FirebaseAnalyticsTracker> tracker = std::make_shared<FirebaseAnalyticsTracker>();
};

TEST_F(FirebaseTracker, EventsBecomeVendorCallsWithTheirParameters) {
  Start().LogEvent({.Name = "Game_End",
                    .ScreenName = "Game",
                    .Payload = JsonObject{{"score", 120},
                                          {"won", true},
                                          {"seconds", 2.5},
                                          {"board", JsonObject{{"a", 1}}},
                                          {"none", nullptr},
                                          {"mode", "classic"}}},
                   {});
  // The space, the hyphen and both brackets each become one underscore, without merging
  // neighbours: "-[" gives "__".
  tracker->LogEvent({.Name = "Session Start-[1]"}, {});
  tracker->LogEvent({.Name = std::string(50, 'x')}, {});
  // The nested object and the null are left out, the screen name adds no parameter, and the
  // boolean arrives as the text "True". The 50-character name is cut to 40.
  EXPECT_EQ(Vendor::Get().events, (std::vector<VendorEvent>{
                                      {"Game_End",
                                       {{"score", std::int64_t(120)},
                                        {"won", std::string("True")},
                                        {"seconds", 2.5},
                                        {"mode", std::string("classic")}}},
                                      {"Session_Start__1_", {}},
                                      {std::string(40, 'x'), {}},
                                  }));
  EXPECT_TRUE(Vendor::Get().collectionEnabled);
  EXPECT_EQ(Preferences::GetInt("IABTCF_EnableAdvertiserConsentMode"), 1);
}

TEST_F(FirebaseTracker, OnlyTheAllowListedNamesGoOnceAnAnswerBringsAList) {
  AllowOnly(R"(["Game_Start", "ad_impression"])");
  Start().LogEvent({.Name = "Game_Start"}, {});
  tracker->LogEvent({.Name = "Game_End"}, {});
  tracker->LogEvent({.Name = "game_start"}, {});  // Names match exactly.
  // The static report passes the same list: of its six events only "ad_impression" is named there.
  FirebaseAnalyticsTracker::SendAdRevenue("max", "Unity", "unit", "interstitial", 0.01);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Game_Start", "ad_impression"}));
}

TEST_F(FirebaseTracker, AnAdRevenueReportIsSixEventsWithTheSameParameters) {
  Start();
  FirebaseAnalyticsTracker::SendAdRevenue("max", "Unity", "unit-1", "rewarded", 0.0125);
  const Vendor::Parameters parameters{{"ad_platform", std::string("max")},
                                      {"ad_source", std::string("Unity")},
                                      {"ad_unit_name", std::string("unit-1")},
                                      {"ad_format", std::string("rewarded")},
                                      {"value", 0.0125},
                                      {"currency", std::string("USD")}};
  std::vector<VendorEvent> expected;
  // The order matters, since the vectors are compared element by element.
  for (const char* name : {"client_ad_revenue", "client_ad_revenue_2", "client_ad_revenue_3", "client_ad_revenue_4",
                           "client_ad_revenue_5", "ad_impression"})
    expected.push_back({name, parameters});
  EXPECT_EQ(Vendor::Get().events, expected);

  Vendor::Get().events.clear();
  FirebaseAnalyticsTracker::SendCcrtCumulativeEvent("max", "Unity", "unit-1", "rewarded", 0.0125, 0.05);
  FirebaseAnalyticsTracker::SendCctrEvent("max", "Unity", "unit-1", "rewarded", 0.0125, 50.5);
  // Stops the test on a mismatch, because the lines below index both events.
  ASSERT_EQ(Names(), (std::vector<std::string>{"ccrtcumulative", "CustomClientRevenueThresholdReached"}));
  // The amount particular to each report comes last, after the shared parameters.
  EXPECT_EQ(Vendor::Get().events[0].parameters.back(), (std::pair<std::string, Vendor::Value>{"revenue", 0.05}));
  EXPECT_EQ(Vendor::Get().events[1].parameters.back(),
            (std::pair<std::string, Vendor::Value>{"cumulative_revenue", 50.5}));
}

// A long session must not hold every event it ever logged: the stand-in keeps the latest, in order.
TEST_F(FirebaseTracker, AVendorOfALongSessionKeepsOnlyTheLatestEvents) {
  Start();
  // 44 more than the vendor keeps, so games 1 to 44 fall out and 45 is the oldest left, whatever
  // the limit is.
  const int games = static_cast<int>(Vendor::kKept) + 44;
  for (int game = 1; game <= games; ++game)
    tracker->LogEvent({.Name = "Game_End", .Payload = JsonObject{{"game", game}}}, {});
  ASSERT_EQ(Vendor::Get().events.size(), Vendor::kKept);
  const auto gameOf = [](const VendorEvent& event) { return std::get<std::int64_t>(event.parameters.at(0).second); };
  EXPECT_EQ(gameOf(Vendor::Get().events.front()), 45);
  EXPECT_EQ(gameOf(Vendor::Get().events.back()), games);
}

TEST_F(FirebaseTracker, AnUnavailableVendorHearsNothingButStillAnswersItsInstanceId) {
  // Set before Start(), so that Init() already finds the vendor unavailable.
  Vendor::Get().dependenciesAvailable = false;
  Start().LogEvent({.Name = "Game_Start"}, {});
  tracker->SetUserProperty("tier", "gold");
  FirebaseAnalyticsTracker::SendAdRevenue("max", "Unity", "unit", "banner", 0.01);
  EXPECT_TRUE(Vendor::Get().events.empty());
  EXPECT_TRUE(Vendor::Get().userProperties.empty());
  EXPECT_FALSE(Vendor::Get().collectionEnabled);

  auto id = FirebaseAnalyticsTracker::GetInstanceId();
  // The id comes from a task, which gets frames to finish before its result is read.
  RunFrames();
  const std::string first = id.Result();
  EXPECT_EQ(first.size(), 32u);
  // The id must outlive the run: the vendor gives the same one after a restart.
  Restart();
  EXPECT_EQ(Vendor::Get().AppInstanceId(), first);
}

}  // namespace
}  // namespace Testing
