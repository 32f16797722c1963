/*
 * Takes one snapshot in Start, so that later readers get plain fields that no longer follow the
 * live journey and puzzle state.
 */
#include "meta/puzzles/chests/precached_level_data.h"

#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/puzzle_providers.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/chests/gacha_earning.h"

namespace Kestrel {

PrecachedLevelData::PrecachedLevelData(Container& container)
    : journey_(container.Resolve<IJourneyDataProvider>()), puzzles_(container.Resolve<IPuzzleDataProvider>()) {}

void PrecachedLevelData::Start() {
  // Without a goals answer the list is empty, so readers need no separate check.
  LevelGoals = GetEnabledLevelGoalsQry::Execute().value_or(std::vector<JourneyGoalTargetDataModel>());
  // Without a journey model the answer is true and the query is not run.
  ShouldReturnToLobbyAfterSagaLevelSuccess =
      !JourneyState::GetJourneyDataModel() || GetShouldReturnToLobbyAfterGameSuccessQry::Execute();
  IsCurrentLevelLastInPage = journey_->IsCurrentLevelLastInPage();
  PuzzleChestJourneyProgression = GetJourneyGachaProgressionQry::Execute(SagaState::GetLevelIdx());
  PuzzleChestClassicProgression = GetClassicGachaProgressionQry::Execute();
  IsLevelPartOfPuzzleTutorial = puzzles_->IsInTutorialState();
}

}  // namespace Kestrel
