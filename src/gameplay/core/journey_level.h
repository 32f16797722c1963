// The journey level that a game plays, with what a game needs of the journey around it. The journey's states keep it:
// JourneyState holds its levels file, journey, current level and place here, JourneyGameServerState the current
// journey, and SagaState copies its numbers here at every change. Gameplay reads this record and never asks them.
// Null, -1 or false while no journey or level is loaded.
#pragma once

#include "prelude.h"
#include "shared/data/goals.h"
#include "shared/data/journey_file.h"

namespace Kestrel {

struct JourneyLevel : StaticState<JourneyLevel> {
  std::shared_ptr<GameServerActivationEventDataModel> event;  // The current journey, as the list on offer has it.
  std::shared_ptr<GameServerJourneyDataModel> levels;         // Its levels file in force.
  std::shared_ptr<JourneyDataModel> journey;                  // The journey converted from that file.
  std::shared_ptr<LevelDataModel> level;                      // The current level.
  int index = -1;                                             // The current level's, from 0.
  bool completed = false;                                     // Every level of the journey is won.
  int sagaLevel = -1, sagaSequence = -1;  // The level counted over all journeys, and the journey's place in the saga.

  // The current level as the levels file describes it.
  std::shared_ptr<const GameServerLevelDataModel> Described() const;
  std::shared_ptr<const JourneyGoalsDataModel> Goals() const;
  // The level's one goal of the older kind.
  std::shared_ptr<LevelGoalDataModel> Goal() const;
  JourneyGoalType GoalType() const;
  // The target of the first enabled goal whose type begins with "score", ignoring case, else of the one goal; -1
  // without either.
  int ScoreGoal() const;
  bool HasMoreLevels() const { return journey && index + 1 < journey->GetLevelCount(); }
  std::optional<int> EventId() const { return event ? std::optional(event->ID) : std::nullopt; }
  // "Activation-7" for activation journey 7; empty for any other.
  std::optional<std::string> EventGuid() const;
  // Tells a saved game whether it belongs to that level: "Activation-7-3" for level 3 of activation journey 7, "-3" in
  // any other journey.
  std::string UniqueId(int levelIndex) const;
  std::string UniqueId() const { return UniqueId(index); }
};

using LevelGoals = std::vector<JourneyGoalTargetDataModel>;

// The level's enabled goals, in their order. A level with an enabled score goal is a pure score level: then only its
// score goals count, and its other goals are invisible. None without a level or without a goals block.
struct GetEnabledLevelGoalsQry {
  static std::optional<LevelGoals> Execute();
};

// After the last level of a page, and of the journey.
struct GetShouldReturnToLobbyAfterGameSuccessQry {
  static bool Execute();
};

}  // namespace Kestrel
