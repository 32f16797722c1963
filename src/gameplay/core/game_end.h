// How a game ends, for the bank and the goals, which see the end first. The session answers it with the fixed sequence
// that every ended game runs (session/game_finished.h), registered in the scopes; a caller that reports the end to
// analytics itself does so between the two halves.
#pragma once

#include "kit/analytics/game_end_reason.h"
#include "prelude.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

struct IGameEnd {
  virtual ~IGameEnd() = default;
  virtual void BeforeReport(Corvane::GameEndReason reason) = 0;
  virtual void AfterReport(Corvane::GameEndReason reason) = 0;
  // Stops the game's stopwatch and tells analytics that the game ended for this reason.
  virtual void Report(std::string reason, std::optional<Progression<int>> sagaChestProgression,
                      std::optional<Progression<int>> puzzleChestProgression) = 0;
};

}  // namespace Kestrel
