// Gem goals. A gem reaches the board inside a bank shape and is collected when a line through it clears. Its cell value
// is its kind, the `imageLutIdx` of its gem, and that alone ties a cell to the level's target. The state counts a gem
// when its cell clears; the goal display counts it when its flying picture lands.
#pragma once

#include "gameplay/mechanics/collectable_targets.h"
#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct GemGoalsStateDTO;

struct GemEvents : StaticState<GemEvents> {
  // For each gem counted on a cleared cell of the classic board.
  Event<const std::shared_ptr<GemTargetDataModel>&, const Cell&> GemCollected;
  Event<> AllGemsCollected;  // Once a game, when every gem target is met.
};

class GemsState : public StaticState<GemsState> {
 public:
  using Targets = TargetSlots<GemTargetDataModel>;

  // A non-empty list is checked for completion at once.
  static void SetMultiGemTargetDataModels(Targets targets);
  static const Targets& GetGemTargetsArr() { return Get().targets_; }
  // A journey game with gem targets.
  static bool IsGemLevel();

  // The classic engine's count, which marks the cell's gem as collected.
  static void SetGemCollected(Cell& cell, int amount);
  // The layered engine's count, by kind; it raises no event of its own.
  static void SetGemCollected(int variant, int amount);

  static std::shared_ptr<GemTargetDataModel> GetGemTargetDataModel(int variant, const Targets& targets) {
    return FindTargetOfKind(targets, &GemTargetDataModel::gem, variant);
  }
  static int GetTargetGemsCount(const Targets& targets);
  static int GetCollectedGemsCount(const Targets& targets);
  static int GetCollectedGemModelCount(const GemTargetDataModel* target);
  static bool DidCompleteGemsGoal() { return Get().goalCompleted; }

  static void SetGoalProgress(const GemGoalsStateDTO* saved);
  // Null for the list when there are no targets.
  static GemGoalsStateDTO GetGoalProgress();
  // Every count back to 0 and the goal open again; the targets stay.
  static void ResetValues();

  bool goalCompleted = false;

 private:
  static void CheckIfAllGemsCollected();

  Targets targets_;
};

struct AddGemsCollectedCmd {
  // One gem of the cell's kind for each of `amount`.
  static void Execute(Cell& cell, int amount);
};

// The current target of a goal's text: a text with a digit is a gem's id, any other its icon's name, in either case.
struct GetGemTargetDataFromIdQry {
  static std::shared_ptr<GemTargetDataModel> Execute(std::string_view text);
};

}  // namespace Kestrel
