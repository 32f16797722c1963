#include "app/services/ads.h"
#include "app/services/review_us.h"
#include "engine/ui/stage.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "kit/ads/ad_manager.h"
#include "platform/mediation.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using Corvane::Ads::AdType;
using Platform::Mediation;

// The game as the documented file sets it up: interstitials and the banner on.
struct AdsFlow : Testing::FlowTest {
  AdsFlow() { options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "ads-on.json"; }

  static Corvane::Ads::AdManager& Ads() { return dynamic_cast<Corvane::Ads::AdManager&>(Corvane::SDK::Ads()); }
  static Mediation& Library() { return Mediation::Get(); }
  static int ShowsAskedFor() {
    return Ads().Stats.Of(AdType::Interstitial).ShowCount + Ads().Stats.Of(AdType::RewardedVideo).ShowCount;
  }

  void StartInLobby(const std::function<void()>& prepare = {}) {
    Start(prepare);
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  }
  void Lose() {
    Testing::SaveALostClassicGame();
    ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
    Drag(*game, 0, 0, 0);
  }
  // Whether no ad is on and nothing lies between the player and the game.
  bool IsIdle() const {
    return !Ads().IsShowingAd && !Library().playing && !Scenes::Get().Persistent().FindNode("AdBlocker")->IsActive();
  }

  // Plays "yes=P" or "no=P" (an interstitial of placement P that must show or not, watched to its end), "video",
  // "wait=S" and "away=S".
  void Play(std::string_view script) {
    for (const std::string& step : Split(script, " ")) {
      SCOPED_TRACE(step);
      const std::vector<std::string> words = Split(step, "=");
      if (words[0] == "yes" || words[0] == "no") {
        bool over = false;
        ShowInterstitialCmd::Execute(words[1], [&] { over = true; });
        EXPECT_EQ(Library().playing.has_value(), words[0] == "yes");
        ASSERT_TRUE(Await([&] { return over; }));
      } else if (words[0] == "video") {
        std::optional<bool> rewarded;
        ShowRewardAdCmd::Execute("revive_rewarded", [&](bool earned) { rewarded = earned; });
        ASSERT_TRUE(Await([&] { return rewarded.has_value(); }));
        EXPECT_TRUE(*rewarded);
      } else if (words[0] == "wait") {
        game->Wait(ParseInt(words[1]).value());
      } else {
        ASSERT_EQ(words[0], "away");
        game->Pause();
        game->Wait(ParseInt(words[1]).value());
        game->Resume();
      }
      // Whatever the answer, the ads are loaded again before the next step.
      game->Wait(1);
    }
  }
};

TEST_F(AdsFlow, EachPlacementOfTheDocumentedFileKeepsToItsRules) {
  StartInLobby();
  ASSERT_TRUE(Await([] { return Ads().HasCachedInterstitial() && Ads().HasCachedRewardedVideo(); }));
  // Each step ends with a second's wait.
  const char* const cases[] = {
      // A return from the background wants five minutes of play in all, and 120 s since the last ad.
      "wait=200 no=session_resume_from_background wait=110 yes=session_resume_from_background "
      "no=session_resume_from_background",
      // The others are refused for 30 s after any interstitial or video, and the background does not count.
      "wait=31 no=game_start yes=game_end_classic_lose_after_anim no=game_open_abandon wait=25 no=game_open_abandon "
      "wait=3 yes=game_open_abandon",
      "video no=game_start_restart_settings wait=25 no=game_start_restart_settings wait=3 "
      "yes=game_start_restart_settings",
      "wait=31 yes=game_end_journey_win_after_anim away=60 no=game_end_journey_lose_after_anim wait=29 "
      "yes=game_end_journey_lose_after_anim",
  };
  for (const char* script : cases) {
    SCOPED_TRACE(script);
    Play(script);
  }
}

