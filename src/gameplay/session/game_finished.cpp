#include "gameplay/session/game_finished.h"

#include "app/services/game_analytics.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/journey_difficulty.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/powerups/core/powerups_flow.h"
#include "gameplay/session/game_events.h"
#include "gameplay/session/game_length.h"
#include "gameplay/session/game_states.h"
#include "gameplay/session/mode_entry.h"
#include "meta/journey/core/journey_state.h"
#include "meta/puzzles/chests/gacha_earning.h"

namespace Kestrel {

void TriggerGameStartedCmd::Execute() { DynamicGridElementState::Reset(); }

void TriggerGameFinishedCmd::Execute(Corvane::GameEndReason reason) {
  ExecutePreAnalyticsActions(reason);
  ExecutePostAnalyticsActions(reason);
}

void TriggerGameFinishedCmd::ExecutePreAnalyticsActions(Corvane::GameEndReason reason) {
  TriggerGameFinishedGachaActionsCmd::Execute(reason);
}

void TriggerGameFinishedCmd::ExecutePostAnalyticsActions(Corvane::GameEndReason reason) {
  StraightToGameplayModule::TriggerGameFinishedActionsCmd::Execute(reason);
  PowerupsModule::TriggerGameFinishedActionsCmd::Execute(reason);
  DynamicGridElementState::Reset();
  GameEvents::Get().GameFinished.Raise(GameStates::Get().GameMode(), reason);
  TriggerUseMlConfigJourneyLevelCmd::Execute(reason);
}

void ReportGameEnded(std::string reason, std::optional<Progression<int>> sagaChestProgression,
                     std::optional<Progression<int>> puzzleChestProgression) {
  const auto stopwatch = GameLenghtStopwatch::GetGameLenghtStopwatch();
  stopwatch->Pause();
  GameEndedEvent game{.GameMode = GameStates::Get().GameMode(),
                      .GameLength = static_cast<double>(stopwatch->Seconds()),
                      .Reason = std::move(reason),
                      .CollectedTilesByColor = GameStates::Get().CollectedTilesByColor,
                      .PuzzleChestProgression = puzzleChestProgression,
                      .SagaChestProgression = sagaChestProgression};
  if (const auto* bank = ShapeBankCtrl::Instance()) game.RemainingShapes = bank->GetRemainingShapesForAnalytics();
  TriggerGameEndedEventCmd::Execute(game);
}

bool GetShouldReturnToLobbyAfterGameSuccessQry::Execute() {
  if (!JourneyState::HasMoreLevels()) return true;
  const auto pages = JourneyState::GetCurrentJourneyPaginationGrid();
  if (!pages || pages->empty()) return false;
  // The levels up to the end of the level's page; a level past every page counts as on the last.
  const int index = JourneyState::CurrentLevelIndex();
  int levelsToPageEnd = 0;
  for (const LobbyPaginationGridDataModel& page : *pages)
    if ((levelsToPageEnd += page.levelCount) > index) break;
  return index == levelsToPageEnd - 1;
}

}  // namespace Kestrel
