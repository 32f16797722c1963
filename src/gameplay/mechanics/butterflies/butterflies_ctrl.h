// The butterflies of a journey level on the classic board: the views of those its grid holds, the first ones of a new
// level, those that enter after each placed shape, and those that follow their cells when a power-up moves them. The
// rules of where they land and how many enter are ButterflySpawning's; this keeps the live butterflies by kind.
#pragma once

#include "gameplay/classic/mechanic_spawners.h"
#include "gameplay/mechanics/butterflies/butterfly_ctrl.h"
#include "gameplay/mechanics/butterflies/butterfly_spawning.h"

namespace Kestrel {

struct ButterflyPositionContainer {
  Handle<ButterflyCtrl> butterfly;
  int row = 0, column = 0;
};

class ButterfliesCtrl : public BaseSpecialMechanicSpawnCtrl {
 public:
  ButterfliesCtrl() { MechanicTypes = {MechanicBlockTypes::Butterfly}; }

  Handle<Node> butterflyContainer;
  Template butterflyTemplate;
  Handle<Node> butterflyLaunchContainer;

  Node* TargetIndicatorContainer() const { return ParentContainer.Get(); }
  // Where its views go; nothing in this game asks it.
  Node* ButterflyContainer() const { return butterflyContainer.Get(); }

  bool CheckEnabled() const override;
  void Init(Node& parentContainer) override;
  void Spawn(GridTileUiCtrl& tile) override;
  void OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>& changes) override;

  // A butterfly of that kind, unless the board has no free cell for it, or the level no target of its kind.
  ButterflyCtrl* Spawn(int typeLutIndex, ButterflyInitialState initialState, GridTileUiCtrl* preassignedTarget);

  GridTileUiCtrl* GetNewTarget();
  int FreeTargetCellsCount() const { return spawning_.FreeTargetCellsCount(); }
  bool TargetCellsAreAvailable() const { return spawning_.TargetCellsAreAvailable(); }
  void SetCellValue(int kind, GridTileUiCtrl& tile);
  void ResetCellValue(int kind, GridTileUiCtrl& tile);
  void IncrementButterflySpawnCount(int kind, ButterflyCtrl& butterfly);
  void DecrementButterflySpawnCount(int kind, ButterflyCtrl& butterfly);
  int GetTotalSpawnedCount() const { return spawning_.GetTotalSpawnedCount(); }
  int GetSpawnedCountForType(int kind) const { return spawning_.GetSpawnedCountForType(kind); }

 protected:
  void OnDisable() override { Unsubscribe(); }

 private:
  void Unsubscribe();
  void RemoveButterflies();
  void OnMoveMade(DraggableShapeCtrl& shape, int index);
  void OnFlyButterflyToMovementTargetCell(const CellPositionChangedDataModel& change, GridTileUiCtrl& tile,
                                          float launchDelay);
  std::vector<Handle<ButterflyCtrl>> LiveButterflies() const;

  Handle<GridCtrl> _gridCtrl;
  std::map<int, std::vector<Handle<ButterflyCtrl>>> _spawnedButterflies;
  ButterflySpawning spawning_;
};

}  // namespace Kestrel
