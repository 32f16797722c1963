// Covering tiles and absorbers. Culling tells the view which tiles lie hidden under a covering tile, and which show
// again when it goes. Absorbers take the colour of cleared normal blocks, all absorbers of a colour counting down
// together, the view sending each cell to the one with the fewest hit points left.
#pragma once

#include "gameplay/logic/layered/systems/tile_clearing_system.h"

namespace Kestrel::Layered {

class CullingSystem : public BaseGameplaySystem {
 public:
  using BaseGameplaySystem::BaseGameplaySystem;

  void CullTiles();
  // For a covering tile about to leave: shows what lies beneath its footprint again. A 1 × 1 one sends nothing.
  void UnCullTiles(TileIndex tileIndex, TileSize tileSize);
};

class TileAbsorptionSystem : public BaseGameplaySystem {
 public:
  TileAbsorptionSystem(const GameplayContext& context, CullingSystem& culling)
      : BaseGameplaySystem(context), culling_(culling) {}

  void ProcessTileAbsorptions(std::span<const PendingAbsorption> pendingTileAbsorptions);
  // Ties go to the earliest.
  TileId GetAbsorberWithLowestHp(std::span<const TileId> tileAbsorbers) const;

 private:
  CullingSystem& culling_;
};

}  // namespace Kestrel::Layered
