/*
 * Counts clearing moves and misses in the caller's StreakData, where a clear raises the streak and
 * a miss uses up its allowance.
 */
#include "gameplay/logic/layered/systems/streak.h"

#include "gameplay/core/game_stats.h"

namespace Kestrel::Layered {

StreakChange EvaluateStreak(StreakData& streak, bool anyLineCleared) {
  if (anyLineCleared) {
    // With StreakEnabledAfterClears at 2, the first two clearing moves answer None and the third
    // makes the streak 1.
    if (++streak.MovesContributingToStreakCount <= streak.StreakEnabledAfterClears) return StreakChange::None;
    IncrementStreak(streak);
    return StreakChange::Increased;
  }
  if (streak.CurrentStreak < 1 || streak.MovesContributingToStreakCount < 1) return StreakChange::None;
  ResetStreak(streak);
  return StreakChange::Reset;
}

void ResetStreak(StreakData& streak) {
  // With an allowance of 3, two misses only raise the counter and the third replaces the data.
  if (++streak.StreakResetCounter < streak.MaxNonClearPlacementsForStreakReset) return;
  streak = streak.Reset();
}

void IncrementStreak(StreakData& streak) {
  ++streak.CurrentStreak;
  streak.StreakResetCounter = 0;
  streak.MaxNonClearPlacementsForStreakReset = streak.ResetStreakAfterNonClearPlacements;
  int& best = GameStats::Get().CurrentRound.maxCombo;
  best = std::max(best, streak.CurrentStreak);
}

}  // namespace Kestrel::Layered
