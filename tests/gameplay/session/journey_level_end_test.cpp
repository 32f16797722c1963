/*
 * Plays levels with different goals and checks that availability depends on the allowed game modes
 * and, in a journey game, on the level's goal kinds.
 */
#include "gameplay/core/game_states.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;
using JourneyLevelEndTest = JourneyTest;

TEST_F(JourneyLevelEndTest, AFeatureForSomeGoalKindsIsAvailableInALevelWithOneOfThem) {
  struct Case {
    std::string goals;
    JourneyGoalType kinds;
    bool available;
  };
  // One matching kind is enough when several are asked for, and None asks for nothing, so it
  // passes even without goals. "_red" has no kind before its underscore and matches nothing.
  for (const auto& [goals, kinds, available] :
       {Case{Targets({Goal("score", 100)}), JourneyGoalType::Score, true},
        {Targets({Goal("score", 100)}), JourneyGoalType::Gems, false},
        {Targets({Goal("gem_red", 5)}), JourneyGoalType::Gems | JourneyGoalType::Balloons, true},
        {Targets({Goal("balloon_blue", 5)}), JourneyGoalType::Gems | JourneyGoalType::Balloons, true},
        {Targets({Goal("gem_red", 5, false)}), JourneyGoalType::Gems, false},
        {Targets({Goal("_red", 5)}), JourneyGoalType::Gems, false},
        {"", JourneyGoalType::Score, false},
        {"", JourneyGoalType::None, true}}) {
    PlayLevel(goals);
    GameStates::Get().SetGameMode(GameModes::Journey);
    EXPECT_EQ(GameHelpers::IsAvailableInCurrentGameMode(GameModes::Journey | GameModes::Classic, kinds), available)
        << goals << " for " << static_cast<int>(kinds);
    GameStates::Get().SetGameMode(GameModes::Classic);
    // Goals count only in a journey game: in Classic the same kinds pass whenever the mode itself
    // is allowed, and fail when it is not.
    EXPECT_TRUE(GameHelpers::IsAvailableInCurrentGameMode(GameModes::Journey | GameModes::Classic, kinds));
    EXPECT_FALSE(GameHelpers::IsAvailableInCurrentGameMode(GameModes::Journey, kinds));
  }
}

}  // namespace
}  // namespace Testing
