// The shuffle's and the magnet's cell movements, computed by the power-ups, applied to the layered board: every tile
// of a cell moves with it, all of them lifted before any is put down.
#pragma once

#include "gameplay/logic/layered/systems/gameplay_system.h"
#include "shared/data/board.h"

namespace Kestrel::Layered {

class PowerupSystem : public BaseGameplaySystem {
 public:
  using BaseGameplaySystem::BaseGameplaySystem;

  // Positions are (row, column).
  void UseShufflePowerup(std::span<const CellPositionChangedDataModel> movedNonEmptyCells) {
    ProcessMovementBasedPowerupFull(true, movedNonEmptyCells);
  }
  void UseMagnetPowerup(std::span<const CellPositionChangedDataModel> movedNonEmptyCells) {
    ProcessMovementBasedPowerupFull(false, movedNonEmptyCells);
  }

 private:
  // Reports the tiles moved, unless none was.
  void ProcessMovementBasedPowerupFull(bool isShuffle, std::span<const CellPositionChangedDataModel> movements);
};

}  // namespace Kestrel::Layered
