#include "gameplay/logic/layered/systems/tile_spawning_system.h"

#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/cell_value_codec.h"
#include "gameplay/logic/layered/game_state.h"

namespace Kestrel::Layered {

void TileSpawningSystem::CreateTileFull(CellPosition position, const DecodedTileState& decoded, TileSize tileSize,
                                        TileEntryType entryType, std::optional<TileId> originTile, bool skipAnimation,
                                        int timing) {
  Layered::BoardFacade& board = BoardFacade();
  const TileArchetype& archetype = GameState().TileArchetypes->Get(decoded.Type);
  const TileIndex index = board.GetTileIndex(position, archetype.Layer);
  const TileId id = board.ReserveTileIdForTileIndex(index);
  const TileState state{id,
                        decoded.Variant,
                        decoded.TileHp,
                        decoded.TileShield,
                        archetype.MovementCooldownInMoves,
                        archetype.MovementCooldownInBanks,
                        tileSize,
                        decoded.GroupId};
  board.AddTile(position, archetype.Layer, state, archetype.Size.value_or(TileSize::Base()));
  SendTileCreated(index, entryType, skipAnimation, originTile, timing);
}

void TileSpawningSystem::SendTileCreated(TileIndex tileIndex, TileEntryType entryType, bool skipAnimation,
                                         std::optional<TileId> originTile, int timing) {
  Layered::BoardFacade& board = BoardFacade();
  const auto [cell, layer] = board.GetCellPositionAndLayer(tileIndex);
  const TileState& state = board.GetTileStateRef(tileIndex);
  const TileInitData init{state.Id,    GameState().TileArchetypes->GetType(layer), state.Variant, state.Size, state.Hp,
                          state.Shield};
  Send(Messages::CreateTile{init, cell, entryType, originTile, skipAnimation, timing});
}

int TileSpawningSystem::GetSpawnCountFromProbabilityCurves(std::span<const Curve> curves, float normalizedValue,
                                                           Random& random) {
  if (curves.empty()) return -1;
  const float draw = random.Value();
  float sum = 0;
  for (int i = 0; i < std::ssize(curves); ++i) {
    sum += curves[i].Evaluate(normalizedValue);
    if (draw < sum) return i + 1;
  }
  return -1;
}

}  // namespace Kestrel::Layered
