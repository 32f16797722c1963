/*
 * Keeps the level's gem targets and counts in one shared state and raises the events that the
 * display follows. The classic board counts by cell, which also marks the cell and raises
 * GemCollected; the layered board counts by kind alone. Both end in CheckIfAllGemsCollected.
 * Targets must be set first, because without them nothing is counted or restored.
 */
#include "gameplay/mechanics/gems/gems.h"

#include "gameplay/core/game_states.h"
#include "shared/data/saved_game.h"
#include "shared/services/logger.h"

namespace Kestrel {
void GemsState::SetMultiGemTargetDataModels(Targets targets) {
  Get().targets_ = std::move(targets);
  // The check logs an error for an empty list, so that case skips it. Setting targets does not
  // reopen a completed goal; ResetValues does.
  if (!Get().targets_.empty()) CheckIfAllGemsCollected();
}

bool GemsState::IsGemLevel() {
  return GameStates::Get().GameMode() == GameModes::Journey && !GetGemTargetsArr().empty();
}

void GemsState::SetGemCollected(Cell& cell, int amount) {
  ZentrioLogger::Log("[GemsState][SetGemCollected]", LogContext::GemModule);
  if (GetGemTargetsArr().empty())
    return ZentrioLogger::LogError("[GemsState][SetGemCollected] -> gems is null", LogContext::GemModule);
  const auto target = GetGemTargetDataModel(cell.Value, GetGemTargetsArr());
  if (!target) return;
  AddCollected(*target, amount);
  // Listeners see the new count, but the cell's gemCollected flag is still as it was, since it is
  // set only after the event.
  GemEvents::Get().GemCollected.Raise(target, cell);
  cell.gemCollected = true;
  CheckIfAllGemsCollected();
}

void GemsState::SetGemCollected(int variant, int amount) {
  const auto target = GetGemTargetDataModel(variant, GetGemTargetsArr());
  if (!target) return;
  AddCollected(*target, amount);
  CheckIfAllGemsCollected();
}

int GemsState::GetTargetGemsCount(const Targets& targets) {
  int sum = 0;
  for (const auto& target : targets) sum += target ? target->targetCount : 0;
  return sum;
}

int GemsState::GetCollectedGemsCount(const Targets& targets) {
  int sum = 0;
  for (const auto& target : targets) sum += GetCollectedGemModelCount(target.get());
  return sum;
}

int GemsState::GetCollectedGemModelCount(const GemTargetDataModel* target) {
  // Capped for each target, so a surplus of one gem cannot hide a shortage of another in the sum:
  // 7 of 5 counts as 5.
  return target ? std::min(target->CollectedCount, target->targetCount) : 0;
}

void GemsState::SetGoalProgress(const GemGoalsStateDTO* saved) {
  // Every saved journey game brings this back, a level without gems as well.
  if (!saved || GetGemTargetsArr().empty()) return;
  if (saved->gems)
    RestoreCollected(GetGemTargetsArr(), &GemTargetDataModel::gem, *saved->gems, &GemGoalStateDTO::gemGuid);
  // A saved game whose goal was already met raises AllGemsCollected here, unless the goal is
  // already marked as completed.
  CheckIfAllGemsCollected();
}

GemGoalsStateDTO GemsState::GetGoalProgress() {
  if (GetGemTargetsArr().empty()) return {};
  return {DescribeCollected<GemGoalStateDTO>(GetGemTargetsArr(), &GemTargetDataModel::gem)};
}

void GemsState::ResetValues() {
  ResetCollected(GetGemTargetsArr());
  Get().goalCompleted = false;
}

void GemsState::CheckIfAllGemsCollected() {
  if (GetGemTargetsArr().empty())
    return ZentrioLogger::LogError("[JQ][GemModule][GemsState][CheckIfAllGemsCollected] -> gems is null");
  // The order matters: the exchange runs only once all targets are met, and it marks the goal
  // completed. Later calls find the mark and return before the event.
  if (!AreAllCollected(GetGemTargetsArr()) || std::exchange(Get().goalCompleted, true)) return;
  GemEvents::Get().AllGemsCollected.Raise();
}

void AddGemsCollectedCmd::Execute(Cell& cell, int amount) {
  // Counting one at a time raises GemCollected for each gem, so an amount of 3 announces three.
  // The cell's flag, set by the first, does not stop the loop.
  for (int i = 0; i < amount; ++i) GemsState::SetGemCollected(cell, 1);
}

std::shared_ptr<GemTargetDataModel> GetGemTargetDataFromIdQry::Execute(std::string_view text) {
  return FindTargetByText(GemsState::GetGemTargetsArr(), &GemTargetDataModel::gem, text);
}

}  // namespace Kestrel
