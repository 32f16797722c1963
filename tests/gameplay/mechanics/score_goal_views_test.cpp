/*
 * Feeds points to the score bar of a journey level and reads back its width, its texts and how
 * often it reports the goal. Bar must come first in a test: it loads a level with one score goal,
 * builds the scene, resets the counter and shows the bar. Points then need running time to land,
 * because the count takes half a second.
 */
#include "gameplay/mechanics/score_goal_views.h"

#include "gameplay/core/game_states.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/score_state.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct ScoreGoalHudTest : JourneyTest {
  ScoreGoalHudCtrl& Bar(int goal) {
    PlayLevel(Targets({Goal("score", goal)}));
    GameStates::Get().SetGameMode(GameModes::Journey);
    reached = 0;
    LoadScene([&](Node& root) {
      root.Add<UiManager>();
      Node& node = root.AddChild("Bar");
      bar = node.Add<ScoreGoalHudCtrl>();
      bar->scoreText = node.AddChild("Score").Add<Text>();
      bar->goalText = node.AddChild("Goal").Add<Text>();
      bar->progressBar = node.AddChild("Fill");
      bar->goalReachedCircle = node.AddChild("Reached");
      bar->goalTargetArea = node.AddChild("Area");
      bar->widthAtStart = 100;
      bar->widthAtEnd = 500;
      bar->duration = 0.5f;
      bar->onGoalReached.Subscribe(*bar, [this] { ++reached; });
    });
    bar->ShowScoreHud();
    return *bar;
  }
  float Width() const { return bar->progressBar->size.x; }

  Handle<ScoreGoalHudCtrl> bar;
  int reached = 0;
};

TEST_F(ScoreGoalHudTest, LandingPointsFillTheBarUpToTheGoalAndReachItOnce) {
  ScoreGoalHudCtrl& hud = Bar(1000);
  EXPECT_EQ(Width(), 100);
  EXPECT_EQ(hud.goalText->text, "1,000");
  EXPECT_EQ(UiManager::Instance()->GetHudTargetRectTransform("score"), hud.goalTargetArea.Get());
  EXPECT_FALSE(hud.goalReachedCircle->IsActiveSelf());

  hud.AddPoints(300);
  RunSeconds(0.6);
  // The fill goes from 100 to 500, so 300 of 1,000 points give 100 + 400 * 0.3 = 220.
  EXPECT_FLOAT_EQ(Width(), 220);
  EXPECT_EQ(hud.scoreText->text, "300");
  hud.AddPoints(500);
  RunSeconds(0.6);
  EXPECT_FLOAT_EQ(Width(), 420);
  EXPECT_EQ(reached, 0);

  // The total is now 1,200, past the goal.
  hud.AddPoints(400);
  RunSeconds(0.2);
  EXPECT_EQ(reached, 0);  // Not before the count ends.
  RunSeconds(0.4);
  EXPECT_EQ(reached, 1);
  EXPECT_FLOAT_EQ(Width(), 500);
  EXPECT_EQ(hud.scoreText->text, "1,000");  // The count stops at the goal.
  EXPECT_TRUE(hud.goalReachedCircle->IsActiveSelf());
}

// A goal of zero leaves no fraction to fill, so the bar starts at its end width, yet the goal is
// still reported once.
TEST_F(ScoreGoalHudTest, AGoalOfNothingIsAFullBar) {
  Bar(0);
  EXPECT_EQ(Width(), 500);
  bar->AddPoints(10);
  RunSeconds(0.6);
  EXPECT_EQ(Width(), 500);
  EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace Testing
