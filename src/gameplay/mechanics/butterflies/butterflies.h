// Butterfly goals. Butterflies of up to four kinds rest on filled cells, hop between them and are collected when a line
// through their cell clears. A kind is 150, 160, 170 or 180, the `imageLutIdx` of its butterfly; the butterfly layer
// holds just the kind over the block beneath, and a board without that layer adds it to the block's colour (173 is a
// butterfly of kind 170 on a colour 3). Thousands are a box over the cell and never part of the kind.
#pragma once

#include "gameplay/mechanics/collectable_targets.h"
#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

class GridTileUiCtrl;
struct ButterflyGoalsStateDTO;
struct ButterflyMechanicDataModel;
struct LevelButterflyGoalDataModel;

struct ButterflyEvents : StaticState<ButterflyEvents> {
  using Target = std::shared_ptr<ButterflyTargetDataModel>;

  // For each butterfly counted on a cleared cell of the classic board, with its place among this move's.
  Event<const Target&, const Cell&, int> ButterflyCollected;
  Event<> AllButterfliesCollected;  // Once a game.
  // A power-up carries a cell with a butterfly to that tile, which the butterfly follows after the delay in seconds.
  Event<const CellPositionChangedDataModel&, GridTileUiCtrl&, float> TriggerFlyButterflyToMovementTargetCell;
};

class ButterflyState : public StaticState<ButterflyState> {
 public:
  using Targets = TargetSlots<ButterflyTargetDataModel>;

  static constexpr int GetButterflyTypeFromValue(int value) { return value % 1000 / 10 * 10; }

  // The level's list of butterfly goals, or else those of its single butterfly goal.
  static const Targets& GetButterflyTargets();
  static std::shared_ptr<LevelButterflyGoalDataModel> GetCurrentLevelButterflyGoalDataModel();
  // A non-empty list is checked for completion at once. An empty one leaves the single goal's targets current.
  static void SetMultiGoalTarget(Targets targets);
  // Nothing in this game asks it.
  static bool IsButterflyLevel() { return !GetButterflyTargets().empty(); }

  // The classic engine's count of the cell's kind.
  static void SetButterflyCollected(const Cell& cell, int collectionOrderIndex, int amount);
  // The layered engine's count, by kind; it raises no event of its own.
  static void SetButterflyCollected(int variant, int amount);
  static std::shared_ptr<ButterflyTargetDataModel> GetButterflyTarget(int variant, const Targets& targets) {
    return FindTargetOfKind(targets, &ButterflyTargetDataModel::butterfly, variant);
  }
  // Null, and logged, when a target without its butterfly comes before the kind's.
  static std::shared_ptr<ButterflyTargetDataModel> GetButterflyTargetForLutIndex(int lutIndex);
  static void CheckIfAllButterfliesCollected();
  // The goal display counts its own, so nothing in this game asks it.
  static bool DidCompleteButterflyGoal() { return Get().goalCompleted; }

  static void SetGoalProgress(const ButterflyGoalsStateDTO* saved);
  // Nothing when there are no targets.
  static std::optional<ButterflyGoalsStateDTO> GetGoalProgress();
  static void ResetCollectedButterflies() { ResetCollected(GetButterflyTargets()); }
  // Every count back to 0, the single goal read again and the goal open again; a list of goals stays.
  static void ResetValues();

  // The settings in force, or the defaults where there are none.
  static std::shared_ptr<ButterflyMechanicDataModel> ButterflyConfig();
  static int MaxButterfliesOnScreen();
  static int ButterflyMoveDelayInMoves();
  static int ButterflyMoveDelayInBanks();
  static bool NoMoreButterfliesThanGoal();
  static int ButterflySpeed();

  bool goalCompleted = false;

 private:
  Targets multiGoalTargets_;
  std::shared_ptr<LevelButterflyGoalDataModel> levelGoal_;
};

struct GetButterflyTypeFromCellValue {
  static constexpr int Execute(int value) { return ButterflyState::GetButterflyTypeFromValue(value); }
};

struct AddButterflyCollectedCmd {
  // A butterfly for each of `amount`.
  static void Execute(const Cell& cell, int collectionOrderIndex, int amount);
};

// The current target whose butterfly has that guid, in either case.
struct GetButterflyTargetDataFromIdQry {
  static std::shared_ptr<ButterflyTargetDataModel> Execute(std::string_view guid);
};

}  // namespace Kestrel
