/*
 * Checks how the goals left in a level are worked out while a move is still running. Targets live
 * with the gem mechanic, and the goals object reads them from there. Collections of a move are
 * first held back and subtracted from what is left; ReportCollections then hands them to the
 * mechanic.
 */
#include "gameplay/logic/layered/game_goals.h"

#include "gameplay/mechanics/gems/gems.h"
#include "shared/data/goals.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;

struct GameGoalsTest : AppTest {
  GameState state;
  GameGoals goals{state};

  static std::shared_ptr<GemTargetDataModel> Gem(int variant, int target, int collected) {
    auto gem = std::make_shared<GemTargetDataModel>();
    gem->gem = std::make_shared<GemDataModel>();
    gem->gem->imageLutIdx = variant;
    gem->targetCount = target;
    gem->CollectedCount = collected;
    return gem;
  }
};

TEST_F(GameGoalsTest, MetGoalsAreGoneAndCollectionsReachTheMechanic) {
  // Gem 21 is already met with 10 of 10, and the null entry must be passed over, so gem 22 is the
  // one active goal with 5 - 1 = 4 left.
  GemsState::SetMultiGemTargetDataModels({Gem(21, 10, 10), Gem(22, 5, 1), nullptr});
  std::vector<GoalState> active;
  goals.GetActiveGoalsOfType(JourneyGoalType::Gems, active);
  EXPECT_EQ(active, (std::vector<GoalState>{{1, 5, TileVariant{22}}}));
  EXPECT_EQ(goals.GetGoalsLeft(JourneyGoalType::Gems, TileVariant{21}), 0);
  EXPECT_EQ(goals.GetGoalsLeft(JourneyGoalType::Gems, TileVariant{22}), 4);

  // A move's collections are counted at once and reach the mechanic when it has settled.
  const auto gems = GemsState::GetGemTargetsArr();
  // Three more are counted at once: 5 - 1 - 3 = 1 left, while the mechanic's own count stays at 1.
  goals.IncrementGoalState(JourneyGoalType::Gems, TileVariant{22}, 3);
  EXPECT_EQ(goals.GetGoalsLeft(JourneyGoalType::Gems, TileVariant{22}), 1);
  EXPECT_EQ(gems[1]->CollectedCount, 1);
  goals.ReportCollections();
  EXPECT_EQ(gems[1]->CollectedCount, 4);
  // Reporting must also empty the held count. The mechanic now has 4, so 5 - 4 = 1 is left;
  // subtracting the 3 again would give -2.
  EXPECT_EQ(goals.GetGoalsLeft(JourneyGoalType::Gems, TileVariant{22}), 1);
  std::vector<std::pair<TileVariant, int>> unachieved;
  goals.GetUnachievedGoalsOfTargetType(JourneyGoalType::Gems, unachieved);
  EXPECT_EQ(unachieved, (std::vector<std::pair<TileVariant, int>>{{TileVariant{22}, 1}}));

  // Kinds without targets in this level have no goals.
  for (JourneyGoalType type : {JourneyGoalType::None, JourneyGoalType::Boxes, JourneyGoalType::Curtain,
                               JourneyGoalType::Score, JourneyGoalType::Balloons}) {
    std::vector<GoalState> none;
    goals.GetActiveGoalsOfType(type, none);
    EXPECT_TRUE(none.empty()) << static_cast<int>(type);
  }
}

}  // namespace
}  // namespace Testing
