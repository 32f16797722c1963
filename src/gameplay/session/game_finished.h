// What happens once at the start and once at the end of every game, however it ends.
#pragma once

#include "gameplay/core/game_end.h"
#include "kit/analytics/game_end_reason.h"
#include "prelude.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

struct TriggerGameStartedCmd {
  static void Execute();
};

// A caller that reports the end to analytics itself does so between the two halves.
struct TriggerGameFinishedCmd {
  static void Execute(Corvane::GameEndReason reason);
  static void ExecutePreAnalyticsActions(Corvane::GameEndReason reason);
  static void ExecutePostAnalyticsActions(Corvane::GameEndReason reason);
};

// Stops the game's stopwatch and tells analytics that the game ended for this reason: "win", "lose" or "abandon".
void ReportGameEnded(std::string reason, std::optional<Progression<int>> sagaChestProgression = std::nullopt,
                     std::optional<Progression<int>> puzzleChestProgression = std::nullopt);

// The bank's and the goals' way to the two commands above.
struct GameEnd : IGameEnd {
  void BeforeReport(Corvane::GameEndReason reason) override {
    TriggerGameFinishedCmd::ExecutePreAnalyticsActions(reason);
  }
  void AfterReport(Corvane::GameEndReason reason) override {
    TriggerGameFinishedCmd::ExecutePostAnalyticsActions(reason);
  }
  void Report(std::string reason, std::optional<Progression<int>> sagaChestProgression,
              std::optional<Progression<int>> puzzleChestProgression) override {
    ReportGameEnded(std::move(reason), sagaChestProgression, puzzleChestProgression);
  }
};

}  // namespace Kestrel
