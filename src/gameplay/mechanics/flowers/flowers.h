// Flowers and vines. A vine lies in the vine layer as 200 + its kind; a block placed on it grows it into the flower of
// that kind, 10 higher, in the flower layer. A cleared line collects a flower, or a vine under a block, for the level's
// flower goal, and while the goal still needs that kind the collected flower plants vines on empty cells near it. The
// rules read and write only the classic board's layers; views follow the layers and the events below.
#pragma once

#include "gameplay/classic/mechanic_spawners.h"
#include "prelude.h"
#include "shared/data/board.h"
#include "shared/data/goals.h"
#include "shared/data/saved_game.h"

namespace Kestrel {

class DraggableShapeCtrl;
class FlowerMechanicBaseViewCtrl;
class FlowerViewCtrl;
class GridCtrl;
class GridTileUiCtrl;
class VineViewCtrl;

using FlowerTargets = std::vector<std::shared_ptr<FlowerTargetRTO>>;

struct FlowerEvents : StaticState<FlowerEvents> {
  Event<const std::shared_ptr<FlowerTargetRTO>&, const Cell&> FlowerCollected;
  Event<> AllFlowersCollected;  // Once a game.
  // The collected flower's indicator has left the board, so its seeds may be thrown.
  Event<const std::shared_ptr<FlowerTargetRTO>&, const Cell&> FlowerIndicatorSpawned;
};

// The level's flower targets, one slot a goal (empty where the kind is unknown). A count never leaves 0..its target.
class FlowerState : public StaticState<FlowerState> {
 public:
  static const FlowerTargets& GoalTargets() { return Get().goalTargets_; }
  static bool DidCompleteGoal() { return Get().didTriggerCompleted_; }

  static void SetMultiFlowerTargets(FlowerTargets targets);
  // A cleared cell's flower, or its covered vine, counts once for its kind's target.
  static void SetFlowerCollected(Cell& cell);
  // As the layered engine reports a collection: no event but the all-collected one.
  static void SetFlowerCollected(int variant, int amount);
  static void CheckIfAllCollected();
  // The targets stay.
  static void ResetValues();
  // Null without targets.
  static std::optional<FlowerGoalsStateDTO> GetGoalProgress();
  static void SetGoalProgress(const std::optional<FlowerGoalsStateDTO>& saved);

 private:
  FlowerTargets goalTargets_;
  bool didTriggerCompleted_ = false;
};

struct AddFlowerCollectedCmd {
  static void Execute(Cell& cell, int amount);
};

// The layers' values at a cell; 0 without the layer or the board.
struct GetFlowerCellValueFromCellQry {
  static int Execute(const Cell& cell);
};
struct GetVineCellValueFromCellQry {
  static int Execute(const Cell& cell);
};

// The first target of the cell's flower, or of the flower that its vine grows into; null for none.
struct GetFlowerTargetFromCellQry {
  static std::shared_ptr<FlowerTargetRTO> Execute(const Cell& cell);
  static std::shared_ptr<FlowerTargetRTO> Execute(int variant, const FlowerTargets& targets);
};

// Ignoring case.
struct GetFlowerTargetFromIdQry {
  static std::shared_ptr<FlowerTargetRTO> Execute(std::string_view guid);
};

struct GetNumVinesAndFlowersOnGridQry {
  static int Execute();
};
struct GetNumVinesAndFlowersOnGridForTargetQry {
  static int Execute(const FlowerTargetRTO* target);
};

// How many vines a collected flower would like to plant, with that many vines and flowers about; -1 for no wish.
struct GetVineSpawnCountFromProbabilitiesQry {
  static int Execute(int currentCount);
};

// Grows vines under placed blocks and plants the vines of collected flowers, each a frame after its cause; and, in a
// journey, puts a view on each flower and vine, and throws a collected flower's seeds as its indicator takes off.
class FlowerSpawnCtrl : public BaseSpecialMechanicSpawnCtrl {
 public:
  FlowerSpawnCtrl() { MechanicTypes = {MechanicBlockTypes::Vine, MechanicBlockTypes::Flower}; }

  Template flowerTemplate, vineTemplate, seedTemplate;
  Handle<Node> flowerContainer;  // Of the flowers and vines, in place of the spawner's container.
  Handle<Node> vineContainer;    // Under the blocks; the flowers' container unless set.
  Handle<Node> seedContainer;
  std::vector<Handle<FlowerViewCtrl>> spawnedFlowers;
  std::vector<Handle<VineViewCtrl>> spawnedVines;

  bool CheckEnabled() const override;
  // A board loaded afresh takes the views of the last one away.
  void Init(Node& parentContainer) override;
  void Spawn(GridTileUiCtrl& tile) override;
  void Forget(const FlowerMechanicBaseViewCtrl& view);
  // A vine stays on its cell, and grows when a power-up moves a block onto it.
  void OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>& changes) override;
  // Only the flower rides with a moving block: its vine stays rooted in the cell.
  void ReparentMechanic(GridTileUiMovementCtrl* movement, int row, int col) override;
  void TransitionVineToFlower(GridTileUiCtrl& tile);
  // The tiles where the flower on that board index planted vines, for its seeds; the entry goes.
  std::vector<Handle<GridTileUiCtrl>> TakeSeedTargets(int cellIndex);

 private:
  void OnEnable() override;
  void OnShapePlaced(DraggableShapeCtrl& shape, int placed);
  void OnFlowerCollected(const std::shared_ptr<FlowerTargetRTO>& target, const Cell& cell);
  void ThrowSeeds(const std::shared_ptr<FlowerTargetRTO>& target, const Cell& cell);
  void MoveViews(const std::vector<CellPositionChangedDataModel>& changes);
  Routine GrowVinesNextFrame(std::vector<Cell> covered);
  Routine PlantVinesNextFrame(std::shared_ptr<FlowerTargetRTO> target, Cell cell);
  void PlantVines(const FlowerTargetRTO& target, const Cell& flowerCell);

  std::map<int, std::vector<Handle<GridTileUiCtrl>>> cellSeedTargets_;
  std::map<std::string, int> flowerTargetsCollectedThisFrame_;
  bool firstMoveMade_ = false;
  int currentSpawnIdx_ = 0;
};

}  // namespace Kestrel