TEST_F(AdsFlow, NoFailureOfAnAdLeavesTheGameWaitingOrInputBlocked) {
  const std::set<std::string> all = {"placeholder-rewarded", "placeholder-interstitial"};
  const struct {
    const char* failure;
    std::function<void()> prepare;
  } failures[] = {
      {"no fill", [&] { Library().failToLoad = all; }},
      {"no display", [&] { Library().failToShow = all; }},
      {"a late refusal", [&] { Library().failToShow = all, Library().answerDelay = 2; }},
      {"late answers", [] { Library().answerDelay = 2; }},
  };
  // Each moment of a game where an ad shows, whether it needs a loaded video to come, and what the game must come to.
  const struct {
    const char* moment;
    bool needsAVideo;
    std::function<void()> reach;
    std::function<bool()> goesOn;
  } moments[] = {
      {"the revive", true,
       [&] {
         Lose();
         ASSERT_TRUE(Await([&] { return game->CanTap("Revive") || game->CanTap("PlayAgain"); }));
         if (game->CanTap("Revive")) game->Tap("Revive");
       },
       [&] { return game->CanTap("PlayAgain") || AppState::GetState("") == "game"; }},
      {"the end of the offer", true, [&] { Lose(); }, [&] { return game->CanTap("PlayAgain"); }},
      {"a game lost without an offer", false,
       [&] {
         Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
         Lose();
       },
       [&] { return game->CanTap("PlayAgain"); }},
      {"a won level", false,
       [&] {
         GameStates::Get().SetGameMode(GameModes::Journey);
         Scenes::Get().Load(SceneNames::Game);
         game->Wait(2);
         // The prompt for a review, which may follow a won level in place of the ad, is not this test's.
         ReviewUsState::Get().SawThisPlaySession = true;
         GameEvents::Get().ForceGameSuccess.Raise();
         ChangeAppStateCmd::Execute("", "game-success");
       },
       // Its end screen leads on to the next level, or to the lobby after the last of a page.
       [&] { return game->CanTap("NextLevel") || game->CanTap("ToLobby"); }},
  };
  for (const auto& [failure, prepare] : failures) {
    for (const auto& [moment, needsAVideo, reach, goesOn] : moments) {
      SCOPED_TRACE(fmt::format("{} at {}", failure, moment));
      StartInLobby(prepare);
      game->Wait(3);
      const int asked = ShowsAskedFor();
      reach();
      EXPECT_TRUE(Await(goesOn));
      // Without a video, a lost game offers no revive and asks for no ad.
      EXPECT_EQ(ShowsAskedFor() > asked, !needsAVideo || Library().failToLoad.empty());
      EXPECT_TRUE(Await([&] { return IsIdle(); }));
    }
  }
}

TEST_F(AdsFlow, TheBannerTakesItsStripBelowTheGame) {
  StartInLobby();
  ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
  ASSERT_TRUE(Await([] { return Library().IsBannerVisible(); }));
  game->Wait(1);
  const Rect banner = Scenes::Get().Persistent().FindNode("AdBanner")->WorldRect();
  EXPECT_NEAR(banner.Height(), 130, 1);

  // The board's cells and the bank's blocks, and whatever can be tapped.
  std::vector<Rect> cells;
  for (const Handle<Image>& image : Scenes::Get().Active()->Root().FindAll<Image>())
    if (const Node& node = image->GetNode(); node.name == "Block" || node.name == "Face")
      cells.push_back(node.WorldRect());
  EXPECT_GT(cells.size(), 64);
  for (const Rect& rect : cells) EXPECT_FALSE(rect.Overlaps(banner)) << rect.min.y;
  for (const Tappable& tappable : ListTappable()) EXPECT_FALSE(banner.Contains(tappable.point)) << tappable.name;

  Scenes::Get().Load(SceneNames::Lobby);
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  EXPECT_FALSE(Library().IsBannerVisible());
}

}  // namespace
}  // namespace Kestrel
