// What the end of a game shows of the level as it was when the game scene opened, before a win moves the journey on:
// its goals, where the lobby's page stands, and the picture puzzles' chest bars.
#pragma once

#include "prelude.h"
#include "shared/data/goals.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

struct IJourneyDataProvider;
struct IPuzzleDataProvider;

// What was true of the level when the scene opened: a win advances the journey before its screen shows.
struct PrecachedLevelData : IStartable {
  explicit PrecachedLevelData(Container& container);
  void Start() override;

  std::vector<JourneyGoalTargetDataModel> LevelGoals;
  bool ShouldReturnToLobbyAfterSagaLevelSuccess = true;
  bool IsCurrentLevelLastInPage = false;
  // The puzzle chest bars, from the counters before this game added to them.
  std::optional<Progression<int>> PuzzleChestJourneyProgression, PuzzleChestClassicProgression;
  bool IsLevelPartOfPuzzleTutorial = false;

 private:
  std::shared_ptr<IJourneyDataProvider> journey_;
  std::shared_ptr<IPuzzleDataProvider> puzzles_;
};
using IPrecachedLevelData = PrecachedLevelData;

}  // namespace Kestrel
