// Every tile that comes onto the board during play is created here and announced to the view: a placed figure's, a
// transformation's, the tiles cleared tiles spawn, and those that enter on their own after a move. Draws come from
// streams of the engine's seeded source.
#pragma once

#include "gameplay/logic/layered/systems/gameplay_system.h"

namespace Kestrel::Layered {

struct DecodedTileState;

class TileSpawningSystem : public BaseGameplaySystem {
 public:
  using BaseGameplaySystem::BaseGameplaySystem;

  // The footprint comes from the archetype; the state keeps `tileSize`.
  void CreateTileFull(CellPosition position, const DecodedTileState& decoded, TileSize tileSize,
                      TileEntryType entryType, std::optional<TileId> originTile, bool skipAnimation, int timing);
  void SendTileCreated(TileIndex tileIndex, TileEntryType entryType, bool skipAnimation,
                       std::optional<TileId> originTile, int timing);

  // Curve i gives the chance of i + 1 spawns at `normalizedValue`; -1 for none.
  static int GetSpawnCountFromProbabilityCurves(std::span<const Curve> curves, float normalizedValue, Random& random);
};

}  // namespace Kestrel::Layered
