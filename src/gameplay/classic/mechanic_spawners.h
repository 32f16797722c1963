// Mechanics with views of their own have a spawner each, which puts those views on a freshly loaded board and moves
// them when a power-up moves the cells.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

class GridCtrl;
class GridTileUiCtrl;
class GridTileUiMovementCtrl;

class BaseSpecialMechanicSpawnCtrl : public Component {
 public:
  std::vector<MechanicBlockTypes> MechanicTypes;
  Handle<Node> ParentContainer;
  bool isEnabled = false;

  virtual bool CheckEnabled() const { return true; }
  virtual void Init(Node& parentContainer);
  virtual void Spawn(GridTileUiCtrl&) {}
  virtual void OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>&) {}
  // Hands that cell's view to a moving tile or, given null, takes it back.
  virtual void ReparentMechanic(GridTileUiMovementCtrl*, int /*row*/, int /*col*/) {}
};

class SpecialMechanicsSpawnerCtrl : public Palefern::SceneComponentInstance<SpecialMechanicsSpawnerCtrl> {
 public:
  Handle<GridCtrl> gridCtrl;
  Handle<Node> parentContainer;
  std::vector<Handle<BaseSpecialMechanicSpawnCtrl>> SpawnCtrls;

  // Of several spawners for one mechanic, only the first is asked.
  void ReparentMechanics(const std::vector<MechanicBlockTypes>& mechanics, GridTileUiMovementCtrl* movement, int row,
                         int col);

 private:
  void OnEnable() override;
  void SpawnSpecialMechanics();
  void OnRepositionMechanics(const std::vector<CellPositionChangedDataModel>& movedCells,
                             const std::vector<MechanicBlockTypes>& mechanics);

  MechanicMap<Handle<BaseSpecialMechanicSpawnCtrl>> spawnerOf_;
};

}  // namespace Kestrel
