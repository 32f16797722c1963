#include "app/services/ads.h"
#include "engine/io/files.h"
#include "kit/ads/ad_manager.h"
#include "platform/ad_networks.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

using Platform::PlaceholderAd;

// The game as the documented file sets up the other networks.
struct AdNetworksFlow : Testing::FlowTest {
  AdNetworksFlow() { options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "ads-networks.json"; }

  // The role of the network whose interstitial plays at a game's end.
  std::string InterstitialAtTheEnd() {
    // The role is read right after the command, while the ad is still playing, and stays empty if
    // none came on. The wait then lets both the placeholder and the ad manager finish, so the
    // caller goes on from an idle state.
    std::string role;
    ShowInterstitialCmd::Execute("game_end_classic_lose_after_anim", [] {});
    if (PlaceholderAd::Get().playing) role = PlaceholderAd::Get().playing->roleTerm;
    EXPECT_TRUE(Await([] { return !PlaceholderAd::Get().playing && !Corvane::SDK::Ads().IsShowingAd; }));
    return role;
  }
};

TEST_F(AdNetworksFlow, EachNetworkOfTheDocumentedFileShowsWhenTheDearerOnesFail) {
  // Each case starts the game anew and names all its failures. With the bidding unit failing the
  // exchange is next, and with both failing, mediation.
  const struct {
    std::function<void()> prepare;
    std::string role;
  } cases[] = {
      {[] {}, "Ads/Role/Bidding"},
      {[] { Platform::BiddingNetwork::Get().failToLoad = {"4821_9307"}; }, "Ads/Role/Exchange"},
      {[] {
         Platform::BiddingNetwork::Get().failToLoad = {"4821_9307"};
         Platform::ExchangeNetwork::Get().failToLoad = {"made-up-exchange-interstitial"};
       },
       "Ads/Role/Mediation"},
  };
  for (const auto& [prepare, role] : cases) {
    SCOPED_TRACE(role);
    Start(prepare);
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    ASSERT_TRUE(Await([] { return Corvane::SDK::Ads().HasCachedInterstitial(); }));
    game->Wait(2);
    EXPECT_EQ(InterstitialAtTheEnd(), role);
  }
}

TEST_F(AdNetworksFlow, ThePostBidNetworkRevivesTheBidPartnerBidsAndTheFirstPartyValueArrives) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
  ASSERT_TRUE(Await([] { return Corvane::SDK::Ads().HasCachedRewardedVideo(); }));
  game->Wait(1);
  // Empty until the callback runs, which keeps "no answer yet" apart from "no reward".
  std::optional<bool> rewarded;
  ShowRewardAdCmd::Execute("revive_rewarded", [&](bool earned) { rewarded = earned; });
  ASSERT_TRUE(PlaceholderAd::Get().playing);
  EXPECT_EQ(PlaceholderAd::Get().playing->roleTerm, "Ads/Role/PostBid");
  ASSERT_TRUE(Await([&] { return rewarded.has_value(); }));
  EXPECT_TRUE(*rewarded);

  // As the driver shows them.
  const Json ads = game->Execute("state")["ads"];
  for (const char* unit : {"placeholder-interstitial", "placeholder-banner"}) {
    SCOPED_TRACE(unit);
    ASSERT_TRUE(ads["bidPartner"].Contains(unit));
    EXPECT_THAT(ads["bidPartner"][unit]["amazon_ad_response"].As<std::string>(), testing::Not(testing::IsEmpty()));
  }
  // 1.75 has an exact binary form, so plain equality is enough.
  EXPECT_EQ(ads["firstPartyValue"].As<double>(), 1.75);
}

// A server of the player's choosing answers in the embedded one's place, the bids included.
struct AdNetworksServerFlow : Testing::FlowTest {
  AdNetworksServerFlow() {
    server.Edit([](Backend::Server& content) {
      content.settings.MergePatch(
          Json::Parse(Files::ReadText(std::filesystem::path(QUENDRIX_DOCS) / "ads-networks.json").value_or("")));
    });
    options.server = server.Url();
  }
  // Members are destroyed after this body, so the game has quit before the server it talks to goes
  // away.
  ~AdNetworksServerFlow() override { Quit(); }

  Testing::TestServer server;
};

TEST_F(AdNetworksServerFlow, TheBidsGoToTheServerThatTheGameWasGiven) {
  // The slots come from the configuration of the start before, so a second start may be the first to bid.
  for (int start = 0; start < 2 && server.Requests("/bks/auction").empty(); ++start) {
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    (void)Await([&] { return !server.Requests("/bks/auction").empty(); });
  }
  // The waits in the loop may run out on the first start without harm; this alone decides.
  EXPECT_THAT(server.Requests("/bks/auction"), testing::Not(testing::IsEmpty()));
}

}  // namespace
}  // namespace Kestrel
