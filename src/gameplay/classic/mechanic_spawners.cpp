/*
 * Passes board events on to the mechanics' spawners. Once the grid's data is ready, each spawner
 * is initialised and then offered the tiles one by one; when cells move, only spawners that handle
 * one of the named mechanics are told. ReparentMechanics relies on the lookup built in that first
 * pass and does nothing for a mechanic that is not in it.
 */
#include "gameplay/classic/mechanic_spawners.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"

namespace Kestrel {

void BaseSpecialMechanicSpawnCtrl::Init(Node& parentContainer) {
  // Set before CheckEnabled runs, so that an override can already use the container.
  ParentContainer = parentContainer;
  isEnabled = CheckEnabled();
}

void SpecialMechanicsSpawnerCtrl::OnEnable() {
  Listen(this, GameEvents::Get().OnGridDataInitialised, &SpecialMechanicsSpawnerCtrl::SpawnSpecialMechanics);
  Listen(this, GameEvents::Get().OnRepositionMechanics, &SpecialMechanicsSpawnerCtrl::OnRepositionMechanics);
}

void SpecialMechanicsSpawnerCtrl::SpawnSpecialMechanics() {
  spawnerOf_.clear();
  for (const auto& spawner : SpawnCtrls) {
    if (!spawner) continue;
    spawner->Init(*parentContainer);
    for (const MechanicBlockTypes mechanic : spawner->MechanicTypes) spawnerOf_.try_emplace(mechanic, spawner);
  }
  // A pass of its own, so that all spawners are initialised before the first tile is offered.
  for (const auto& row : gridCtrl->GridCells)
    for (const auto& tile : row)
      for (const auto& spawner : SpawnCtrls)
        if (spawner) spawner->Spawn(*tile);
}

void SpecialMechanicsSpawnerCtrl::OnRepositionMechanics(const std::vector<CellPositionChangedDataModel>& movedCells,
                                                        const std::vector<MechanicBlockTypes>& mechanics) {
  for (const auto& spawner : SpawnCtrls) {
    if (!spawner) continue;
    const auto& handled = spawner->MechanicTypes;
    // One match is enough, so a spawner that handles several of the named mechanics is still told
    // once.
    if (std::find_first_of(handled.begin(), handled.end(), mechanics.begin(), mechanics.end()) != handled.end())
      spawner->OnMechanicsRepositioned(movedCells);
  }
}

void SpecialMechanicsSpawnerCtrl::ReparentMechanics(const std::vector<MechanicBlockTypes>& mechanics,
                                                    GridTileUiMovementCtrl* movement, int row, int col) {
  for (const MechanicBlockTypes mechanic : mechanics)
    if (const auto spawner = spawnerOf_.ValueOr(mechanic, {})) spawner->ReparentMechanic(movement, row, col);
}

}  // namespace Kestrel
