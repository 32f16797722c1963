// Where a dropped piece of a picture ends up, decided on world rectangles alone: the board gathers its visible cells
// and the piece's blocks, asks, and moves the views as told. A block claims the cells whose centre it holds, so a
// piece lands on the cell lattice however roughly it is dropped, and a cell under its own piece refuses every other.
// PuzzlePlacement keeps the cells' states and the pieces' places through the drops: a cell is marked exactly while a
// piece lies on it, and a piece in the bank holds no cell.
#pragma once

#include "prelude.h"
#include "shared/data/puzzles.h"

namespace Kestrel {

struct PuzzleDropCell {
  int index = 0;  // In the picture's grid, row by row.
  Rect rect{};
  PuzzleGridCellStates state = PuzzleGridCellStates::Visible;
};

// A block of a piece that stands for one of the picture's cells.
struct PuzzleDropBlock {
  int mainGridIdx = -1;
  Rect rect{};
};

struct PuzzleCellOverlap {
  std::vector<int> cells;       // Indexes of the cells claimed, in cell order.
  std::vector<int> blockCells;  // For each block, the cell it lies on, or -1.
};

// The visible cells that the blocks lie on; none at all when a block lies on a correctly filled cell.
PuzzleCellOverlap GetOverlappingGridCells(Rect pieceRect, std::span<const PuzzleDropBlock> blocks,
                                          std::span<const PuzzleDropCell> visibleCells);
// Exactly the piece's own cells.
bool IsPieceInCorrectSpot(std::span<const PuzzleDropBlock> blocks, std::span<const int> cells);
// How far the piece moves so that its first block on a cell sits exactly on it; nothing when no block is on a cell.
std::optional<Vec2> SnapOffset(std::span<const PuzzleDropBlock> blocks, const PuzzleCellOverlap& overlap,
                               std::span<const PuzzleDropCell> visibleCells);

enum class PuzzleDropOutcome { ToBank, BackToDragStart, OnTargetPos, OnBoard };

struct PuzzleDropInput {
  bool touchesBankDropZone = false;
  bool insideWindow = false;  // The whole piece within the pieces' area grown by 7.5%.
  bool heldCells = false;     // It lay on the board when the drag began.
  Rect pieceRect{};
  std::span<const PuzzleDropBlock> blocks;
  // Their states as they stand, with the cells that the piece has just left already free.
  std::span<const PuzzleDropCell> visibleCells;
  float minOverlapNormalizedPercentage = 0.9f;
};

struct PuzzleDrop {
  PuzzleDropOutcome outcome = PuzzleDropOutcome::ToBank;
  PuzzleCellOverlap overlap;  // Empty unless the piece lands on the board.
  float share = 0;            // Of the blocks that lie on free cells.
  std::string feedback;       // For the developer panel.
};

PuzzleDrop DecidePuzzleDrop(const PuzzleDropInput& input);

// What the views tell of a piece at its drop.
struct PuzzleDropGeometry {
  bool touchesBankDropZone = false, insideWindow = false;
  Rect pieceRect{};
  std::vector<PuzzleDropBlock> blocks;       // Its valid blocks, in order.
  std::vector<PuzzleDropCell> visibleCells;  // Their states are the board's own.
  std::vector<Rect> pieceRects;              // Of every piece, by index.
};

struct PuzzleDropResult {
  PuzzleDrop drop;
  std::optional<Vec2> snap;             // For a piece that lands off its own cells.
  std::vector<std::size_t> sentToBank;  // Other pieces that it covered.
};

class PuzzlePlacement {
 public:
  struct Piece {
    std::shared_ptr<PuzzlePieceProgressDTO> record;  // Shared with the placement record; never null.
    std::vector<int> ownCells;                       // In the order of its layout.
    std::vector<int> currentCells;                   // The cells it lies on.
    bool shown = true;

    PuzzlePiecePlacementStates State() const { return record->puzzlePiecePlacementState; }
  };

  // The states live in `cells`, one per cell of the picture, which must outlive this.
  explicit PuzzlePlacement(std::vector<int>& cells) : cells_(&cells) {}

  std::vector<Piece> pieces;

  PuzzleGridCellStates CellState(int cell) const;
  void SetCellState(int cell, PuzzleGridCellStates state);
  PuzzleDropResult Drop(std::size_t piece, PuzzleDropGeometry geometry, float minOverlapNormalizedPercentage);
  // Its cells freed; when no piece is left on the board, every visible cell is free.
  void ReturnToBank(std::size_t piece);
  void MoveAllToBank();
  bool AllInBank() const;
  // After loading: a piece on the board takes the cells its record lists. Answers the pieces that list none.
  std::vector<std::size_t> TakeSavedCells();

 private:
  void Free(Piece& piece);
  void Mark(const Piece& piece);

  std::vector<int>* cells_;
};

}  // namespace Kestrel
