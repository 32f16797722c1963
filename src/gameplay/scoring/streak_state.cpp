/*
 * Counts a streak of clearing moves and the misses it can survive. OnShapePlaced sends a placement
 * either to Miss or on to a longer streak, and both change the count through SetStreak, which also
 * renews the allowance of misses.
 */
#include "gameplay/scoring/streak_state.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "shared/content/game_server_state.h"
#include "shared/data/config_providers.h"

namespace Kestrel {
namespace {

// Any change of the count starts a fresh allowance.
void SetStreak(int count) {
  StreakState& streak = StreakState::Get();
  streak.StreakResetCounter = 0;
  streak.MaxNonClearPlacementsForStreakReset = StreakState::ScoreStreakConfig()->resetStreakAfterNonClearPlacements;
  // Set last, so that whoever observes the count finds the counter and the allowance already
  // renewed.
  streak.StreakCount.SetValue(count);
}

void Miss() {
  StreakState& streak = StreakState::Get();
  int& clearingMoves = GameStates::Get().MovesContributingToStreakCount;
  // With no streak and no clearing moves towards one, there is nothing to lose.
  if (streak.StreakCount.GetValue() < 1 && clearingMoves < 1) return;
  ++streak.StreakResetCounter;
  StreakEvents::Get().StreakMissed.Raise();
  // With an allowance of 3, two misses leave 1 and the streak lives; the third leaves 0 and ends
  // it.
  if (StreakState::NonClearPlacementsUntilStreakReset() >= 1) return;
  clearingMoves = 0;
  SetStreak(0);
}

}  // namespace

bool StreakState::OnShapePlaced(bool lineCleared) {
  if (!lineCleared) {
    Miss();
    return false;
  }
  // The present move isn't counted yet. With a threshold of 2, the first two clears see 0 and 1,
  // and the third sees 2 and starts the streak at 1.
  if (GameStates::Get().MovesContributingToStreakCount < ScoreStreakConfig()->streakEnabledAfterClears) return false;
  const int count = Get().StreakCount.GetValue() + 1;
  SetStreak(count);
  int& maxCombo = GameStats::Get().CurrentRound.maxCombo;
  maxCombo = std::max(maxCombo, count);
  return true;
}

void StreakState::OnBoardCleared() {
  // Must follow the OnShapePlaced call of the same move, whose SetStreak would put the normal
  // allowance back.
  Get().MaxNonClearPlacementsForStreakReset = ScoreStreakConfig()->postFullClearResetStreakAfterNonClearPlacements;
}

void StreakState::ResetAll() { SetStreak(0); }

int StreakState::NonClearPlacementsUntilStreakReset() {
  return Get().MaxNonClearPlacementsForStreakReset - Get().StreakResetCounter;
}

int StreakState::ActiveStreakCount() {
  const auto& engine = IGameplayCompatibility::Instance();
  return engine ? engine->GetStreakInfo().StreakCount : Get().StreakCount.GetValue();
}

std::shared_ptr<const ScoreStreakConfig> StreakState::ScoreStreakConfig() {
  return CurrentConfig<Kestrel::ScoreStreakConfig>();
}

const ScoreStreakMechanicDataModel& StreakState::ScoreStreakMechanicDataModel() {
  return GameServerState::Get().GameServerConfig.ScoreStreakMechanicData.GetValue();
}

}  // namespace Kestrel
