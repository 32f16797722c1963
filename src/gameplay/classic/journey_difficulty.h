// In the journey the invisible hand adapts to the player: one who needs fewer attempts than a level expects is dealt
// more terminators and fewer perfect fits, one who struggles the reverse. The game server may replace the expected
// attempts and some of the limits level by level. The terminator step is
// GetShapesBasedOnScoresQry::CalculateDdaOverrides, and the choice of settings
// SetGameStateValuesCmd::SetInvHandDdaConfig.
#pragma once

#include "kit/analytics/game_end_reason.h"
#include "prelude.h"

namespace Kestrel {

// Scales this bank's perfect-fit value, from the comparison that the terminator step last made.
struct HandleAndSetDdaPerfectFitMultiplierCmd {
  static void Execute();
};

// After a game: a won journey level moves the server's settings of that level on.
struct TriggerUseMlConfigJourneyLevelCmd {
  static void Execute(Corvane::GameEndReason reason);
};

// The level number by which the server knows a level: the saga's level index + 1.
struct GetMlJourneyLevelQry {
  static int Execute();
};

}  // namespace Kestrel
