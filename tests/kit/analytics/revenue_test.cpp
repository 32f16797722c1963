/*
 * Feeds ad impressions and purchases to the revenue tracker and follows them to the vendors, the
 * preferences and the recording tracker. Each impression adds to a running total kept by the
 * AppsFlyer manager, and that total decides when milestone and threshold events fire. The tests
 * therefore depend on the order and the number of impressions. Install date and remote
 * configuration are set before the impressions they are meant to affect.
 */
#include "kit/analytics/revenue.h"

#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "kit/analytics/adjust_manager.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "kit/analytics/firebase_analytics_tracker.h"
#include "kit/core/lifecycle.h"
#include "platform/analytics_vendor.h"
#include "platform/attribution.h"
#include "tests/support/app_test.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Corvane;
using AppsFlyer = Platform::AppsFlyerVendor;

struct RevenueTest : AppTest {
  // The resource and the preference that points to it are in place before any revenue is tracked,
  // so the Adjust event names can be mapped to their tokens. The recorder starts last.
  RevenueTest() {
    Resources::Override("AdjustSection", R"({"android_token_remap": {"client_ad_revenue": "cr01",
      "ccrtcumulative": "cc01", "CustomClientRevenueThresholdReached": "ct01", "iap_purchase": "ip01"}})");
    Preferences::SetString("CRV_InitSectionConfigProvider_adjust_config", "resources://AdjustSection");
    SDK::Stats().Init();
    recorder.Start();
  }
  void Impression(double revenue, std::string format = "banner") {
    IRevenueTracker::Instance().TrackAdRevenue({Decimal::FromDouble(revenue), "USD", "max", "net", "unit", format});
  }
  // "name=af_revenue" for each client event sent to the first vendor since the last call.
  std::vector<std::string> Sent() {
    std::vector<std::string> lines;
    for (const auto& [name, values] : std::exchange(AppsFlyer::Get().events, {})) {
      const auto found = values.find("af_revenue");
      // An event without revenue is listed by its bare name, so it still shows up in a comparison.
      lines.push_back(found == values.end() ? name : name + "=" + found->second);
    }
    return lines;
  }
  AppsFlyerManager& Manager() { return AppsFlyerManager::Instance(); }

  RecordingTracker recorder;
};

TEST_F(RevenueTest, WhatIsBelowTheFifthDecimalIsCarriedToTheNextImpression) {
  Impression(0.0000061);
  EXPECT_EQ(Preferences::GetString(AppsFlyerManager::RevenueReminderKey), "0.0000061");
  Impression(0.0000061);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"client_ad_revenue=0.00000", "client_ad_revenue=0.00001"}));
  EXPECT_EQ(Preferences::GetString(AppsFlyerManager::RevenueReminderKey), "0.0000022");
  EXPECT_EQ(Manager().CumulativeRevenue(), *Decimal::Parse("0.00001"));

  // Every vendor hears of each impression, the first one through its own revenue call too.
  EXPECT_EQ(
      AppsFlyer::Get().adRevenues.back(),
      (AppsFlyer::AdRevenue{"ApplovinMax", "net", "USD", 0.0000061, {{"ad_type", "banner"}, {"ad_unit", "unit"}}}));
  EXPECT_EQ(Platform::AdjustVendor::Get().adRevenues.size(), 2u);
  const auto& adjustEvents = Platform::AdjustVendor::Get().events;
  ASSERT_EQ(adjustEvents.size(), 2u);
  EXPECT_EQ(adjustEvents[1].callbackParameters, (IAdjustManager::Values{{"revenue", "0.00001"}}));
}

// With 0.01 per impression the milestones fall at totals of 0.05, 0.07, 0.09 and 0.11. Each
// reports the revenue since the one before, hence 0.05 first and 0.02 after that. The remote step
// of 0.001 arrives after the sixth impression; had it counted, the sixth milestone-free impression
// would have been followed by a milestone at every one.
TEST_F(RevenueTest, MilestonesFollowTheStepsFrozenAtTheFirst) {
  std::vector<std::string> milestones;
  for (int i = 0; i < 12; ++i) {
    Impression(0.01);
    for (const std::string& line : Sent())
      if (line.starts_with("ccrtcumulative")) milestones.push_back(fmt::format("{}:{}", i + 1, line));
    // The remote steps no longer count once the first milestone is passed.
    if (i == 5) UseRemoteConfig(R"({"ccrtcumulative_thresholds": [0.001]})");
  }
  EXPECT_EQ(milestones, (std::vector<std::string>{"5:ccrtcumulative=0.05000", "7:ccrtcumulative=0.02000",
                                                  "9:ccrtcumulative=0.02000", "11:ccrtcumulative=0.02000"}));
  EXPECT_EQ(Manager().ReachedThresholdsCount(), 4);

  // A jump over several passes one; an empty list of steps passes none.
  Restart();
  // The stats are initialized again after the restart, as the constructor did for the first run.
  SDK::Stats().Init();
  UseRemoteConfig(R"({"ccrtcumulative_thresholds": []})");
  // The frozen steps are saved, so they must be deleted before the remote list can count again.
  // The number of milestones reached is saved apart from them and stays at 4.
  Preferences::DeleteKey(AppsFlyerManager::SavedRevenueThresholdsKey);
  Impression(1);
  EXPECT_EQ(Manager().ReachedThresholdsCount(), 4);
  UseRemoteConfig(R"({"ccrtcumulative_thresholds": ["0.1"]})");
  // An impression of 1 is ten times the step of 0.1, yet the count rises by one. The step is given
  // as text here and as a number above; both forms are read.
  Impression(1);
  EXPECT_EQ(Manager().ReachedThresholdsCount(), 5);
}

