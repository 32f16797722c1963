/*
 * Runs the steps around a game's start and end and builds the report of the end. Finishing has two
 * halves: the first raises GameEnding, and the second informs the modules, resets the grid
 * elements and raises GameFinished. Execute runs both in a row and reports nothing itself, so its
 * callers call ReportGameEnded separately if they want a report.
 */
#include "gameplay/session/game_finished.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/journey_difficulty.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_length.h"
#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/powerups/core/powerups_flow.h"
#include "gameplay/session/mode_entry.h"

namespace Kestrel {

void TriggerGameStartedCmd::Execute() { DynamicGridElementState::Reset(); }

void TriggerGameFinishedCmd::Execute(Corvane::GameEndReason reason) {
  ExecutePreAnalyticsActions(reason);
  ExecutePostAnalyticsActions(reason);
}

void TriggerGameFinishedCmd::ExecutePreAnalyticsActions(Corvane::GameEndReason reason) {
  GameEvents::Get().GameEnding.Raise(reason);
}

void TriggerGameFinishedCmd::ExecutePostAnalyticsActions(Corvane::GameEndReason reason) {
  // Both modules and the grid elements are dealt with before GameFinished is raised, so its
  // listeners see them as the end leaves them.
  StraightToGameplayModule::TriggerGameFinishedActionsCmd::Execute(reason);
  PowerupsModule::TriggerGameFinishedActionsCmd::Execute(reason);
  DynamicGridElementState::Reset();
  GameEvents::Get().GameFinished.Raise(GameStates::Get().GameMode(), reason);
  TriggerUseMlConfigJourneyLevelCmd::Execute(reason);
}

void ReportGameEnded(std::string reason, std::optional<Progression<int>> sagaChestProgression,
                     std::optional<Progression<int>> puzzleChestProgression) {
  const auto stopwatch = GameLenghtStopwatch::GetGameLenghtStopwatch();
  // Paused before the seconds are read, so the reported length matches where the stopwatch stands
  // afterwards.
  stopwatch->Pause();
  GameEndedEvent game{.GameMode = GameStates::Get().GameMode(),
                      .GameLength = static_cast<double>(stopwatch->Seconds()),
                      .Reason = std::move(reason),
                      .CollectedTilesByColor = GameStates::Get().CollectedTilesByColor,
                      .PuzzleChestProgression = puzzleChestProgression,
                      .SagaChestProgression = sagaChestProgression};
  // Without a bank the report still goes out, with RemainingShapes at its default.
  if (const auto* bank = ShapeBankCtrl::Instance()) game.RemainingShapes = bank->GetRemainingShapesForAnalytics();
  GameReportEvents::Get().GameEnded.Raise(game);
}

}  // namespace Kestrel
