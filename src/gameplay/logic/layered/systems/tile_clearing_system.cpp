/*
 * Takes tiles off the board in two ways. Clearing sorts the line hits and works through a queue
 * that grows as leaving tiles pass a hit to those beneath them, settling shield, hit points and
 * goals tile by tile; spawns and absorptions are only noted for the caller to carry out. Dropping
 * sinks the falling tiles row by row until a clear is due or none can sink further, and reports
 * the whole fall afterwards. Both change the board as they go, so a later tile meets what an
 * earlier one left behind.
 */
#include "gameplay/logic/layered/systems/tile_clearing_system.h"

#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/clear_detection.h"
#include "gameplay/logic/layered/command_buffers.h"

namespace Kestrel::Layered {

bool TileClearingSystem::SortClear(const TileClear& x, const TileClear& y) const {
  const Layered::BoardFacade& board = BoardFacade();
  const auto locate = [&](TileId id) {
    const auto [cell, layer] = board.GetCellPositionAndLayer(board.GetTileIndex(id));
    const bool spawns = board.GetTileArchetypes().Get(layer).HasFlags(TileFlags::SpawnsTilesOnClear);
    // The negated key makes the smaller pair the earlier hit. On 64 cells, layer 3 gives keys 193
    // to 256 and layer 2 gives 129 to 192, so a higher layer precedes a lower one; within a layer
    // cell 10 (246) comes before cell 20 (236).
    return std::pair{spawns, -(board.GetTotalCells() * layer.value + board.GetTotalCells() - cell.value)};
  };
  // Tiles that spawn come last; otherwise the larger key first.
  return locate(x.TileId) < locate(y.TileId);
}

TileClearingSystem::Resolution TileClearingSystem::ResolveTileCollectionsAndHpChange(bool tileDrops, bool tileDamagable,
                                                                                     TileHp currentHp,
                                                                                     int collectionTimes,
                                                                                     int damageCap) {
  if (tileDrops) return {};
  // With 3 hit points, 5 hits and no cap, the damage is 3 and the tile ends at 0; a cap of 1
  // leaves it at 2. A tile that is not damagable takes 0 damage, so it reports 5 collections and
  // no change.
  const int damage = std::min(collectionTimes, std::min(tileDamagable ? currentHp.value : 0, damageCap));
  Resolution resolution{tileDamagable ? damage : collectionTimes};
  if (damage != 0) resolution.Change = HpChange{TileHp{currentHp.value - damage}, damage};
  return resolution;
}

TileClearingSystem::ClearProcessingResult TileClearingSystem::ProcessClears(
    std::vector<TileClear>& tileClears, TileSpawnFromClearsCommandBuffer& buffer,
    std::vector<PendingAbsorption>& pendingTileAbsorptions, ShapeColor clearColor) {
  Layered::BoardFacade& board = BoardFacade();
  const Layered::GameState& game = GameState();
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  const GameGoals& goals = board.GetGameGoals();
  // Locks last for one call and are held per cell.
  locked_.assign(game.TotalCells, 0);
  // Locking relies on this order: a protecting tile must be met before the tiles beneath it, or
  // they would be hit first.
  std::ranges::sort(tileClears, [this](const TileClear& x, const TileClear& y) { return SortClear(x, y); });
  queue_.clear();
  for (const TileClear& clear : tileClears) queue_.push_back({clear.TileId, clear.CollectionTimes, true, true, true});

  ClearProcessingResult result;
  int timing = 0;
  // The queue grows while it is walked, by the tiles beneath those that leave.
  for (std::size_t next = 0; next < queue_.size(); ++next) {
    // A copy, not a reference: the push_back further down may reallocate the queue.
    const CollectionRequest request = queue_[next];
    const TileIndex index = board.GetTileIndex(request.TileId);
    const auto [cell, layer] = board.GetCellPositionAndLayer(index);
    // A tile can be queued twice, by its own line and by the tile above it. If the first request
    // removed it, the second ends here.
    if (!board.IsTilePresent(cell, TileLayerMask::Of(layer))) continue;
    const TileArchetype& archetype = archetypes.Get(layer);
    TileState& state = board.GetTileStateRef(index);
    // The protecting tile passes the test before it sets the lock, so it takes its own hit.
    // Requests passed down from a tile above skip the lock, which that same tile may have set.
    if (request.FactorCollectionLocking) {
      if (locked_[cell.value]) continue;
      if (archetype.HasFlags(TileFlags::BlocksLowerLayerTiles)) locked_[cell.value] = 1;
    }

    int times = request.CollectionTimes;
    // The shield takes hits before the hit points do: a shield of 2 against 3 hits drops to 0 and
    // lets 1 through.
    if (state.Shield.value >= 1) {
      const int taken = std::min(state.Shield.value, times);
      state.Shield.value -= taken;
      times -= taken;
      Send(Messages::SetTileShield{state.Id, state.Shield});
    }
    int cap = std::numeric_limits<int>::max();
    if (archetype.HasFlags(TileFlags::SpawnsTilesOnClear)) {
      // Must run before the hit points are lowered, since no more spawns are requested than the
      // tile has points left. With 3 hits on 2 points it asks for 2; if only 1 is reserved and the
      // archetype caps damage, the tile loses just 1 point.
      const int reserved = buffer.Reserve(state.Id, std::min(times, state.Hp.value));
      if (std::ranges::any_of(archetype.TileSpawnsFromClear, &TileSpawnFromClearConfig::CapTileDamageToSpawnedAmount))
        cap = reserved;
    }
    const Resolution resolution = ResolveTileCollectionsAndHpChange(
        archetype.HasFlags(TileFlags::Drops), archetype.HasFlags(TileFlags::Damagable), state.Hp, times, cap);
    // Written through the reference into the board, so another request for this tile starts from
    // the reduced value.
    if (resolution.Change) state.Hp = resolution.Change->NewHp;

    // What a removed tile reports is what it was before it left.
    const TileState collected = state;
    const bool leaves = collected.Hp.value == 0;
    if (leaves) {
      // The tiles beneath are listed while this one is still on the board. They join the end of
      // the queue with one hit each, after the requests already waiting there.
      if (archetype.HasFlags(TileFlags::CollectLowerLayerTilesOnClear))
        board.ForEachTileLayerInCell(cell, [&](TileLayer lower) {
          if (lower < layer)
            queue_.push_back({board.GetTileId(board.GetTileIndex(cell, lower)), 1, false, true, false});
        });
      if (archetype.Type == MechanicBlockTypes::Normal && board.CanCellColorBeAbsorbed(clearColor))
        pendingTileAbsorptions.push_back({cell, clearColor});
      // A tile of its own size keeps it in its state.
      board.DeleteTile(index, archetype.Size.value_or(collected.Size));
    }
    const bool instant = archetype.HasFlags(TileFlags::InstantCollectionTiming);
    // Only what the goal still needs is counted: 5 collections with 2 left give 2.
    const int goalCollections =
        request.AllowGoalCollections
            ? std::min(goals.GetGoalsLeft(archetype.GoalType, collected.Variant), resolution.Collections)
            : 0;
    if (!game.Config.CheckMode) goals.IncrementGoalState(archetype.GoalType, collected.Variant, goalCollections);
    result.MultiplierTileCollections += archetype.Type == MechanicBlockTypes::Multiplier;
    ++result.TotalTileCollections;
    Telemetry().OnCellCollected(clearColor, archetype.Type);
    Send(Messages::CollectTile{collected.Id, resolution.Collections, goalCollections, instant ? 0 : timing,
                               resolution.Change, leaves});
    // Instant tiles play at 0 and take no slot, so a normal, an instant and another normal tile
    // get 0, 0 and 1.
    if (!instant) ++timing;
  }
  return result;
}

bool TileDroppingSystem::SimulateTilesDropping() {
  Layered::BoardFacade& board = BoardFacade();
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  states_.clear();
  for (const auto [cell, layer] : board.EnumerateTilesWithFlags(TileFlags::Drops, false, false)) {
    // Goal type and variant are copied now because a tile that falls out is already deleted when
    // its goal is counted.
    const TileState& state = board.GetTileStateRef(board.GetTileIndex(cell, layer));
    states_.push_back({state.Id, archetypes.Get(layer).GoalType, state.Variant, cell, 0, cell, false});
  }
  const bool clearsWillHappen = SimulateTilesDroppingInternal(states_);

  targets_.clear();
  bool any = false;
  for (const TileDropState& drop : states_) {
    // Both tests are needed: a tile that starts on the bottom row falls out with a distance of 0.
    // It then gets no drop target, only the CollectTile message.
    any = any || drop.Distance != 0 || drop.ReachedBottom;
    if (drop.Distance != 0)
      targets_.push_back({drop.TileId, drop.OriginPosition, drop.FinalPosition, drop.ReachedBottom});
    if (drop.ReachedBottom && !GameState().Config.CheckMode)
      board.GetGameGoals().IncrementGoalState(drop.GoalType, drop.Variant, 1);
  }
  if (!targets_.empty()) Send(Messages::DropTiles{MessageArena().RentFor(targets_), clearsWillHappen});
  // Sent after DropTiles, so that the view receives a tile's fall before its collection.
  for (const TileDropState& drop : states_)
    if (drop.ReachedBottom) Send(Messages::CollectTile{drop.TileId, 1, 1, 0, std::nullopt, true});
  return any;
}

bool TileDroppingSystem::SimulateTilesDroppingInternal(std::vector<TileDropState>& states) {
  if (states.empty()) return false;
  Layered::BoardFacade& board = BoardFacade();
  const Layered::GameState& game = GameState();
  const TileArchetypes& archetypes = board.GetTileArchetypes();
  // The lowest first, so that a column of falling tiles moves together.
  std::ranges::sort(states, std::greater{}, &TileDropState::FinalPosition);
  std::vector<BoardLogic::SequenceClear> sequences;
  std::vector<BoardLogic::CellClear> cellClears;
  std::vector<CellPosition> cells;
  // Height passes are enough: on 8 rows, a tile from row 0 sinks seven times and falls out in the
  // eighth pass, where moved stays 0 and the loop returns.
  for (int pass = 0; pass < game.Height; ++pass) {
    int moved = 0;
    for (TileDropState& drop : states) {
      if (drop.ReachedBottom) continue;
      const CellPosition below{drop.FinalPosition.value + game.Width};
      if (below.value >= game.TotalCells) {
        drop.ReachedBottom = true;
        board.DeleteTile(board.GetTileIndex(drop.TileId), TileSize::Base());
      } else if (!board.HasTileFlagInCell(below, TileFlags::BlocksDroppingTiles)) {
        board.MoveTile(drop.TileId, below);
        ++drop.Distance;
        drop.FinalPosition = below;
        ++moved;
      }
    }
    // Lines are looked for after each single row of fall, because a line completed halfway down
    // must stop the tiles there.
    sequences.clear();
    cellClears.clear();
    BoardLogic::OverlapClearableCells(archetypes, game.Width, game.Height, game.FilledCells, game.ObscuredCells,
                                      archetypes.GetLayersWhichContributeToClears(), sequences, cellClears);
    cells.clear();
    for (const BoardLogic::CellClear& clear : cellClears) cells.push_back(clear.Position);
    // A line of falling tiles alone does not stop the fall.
    for (const BoardLogic::SequenceClear& sequence : sequences)
      if (board.DoAllTilesInSequenceHaveFlag(sequence.Type, sequence.Origin, TileFlags::Drops))
        RemoveCellsInSequence(sequence.Type, sequence.Origin, cells);
    // If a cell was listed for both a row and a column, taking out the row's occurrence leaves the
    // column's, so the crossing line still stops the fall.
    if (!cells.empty()) return true;
    if (moved == 0) return false;
  }
  LogError("Max fall count exceeded! There is probably a bug!");
  return false;
}

void TileDroppingSystem::RemoveCellsInSequence(ClearType type, int origin, std::vector<CellPosition>& cells) const {
  const Layered::GameState& game = GameState();
  // On an 8 by 8 board, row 2 is start 16 with stride 1, and column 2 is start 2 with stride 8,
  // ending at cell 58.
  const auto [start, stride, count] = [&] {
    switch (type) {
      case ClearType::Horizontal: return std::tuple{origin * game.Width, 1, game.Width};
      case ClearType::Vertical: return std::tuple{origin, game.Width, game.Height};
    }
    ThrowUnhandled(type);
  }();
  for (int k = 0; k < count; ++k)
    if (const auto found = std::ranges::find(cells, CellPosition{start + k * stride}); found != cells.end())
      cells.erase(found);
}

}  // namespace Kestrel::Layered
