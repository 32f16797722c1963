// A set of board cells in 64 bits: bit `row * 8 + column`, with row 0 at the top.
#pragma once

#include "shared/data/board.h"

namespace Kestrel {

using BoardMask = std::uint64_t;

constexpr BoardMask CellMask(int row, int col) { return BoardMask{1} << (row * kBoardSize + col); }
constexpr BoardMask RowMask(int row) { return BoardMask{0xFF} << row * kBoardSize; }
constexpr BoardMask ColumnMask(int col) { return BoardMask{0x0101010101010101} << col; }
constexpr bool Covers(BoardMask cells, BoardMask part) { return (cells & part) == part; }

// Each cell moved one step; those that leave the board are lost.
constexpr BoardMask MovedUp(BoardMask cells) { return cells >> kBoardSize; }
constexpr BoardMask MovedDown(BoardMask cells) { return cells << kBoardSize; }
constexpr BoardMask MovedLeft(BoardMask cells) { return (cells & ~ColumnMask(0)) >> 1; }
constexpr BoardMask MovedRight(BoardMask cells) { return (cells & ~ColumnMask(7)) << 1; }

// Every cell of every full row and column.
constexpr BoardMask FullLines(BoardMask filled) {
  BoardMask columns = filled & filled >> 32;
  columns &= columns >> 16;
  columns &= columns >> 8;
  BoardMask rows = filled & filled >> 4;
  rows &= rows >> 2;
  rows &= rows >> 1;
  return (columns & RowMask(0)) * ColumnMask(0) | (rows & ColumnMask(0)) * RowMask(0);
}

// The cells whose value is above 0.
constexpr BoardMask FilledCells(const BoardGrid& grid) {
  BoardMask filled = 0;
  for (int row = 0; row < kBoardSize; ++row)
    for (int col = 0; col < kBoardSize; ++col)
      if (grid[row][col] > 0) filled |= CellMask(row, col);
  return filled;
}

// Calls `visit(row, col)` row by row.
constexpr void ForEachCell(BoardMask cells, auto&& visit) {
  for (; cells; cells &= cells - 1) visit(std::countr_zero(cells) / kBoardSize, std::countr_zero(cells) % kBoardSize);
}

// The blocks of a shape whose top-left corner is on the board's; none if they would not all lie on the board.
constexpr BoardMask ShapeMask(std::span<const int> parts, int rows, int cols) {
  if (rows < 1 || cols < 1 || rows > kBoardSize || cols > kBoardSize || std::ssize(parts) < rows * cols) return 0;
  BoardMask blocks = 0;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      if (parts[row * cols + col] > 0) blocks |= CellMask(row, col);
  return blocks;
}

// The cells on which the top-left corner of such a shape can go, so that its blocks land on open cells.
constexpr BoardMask Anchors(BoardMask shape, BoardMask open) {
  if (!shape) return 0;
  // The shape's columns folded into the first row: no corner lies further right than its widest block allows.
  BoardMask columns = shape | shape >> 32;
  columns |= columns >> 16;
  columns |= columns >> 8;
  BoardMask anchors = (RowMask(0) >> (std::bit_width(columns & RowMask(0)) - 1)) * ColumnMask(0);
  for (; shape; shape &= shape - 1) anchors &= open >> std::countr_zero(shape);
  return anchors;
}

}  // namespace Kestrel
