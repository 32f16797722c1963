// The journey being played, and the player's place in it.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/data/goals.h"

namespace Kestrel {

struct GameServerLevelDataModel;
struct JourneyDataModel;
struct LevelDataModel;

// TODO(journey): there is no journey yet, and so no current level.
struct JourneyState : StaticState<JourneyState> {
  static int GetCurrentLevelScoreGoal() { return 0; }
  static JourneyGoalType GetCurrentLevelGoalType() { return JourneyGoalType::None; }
  // A fraction; -1 for a level without goals.
  static float GetCurrentGoalCompletionPercentage() { return -1; }
  static const GameServerLevelDataModel* GetCurrentLevelGameServerLevelDataModel() { return nullptr; }
  static std::string GetUniqueJourneyLevelId() { return fmt::format("-{}", Get().CurrentLevelIndex); }
  static bool HasMoreLevels() { return false; }
  static void NextLevel() {}
  static void CheckAndReloadJourneyData() {}

  std::shared_ptr<JourneyDataModel> JourneyData;
  std::shared_ptr<LevelDataModel> CurrentLevelData;
  int CurrentLevelIndex = -1;
  int LastCompletedLevelIndex = -1;
};

struct SagaState {
  static bool IsEnabled() { return false; }
  static int GetLevelIdx() { return -1; }
  // Whether the journey that has just been switched to is being shown for the first time.
  static bool JustLoadedNewJourney() { return false; }
};

struct GetEnabledLevelGoalsQry {
  static std::vector<JourneyGoalTargetDataModel> Execute() { return {}; }
};

struct GetScoreGoalQry {
  static std::optional<JourneyGoalTargetDataModel> Execute() { return std::nullopt; }
};

struct GetCurrentLevelBankIdQry {
  static std::optional<int> Execute() { return std::nullopt; }
};

struct GetCurrentEventIdQry {
  static std::optional<int> Execute() { return std::nullopt; }
};

// Nothing for a level that has a single goal instead of a list.
struct DidCompleteAllMultiGoalsQry {
  static std::optional<bool> Execute() { return std::nullopt; }
};

}  // namespace Kestrel
