/*
 * Works out the order in which the cells of a square grid animate, as a list of steps whose cells
 * act together. Cells are numbered row by row, so in a grid of 8 the cell at row 2, column 3 is
 * 19. Patterns with a formula for the step use Sweep, those with a random order use InChunks, and
 * the expanding square builds its rings itself.
 */
#include "gameplay/scoring/grid_animations.h"

namespace Kestrel {
namespace {

using Steps = BaseGridAnimation::Steps;

std::vector<int> Counting(int count) {
  std::vector<int> numbers(count);
  std::iota(numbers.begin(), numbers.end(), 0);
  return numbers;
}

Steps InChunks(const std::vector<int>& cells, int cellsPerChunk) {
  Steps steps;
  for (const int cell : cells) {
    // Ten cells in chunks of 4 give steps of 4, 4 and 2. A chunk size of 0 or less puts each cell
    // in a step of its own.
    if (steps.empty() || std::ssize(steps.back()) >= cellsPerChunk) steps.emplace_back();
    steps.back().push_back(cell);
  }
  return steps;
}

// Puts each cell into the step that `stepOf(row, column)` names.
Steps Sweep(int size, int stepCount, auto stepOf) {
  // The limit matters for size 0, where the diagonal asks for -1 steps. stepOf must stay below
  // stepCount, as its result is used unchecked.
  Steps steps(std::max(stepCount, 0));
  for (int cell = 0; cell < size * size; ++cell) steps[stepOf(cell / size, cell % size)].push_back(cell);
  return steps;
}

}  // namespace

Steps RowGridAnimation::ApplyPattern(int size) const {
  return Sweep(size, size, [&](int row, int) { return processTopDown ? row : size - 1 - row; });
}

Steps ColumnGridAnimation::ApplyPattern(int size) const {
  return Sweep(size, size, [](int, int column) { return column; });
}

Steps DiagonalRowGridAnimation::ApplyPattern(int size) const {
  // Runs from the bottom left to the top right: at size 8, row 7, column 0 is step 0 and row 0,
  // column 7 is step 14, the last of 15.
  return Sweep(size, 2 * size - 1, [&](int row, int column) { return size - 1 - row + column; });
}

Steps ExpandingSquareGridAnimation::ApplyPattern(int size) const {
  Steps rings;
  // Starts at the middle and moves outwards: at size 8 the first ring spans rows and columns 3 to
  // 4, the last 0 to 7. Corners belong to both loops below, so a ring lists them twice.
  for (int near = size / 2 - 1; near >= 0; --near) {
    const int far = size - 1 - near;
    std::vector<int>& ring = rings.emplace_back();
    for (int row = near; row <= far; ++row)
      ring.insert(ring.end(), {GetIndex(row, near, size), GetIndex(row, far, size)});
    for (int col = near; col <= far; ++col)
      ring.insert(ring.end(), {GetIndex(near, col, size), GetIndex(far, col, size)});
  }
  return rings;
}

Steps RandomCellsGridAnimation::ApplyPattern(int size) const {
  std::vector<int> cells = Counting(size * size);
  Random().Shuffle(cells);
  return InChunks(cells, cellsPerChunk);
}

Steps StaggeredRowsGridAnimation::ApplyPattern(int size) const {
  Random random;
  std::vector<int> cells, unfinishedRows = Counting(size), nextColumn(size);
  while (!unfinishedRows.empty()) {
    const int row = random.Pick(unfinishedRows);
    cells.push_back(GetIndex(row, nextColumn[row]++, size));
    // A full row leaves the draw, which keeps its column within the grid and ends the loop once
    // all rows are full. Each row fills from column 0 upwards, at its own pace.
    if (nextColumn[row] == size) std::erase(unfinishedRows, row);
  }
  return InChunks(cells, cellsPerChunk);
}

}  // namespace Kestrel
