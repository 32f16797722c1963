/*
 * Picks the current level's goals by kind. The queries that look for goals start from
 * GetEnabledLevelGoalsQry, which drops disabled goals and lets score goals displace the others, so
 * a change to that rule reaches them all.
 */
#include "meta/journey/saga/level_goal_queries.h"

#include "meta/journey/core/journey_state.h"

namespace Kestrel {
namespace {

// A prefix test that ignores case, so a target type such as "GemBlue" is of kind "gem".
bool IsOfKind(const JourneyGoalTargetDataModel& goal, std::string_view kind) {
  return StartsWithIgnoreCase(goal.targetType, kind);
}

// Null means that the level has no goals block or no enabled goal. An empty list means that it has
// enabled goals, but none of this kind.
std::optional<LevelGoals> GoalsOfKind(std::string_view kind) {
  auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals || goals->empty()) return std::nullopt;
  std::erase_if(*goals, [kind](const auto& goal) { return !IsOfKind(goal, kind); });
  return goals;
}

}  // namespace

std::optional<LevelGoals> GetEnabledLevelGoalsQry::Execute() {
  const auto block = JourneyState::GetCurrentLevelGoalsDataModel();
  if (!block) return std::nullopt;
  LevelGoals enabled;
  // Disabled goals go first, so that a disabled score goal cannot hide the others.
  std::ranges::copy_if(block->targets, std::back_inserter(enabled), &JourneyGoalTargetDataModel::enabled);
  LevelGoals score, others;
  for (auto& goal : enabled) (IsOfKind(goal, "score") ? score : others).push_back(std::move(goal));
  // One score goal beside two gem goals gives the score goal alone, and the gem query then returns
  // an empty list.
  return score.empty() ? others : score;
}

std::optional<LevelGoals> GetAllGemGoalsQry::Execute() { return GoalsOfKind("gem"); }
std::optional<LevelGoals> GetAllBalloonGoalsQry::Execute() { return GoalsOfKind("balloon"); }
std::optional<LevelGoals> GetAllButterfliesGoalsQry::Execute() { return GoalsOfKind("butterfly"); }
std::optional<LevelGoals> GetAllFlowerGoalsQry::Execute() { return GoalsOfKind("flower"); }
std::optional<LevelGoals> GetAllAppleGoalsQry::Execute() { return GoalsOfKind("apple"); }

std::optional<JourneyGoalTargetDataModel> GetScoreGoalQry::Execute() {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals) return std::nullopt;
  const auto found = std::ranges::find_if(*goals, [](const auto& goal) { return IsOfKind(goal, "score"); });
  return found == goals->end() ? std::nullopt : std::optional(*found);
}

// Gives -1 both without a goals block and when no goal's type is exactly "score".
int GetLevelGoalsScoreTargetQry::Execute() {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals) return -1;
  const auto found = std::ranges::find(*goals, "score", &JourneyGoalTargetDataModel::targetType);
  return found == goals->end() ? -1 : found->targetValue;
}

// TODO(journey): no goal of a level is tracked yet, so there is nothing to have completed.
std::optional<bool> DidCompleteAllMultiGoalsQry::Execute() { return std::nullopt; }

float GetCompletionPercentageAcrossEnabledGoalsQry::Execute() { return -1; }

}  // namespace Kestrel
