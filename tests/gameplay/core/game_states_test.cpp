/*
 * Checks the state of a game and the player's counters: how the order of modes marks a first game,
 * when field changes reach the log, and which counters outlast a restart or a new day.
 */
#include "gameplay/core/game_states.h"

#include "gameplay/core/game_stats.h"
#include "shared/debug/debug_item.h"
#include "shared/debug/debug_options.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using GameStatesTest = AppTest;

TEST_F(GameStatesTest, OnlyTheGameStraightAfterTheTutorialIsTheFirst) {
  GameStates& states = GameStates::Get();
  states.SetGameMode(GameModes::Tutorial);
  states.SetGameMode(GameModes::Classic);
  EXPECT_TRUE(states.IsFirstGame());
  states.SetGameMode(GameModes::Classic);
  EXPECT_FALSE(states.IsFirstGame());
}

TEST_F(GameStatesTest, ChangesAreTracedOnlyWhileTheOptionIsOn) {
  // The test and the debug state share this one config object, so the toggle set below is seen by
  // the game state.
  const auto options = DebugState::Get().DebugConfig = std::make_shared<LightweightDebugConfig>();
  GameStates::Get().TerminatorCurveVal = 0.5f;
  EXPECT_FALSE(Logged("[GameState]"));
  DebugConfigExtensions::Toggle(options, "", GameplayDebugCategory::ShowGameStateLogs).ToggleSetter(true);
  GameStates::Get().ResetBeforeRound();
  EXPECT_TRUE(Logged("[GameState] Change TerminatorCurveVal field from 0.5 to 0"));
}

TEST_F(GameStatesTest, DailyCountersStartAgainOnANewDayAndTotalsDoNot) {
  GameStats::Get().IncPlayerTotalPlaySessions();
  // The count of 2 below shows that the daily counter is stored and read back. The next day it
  // restarts at 1 while the total reaches 3.
  Restart();
  GameStats::Get().IncPlayerTotalPlaySessions();
  EXPECT_EQ(GameStats::Get().PlayerTotalPlaySessionsToday, 2);
  Clock::Get().Advance(TimeSpan::FromDays(1));
  GameStats::Get().IncPlayerTotalPlaySessions();
  EXPECT_EQ(GameStats::Get().PlayerTotalPlaySessionsToday, 1);
  EXPECT_EQ(GameStats::Get().PlayerTotalPlaySessions, 3);
}

}  // namespace
}  // namespace Testing
