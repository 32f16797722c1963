#include "gameplay/logic/layered/systems/culling_and_absorption.h"

#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/game_state.h"

namespace Kestrel::Layered {

void CullingSystem::CullTiles() {
  Layered::BoardFacade& board = BoardFacade();
  // Every cell of a large covering tile is visited.
  for (const auto [cell, layer] : board.EnumerateTilesWithFlags(TileFlags::CullsLowerLayerTiles, false, true))
    for (const TileLayer lower : board.EnumerateTileLayersInCell(cell))
      if (lower < layer) Send(Messages::SetTileCullState{board.GetTileId(board.GetTileIndex(cell, lower)), true});
}

void CullingSystem::UnCullTiles(TileIndex tileIndex, TileSize tileSize) {
  Layered::BoardFacade& board = BoardFacade();
  const TileLayer own = board.GetLayer(tileIndex);
  for (const auto [cell, layer] : board.EnumerateAllSubTiles(tileIndex, tileSize))
    if (layer < own) Send(Messages::SetTileCullState{board.GetTileId(board.GetTileIndex(cell, layer)), false});
}

TileId TileAbsorptionSystem::GetAbsorberWithLowestHp(std::span<const TileId> tileAbsorbers) const {
  Layered::BoardFacade& board = BoardFacade();
  TileId lowest = NoTile;
  int lowestHp = std::numeric_limits<int>::max();
  for (const TileId absorber : tileAbsorbers)
    if (const int hp = board.GetTileStateRef(board.GetTileIndex(absorber)).Hp.value; hp < lowestHp) {
      lowest = absorber;
      lowestHp = hp;
    }
  return lowest;
}

void TileAbsorptionSystem::ProcessTileAbsorptions(std::span<const PendingAbsorption> pendingTileAbsorptions) {
  struct Entry {
    ShapeColor Color;
    bool ShouldClear = false;
    std::vector<TileToAbsorb> Cells;
  };
  struct Group {
    TileId Main;
    std::vector<TileId> Related;
  };
  Layered::BoardFacade& board = BoardFacade();
  std::vector<std::pair<TileId, Entry>> entries;
  const auto entryOf = [&](TileId id, ShapeColor color) -> Entry& {
    for (auto& [key, entry] : entries)
      if (key == id) return entry;
    return entries.emplace_back(id, Entry{color}).second;
  };
  std::vector<Group> groups;
  std::vector<TileId> absorbers;
  for (const auto [cell, color] : pendingTileAbsorptions) {
    // The absorbers that leave the board on the way drop out of the board's list, so the ids are taken first.
    absorbers.clear();
    for (const TileId id : board.GetTileAbsorbersForCellColor(color)) absorbers.push_back(id);
    if (absorbers.empty()) continue;
    const TileId main = GetAbsorberWithLowestHp(absorbers);
    if (groups.empty() || groups.back().Main != main) {
      Group& group = groups.emplace_back(main);
      for (const TileId id : absorbers)
        if (id != main) group.Related.push_back(id);
    }
    for (const TileId id : absorbers) {
      Entry& entry = entryOf(id, color);
      const TileIndex index = board.GetTileIndex(id);
      TileState& state = board.GetTileStateRef(index);
      --state.Hp.value;
      entry.ShouldClear = state.Hp.value < 1;
      if (entry.ShouldClear) {
        culling_.UnCullTiles(index, state.Size);
        board.DeleteTile(index, state.Size);
      }
    }
    entryOf(main, color).Cells.push_back({cell, TileVariant{static_cast<int>(color)}});
  }
  for (const Group& group : groups)
    if (const Entry& entry = entryOf(group.Main, ShapeColor::None); !entry.Cells.empty())
      Send(Messages::AbsorbTiles{group.Main, entry.ShouldClear, MessageArena().RentFor(entry.Cells), entry.Color,
                                 MessageArena().RentFor(group.Related)});
}

}  // namespace Kestrel::Layered
