/*
 * Checks that one ad at a time holds the screen, both between direct plays and between a direct
 * play and the mediation. An ad reports through its onClosed, with true only if it ran its full
 * length, and a refused Play calls nothing back.
 */
#include "platform/placeholder_ad.h"

#include "platform/mediation.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using Platform::Mediation;
using Platform::PlaceholderAd;

TEST_F(AppTest, ThePlaceholderPlaysOneNetworksAdAtATimeAndRewardsOnlyAWholeOne) {
  std::vector<std::string> seen;
  const auto record = [&](std::string what) {
    return [&seen, what](bool finished) { seen.push_back(what + (finished ? " whole" : " cut")); };
  };
  ASSERT_TRUE(
      PlaceholderAd::Get().Play({.roleTerm = "Ads/Role/Mediation", .rewarded = true, .onClosed = record("first")}));
  EXPECT_FALSE(PlaceholderAd::Get().Play({.roleTerm = "Ads/Role/Mediation", .onClosed = record("second")}));
  // The extra 0.1 seconds carries the clock past the ad's end, so it closes by itself and counts
  // as whole.
  RunSeconds(PlaceholderAd::kAdSeconds + 0.1);
  EXPECT_FALSE(PlaceholderAd::Get().playing);
  ASSERT_TRUE(PlaceholderAd::Get().Play({.roleTerm = "Ads/Role/Mediation", .onClosed = record("third")}));
  RunSeconds(1);
  PlaceholderAd::Get().Close();
  EXPECT_THAT(seen, testing::ElementsAre("first whole", "third cut"));

  // Another network's ad on screen keeps the mediation's from showing.
  Mediation& mediation = Mediation::Get();
  std::vector<std::string> failures;
  mediation.CallbacksOf(Mediation::Format::Interstitial)
      .DisplayFailed.Subscribe(mediation, [&](const std::string& id, Mediation::Error error) {
        failures.push_back(fmt::format("{} {}", id, error));
      });
  // The library answers a load and a refused show on the next frame.
  mediation.Load(Mediation::Format::Interstitial, "inter");
  RunFrames();
  // Played directly and not through the mediation, so mediation.playing must still be false at the
  // end.
  PlaceholderAd::Get().Play({.roleTerm = "Ads/Role/Mediation"});
  mediation.Show(Mediation::Format::Interstitial, "inter");
  // The refusal must not arrive inside Show itself, only with the next frame.
  EXPECT_TRUE(failures.empty());
  RunFrames();
  EXPECT_THAT(failures, testing::ElementsAre("inter AlreadyShowing"));
  EXPECT_FALSE(mediation.playing);
}

}  // namespace
}  // namespace Testing
