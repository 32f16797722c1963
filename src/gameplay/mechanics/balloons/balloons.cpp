/*
 * Counts popped balloons against the level's targets and reports when all are met.
 * AddBalloonsCollectedCmd limits a hit to what the cell holds, then SetBalloonCollected finds the
 * target by kind, adds to it and raises the events. Targets and the goalCompleted flag live in one
 * shared state, and the targets must be set before saved progress can be restored.
 */
#include "gameplay/mechanics/balloons/balloons.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/block_types.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

// 0 without a classic board, or without the layer.
int BalloonLayerValue(const Cell& cell) {
  const GridTileUiCtrl* tile = GetGridTileUiFromCellQry::Execute(cell);
  return tile ? tile->GetMechanicCellValue(MechanicBlockTypes::Balloon) : 0;
}

}  // namespace

void BalloonState::SetMultiBalloonTargetDataModels(Targets targets) {
  Get().targets_ = std::move(targets);
  // An empty list is not checked, so a level without balloon targets does not complete a balloon
  // goal here.
  if (!Get().targets_.empty()) CheckIfAllBalloonsCollected();
}

void BalloonState::SetBalloonCollected(const Cell& cell, int amount) {
  BalloonEvents& events = BalloonEvents::Get();
  if (GetBalloonTargets().empty()) return events.BalloonCollectedWithNoGoal.Raise(cell);
  const int layer = BalloonLayerValue(cell);
  int value = cell.Value;
  // The special base value says that the balloon is in the layer, so the kind is read there. Any
  // other base value is logged and then used itself.
  if (value == BlockTypes::SpecialIdx) {
    // A line that crossed an earlier one of this move finds the cell's last balloon already gone.
    if (layer <= 0) return;
    value = layer;
  } else {
    Log::Error("[JQ][BalloonState][SetBalloonCollected] -> cell [{}, {}] = {}, balloonLayerValue: {}", cell.RowIdx,
               cell.ColIdx, value, layer);
  }
  const int kind = GetBalloonTypeFromValue(value);
  const auto target = GetBalloonTargetModel(kind, GetBalloonTargets());
  if (!target) {
    Log::Info("[JQ][SetBalloonCollected] -> Cant find matched Balloon with imageLutIdx: {}", kind);
    return events.BalloonCollectedWithNoGoal.Raise(cell);
  }
  // The count rises before the event, so listeners see the new number; completion is checked last.
  AddCollected(*target, amount);
  events.BalloonCollected.Raise(target, cell);
  CheckIfAllBalloonsCollected();
}

void BalloonState::SetBalloonCollected(int variant, int amount) {
  const auto target = GetBalloonTargetModel(variant, GetBalloonTargets());
  if (!target) return;
  AddCollected(*target, amount);
  CheckIfAllBalloonsCollected();
}

void BalloonState::CheckIfAllBalloonsCollected() {
  // The flag is set only once the left side finds all collected, and from then on it blocks a
  // second event until ResetValues.
  if (!AreAllCollected(GetBalloonTargets()) || std::exchange(Get().goalCompleted, true)) return;
  BalloonEvents::Get().AllBalloonsCollected.Raise();
}

void BalloonState::SetGoalProgress(const BalloonGoalsStateDTO* saved) {
  if (!saved || GetBalloonTargets().empty()) return;
  if (saved->balloons)
    RestoreCollected(GetBalloonTargets(), &BalloonTargetDataModel::balloon, *saved->balloons,
                     &BalloonGoalStateDTO::balloonGuid);
  CheckIfAllBalloonsCollected();
}

std::optional<BalloonGoalsStateDTO> BalloonState::GetGoalProgress() {
  if (GetBalloonTargets().empty()) return std::nullopt;
  return BalloonGoalsStateDTO{
      DescribeCollected<BalloonGoalStateDTO>(GetBalloonTargets(), &BalloonTargetDataModel::balloon)};
}

void BalloonState::ResetValues() {
  ResetCollectedBalloons();
  Get().goalCompleted = false;
}

void AddBalloonsCollectedCmd::Execute(const Cell& cell, int amount) {
  // Layer value 122 holds three, so an amount of 5 makes three calls. An empty layer gives 0 % 10
  // + 1 = 1, and SetBalloonCollected must turn that call away itself.
  const int balloons = std::min(GetBalloonsLeftOnCellQry::Execute(BalloonLayerValue(cell)), amount);
  for (int i = 0; i < balloons; ++i) BalloonState::SetBalloonCollected(cell, 1);
}

std::shared_ptr<BalloonTargetDataModel> GetBalloonTargetDataFromIdQry::Execute(std::string_view text) {
  return FindTargetByText(BalloonState::GetBalloonTargets(), &BalloonTargetDataModel::balloon, text);
}

}  // namespace Kestrel
