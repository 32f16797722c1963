#include "gameplay/session/game_finished.h"
#include "gameplay/session/game_states.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;
using JourneyLevelEndTest = JourneyTest;

TEST_F(JourneyLevelEndTest, AWinReturnsToTheLobbyAfterTheLastLevelOfAPageOrOfTheJourney) {
  struct Case {
    std::vector<int> pages;
    std::vector<int> returningLevels;
  };
  for (const auto& [pages, returning] :
       {Case{{}, {5}}, Case{{6}, {5}}, Case{{2, 3, 1}, {1, 4, 5}}, Case{{2}, {1, 5}}}) {
    PlayJourney(Levels(6, pages));
    for (int level = 0; level < 6; ++level) {
      JourneyState::SetCurrentLevelIndex(level);
      const bool expected = std::ranges::find(returning, level) != returning.end();
      EXPECT_EQ(GetShouldReturnToLobbyAfterGameSuccessQry::Execute(), expected)
          << "level " << level << " on pages " << Join(pages, ",");
    }
  }
}

TEST_F(JourneyLevelEndTest, AFeatureForSomeGoalKindsIsAvailableInALevelWithOneOfThem) {
  struct Case {
    std::string goals;
    JourneyGoalType kinds;
    bool available;
  };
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
    EXPECT_TRUE(GameHelpers::IsAvailableInCurrentGameMode(GameModes::Journey | GameModes::Classic, kinds));
    EXPECT_FALSE(GameHelpers::IsAvailableInCurrentGameMode(GameModes::Journey, kinds));
  }
}

}  // namespace
}  // namespace Testing
