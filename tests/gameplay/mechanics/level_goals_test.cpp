/*
 * Checks how a goal's type text maps to its kind, and when the level goal controller declares a
 * win. A score change, an all-collected event or a forced success makes the controller look at the
 * goals, and a win shows as the app state passing through _stateOnGoal, which the fixture counts.
 * The journey listener then moves the state on, so a test reads the final state separately. Play
 * builds all of this and must come before any score or event.
 */
#include "gameplay/mechanics/level_goals.h"

#include "gameplay/core/collecting.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/mechanic_states.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "gameplay/scoring/score_state.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/shell/app_state.h"
#include "shared/shell/event_hubs.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

TEST(GoalKindTest, AGoalsKindIsNamedByTheBeginningOfItsTypeAndScoreAnywhereInIt) {
  struct Case {
    std::string type, key;
    JourneyGoalType kind;
  };
  // Letter case is ignored and keys come out in lower case, so Balloon_Blue gives balloon. For
  // red_gem the key is empty, since gem has to stand at the beginning.
  for (const auto& [type, key, kind] : {Case{"score", "score", JourneyGoalType::Score},
                                        {"Score", "score", JourneyGoalType::Score},
                                        {"bonus_score", "score", JourneyGoalType::Score},
                                        {"Balloon_Blue", "balloon", JourneyGoalType::Balloons},
                                        {"gem_red", "gem", JourneyGoalType::Gems},
                                        {"FIREWORKS", "fireworks", JourneyGoalType::Fireworks},
                                        {"butterfly_yellow", "butterfly", JourneyGoalType::Butterflies},
                                        {"box", "box", JourneyGoalType::Boxes},
                                        {"flower_rose", "flower", JourneyGoalType::Flowers},
                                        {"apple_green", "apple", JourneyGoalType::Apple},
                                        {"curtains", "", JourneyGoalType::None},
                                        {"red_gem", "", JourneyGoalType::None},
                                        {"", "", JourneyGoalType::None}}) {
    EXPECT_EQ(GetGoalTypeFromGoalTargetTypeStringQry::Execute(type), key) << type;
    EXPECT_EQ(GetJourneyGoalsTypeQry::Execute(type), kind) << type;
  }
}

struct LevelGoalCtrlTest : JourneyTest {
  // A journey game of journey 1's one level, with these goals, watched by a controller that reports nothing.
  void Play(const std::string& goals, GameModes mode = GameModes::Journey) {
    PlayLevel(goals);
    journey.Start();  // The journey answers a won level, as in the game.
    // Play can run several times in one test, and each game counts its wins from zero.
    wins = 0;
    // The mode is set before the scene loads, so that the controller finds it in place when it
    // starts.
    GameStates::Get().SetGameMode(mode);
    LoadScene([this](Node& root) {
      ctrl = root.AddChild("Goals").Add<LevelGoalCtrl>();
      ctrl->triggerEvents = false;
    });
    AppState::Subscribe(AppState::DefaultContent, WholeRun(), [this] {
      // Counted as the state changes, because the journey's answer replaces this state before a
      // test could read it.
      if (AppState::GetState(AppState::DefaultContent) == LevelGoalCtrl::_stateOnGoal) ++wins;
    });
  }
  // The controller reacts to this call alone; the score tests raise no event of their own.
  void Score(int score) { ScoreState::SetCurrentScore(score, true); }

  JourneyGameListener journey;
  Handle<LevelGoalCtrl> ctrl;
  int wins = 0;
};

TEST_F(LevelGoalCtrlTest, ReachingTheScoreWinsOnceWhateverTheOtherGoals) {
  Play(Targets({Goal("score", 120), Goal("gem_red", 5)}));
  // One point short of the target. The next point wins although no gem was collected, since the
  // score goal hides the gem goal.
  Score(119);
  EXPECT_EQ(wins, 0);
  Score(120);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(JourneyState::JourneyCompleted());  // It was the one level.
  EXPECT_EQ(AppState::GetState(AppState::DefaultContent), "game-success");

  // The level is already won, so neither a higher score nor a forced success may count again.
  Score(500);
  GameEvents::Get().ForceGameSuccess.Raise();
  EXPECT_EQ(wins, 1);
}

TEST_F(LevelGoalCtrlTest, EachKindsAllCollectedEventChecksEveryGoal) {
  Play(Targets({Goal("gem_red", 5), Goal("balloon_blue", 3), Goal("curtains", 1)}));
  // The flag is set before the event, as the event only prompts a check of the flags. The
  // balloons' flag is still down, so this first check finds no win.
  GemsState::Get().goalCompleted = true;
  GemEvents::Get().AllGemsCollected.Raise();
  EXPECT_EQ(wins, 0);
  BalloonState::Get().goalCompleted = true;
  BalloonEvents::Get().AllBalloonsCollected.Raise();
  EXPECT_EQ(wins, 1);
}

TEST_F(LevelGoalCtrlTest, OnlyAJourneyGameWithGoalsIsWatched) {
  struct Case {
    std::string name, goals;
    GameModes mode;
  };
  // The score of 1000 is far beyond the target of 10, so a missing win is not for want of points.
  // An unknown kind on its own wins nothing here, even though the query for all goals calls such a
  // level met.
  for (const auto& [name, goals, mode] : {Case{"a classic game", Targets({Goal("score", 10)}), GameModes::Classic},
                                          {"no goals", "", GameModes::Journey},
                                          {"all disabled", Targets({Goal("score", 10, false)}), GameModes::Journey},
                                          {"an unknown kind", Targets({Goal("curtains", 1)}), GameModes::Journey}}) {
    Play(goals, mode);
    Score(1000);
    EXPECT_EQ(wins, 0) << name;
  }
}

TEST_F(LevelGoalCtrlTest, TheDevelopersWinEndsAJourneyLevelAtOnce) {
  Play(Targets({Goal("score", 120)}));
  // No score is set, so the win comes from the event alone.
  GameEvents::Get().ForceGameSuccess.Raise();
  EXPECT_EQ(wins, 1);
  EXPECT_FALSE(GameStates::Get().DidUseDebug);
  // Stops the test if there are no stats, because the next line dereferences them.
  ASSERT_TRUE(InvHandDdaState::GetCurrentLevelStats());
  EXPECT_EQ(InvHandDdaState::GetCurrentLevelStats()->attempts, 1);  // The win counts as an attempt.

  // The same goals and event in a classic game give no win, so the mode decides.
  Play(Targets({Goal("score", 120)}), GameModes::Classic);
  GameEvents::Get().ForceGameSuccess.Raise();
  EXPECT_EQ(wins, 0);
}

TEST_F(LevelGoalCtrlTest, TheProgressOfATargetIsTheScoreOrWhatItsKindCollected) {
  Play(Targets({Goal("score", 120)}));
  Score(70);
  FireworksState::Get().CollectedCount = 2;
  const auto progressOf = [](std::string type) {
    // The target of 5 does not limit the progress: a score of 70 is reported as 70.
    const JourneyGoalTargetDataModel target{.enabled = true, .targetType = std::move(type), .targetValue = 5};
    return GetJourneyGoalTargetProgressQry::Execute(&target);
  };
  EXPECT_EQ(progressOf("score"), 70);
  EXPECT_EQ(progressOf("fireworks"), 2);
  // A known kind that has collected nothing, an unknown kind and a null target all read as 0.
  EXPECT_EQ(progressOf("flower_rose"), 0);
  EXPECT_EQ(progressOf("curtains"), 0);
  EXPECT_EQ(GetJourneyGoalTargetProgressQry::Execute(nullptr), 0);
}

}  // namespace
}  // namespace Testing
