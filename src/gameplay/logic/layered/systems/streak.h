// The streak: placements in a row that clear lines. It starts to rise only after `StreakEnabledAfterClears` clearing
// moves, and a run of `MaxNonClearPlacementsForStreakReset` placements without a clear ends it. Unlike the classic
// engine's, it counts no miss before it has started and gives no longer allowance after a board clear.
#pragma once

#include "gameplay/logic/layered/messages.h"
#include "shared/data/configs.h"

namespace Kestrel::Layered {

// TODO(layered-engine): the game state's own, once the board's state is in.
struct StreakData {
  int CurrentStreak = 0;
  int StreakResetCounter = 0;  // Placements without a clear since the streak last rose.
  int MaxNonClearPlacementsForStreakReset = 0;
  int MovesContributingToStreakCount = 0;  // Clearing moves since the streak last ended.
  // From the score-streak configuration.
  int StreakEnabledAfterClears = 0;
  int ResetStreakAfterNonClearPlacements = 0;
  bool PointsNumberPopupShowsClearScoreOnly = false;
  bool DisableStreakMultiplierCap = false;
  int PostFullClearResetStreakAfterNonClearPlacements = 0;

  static StreakData Make(int currentStreak, int streakResetCounter, int maxNonClearPlacementsForStreakReset,
                         int movesContributingToStreakCount, const ScoreStreakConfig& config) {
    return {currentStreak,
            streakResetCounter,
            maxNonClearPlacementsForStreakReset,
            movesContributingToStreakCount,
            config.streakEnabledAfterClears,
            config.resetStreakAfterNonClearPlacements,
            config.pointsNumberPopupShowsClearScoreOnly,
            config.disableStreakMultiplierCap,
            config.postFullClearResetStreakAfterNonClearPlacements};
  }
  int NonClearPlacementsUntilStreakReset() const { return MaxNonClearPlacementsForStreakReset - StreakResetCounter; }
  StreakData Reset() const {
    StreakData reset = *this;
    reset.CurrentStreak = reset.StreakResetCounter = reset.MovesContributingToStreakCount = 0;
    reset.MaxNonClearPlacementsForStreakReset = ResetStreakAfterNonClearPlacements;
    return reset;
  }
  bool operator==(const StreakData&) const = default;
};

// One placement, or one follow-up step that cleared lines. Never `Missed`: a placement without a clear answers `Reset`,
// whether or not the streak survives it.
StreakChange EvaluateStreak(StreakData& streak, bool anyLineCleared);
// Counts a placement without a clear, and ends the streak when the allowance is used up.
void ResetStreak(StreakData& streak);
// Also raises the round's best combo.
void IncrementStreak(StreakData& streak);

}  // namespace Kestrel::Layered
