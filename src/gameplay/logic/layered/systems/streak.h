// The streak: placements in a row that clear lines. It starts to rise only after `StreakEnabledAfterClears` clearing
// moves, and a run of `MaxNonClearPlacementsForStreakReset` placements without a clear ends it. Unlike the classic
// engine's, it counts no miss before it has started and gives no longer allowance after a board clear.
#pragma once

#include "gameplay/logic/layered/game_state.h"

namespace Kestrel::Layered {

// One placement, or one follow-up step that cleared lines. Never `Missed`: a placement without a clear answers `Reset`,
// whether or not the streak survives it.
StreakChange EvaluateStreak(StreakData& streak, bool anyLineCleared);
// Counts a placement without a clear, and ends the streak when the allowance is used up.
void ResetStreak(StreakData& streak);
// Also raises the round's best combo.
void IncrementStreak(StreakData& streak);

}  // namespace Kestrel::Layered
