#include "gameplay/session/game_failed.h"

#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_states.h"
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

  GameStates::Get().SetPreviousGameMode(GameModes::Tutorial);
  EXPECT_FALSE(GameFailedCtrl::CanRevive());
}

}  // namespace
}  // namespace Kestrel
