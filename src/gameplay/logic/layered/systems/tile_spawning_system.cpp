/*
 * Puts new tiles on the board and moves the flying ones, sending a message for each tile created
 * or flown. New tiles come either from clears, through a command buffer filled earlier in the
 * step, or from configured chances that depend on how full the board already is. Both routes end
 * in the same message builder, which reads the tile back from the board, so a tile must be placed
 * before it is announced. Flights run on cooldowns stored in each tile's state, which every call
 * lowers; the flight routine must therefore run once per move.
 */
#include "gameplay/logic/layered/systems/tile_spawning_system.h"

#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/cell_value_codec.h"
#include "gameplay/logic/layered/command_buffers.h"
#include "gameplay/logic/layered/game_state.h"

namespace Kestrel::Layered {

void TileSpawningSystem::CreateTileFull(CellPosition position, const DecodedTileState& decoded, TileSize tileSize,
                                        TileEntryType entryType, std::optional<TileId> originTile, bool skipAnimation,
                                        int timing) {
  Layered::BoardFacade& board = BoardFacade();
  const TileArchetype& archetype = GameState().TileArchetypes->Get(decoded.Type);
  const TileIndex index = board.GetTileIndex(position, archetype.Layer);
  // The id has to be reserved before the state is built, because the state carries it.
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

Messages::CreateTile DescribeCreatedTile(const BoardFacade& board, TileIndex tileIndex, TileEntryType entryType,
                                         bool skipAnimation, std::optional<TileId> originTile, int timing) {
  const auto [cell, layer] = board.GetCellPositionAndLayer(tileIndex);
  const TileState& state = board.GetTileStateRef(tileIndex);
  // The state holds no type here; it is looked up from the layer the tile lies on.
  const TileInitData init{state.Id,    board.GetTileArchetypes().GetType(layer), state.Variant, state.Size, state.Hp,
                          state.Shield};
  return {init, cell, entryType, originTile, skipAnimation, timing};
}

void TileSpawningSystem::SendTileCreated(TileIndex tileIndex, TileEntryType entryType, bool skipAnimation,
                                         std::optional<TileId> originTile, int timing) {
  Send(DescribeCreatedTile(BoardFacade(), tileIndex, entryType, skipAnimation, originTile, timing));
}

// Curve i gives the chance of i + 1 tiles, and one draw is held against their running sum. With
// chances 0.3 and 0.2, a draw of 0.1 gives 1, 0.4 gives 2 and 0.8 gives -1, meaning no spawn.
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

namespace Kestrel::Layered {

void TileSpawningSystem::ProcessTileSpawnsFromClears(TileSpawnFromClearsCommandBuffer& buffer) {
  std::vector<TileSpawnFromClearsCommandBuffer::Result> spawned;
  buffer.Execute(spawned);
  for (int i = 0; i < std::ssize(spawned); ++i)
    SendTileCreated(spawned[i].NewTileIndex, TileEntryType::SpawnFromOtherTile, false, spawned[i].OriginTileId, i);
}

void TileSpawningSystem::ProcessDynamicSpawns() {
  Layered::BoardFacade& board = BoardFacade();
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  DecodedTiles decoded;
  for (const DynamicSpawnConfig& config : GameState().DynamicSpawnData) {
    const int existing = board.CountCellsOfType(config.TileType);
    const float fill = TileSpawnFromClearsCommandBuffer::GetNormalizedCount(existing, config.MaxCellsOnBoard);
    const int count = GetSpawnCountFromProbabilityCurves(config.ProbabilityCurves, fill, Random::Shared());
    const TileLayer layer = archetypes.GetLayer(config.TileType);
    std::vector<CellPosition> candidates;
    // A candidate has one of the wanted flags, none of the excluded ones, and a free place on the
    // layer of the configured type.
    for (const CellPosition cell : board.EnumerateCellsWithAtLeastOneFlag(config.WithFlags, false))
      if (!board.IsTilePresent(cell, TileLayerMask::Of(layer)) && !board.HasTileFlagInCell(cell, config.WithoutFlags))
        candidates.push_back(cell);
    Random().Shuffle(candidates);
    // With a maximum of 5, 3 on the board, 10 candidates and a draw of 4, two are spawned. The max
    // with 0 covers a board already over its limit, and a count of -1 makes n negative, so the
    // loop does not run.
    const int n =
        std::min({std::max(config.MaxCellsOnBoard - existing, 0), static_cast<int>(candidates.size()), count});
    for (int k = 0; k < n; ++k) {
      // Whatever the kind, the butterflies' goals say which variant comes.
      board.GetGameGoals().GetUnachievedGoalsOfTargetType(JourneyGoalType::Butterflies, goals_);
      if (config.ClampToGoal)
        std::erase_if(goals_, [&](const std::pair<TileVariant, int>& goal) {
          return goal.second - board.CountGoalTilesOnBoard(JourneyGoalType::Butterflies, goal.first) <= 0;
        });
      // Ends the spawns of this configuration only; the next one still gets its turn.
      if (goals_.empty()) break;
      const TileVariant variant = Random::Shared().Pick(goals_).first;
      CellValueDecoder::DecodeCellValue(CellValue{variant.value}, decoded);
      // One value may decode to several tiles, which are then created on the same cell.
      for (const DecodedTileState& tile : decoded)
        CreateTileFull(candidates[k], tile, TileSize::Base(), config.EntryType, std::nullopt, false, 0);
    }
  }
}

void TileFlyingSystem::ProcessFlyingTiles() {
  Layered::BoardFacade& board = BoardFacade();
  const Layered::GameState& game = GameState();
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  const bool bankEmptied = game.Figures.empty();
  // Stops at 0 instead of wrapping the unsigned byte round to 255.
  const auto lower = [](std::uint8_t& cooldown) { cooldown = cooldown > 1 ? cooldown - 1 : 0; };
  std::vector<CellAndLayer> flyers;
  for (const CellAndLayer tile : board.EnumerateTilesWithFlags(TileFlags::FliesToRandomTiles, false, false)) {
    TileState& state = board.GetTileStateRef(board.GetTileIndex(tile.Cell, tile.Layer));
    lower(state.MovementCooldownInMoves);
    if (bankEmptied) lower(state.MovementCooldownInBanks);
    // Either counter at 1 is enough for the warning, but a flight needs both at 0. With no bank
    // cooldown, a move counter of 2 warns on this call and flies on the next.
    if (state.MovementCooldownInMoves == 1 || state.MovementCooldownInBanks == 1) {
      Send(Messages::ChangeTileStateFlags{state.Id, true, TileStateFlags::AboutToFly});
    } else if (state.MovementCooldownInMoves == 0 && state.MovementCooldownInBanks == 0) {
      Send(Messages::ChangeTileStateFlags{state.Id, false, TileStateFlags::AboutToFly});
      flyers.push_back(tile);
    }
  }
  if (flyers.empty()) return;

  std::vector<CellPosition> spots;
  // Tiles on several layers of a cell may carry the flag, so the cell is added once; a duplicate
  // could send two flyers to the same spot.
  for (const CellAndLayer tile : board.EnumerateTilesWithFlags(TileFlags::LandingSpot, false, false))
    if (!Contains(spots, tile.Cell) && !board.HasTileFlagInCell(tile.Cell, TileFlags::BlocksLandingSpot))
      spots.push_back(tile.Cell);
  FlightRandom().Shuffle(spots);
  // Flyers beyond the number of spots stay where they are. Their cooldowns are not restored, so
  // they remain at 0 and try again on the next call.
  const int n = static_cast<int>(std::min(spots.size(), flyers.size()));
  TileMovementCommandBuffer buffer = board.GetTileMovementCommandBuffer();
  for (int k = 0; k < n; ++k) {
    const TileArchetype& archetype = archetypes.Get(flyers[k].Layer);
    // The state is looked up by the old cell, so the cooldowns must be restored before the buffer
    // executes the moves.
    TileState& state = board.GetTileStateRef(board.GetTileIndex(flyers[k].Cell, flyers[k].Layer));
    state.MovementCooldownInMoves = archetype.MovementCooldownInMoves;
    state.MovementCooldownInBanks = archetype.MovementCooldownInBanks;
    buffer.MoveTileTo(flyers[k].Layer, flyers[k].Cell, spots[k]);
  }
  std::vector<TileMovementCommandBuffer::MoveInfo> moved;
  buffer.Execute(&moved);
  for (const auto& move : moved) Send(Messages::FlyTileToTarget{move.TileId, board.GetCellPosition(move.To)});
}

}  // namespace Kestrel::Layered
