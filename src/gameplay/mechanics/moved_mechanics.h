// Where the mechanics that a power-up carried with their cells now lie. The board's layer of the mechanic already holds
// the moved values; each live one is listed with the cell it lay on before the move. The board is walked row by row,
// and a cell with a value in the layer takes, of the moves that end on it, the first; of the listed ones that lay where
// that move began (and are of the cell's kind, where kinds count), the last one not yet placed. Each moves once at
// most.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct MovedMechanic {
  int kind = 0;
  Vec2i cell{};  // Row, column.
};

// For each listed one, in order, its new cell, or nothing where it stays.
std::vector<std::optional<Vec2i>> FollowMovedCells(std::span<const int> layer,
                                                   std::span<const CellPositionChangedDataModel> changes,
                                                   std::span<const MovedMechanic> live, bool kindsCount);

}  // namespace Kestrel
