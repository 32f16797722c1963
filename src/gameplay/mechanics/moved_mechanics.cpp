/*
 * Works in one pass over the board and keeps nothing between calls: each filled cell that a move
 * ends on claims at most one live entry.
 */
#include "gameplay/mechanics/moved_mechanics.h"

namespace Kestrel {

std::vector<std::optional<Vec2i>> FollowMovedCells(std::span<const int> layer,
                                                   std::span<const CellPositionChangedDataModel> changes,
                                                   std::span<const MovedMechanic> live, bool kindsCount) {
  std::vector<std::optional<Vec2i>> moved(live.size());
  std::vector<bool> placed(live.size());
  for (int index = 0; index < std::min<int>(std::ssize(layer), kBoardCells); ++index) {
    // Zero or less means the mechanic is absent here, so a move that ends on such a cell claims
    // nothing.
    if (layer[index] <= 0) continue;
    const Vec2i cell{index / kBoardSize, index % kBoardSize};
    const auto change = std::ranges::find(changes, cell, &CellPositionChangedDataModel::currentPosition);
    if (change == changes.end()) continue;
    // Two entries that lay on one cell are told apart by `placed`: the first match takes the later
    // entry, the next match the earlier.
    for (int i = std::ssize(live) - 1; i >= 0; --i) {
      if (placed[i] || live[i].cell != change->originalPosition || (kindsCount && live[i].kind != layer[index]))
        continue;
      moved[i] = cell;
      placed[i] = true;
      break;
    }
  }
  return moved;
}

}  // namespace Kestrel
