/*
 * Asks the goal queries about levels built from goal text and compares the answers with a table.
 * The queries take no level as an argument: they read the one that PlayLevel installed, together
 * with the current score and the states of the mechanics, so these are set before each round of
 * questions. An enabled score goal hides the mechanic goals from all of the queries in the table.
 */
#include "gameplay/core/level_goal_queries.h"

#include "gameplay/mechanics/mechanic_states.h"
#include "gameplay/scoring/score_state.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

using LevelGoalQueriesTest = JourneyTest;

TEST_F(LevelGoalQueriesTest, AnEnabledScoreGoalHidesEveryOtherGoalAndNoListDiffersFromAnEmptyOne) {
  struct Case {
    std::string name, goals;
    int score;
    int enabled;  // -1 for no list.
    // A target of -1 means that the level has no visible goal of that kind.
    int scoreTarget, boxTarget, fireworksTarget;
    bool fireworksRecord, includesGem, includesBox;
    // Without a list there is no answer, whereas a list with nothing enabled counts as met.
    std::optional<bool> allMet;
    // The share is not capped at 1. It is -1 where no goal can be measured, and 0 where mechanic
    // goals have collected nothing yet.
    float completion;
  };
  // A score of 30 against 120 gives 0.25. With score goals of 500 and 1000, a score of 700 gives
  // 700 / 500 = 1.4 from the first, yet the level is not met, because the later goal still needs
  // 1000.
  const std::vector<Case> cases{
      {"no goals block", "", 0, -1, -1, -1, -1, false, false, false, std::nullopt, -1},
      {"no target list", "{}", 0, -1, -1, -1, -1, false, false, false, std::nullopt, -1},
      {"an empty target list", R"({"targets":[]})", 0, 0, -1, -1, -1, false, false, false, true, -1},
      {"all disabled", Targets({Goal("score", 100, false), Goal("gem_red", 5, false)}), 0, 0, -1, -1, -1, false, false,
       false, true, -1},
      {"score hides gems and balloons", Targets({Goal("gem_red", 5), Goal("score", 120), Goal("balloon_blue", 3)}), 30,
       1, 120, -1, -1, false, false, false, false, 0.25f},
      {"score reached", Targets({Goal("score", 120), Goal("gem_red", 5)}), 120, 1, 120, -1, -1, false, false, false,
       true, 1},
      {"a capital S is a score goal but not its target", Targets({Goal("Score", 100)}), 100, 1, -1, -1, -1, false,
       false, false, true, 1},
      {"the later of two score goals decides", Targets({Goal("score", 500), Goal("score", 1000)}), 700, 2, 500, -1, -1,
       false, false, false, false, 1.4f},
      {"mechanic goals, none collected yet", Targets({Goal("gem_red", 5), Goal("Box", 3), Goal("fireworks", 4)}), 0, 3,
       -1, 3, 4, true, true, true, false, 0},
      {"fireworks in capitals have a count but no record", Targets({Goal("FIREWORKS", 4)}), 0, 1, -1, -1, 4, false,
       false, false, false, 0},
      {"an unknown kind is skipped", Targets({Goal("curtains", 2)}), 0, 1, -1, -1, -1, false, false, false, true, -1},
  };
  for (const Case& c : cases) {
    PlayLevel(c.goals);
    ScoreState::SetCurrentScore(c.score, false);
    SCOPED_TRACE(c.name);
    const auto enabled = GetEnabledLevelGoalsQry::Execute();
    // Turns a missing list into the table's -1, so that it stays distinct from an empty list's 0.
    EXPECT_EQ(enabled ? static_cast<int>(enabled->size()) : -1, c.enabled);
    EXPECT_EQ(GetLevelGoalsScoreTargetQry::Execute(), c.scoreTarget);
    EXPECT_EQ(GetLevelGoalsBoxTargetCountQry::Execute(), c.boxTarget);
    EXPECT_EQ(GetLevelGoalsFireworksTargetCountQry::Execute(), c.fireworksTarget);
    EXPECT_EQ(GetLevelGoalsFireworksTargetDataModelQry::Execute().has_value(), c.fireworksRecord);
    // The goals are written as gem_red, so asking in capitals also checks that case is ignored.
    EXPECT_EQ(DoesCurrentGoalsIncludeTypeQry::Execute("GEM"), c.includesGem);
    // A missing list and an empty one both count as 0 here.
    EXPECT_EQ(GetAllGemGoalsQry::Execute().value_or(LevelGoals()).size(), c.includesGem ? 1u : 0u);
    EXPECT_EQ(DoesCurrentGoalsIncludeBoxesQry::Execute(), c.includesBox);
    EXPECT_EQ(DidCompleteAllMultiGoalsQry::Execute(), c.allMet);
    EXPECT_FLOAT_EQ(GetCompletionPercentageAcrossEnabledGoalsQry::Execute(), c.completion);
  }
}

TEST_F(LevelGoalQueriesTest, AMechanicGoalIsMetByItsStatesFlagAndTheKindsOfAListAllCount) {
  PlayLevel(Targets({Goal("gem_red", 5), Goal("balloon_blue", 3)}));
  EXPECT_EQ(DidCompleteAllMultiGoalsQry::Execute(), false);
  // Just the flag is set and no gem is counted, which shows that the flag alone decides.
  GemsState::Get().goalCompleted = true;
  EXPECT_EQ(DidCompleteAllMultiGoalsQry::Execute(), false);
  BalloonState::Get().goalCompleted = true;
  EXPECT_EQ(DidCompleteAllMultiGoalsQry::Execute(), true);

  EXPECT_FALSE(GetScoreGoalQry::Execute());
  EXPECT_THAT(GetAllBalloonGoalsQry::Execute().value_or(LevelGoals()),
              testing::ElementsAre(testing::Field(&JourneyGoalTargetDataModel::targetValue, 3)));
  // The fallback holds one blank goal, so a size of 0 can come only from a list that exists and is
  // empty.
  EXPECT_FALSE(GetAllAppleGoalsQry::Execute().value_or(LevelGoals{{}}).size());
}

TEST_F(LevelGoalQueriesTest, TheMechanicSettingsFallBackToTheirDefaults) {
  // This test plays no level of its own. No mechanic is reported, yet the configs still come back
  // with values to read.
  EXPECT_FALSE(DoesCurrentLevelIncludeMechanicQry::Execute(MechanicBlockTypes::Gem));
  EXPECT_TRUE(GetAppleCrateSpawningConfigQry::Execute());
  EXPECT_EQ(GetJourneyFlowerConfigQry::Execute()->maxOnScreen, FlowerConfigDataModel().maxOnScreen);
}

}  // namespace
}  // namespace Testing
