/*
 * Keeps the count of collected butterflies against the current targets and tells the game when the
 * last one is in. The counting overloads, restoring, saving and resetting all go through
 * GetButterflyTargets, so they work on the same list whether the level has one goal or several.
 * After a count or a restore, CheckIfAllButterfliesCollected decides on completion, with
 * goalCompleted as the latch that ResetValues opens again.
 */
#include "gameplay/mechanics/butterflies/butterflies.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/mechanics_state.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

// 0 without a classic board, or without the layer.
int ButterflyLayerValue(const Cell& cell) {
  const GridTileUiCtrl* tile = GetGridTileUiFromCellQry::Execute(cell);
  return tile ? tile->GetMechanicCellValue(MechanicBlockTypes::Butterfly) : 0;
}

}  // namespace

const ButterflyState::Targets& ButterflyState::GetButterflyTargets() {
  static const Targets kNone;
  if (!Get().multiGoalTargets_.empty()) return Get().multiGoalTargets_;
  const auto goal = GetCurrentLevelButterflyGoalDataModel();
  return goal ? goal->butterflies : kNone;
}

std::shared_ptr<LevelButterflyGoalDataModel> ButterflyState::GetCurrentLevelButterflyGoalDataModel() {
  auto& goal = Get().levelGoal_;
  // A goal of another type casts to null, which is not kept as an answer: the next call asks
  // JourneyLevel again. A goal once found stays cached until ResetValues.
  if (!goal) goal = std::dynamic_pointer_cast<LevelButterflyGoalDataModel>(JourneyLevel::Get().Goal());
  return goal;
}

void ButterflyState::SetMultiGoalTarget(Targets targets) {
  Get().multiGoalTargets_ = std::move(targets);
  if (!Get().multiGoalTargets_.empty()) CheckIfAllButterfliesCollected();
}

void ButterflyState::SetButterflyCollected(const Cell& cell, int collectionOrderIndex, int amount) {
  if (GetButterflyTargets().empty()) return;
  const int layer = ButterflyLayerValue(cell);
  // The layer's value wins over the cell's own. Either way the colour and the box thousands drop
  // out: 1173 % 1000 is 173, and 173 / 10 * 10 is 170.
  const int kind = GetButterflyTypeFromValue(layer > 0 ? layer : cell.Value);
  const auto target = GetButterflyTarget(kind, GetButterflyTargets());
  if (!target) return Log::Info("Cant find matched Butterfly with imageLutIdx: {}", kind);
  // Counted before the event, so that listeners already see the new count; completion is announced
  // after the butterfly that caused it.
  AddCollected(*target, amount);
  ButterflyEvents::Get().ButterflyCollected.Raise(target, cell, collectionOrderIndex);
  CheckIfAllButterfliesCollected();
}

void ButterflyState::SetButterflyCollected(int variant, int amount) {
  const auto target = GetButterflyTarget(variant, GetButterflyTargets());
  if (!target) return;
  AddCollected(*target, amount);
  CheckIfAllButterfliesCollected();
}

std::shared_ptr<ButterflyTargetDataModel> ButterflyState::GetButterflyTargetForLutIndex(int lutIndex) {
  for (const auto& target : GetButterflyTargets()) {
    // An empty slot ends the search, even if a later target would match, while the lookup by guid
    // below steps over such slots.
    if (!target || !target->butterfly) {
      Log::Error("[GetButterflyTargetForLutIndex] -> {}",
                 target ? "a target has no butterfly" : "the list of targets has an empty slot");
      return nullptr;
    }
    if (target->butterfly->imageLutIdx == lutIndex) return target;
  }
  return nullptr;
}

void ButterflyState::CheckIfAllButterfliesCollected() {
  // The latch is touched only once all are collected, thanks to the short circuit. It is set
  // before the event goes out, so a listener that leads back here does not raise it a second time.
  if (!AreAllCollected(GetButterflyTargets()) || std::exchange(Get().goalCompleted, true)) return;
  ButterflyEvents::Get().AllButterfliesCollected.Raise();
}

void ButterflyState::SetGoalProgress(const ButterflyGoalsStateDTO* saved) {
  if (!saved || GetButterflyTargets().empty()) return;
  if (saved->butterflies)
    RestoreCollected(GetButterflyTargets(), &ButterflyTargetDataModel::butterfly, *saved->butterflies,
                     &ButterflyGoalStateDTO::butterflyGuid);
  // The saved state holds counts and no completion flag, so completion is worked out again from
  // the restored counts.
  CheckIfAllButterfliesCollected();
}

std::optional<ButterflyGoalsStateDTO> ButterflyState::GetGoalProgress() {
  if (GetButterflyTargets().empty()) return std::nullopt;
  return ButterflyGoalsStateDTO{
      DescribeCollected<ButterflyGoalStateDTO>(GetButterflyTargets(), &ButterflyTargetDataModel::butterfly)};
}

void ButterflyState::ResetValues() {
  // Has to come before the cached goal is dropped: looking up the targets may fill that cache, and
  // in the other order the goal would stay cached after the reset.
  ResetCollectedButterflies();
  Get().levelGoal_ = nullptr;
  Get().goalCompleted = false;
}

std::shared_ptr<ButterflyMechanicDataModel> ButterflyState::ButterflyConfig() {
  const auto config = MechanicsState::GetButterflyConfig();
  // Not null in either case, which lets the accessors below dereference it without a test.
  return config ? config : std::make_shared<ButterflyMechanicDataModel>();
}

int ButterflyState::MaxButterfliesOnScreen() { return ButterflyConfig()->maxButterfliesOnScreen; }
int ButterflyState::ButterflyMoveDelayInMoves() { return ButterflyConfig()->butterflyMoveDelayInMoves; }
int ButterflyState::ButterflyMoveDelayInBanks() { return ButterflyConfig()->butterflyMoveDelayInBanks; }
bool ButterflyState::NoMoreButterfliesThanGoal() { return ButterflyConfig()->noMoreButterfliesThanGoal; }
int ButterflyState::ButterflySpeed() { return ButterflyConfig()->butterflySpeed; }

void AddButterflyCollectedCmd::Execute(const Cell& cell, int collectionOrderIndex, int amount) {
  // Counts one at a time, so an amount of 3 raises ButterflyCollected three times with the same
  // cell and index; 0 or less does nothing.
  for (int i = 0; i < amount; ++i) ButterflyState::SetButterflyCollected(cell, collectionOrderIndex, 1);
}

std::shared_ptr<ButterflyTargetDataModel> GetButterflyTargetDataFromIdQry::Execute(std::string_view guid) {
  for (const auto& target : ButterflyState::GetButterflyTargets())
    if (target && target->butterfly && EqualsIgnoreCase(target->butterfly->guid, guid)) return target;
  return nullptr;
}

}  // namespace Kestrel
