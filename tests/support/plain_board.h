// The placement rules once more, cell by cell on whole grids and with no shortcuts, for checking the fast ones.
#pragma once

#include "shared/data/board_mask.h"
#include "shared/data/shape.h"

namespace Testing {

// The comparison is exact, floats included, so whatever is checked against this must get its
// shares by the same division.
struct PlainPlacement {
  Kestrel::BoardMask after = 0;
  // clearingCells counts the placed cells that completed a line; one that completes a row and a
  // column at once counts once.
  int rows = 0, cols = 0, clearingCells = 0, edges = 0, filledNeighbours = 0, neighbours = 0;
  // Of the neighbours.
  float edgeShare = 0, filledShare = 0;
  bool operator==(const PlainPlacement&) const = default;
};

// Nothing when the shape does not fit with its top-left corner there.
inline std::optional<PlainPlacement> Simulate(const Kestrel::ShapeData& shape, const Kestrel::BoardGrid& before,
                                              int top, int left, bool countTwice) {
  std::vector<std::pair<int, int>> cells, around;
  for (int i = 0; i < shape.Size(); ++i)
    if (shape.Parts[i] > 0) cells.emplace_back(top + i / shape.Cols, left + i % shape.Cols);
  // Only the lower and right bounds are tested, so top and left must not be negative.
  for (const auto& [row, col] : cells)
    if (row > 7 || col > 7 || before[row][col]) return std::nullopt;

  PlainPlacement result;
  Kestrel::BoardGrid grid = before;
  // Cells land one at a time and clear at once, so their order matters. A 1x2 shape at (0, 0),
  // with the rest of row 0 and of column 0 filled, clears the column with its first cell; that
  // empties (0, 0) again, so its second cell no longer completes the row.
  for (const auto& [row, col] : cells) {
    grid[row][col] = 1;
    bool rowFull = true, colFull = true;
    for (int i = 0; i < 8; ++i) rowFull &= grid[row][i] > 0, colFull &= grid[i][col] > 0;
    for (int i = 0; i < 8; ++i) grid[row][i] *= !rowFull, grid[i][col] *= !colFull;
    result.rows += rowFull, result.cols += colFull, result.clearingCells += rowFull || colFull;
    // With countTwice, a cell that touches two cells of the shape counts for each: an L of three
    // cells has 8 neighbours, otherwise 7.
    for (const std::pair next : {std::pair(row - 1, col), {row, col + 1}, {row + 1, col}, {row, col - 1}})
      if (!std::ranges::count(cells, next) && (countTwice || !std::ranges::count(around, next))) around.push_back(next);
  }
  for (const auto& [row, col] : around) {
    const bool outside = row < 0 || row > 7 || col < 0 || col > 7;
    result.edges += outside;
    result.filledNeighbours += !outside && before[row][col];
  }
  result.neighbours = around.size();
  const float count = result.neighbours;
  // A dot at (0, 0) has 4 neighbours, 2 of them outside, so its share is 0.5. A shape without
  // filled parts would give NaN, which equals nothing.
  result.edgeShare = result.edges / count;
  result.filledShare = result.filledNeighbours / count;
  result.after = Kestrel::FilledCells(grid);
  return result;
}

inline Kestrel::BoardGrid GridOf(Kestrel::BoardMask filled) {
  Kestrel::BoardGrid grid{};
  Kestrel::ForEachCell(filled, [&](int row, int col) { grid[row][col] = 1; });
  return grid;
}

}  // namespace Testing
