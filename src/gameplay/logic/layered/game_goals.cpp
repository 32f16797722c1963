/*
 * Answers how far each goal has come by asking the mechanics at each call and adding the
 * collections still waiting in held_. IncrementGoalState only queues a collection, and
 * ReportCollections later passes the queue on to the mechanics. The other queries build on
 * GetActiveGoalsOfType, so they too see unmet goals only.
 */
#include "gameplay/logic/layered/game_goals.h"

#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanic.h"

namespace Kestrel::Layered {

void GameGoals::GetActiveGoalsOfType(JourneyGoalType goalType, std::vector<GoalState>& output) const {
  // The output may already hold entries of the caller; the filter at the end starts here and
  // leaves them alone.
  const auto first = output.size();
  if (goalType == JourneyGoalType::Score) {
    if (const int goal = GetLevelGoalsScoreTargetQry::Execute(); goal >= 1) output.push_back({state_.Score, goal});
  } else if (const Mechanic* mechanic = MechanicOfGoal(goalType); mechanic && mechanic->addTileGoals) {
    std::vector<TileGoal> goals;
    mechanic->addTileGoals(goals);
    // A goal at 4 of 10 with 2 held is reported as 6 of 10, so 4 remain.
    for (const TileGoal& goal : goals)
      output.push_back(
          {goal.current + Held(goalType, TileVariant{goal.variant}), goal.target, TileVariant{goal.variant}});
  }
  output.erase(std::remove_if(output.begin() + static_cast<std::ptrdiff_t>(first), output.end(),
                              [](const GoalState& goal) { return goal.GetRemaining() < 1; }),
               output.end());
}

std::optional<GoalState> GameGoals::GetGoalState(JourneyGoalType goalType, TileVariant variant) const {
  std::vector<GoalState> goals;
  GetActiveGoalsOfType(goalType, goals);
  // The score goal has no variant and so never matches. A met goal is not in the list either, and
  // gives the same empty answer as one that does not exist.
  const auto found = std::ranges::find(goals, std::optional(variant), &GoalState::Variant);
  return found == goals.end() ? std::nullopt : std::optional(*found);
}

void GameGoals::GetUnachievedGoalsOfTargetType(JourneyGoalType goalType,
                                               std::vector<std::pair<TileVariant, int>>& output) const {
  std::vector<GoalState> goals;
  GetActiveGoalsOfType(goalType, goals);
  for (const GoalState& goal : goals) output.emplace_back(goal.Variant.value_or(DefaultVariant), goal.GetRemaining());
}

void GameGoals::IncrementGoalState(JourneyGoalType goalType, TileVariant variant, int value) const {
  held_.push_back({goalType, variant, value});
}

// Each leaves the list as its mechanic takes it, so a completion event that asks the goals again counts it once.
void GameGoals::ReportCollections() const {
  while (!held_.empty()) {
    // A copy, since the pop destroys the front element. A collection queued while a mechanic runs
    // is handled by this same loop, and one whose goal type has no mechanic to take it is dropped.
    const Collection collection = held_.front();
    held_.pop_front();
    if (const Mechanic* mechanic = MechanicOfGoal(collection.goalType); mechanic && mechanic->collectTiles)
      mechanic->collectTiles(collection.variant.value, collection.value);
  }
}

int GameGoals::Held(JourneyGoalType goalType, TileVariant variant) const {
  int held = 0;
  for (const Collection& collection : held_)
    if (collection.goalType == goalType && collection.variant == variant) held += collection.value;
  return held;
}

}  // namespace Kestrel::Layered
