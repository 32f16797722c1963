/*
 * Converts boards between grid and flat list, and reads and writes the cells of blocks and
 * mechanic layers. Row and column are checked by at(), which throws outside the board, but only
 * where the layer exists.
 */
#include "shared/data/board.h"

namespace Kestrel {
namespace {

// The value -1 marks an original that is not yet set: after rows 3 and 5, the current row is 5 and
// the original 3.
void SetRemembering(int value, int& current, int& original) {
  current = value;
  if (original == -1) original = value;
}

}  // namespace

std::vector<int> FlattenGrid(const BoardGrid& grid) {
  std::vector<int> cells;
  for (const auto& row : grid) cells.insert(cells.end(), row.begin(), row.end());
  return cells;
}

BoardGrid ToBoardGrid(std::span<const int> cells) {
  BoardGrid grid{};
  // Index 10 goes to row 1, column 2; cells past the 64th are ignored.
  for (int i = 0; i < kBoardCells && i < std::ssize(cells); ++i) grid[i / kBoardSize][i % kBoardSize] = cells[i];
  return grid;
}

void CheckBoardCells(const JsonMembers& m, std::size_t count) {
  // An empty list passes, as a board that was left out.
  if (m.Reading() && count != 0 && count != kBoardCells) m.Fail(fmt::format("a board has 64 cells, not {}", count));
}

void BaseCell::SetShapeIdx(int index) { SetRemembering(index, shapeIdx_, OriginalShapeIdx); }
void BaseCell::SetRowIdx(int row) { SetRemembering(row, rowIdx_, OriginalRowIdx); }
void BaseCell::SetColIdx(int col) { SetRemembering(col, colIdx_, OriginalColIdx); }

int BoardAndLayersData::GetMechanicLayerValue(MechanicBlockTypes kind, int row, int col) const {
  const BoardGrid* layer = gridLayers.Find(kind);
  return layer ? layer->at(row).at(col) : -1;
}

void BoardAndLayersData::SetMechanicLayerValue(MechanicBlockTypes kind, int row, int col, int value) {
  if (BoardGrid* layer = gridLayers.Find(kind)) layer->at(row).at(col) = value;
}

std::vector<MechanicBlockTypes> BoardAndLayersData::GetAllMechanicsForPosition(int row, int col) const {
  std::vector<MechanicBlockTypes> kinds;
  for (const auto& [kind, layer] : gridLayers) {
    // Values of 0 and below count as no mechanic here.
    if (layer.at(row).at(col) >= 1) kinds.push_back(kind);
  }
  return kinds;
}

}  // namespace Kestrel
