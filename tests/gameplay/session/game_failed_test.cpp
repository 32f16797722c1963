/*
 * Checks when a failed game may be revived and what the offer then shows. The rule tests set
 * remote config, scores and revives used, and ask GameFailedCtrl directly. The offer tests build
 * the revive screen by hand, register a fake league progress in a scope, and open the offer by
 * changing the app state. The fake is shared between the test and the container, so the test can
 * change its count between two offers and read back what was tinted.
 */
#include "gameplay/session/game_failed.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/core/game_states.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/league_revive.h"
#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using ReviveRuleTest = Testing::AppTest;

TEST_F(ReviveRuleTest, AClassicGameMustHaveComeFarEnough) {
  Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": true, "maxRevive": 2,
      "minimumScoreForRevive": 200, "minimumTargetObjectivePercentageForRevive": 50}}})");
  GameStates::Get().SetGameMode(GameModes::Classic);
  struct Case {
    int best, score, revivesUsed;
    bool offered;
  };
  // The score must reach both the fixed minimum of 200 and half of the best. With a best of 1000
  // the half decides: 499 is refused and 500 passes. With a best of 300 the half is only 150, so
  // the 200 decides. The third row has the score but has used both revives.
  for (const auto [best, score, revivesUsed, offered] : {Case{1000, 499, 0, false},
                                                         {1000, 500, 1, true},
                                                         {1000, 500, 2, false},
                                                         {300, 199, 0, false},
                                                         {300, 200, 0, true}}) {
    ScoreState::SetCurrentScore(score, false);
    ScoreState::SetScoreForType(ScoreTypes::BestEver, best);
    ReviveState::Get().ReviveCount = revivesUsed;
    EXPECT_EQ(GameFailedCtrl::CanRevive(), offered) << score << " of " << best << " after " << revivesUsed;
  }

  // The last row above was offered a revive, so the previous game mode alone causes this refusal.
  GameStates::Get().SetPreviousGameMode(GameModes::Tutorial);
  EXPECT_FALSE(GameFailedCtrl::CanRevive());
}

struct Blocks final : ILeagueReviveProgress {
  bool ShouldShowGameplayProgress() override { return collected > 0; }
  int CollectedTiles() override { return collected; }
  std::string ActiveLeagueColour() override { return "Green"; }
  // Records each call instead of colouring anything, so a test can check which image was tinted,
  // how often and in what colour.
  void Tint(Image& tile, const std::string& colour) override { tinted.emplace_back(&tile, colour); }
  int collected = 0;
  std::vector<std::pair<Image*, std::string>> tinted;
};

struct ReviveOfferTest : Testing::AppTest {
  ReviveOfferTest() {
    // The scope is set up before the scene loads, so the league progress is already registered
    // when the screen's components are added.
    Instantiate(Scenes::Get().Persistent(), [this](Node& parent) -> Node& {
      Node& node = parent.AddChild("Scope");
      node.Add<LifetimeScope>().configure = [this](Container& builder) {
        builder.RegisterInstance(blocks).As<ILeagueReviveProgress>();
      };
      return node;
    });
    LoadScene([this](Node& root) {
      revive = root.Add<GameReviveCtrl>();
      revive->reviveCanvas = root.AddChild("Canvas");
      revive->artAhead = root.AddChild("ArtAhead").SetActive(false);
      revive->textsAhead = root.AddChild("TextsAhead").SetActive(false);
      revive->btnRevive = root.AddChild("Revive").Add<Button>();
      revive->txtCountdown = root.AddChild("Countdown").Add<Text>();
      revive->txtRevives = root.AddChild("Revives").Add<Text>();
      revive->imgCountdownCircle = root.AddChild("Circle").Add<Image>();
      revive->gradientPivot = root.AddChild("Pivot");
      view = root.Add<ReviveScreenView>();
      // Starts hidden, so a visible container later means that the offer itself switched it on.
      view->container = root.AddChild("League").SetActive(false);
      view->countText = view->container->Add<Text>();
      view->tile = view->container->AddChild("Tile").Add<Image>();
      revive->reviveScreenView = view;
    });
  }
  void Offer() {
    // Leaves the revive state first, so that setting it is a real change on a second call too.
    AppState::SetState(AppStateConstants::GameFailed, "none");
    AppState::SetState(AppStateConstants::GameFailed, GameFailedCtrl::Revive);
  }

  // Members are made before the constructor's body runs, so the scope can register this object
  // there.
  std::shared_ptr<Blocks> blocks = std::make_shared<Blocks>();
  Handle<GameReviveCtrl> revive;
  Handle<ReviveScreenView> view;
};

TEST_F(ReviveOfferTest, TheOfferShowsThisGamesLeagueBlocksInTheLeaguesColourOnlyWhenThereAreAny) {
  Offer();
  EXPECT_FALSE(view->container->IsActiveSelf());
  // With nothing collected the tile must not be tinted either, which lets the later count of one
  // belong to the second offer alone.
  EXPECT_TRUE(blocks->tinted.empty());

  blocks->collected = 12;
  Offer();
  EXPECT_TRUE(view->container->IsActiveSelf());
  EXPECT_EQ(view->countText->text, "12 league blocks will be lost");
  ASSERT_EQ(blocks->tinted.size(), 1u);
  // The colour must be the one the league progress reports, and the image the view's own tile.
  EXPECT_EQ(blocks->tinted[0], std::pair(view->tile.Get(), std::string("Green")));
}

}  // namespace
}  // namespace Kestrel
