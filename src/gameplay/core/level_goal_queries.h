// The goals of the current journey level, as every reader sees them. One rule stands over all of them: a level with
// an enabled score goal is a pure score level, and its other goals are invisible. No list of goals (no level, or a
// level without a goals block) and an empty one differ; the enabled goals themselves come with the level
// (journey_level.h). The game asks only some of these queries. Every folder asks them; the goals answer them
// (gameplay/mechanics/level_goal_queries.cpp and level_goals.cpp), through the mechanic table.
#pragma once

#include "gameplay/core/journey_level.h"
#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/data/goals.h"

namespace Kestrel {

struct AppleCrateSpawningConfigDataModel;
struct FlowerConfigDataModel;

// "score", or the goal key of the mechanic whose key begins the text; empty, and logged, for any other.
struct GetGoalTypeFromGoalTargetTypeStringQry {
  static std::string Execute(std::string_view goalTargetType);
};

// None, and logged, for a text that names no kind.
struct GetJourneyGoalsTypeQry {
  static JourneyGoalType Execute(std::string_view targetType);
};

// The enabled goals whose type begins with the kind's name, ignoring case.
struct GetAllGoalsOfKindQry {
  static std::optional<LevelGoals> Execute(std::string_view kind);
};
struct GetAllGemGoalsQry {
  static std::optional<LevelGoals> Execute();
};
struct GetAllBalloonGoalsQry {
  static std::optional<LevelGoals> Execute();
};
struct GetAllButterfliesGoalsQry {
  static std::optional<LevelGoals> Execute();
};
struct GetAllFlowerGoalsQry {
  static std::optional<LevelGoals> Execute();
};
struct GetAllAppleGoalsQry {
  static std::optional<LevelGoals> Execute();
};

// The first enabled goal whose type begins with "score", ignoring case.
struct GetScoreGoalQry {
  static std::optional<JourneyGoalTargetDataModel> Execute();
};
// The target of the first enabled goal whose type is exactly "score"; -1 without one.
struct GetLevelGoalsScoreTargetQry {
  static int Execute();
};

// The target of the first enabled goal whose type is "box" or "fireworks", ignoring case; -1 without one.
struct GetLevelGoalsBoxTargetCountQry {
  static int Execute();
};
struct GetLevelGoalsFireworksTargetCountQry {
  static int Execute();
};
// The first enabled goal whose type is exactly "fireworks".
struct GetLevelGoalsFireworksTargetDataModelQry {
  static std::optional<JourneyGoalTargetDataModel> Execute();
};

// Whether an enabled goal's type begins with the prefix, ignoring case.
struct DoesCurrentGoalsIncludeTypeQry {
  static bool Execute(std::string_view goalTypePrefix);
};
struct DoesCurrentGoalsIncludeBoxesQry {
  static bool Execute() { return DoesCurrentGoalsIncludeTypeQry::Execute("box"); }
};

// Empty without a list of goals; true for an empty one.
struct DidCompleteAllMultiGoalsQry {
  static std::optional<bool> Execute();
};
// The average fraction reached over the goals that the level set up; -1 without any.
struct GetCompletionPercentageAcrossEnabledGoalsQry {
  static float Execute();
};
// The progress of the current journey level: across its goals, else that of its one goal of the older kind; -1
// without a level or either.
struct GetCurrentGoalCompletionPercentageQry {
  static float Execute();
};
// What the goals measure their progress against, read from the game in play.
struct GetGoalReadingsQry {
  static GoalReadings Execute();
};

// What the level holds, rather than what it asks for.
struct DoesCurrentLevelIncludeMechanicQry {
  // False while no gameplay engine is running.
  static bool Execute(MechanicBlockTypes mechanic);
};
// The journey's settings, else the mechanics file's, else the defaults.
struct GetAppleCrateSpawningConfigQry {
  static std::shared_ptr<AppleCrateSpawningConfigDataModel> Execute();
};
struct GetJourneyFlowerConfigQry {
  static std::shared_ptr<FlowerConfigDataModel> Execute();
};

}  // namespace Kestrel
