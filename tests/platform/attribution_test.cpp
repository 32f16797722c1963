#include "platform/attribution.h"

#include "tests/support/app_test.h"

namespace Engine::Platform {
namespace {

using AttributionStandIns = Testing::AppTest;

// Every event of a long session reaches both stand-ins; they keep the latest, oldest first.
TEST_F(AttributionStandIns, KeepOnlyTheLatestEventsAndRevenues) {
  // Ten calls over the cap must drop exactly the calls numbered 1 to 10, so each list starts at
  // "11" and ends at the last number made.
  const int calls = static_cast<int>(kKeptAttributionCalls) + 10;
  for (int call = 1; call <= calls; ++call) {
    const std::string number = std::to_string(call);
    AppsFlyerVendor::Get().SendEvent(number, {});
    AppsFlyerVendor::Get().LogAdRevenue({.currency = number});
    AdjustVendor::Get().TrackEvent({.token = number});
    AdjustVendor::Get().TrackAdRevenue({.currency = number});
  }
  const auto& appsFlyer = AppsFlyerVendor::Get();
  const auto& adjust = AdjustVendor::Get();
  for (const std::size_t size :
       {appsFlyer.events.size(), appsFlyer.adRevenues.size(), adjust.events.size(), adjust.adRevenues.size()})
    EXPECT_EQ(size, kKeptAttributionCalls);
  EXPECT_EQ(appsFlyer.events.front().first, "11");
  EXPECT_EQ(appsFlyer.adRevenues.back().currency, std::to_string(calls));
  EXPECT_EQ(adjust.events.front().token, "11");
  EXPECT_EQ(adjust.adRevenues.back().currency, std::to_string(calls));
}

}  // namespace
}  // namespace Engine::Platform
