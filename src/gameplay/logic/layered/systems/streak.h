// The streak: placements in a row that clear lines. It starts to rise only after `StreakEnabledAfterClears` clearing
// moves, and a run of `MaxNonClearPlacementsForStreakReset` placements without a clear ends it. Unlike the classic
// engine's, it counts no miss before it has started and gives no longer allowance after a board clear.
#pragma once

#include "gameplay/logic/layered/messages.h"
#include "shared/data/configs.h"

namespace Kestrel::Layered {

struct StreakData {
  int CurrentStreak = 0;
  int StreakResetCounter = 0;  // Placements without a clear since the streak last rose.
  int MaxNonClearPlacementsForStreakReset = 0;
  int MovesContributingToStreakCount = 0;  // Clearing moves since the streak last ended.
  // From the score-streak configuration.
  int StreakEnabledAfterClears = 0, ResetStreakAfterNonClearPlacements = 0;
  bool PointsNumberPopupShowsClearScoreOnly = false, DisableStreakMultiplierCap = false;
  int PostFullClearResetStreakAfterNonClearPlacements = 0;

  StreakData() = default;
  StreakData(int currentStreak, int streakResetCounter, int maxNonClearPlacementsForStreakReset,
             int movesContributingToStreakCount, const ScoreStreakConfig& config);

  int NonClearPlacementsUntilStreakReset() const { return MaxNonClearPlacementsForStreakReset - StreakResetCounter; }
  bool EnoughMovesContributed() const { return StreakEnabledAfterClears < MovesContributingToStreakCount; }
  bool IsStreakStarted() const { return CurrentStreak >= 1 && MovesContributingToStreakCount > 0; }
  // The counters of a fresh game, the configuration kept.
  StreakData Reset() const;

  // One placement, or one follow-up step that cleared lines. Never `Missed`: a placement without a clear answers
  // `Reset`, whether or not the streak survives it.
  StreakChange Evaluate(bool anyLineCleared);
  // Counts a placement without a clear, and ends the streak when the allowance is used up.
  void CountMiss();
  // Also raises the round's best combo.
  void Increment();

  bool operator==(const StreakData&) const = default;
};

}  // namespace Kestrel::Layered
