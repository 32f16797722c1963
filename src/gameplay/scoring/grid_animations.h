// The orders in which the cells of a square grid are animated. A pattern decides only order and grouping: it gives
// steps of cell indices, which count row by row from the top left.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct BaseGridAnimation {
  using Steps = std::vector<std::vector<int>>;

  static int GetIndex(int row, int column, int gridDimensions) { return row * gridDimensions + column; }

  virtual ~BaseGridAnimation() = default;
  virtual Steps ApplyPattern(int gridDimensions) const = 0;
};

struct RowGridAnimation : BaseGridAnimation {
  explicit RowGridAnimation(bool processTopDown = true) : processTopDown(processTopDown) {}
  Steps ApplyPattern(int gridDimensions) const override;

  bool processTopDown;
};

struct ColumnGridAnimation : BaseGridAnimation {
  Steps ApplyPattern(int gridDimensions) const override;
};

// From the bottom left to the top right.
struct DiagonalRowGridAnimation : BaseGridAnimation {
  Steps ApplyPattern(int gridDimensions) const override;
};

// Rings from the inside out. A ring lists its corners twice, and the centre of an odd grid is in none.
struct ExpandingSquareGridAnimation : BaseGridAnimation {
  Steps ApplyPattern(int gridDimensions) const override;
};

struct RandomCellsGridAnimation : BaseGridAnimation {
  explicit RandomCellsGridAnimation(int cellsPerChunk = 4) : cellsPerChunk(cellsPerChunk) {}
  Steps ApplyPattern(int gridDimensions) const override;

  int cellsPerChunk;
};

// Every row runs from left to right, each at a random pace.
struct StaggeredRowsGridAnimation : BaseGridAnimation {
  explicit StaggeredRowsGridAnimation(int cellsPerChunk = 4) : cellsPerChunk(cellsPerChunk) {}
  Steps ApplyPattern(int gridDimensions) const override;

  int cellsPerChunk;
};

}  // namespace Kestrel
