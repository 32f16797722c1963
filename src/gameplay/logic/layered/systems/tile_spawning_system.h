// Every tile that comes onto the board during play is created here and announced to the view: a placed figure's, a
// transformation's, the tiles cleared tiles spawn, and those that enter on their own after a move. Draws come from
// streams of the engine's seeded source.
#pragma once

#include "gameplay/logic/layered/systems/gameplay_system.h"

namespace Kestrel::Layered {

struct DecodedTileState;
class TileSpawnFromClearsCommandBuffer;

// The view's news of the tile at a slot.
Messages::CreateTile DescribeCreatedTile(const BoardFacade& board, TileIndex tileIndex, TileEntryType entryType,
                                         bool skipAnimation, std::optional<TileId> originTile, int timing);

class TileSpawningSystem : public BaseGameplaySystem {
 public:
  using BaseGameplaySystem::BaseGameplaySystem;

  // The footprint comes from the archetype; the state keeps `tileSize`.
  void CreateTileFull(CellPosition position, const DecodedTileState& decoded, TileSize tileSize,
                      TileEntryType entryType, std::optional<TileId> originTile, bool skipAnimation, int timing);
  void SendTileCreated(TileIndex tileIndex, TileEntryType entryType, bool skipAnimation,
                       std::optional<TileId> originTile, int timing);

  // Creates the tiles the clears reserved, each announced as coming out of the tile that spawned it.
  void ProcessTileSpawnsFromClears(TileSpawnFromClearsCommandBuffer& buffer);
  // Tiles that enter the board on their own after a move, onto free landing spots, as many as the curves draw.
  void ProcessDynamicSpawns();
  // Curve i gives the chance of i + 1 spawns at `normalizedValue`; -1 for none.
  static int GetSpawnCountFromProbabilityCurves(std::span<const Curve> curves, float normalizedValue, Random& random);

 private:
  std::vector<std::pair<TileVariant, int>> goals_;
};

// Tiles that fly to a random landing spot when their cooldowns, counted in moves and in emptied banks, run out.
class TileFlyingSystem : public BaseGameplaySystem {
 public:
  using BaseGameplaySystem::BaseGameplaySystem;

  void ProcessFlyingTiles();
};

}  // namespace Kestrel::Layered
