/*
 * Decides where a dropped piece ends and keeps the piece records and the cell states in step with
 * that. The free functions judge a drop from rectangles alone; PuzzlePlacement::Drop first frees
 * the piece's old cells, asks them, then applies the outcome and sends covered pieces to the bank.
 * Views are not touched: the result carries the outcome, the snap and the pieces sent back. Each
 * change of place goes through Free and Mark, which write the states of the cells listed in
 * currentCells. Mark reads the piece's record, so the record has to be updated first.
 */
#include "meta/puzzles/screen/puzzle_placement.h"

namespace Kestrel {
namespace {

// Edges included, as the rectangle tests of the views have it.
bool Holds(const Rect& rect, Vec2 point) {
  return point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y && point.y <= rect.max.y;
}

std::string Decimal(float value) { return fmt::format("{}", value); }

}  // namespace

PuzzleCellOverlap GetOverlappingGridCells(Rect pieceRect, std::span<const PuzzleDropBlock> blocks,
                                          std::span<const PuzzleDropCell> visibleCells) {
  // One entry per block, -1 while no cell lies under it, so that SnapOffset can pair blocks with
  // cells.
  PuzzleCellOverlap overlap{.blockCells = std::vector<int>(blocks.size(), -1)};
  for (const PuzzleDropCell& cell : visibleCells) {
    // A cell counts when its centre lies in a block, however much of its area is covered.
    const Vec2 center = cell.rect.Center();
    if (!Holds(pieceRect, center)) continue;
    const auto block = std::ranges::find_if(blocks, [&](const PuzzleDropBlock& b) { return Holds(b.rect, center); });
    if (block == blocks.end()) continue;  // Under an empty corner of the piece.
    // One cell of a correctly placed piece voids the whole overlap, even if the other cells are
    // free. The share then stays 0 and the drop is refused.
    if (cell.state == PuzzleGridCellStates::VisibleAndFilledWithCorrectPiece) return {};
    overlap.cells.push_back(cell.index);
    overlap.blockCells[block - blocks.begin()] = cell.index;
  }
  return overlap;
}

bool IsPieceInCorrectSpot(std::span<const PuzzleDropBlock> blocks, std::span<const int> cells) {
  // Order does not matter: blocks for cells 4 and 5 match the cells {5, 4}, but not {5, 6}.
  return blocks.size() == cells.size() && std::ranges::all_of(blocks, [&](const PuzzleDropBlock& block) {
           return std::ranges::find(cells, block.mainGridIdx) != cells.end();
         });
}

std::optional<Vec2> SnapOffset(std::span<const PuzzleDropBlock> blocks, const PuzzleCellOverlap& overlap,
                               std::span<const PuzzleDropCell> visibleCells) {
  for (std::size_t i = 0; i < blocks.size() && i < overlap.blockCells.size(); ++i) {
    // The first block with a cell under it sets the shift for the whole piece. A block centred at
    // (98, 203) over a cell centred at (100, 200) gives (2, -3).
    if (overlap.blockCells[i] < 0) continue;
    const auto cell =
        std::ranges::find_if(visibleCells, [&](const PuzzleDropCell& c) { return c.index == overlap.blockCells[i]; });
    if (cell == visibleCells.end()) return std::nullopt;
    return cell->rect.Center() - blocks[i].rect.Center();
  }
  return std::nullopt;
}

PuzzleDrop DecidePuzzleDrop(const PuzzleDropInput& input) {
  // Tested before the window and the cells, so touching the drop zone wins even when the piece
  // also lies over the board.
  if (input.touchesBankDropZone)
    return {.outcome = PuzzleDropOutcome::ToBank, .feedback = "Piece inside bank dropzone"};
  if (!input.insideWindow) return {.outcome = PuzzleDropOutcome::ToBank, .feedback = "Piece not inside puzzle window"};

  PuzzleDrop drop;
  drop.overlap = GetOverlappingGridCells(input.pieceRect, input.blocks, input.visibleCells);
  if (!drop.overlap.cells.empty() && !input.blocks.empty()) {
    drop.share = static_cast<float>(drop.overlap.cells.size()) / static_cast<float>(input.blocks.size());
    Log::Info(
        "[JQ][PuzzleGameGridCtrl][IsPuzzlePieceInsideMask] -> Visible grid Cells: {}, overlappingCells: {}, "
        "validPuzzleBlocks: {}, minOverlapNormalizedPercentage: {}, overlapPercentage: {}",
        input.visibleCells.size(), drop.overlap.cells.size(), input.blocks.size(),
        Decimal(input.minOverlapNormalizedPercentage), Decimal(drop.share));
  }
  // With a minimum of 0.9, 3 cells under 4 blocks give 0.75 and are refused. The test for no cells
  // is needed as well, since a minimum of 0 would let a share of 0 through.
  if (drop.overlap.cells.empty() || drop.share < input.minOverlapNormalizedPercentage) {
    drop.overlap = {};
    // A piece that held cells returns to where the drag began; one from the bank goes back there.
    drop.outcome = input.heldCells ? PuzzleDropOutcome::BackToDragStart : PuzzleDropOutcome::ToBank;
    // The share, for example 11 of 12, may pass the minimum and still be below 1; such a piece can
    // only end as OnBoard.
    drop.feedback = "Not enough overlapping cells: " + Decimal(drop.share) + (input.heldCells ? ", returning" : "");
  } else if (drop.share >= 1 && IsPieceInCorrectSpot(input.blocks, drop.overlap.cells)) {
    drop.outcome = PuzzleDropOutcome::OnTargetPos;
    drop.feedback = "Piece at target pos";
  } else {
    drop.outcome = PuzzleDropOutcome::OnBoard;
    drop.feedback = "Piece placed on board. Not Target Pos. " + Decimal(drop.share);
  }
  return drop;
}

PuzzleGridCellStates PuzzlePlacement::CellState(int cell) const {
  // An index outside the grid reads as None, which also makes SetCellState ignore it. A cell
  // stored as None is never changed either.
  return cell >= 0 && cell < std::ssize(*cells_) ? static_cast<PuzzleGridCellStates>((*cells_)[cell])
                                                 : PuzzleGridCellStates::None;
}

void PuzzlePlacement::SetCellState(int cell, PuzzleGridCellStates state) {
  if (CellState(cell) != PuzzleGridCellStates::None) (*cells_)[cell] = static_cast<int>(state);
}

void PuzzlePlacement::Free(Piece& piece) {
  // The list is emptied as its cells become Visible, so a second call does nothing.
  for (int cell : std::exchange(piece.currentCells, {})) SetCellState(cell, PuzzleGridCellStates::Visible);
}

// A piece lifted off its own cells and put back marks them as its own again.
void PuzzlePlacement::Mark(const Piece& piece) {
  // Taken from the record, so callers set the placement state before they call this.
  const auto state = piece.State() == PuzzlePiecePlacementStates::OnBoardAndCorrectSpot
                         ? PuzzleGridCellStates::VisibleAndFilledWithCorrectPiece
                         : PuzzleGridCellStates::VisibleAndFilled;
  for (int cell : piece.currentCells) SetCellState(cell, state);
}

PuzzleDropResult PuzzlePlacement::Drop(std::size_t index, PuzzleDropGeometry geometry,
                                       float minOverlapNormalizedPercentage) {
  Piece& piece = pieces.at(index);
  // Read before the outcome can change currentCells; it decides between going back to the drag
  // start and going to the bank.
  const bool heldCells = !piece.currentCells.empty();
  // A piece may land on the cells it has just left.
  const std::vector<int> left = piece.currentCells;
  for (int cell : left) SetCellState(cell, PuzzleGridCellStates::Visible);
  // Refreshed after the piece's own cells were freed. Otherwise a correctly placed piece would
  // find its own cells locked and could not be put back on them.
  for (PuzzleDropCell& cell : geometry.visibleCells) cell.state = CellState(cell.index);

  PuzzleDropResult result;
  result.drop = DecidePuzzleDrop({.touchesBankDropZone = geometry.touchesBankDropZone,
                                  .insideWindow = geometry.insideWindow,
                                  .heldCells = heldCells,
                                  .pieceRect = geometry.pieceRect,
                                  .blocks = geometry.blocks,
                                  .visibleCells = geometry.visibleCells,
                                  .minOverlapNormalizedPercentage = minOverlapNormalizedPercentage});
  switch (result.drop.outcome) {
    case PuzzleDropOutcome::ToBank: ReturnToBank(index); return result;
    // Neither the record nor currentCells has changed, so this restores the states cleared above.
    case PuzzleDropOutcome::BackToDragStart: Mark(piece); return result;
    case PuzzleDropOutcome::OnTargetPos:
      piece.record->puzzlePiecePlacementState = PuzzlePiecePlacementStates::OnBoardAndCorrectSpot;
      piece.currentCells = piece.ownCells;
      break;
    case PuzzleDropOutcome::OnBoard:
      result.snap = SnapOffset(geometry.blocks, result.drop.overlap, geometry.visibleCells);
      piece.record->puzzlePiecePlacementState = PuzzlePiecePlacementStates::OnBoard;
      piece.currentCells = result.drop.overlap.cells;
      break;
  }
  // The pieces it covers go back; a correctly placed one never moves.
  const Rect placed = result.snap ? Rect{geometry.pieceRect.min + *result.snap, geometry.pieceRect.max + *result.snap}
                                  : geometry.pieceRect;
  // Runs over both lists by the same index, so pieceRects must follow the order of pieces.
  for (std::size_t other = 0; other < pieces.size() && other < geometry.pieceRects.size(); ++other) {
    Piece& covered = pieces[other];
    // The dropped piece is already recorded as on the board and would overlap itself, hence the
    // index test. Rectangles are compared, not cells, so an overlap by an empty corner counts too.
    if (other == index || !covered.shown || covered.State() == PuzzlePiecePlacementStates::InBank ||
        covered.State() == PuzzlePiecePlacementStates::OnBoardAndCorrectSpot ||
        !geometry.pieceRects[other].Overlaps(placed))
      continue;
    Free(covered);
    covered.record->puzzlePiecePlacementState = PuzzlePiecePlacementStates::InBank;
    result.sentToBank.push_back(other);
  }
  // After the covered pieces have let go of cells that it shares with them.
  Mark(piece);
  return result;
}

void PuzzlePlacement::ReturnToBank(std::size_t index) {
  Piece& piece = pieces.at(index);
  piece.record->puzzlePiecePlacementState = PuzzlePiecePlacementStates::InBank;
  Free(piece);
  // Once the last piece is back, marks left on any cell are wiped too; NotVisible cells keep their
  // state.
  if (AllInBank())
    for (int cell = 0; cell < std::ssize(*cells_); ++cell)
      if (CellState(cell) != PuzzleGridCellStates::NotVisible) SetCellState(cell, PuzzleGridCellStates::Visible);
}

void PuzzlePlacement::MoveAllToBank() {
  // All records change first, so AllInBank holds from the first ReturnToBank on; those calls then
  // empty each piece's currentCells.
  for (Piece& piece : pieces) piece.record->puzzlePiecePlacementState = PuzzlePiecePlacementStates::InBank;
  for (std::size_t i = 0; i < pieces.size(); ++i) ReturnToBank(i);
}

bool PuzzlePlacement::AllInBank() const {
  return std::ranges::all_of(pieces, [](const Piece& p) { return p.State() == PuzzlePiecePlacementStates::InBank; });
}

std::vector<std::size_t> PuzzlePlacement::TakeSavedCells() {
  std::vector<std::size_t> missing;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Piece& piece = pieces[i];
    piece.currentCells.clear();
    // Relies on the order of the enum: states before OnBoard hold no cells.
    if (piece.State() < PuzzlePiecePlacementStates::OnBoard) continue;
    if (piece.record->overlappingGridCellIdxes.empty()) {
      // On the board but saved without cells: it marks nothing here, and its index is returned so
      // that the caller can find them.
      missing.push_back(i);
      continue;
    }
    piece.currentCells = piece.record->overlappingGridCellIdxes;
    Mark(piece);
  }
  return missing;
}

}  // namespace Kestrel
