#include "gameplay/logic/layered/systems/streak.h"

#include "gameplay/session/game_stats.h"

namespace Kestrel::Layered {

StreakData::StreakData(int currentStreak, int streakResetCounter, int maxNonClearPlacementsForStreakReset,
                       int movesContributingToStreakCount, const ScoreStreakConfig& config)
    : CurrentStreak(currentStreak),
      StreakResetCounter(streakResetCounter),
      MaxNonClearPlacementsForStreakReset(maxNonClearPlacementsForStreakReset),
      MovesContributingToStreakCount(movesContributingToStreakCount),
      StreakEnabledAfterClears(config.streakEnabledAfterClears),
      ResetStreakAfterNonClearPlacements(config.resetStreakAfterNonClearPlacements),
      PointsNumberPopupShowsClearScoreOnly(config.pointsNumberPopupShowsClearScoreOnly),
      DisableStreakMultiplierCap(config.disableStreakMultiplierCap),
      PostFullClearResetStreakAfterNonClearPlacements(config.postFullClearResetStreakAfterNonClearPlacements) {}

StreakData StreakData::Reset() const {
  StreakData fresh = *this;
  fresh.CurrentStreak = fresh.StreakResetCounter = fresh.MovesContributingToStreakCount = 0;
  fresh.MaxNonClearPlacementsForStreakReset = ResetStreakAfterNonClearPlacements;
  return fresh;
}

StreakChange StreakData::Evaluate(bool anyLineCleared) {
  if (anyLineCleared) {
    if (++MovesContributingToStreakCount <= StreakEnabledAfterClears) return StreakChange::None;
    Increment();
    return StreakChange::Increased;
  }
  if (CurrentStreak < 1 || MovesContributingToStreakCount < 1) return StreakChange::None;
  CountMiss();
  return StreakChange::Reset;
}

void StreakData::CountMiss() {
  if (++StreakResetCounter < MaxNonClearPlacementsForStreakReset) return;
  *this = Reset();
}

void StreakData::Increment() {
  ++CurrentStreak;
  StreakResetCounter = 0;
  MaxNonClearPlacementsForStreakReset = ResetStreakAfterNonClearPlacements;
  int& best = GameStats::Get().CurrentRound.maxCombo;
  best = std::max(best, CurrentStreak);
}

}  // namespace Kestrel::Layered