// The totals run 0.3, 0.6 and 0.9 against a threshold of 0.5, so the second impression crosses it
// and the recorded event carries 0.6. The third is past it and fires nothing more. The install
// date lies 25 hours back, so AppsFlyer gets no client events, while the other analytics vendor
// still gets a milestone for each impression.
TEST_F(RevenueTest, AfterTheTimeFrameOnlyTheCountersAndTheUntimedEventsGoOn) {
  UseRemoteConfig(R"({"appsflyer_client_ad_revenue_threshold": 0.5})");
  SDK::Stats().InstallDate = DateTime::UtcNow() - TimeSpan::FromHours(25);
  const auto firebase = std::make_shared<FirebaseAnalyticsTracker>();
  firebase->Init();
  Platform::AnalyticsVendor::Get().events.clear();
  Impression(0.3);
  Impression(0.3);
  Impression(0.3);
  EXPECT_EQ(Sent(), std::vector<std::string>{});
  EXPECT_EQ(Manager().CumulativeRevenue(), *Decimal::Parse("0.9"));
  EXPECT_EQ(recorder.Last("CCRTNoTimeframe")["Payload"]["cumulative_revenue"], 0.6);
  EXPECT_EQ(recorder.Take(), std::vector<std::string>{"CCRTNoTimeframe"});
  EXPECT_TRUE(Manager().CustomClientRevenueThresholdReached());
  std::vector<std::string> vendorNames;
  for (const auto& event : Platform::AnalyticsVendor::Get().events) vendorNames.push_back(event.name);
  EXPECT_EQ(std::ranges::count(vendorNames, "ccrtcumulative"), 3);
  EXPECT_EQ(std::ranges::count(vendorNames, "CustomClientRevenueThresholdReached"), 1);
}

// The value 9 marks what must not be kept: the interstitial after the hundredth, and an ad of
// another format. Finding no 9 shows that late values are turned away instead of pushing out early
// ones.
TEST_F(RevenueTest, OnlyTheFirstHundredInterstitialsAreKept) {
  for (int i = 0; i < 101; ++i) Impression(i == 100 ? 9 : 0.001, "interstitial");
  Impression(9, "rewarded");
  const auto values = Manager().RevenueValues();
  EXPECT_EQ(values.size(), 100u);
  EXPECT_EQ(std::ranges::count(values, 9.0), 0);
}

// The last field marks a test purchase. The real one reuses the transaction id "T-9" and still
// goes through, so the test purchase has not used it up. Its price goes out as "4.99", without the
// five decimals of ad revenue, and Adjust gets the transaction id to tell repeats apart.
TEST_F(RevenueTest, PurchasesReachBothVendorsUnlessTheyAreTests) {
  IRevenueTracker::Instance().TrackIapRevenue({*Decimal::Parse("4.99"), "EUR", "T-9", true});
  EXPECT_TRUE(AppsFlyer::Get().events.empty());
  IRevenueTracker::Instance().TrackIapRevenue({*Decimal::Parse("4.99"), "EUR", "T-9", false});
  ASSERT_EQ(AppsFlyer::Get().events.size(), 1u);
  EXPECT_EQ(AppsFlyer::Get().events[0], (std::pair<std::string, AppsFlyerManager::Values>{
                                            "af_purchase", {{"af_currency", "EUR"}, {"af_revenue", "4.99"}}}));
  ASSERT_EQ(Platform::AdjustVendor::Get().events.size(), 1u);
  EXPECT_EQ(Platform::AdjustVendor::Get().events[0].deduplicationId, "T-9");
}

}  // namespace
}  // namespace Testing
