// Balloons. A cell holds a bunch of one to ten balloons of one kind: value = kind + count - 1, the kind being 100, 110,
// 120, 130 or 140, the `imageLutIdx` of its balloon. In the balloon layer a cell holds that value over the base value
// 10; a board without the layer keeps it in the base value. Any cleared line through the cell pops some of them, each
// counted towards the level's target of its kind, whatever the line's colour.
#pragma once

#include "gameplay/mechanics/collectable_targets.h"
#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct BalloonGoalsStateDTO;

struct BalloonEvents : StaticState<BalloonEvents> {
  using Target = std::shared_ptr<BalloonTargetDataModel>;

  Event<const Target&, const Cell&> BalloonCollected;  // For each balloon counted towards a target.
  Event<const Cell&> BalloonCollectedWithNoGoal;       // For each popped balloon that no target wants.
  Event<const Cell&> BalloonSpawned;                   // Its bunch on that cell lets one balloon go.
  Event<const Target&> BalloonPopped;                  // The rising balloon of that target has popped.
  Event<> AllBalloonsCollected;                        // Once a game.
};

class BalloonState : public StaticState<BalloonState> {
 public:
  using Targets = TargetSlots<BalloonTargetDataModel>;

  static constexpr int GetBalloonTypeFromValue(int value) { return value / 10 * 10; }
  static constexpr int GetBalloonCountFromValue(int value) { return value % 10 + 1; }

  static const Targets& GetBalloonTargets() { return Get().targets_; }
  // A non-empty list is checked for completion at once.
  static void SetMultiBalloonTargetDataModels(Targets targets);

  // The classic engine's count of the cell's kind.
  static void SetBalloonCollected(const Cell& cell, int amount);
  // The layered engine's count, by kind; it raises no event of its own.
  static void SetBalloonCollected(int variant, int amount);
  static void SetBalloonSpawned(const Cell& cell) { BalloonEvents::Get().BalloonSpawned.Raise(cell); }
  static std::shared_ptr<BalloonTargetDataModel> GetBalloonTargetModel(int cellValue) {
    return GetBalloonTargetModel(GetBalloonTypeFromValue(cellValue), GetBalloonTargets());
  }
  static std::shared_ptr<BalloonTargetDataModel> GetBalloonTargetModel(int variant, const Targets& targets) {
    return FindTargetOfKind(targets, &BalloonTargetDataModel::balloon, variant);
  }
  static void CheckIfAllBalloonsCollected();
  // The goal display counts its own, so nothing in this game asks it.
  static bool DidCompleteBalloonsGoal() { return Get().goalCompleted; }

  static void SetGoalProgress(const BalloonGoalsStateDTO* saved);
  // Nothing when there are no targets.
  static std::optional<BalloonGoalsStateDTO> GetGoalProgress();
  static void ResetCollectedBalloons() { ResetCollected(GetBalloonTargets()); }
  // Every count back to 0 and the goal open again; the targets stay.
  static void ResetValues();

  bool goalCompleted = false;

 private:
  Targets targets_;
};

struct GetBalloonsLeftOnCellQry {
  static constexpr int Execute(int value) { return BalloonState::GetBalloonCountFromValue(value); }
};

struct AddBalloonsCollectedCmd {
  // A balloon for each of `amount`, but no more than the cell's balloon layer holds.
  static void Execute(const Cell& cell, int amount);
};

// The current target of a goal's text: a text with a digit is a balloon's guid, any other its icon's name, in either
// case.
struct GetBalloonTargetDataFromIdQry {
  static std::shared_ptr<BalloonTargetDataModel> Execute(std::string_view text);
};

}  // namespace Kestrel
