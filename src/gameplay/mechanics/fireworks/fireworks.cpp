/*
 * Keeps the count of collected fireworks against a lazily found target and announces completion
 * once. Both ways of counting, and the restoring of a saved game, end in
 * CheckIfAllFireworksCollected, which guards the event with goalCompleted. ResetValues must run
 * between games to clear that flag and the cached target.
 */
#include "gameplay/mechanics/fireworks/fireworks.h"

#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/mechanics/collectable_targets.h"
#include "shared/data/saved_game.h"

namespace Kestrel {

int FireworksState::GetTargetFireworksCount() {
  // Only a target of at least 1 counts as cached; 0 or -1 is looked up again on each call.
  int& cached = Get().cachedFireworksCount_;
  if (cached >= 1) return cached;
  cached = GetLevelGoalsFireworksTargetCountQry::Execute();
  if (cached < 1) {
    const auto single = GetCurrentLevelFireworksGoalDataModel();
    cached = single ? single->TargetFireworksCount : -1;
  }
  return cached;
}

std::shared_ptr<LevelFireworksGoalDataModel> FireworksState::GetCurrentLevelFireworksGoalDataModel() {
  return std::dynamic_pointer_cast<LevelFireworksGoalDataModel>(JourneyLevel::Get().Goal());
}

void FireworksState::SetFireworkCollected(const Cell& cell, int amount) {
  // Capped at the target: 4 of 5 plus 3 gives 5.
  Get().CollectedCount = std::min(GetTargetFireworksCount(), Get().CollectedCount + amount);
  FireworksEvents::Get().FireworkCollected.Raise(cell);
  CheckIfAllFireworksCollected();
}

void FireworksState::SetFireworkCollected(int amount) {
  Get().CollectedCount = std::min(GetTargetFireworksCount(), Get().CollectedCount + amount);
  CheckIfAllFireworksCollected();
}

void FireworksState::CheckIfAllFireworksCollected() {
  // The flag is set only once the count has reached the target, because the first test skips the
  // exchange.
  if (Get().CollectedCount < GetTargetFireworksCount() || std::exchange(Get().goalCompleted, true)) return;
  FireworksEvents::Get().AllFireworksCollected.Raise();
}

float FireworksState::GetCompletionPercentage() {
  return SingleTarget::Completion(Get().CollectedCount, GetTargetFireworksCount());
}

void FireworksState::SetGoalProgress(const FireworksGoalStateDTO* saved) {
  if (!saved) return;
  Get().CollectedCount = SingleTarget::Restored(saved->collected, GetTargetFireworksCount());
  CheckIfAllFireworksCollected();
}

void FireworksState::ResetValues() {
  FireworksState& state = Get();
  state.CollectedCount = 0;
  state.goalCompleted = false;
  state.cachedFireworksCount_ = -1;
}

void AddFireworksCollectedCmd::Execute(const Cell& cell, int amount) {
  // Counting singly raises FireworkCollected for each firework, so an amount of 3 launches three
  // flights.
  for (int i = 0; i < amount; ++i) FireworksState::SetFireworkCollected(cell, 1);
}

}  // namespace Kestrel
