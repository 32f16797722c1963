// A dropped figure's tiles, written onto the board.
#pragma once

#include "gameplay/logic/layered/systems/gameplay_system.h"

namespace Kestrel::Layered {

class TileSpawningSystem;

class FigurePlacingSystem : public BaseGameplaySystem {
 public:
  FigurePlacingSystem(const GameplayContext& context, TileSpawningSystem& spawning)
      : BaseGameplaySystem(context), spawning_(spawning) {}

  // The caller has checked the fit. Adds one cell per created tile to `placedCellPositions`; answers the colour.
  ShapeColor PlaceFigure(FigureId figureId, CellPosition targetCellPosition,
                         std::vector<CellPosition>& placedCellPositions);

 private:
  TileSpawningSystem& spawning_;
};

}  // namespace Kestrel::Layered
