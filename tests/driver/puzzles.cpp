#include "tests/driver/puzzles.h"

#include "app/shell/input_blockers.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_reveal.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/screen/puzzle_board.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "tests/driver/driver.h"

namespace Kestrel {
namespace {

PuzzleGameGridCtrl* FindBoard() {
  PuzzleGameGridCtrl* board = Scenes::Get().Find<PuzzleGameGridCtrl>();
  return board && board->IsActiveAndEnabled() ? board : nullptr;
}

Vec2 CellCenter(const PuzzleGameGridCtrl& board, int cell) {
  const auto& cells = board._puzzleGridCellCtrls;
  if (cell < 0 || cell >= std::ssize(cells) || !cells[cell]) throw std::runtime_error("the picture has no such cell");
  return cells[cell]->GetNode().WorldRect().Center();
}

}  // namespace

Json DescribeOpenPuzzle() {
  const PuzzlePtr puzzle = PuzzleGameState::GetConfig();
  if (!puzzle) return nullptr;
  Json pieces = JsonArray();
  if (const PuzzleGameGridCtrl* board = FindBoard())
    for (const auto& piece : board->_puzzlePieceDraggableCtrls) {
      if (!piece) continue;
      const auto cells = board->GetOverlappingGridCellsIndexes(*piece);
      pieces.Add(JsonObject{
          {"id", piece->PieceId()},
          {"unlocked", piece->_isUnlocked},
          {"state", EnumName(piece->PieceProgressDTO->puzzlePiecePlacementState)},
          {"cells", JsonArray(cells.begin(), cells.end())},
      });
    }
  return JsonObject{{"id", puzzle->id},
                    {"rows", puzzle->gridSize.rows},
                    {"cols", puzzle->gridSize.cols},
                    {"completed", PuzzleGameState::IsPuzzleCompleted()},
                    {"ready", InPuzzle()},
                    {"pieces", pieces}};
}

bool InPuzzle() {
  if (!PuzzleGameState::IsPuzzleOpen()) return false;
  // A finished puzzle shows its picture and builds no board; it is ready once its reveal lets go of the input.
  if (PuzzleGameState::IsPuzzleCompleted()) {
    const auto* reveal = Scenes::Get().Find<PuzzleRevealAnimationCtrl>();
    return reveal && reveal->IsActiveAndEnabled() && !InputBlockerState::TouchInputBlocked();
  }
  const PuzzleGameGridCtrl* board = FindBoard();
  return board && board->IsReady();
}

// TODO(puzzles): the collection's cards open a puzzle; until they are built, the first puzzle with a piece won opens
// as a card would open it.
bool StepTowardsPuzzle(Driver& /*driver*/) {
  if (PuzzleGameState::IsPuzzleOpen()) return false;
  for (const PuzzlePtr& puzzle : GetAllPuzzlesQry::Execute(true))
    if (!GetUnlockedPiecesForPuzzleQry::Execute(puzzle->id).empty()) {
      LoadAndShowPuzzleCmd::Execute(puzzle);
      return true;
    }
  // The first pieces may still be in a chest that is opening.
  return false;
}

std::pair<Vec2, Vec2> PuzzlePlacementPath(const PuzzleGameGridCtrl& board, const PuzzlePieceDraggableCtrl& piece,
                                          int row, int col) {
  const PuzzleGrid grid = PuzzleGameState::GetConfig()->gridSize;
  if (row < 0 || col < 0 || row >= grid.rows || col >= grid.cols)
    throw std::runtime_error("that cell is off the picture");
  // Where the piece belongs, moved from the top-left cell of its box to the one asked for.
  const PuzzlePieceGridData& box = piece.PuzzlePieceGridData;
  std::optional<Rect> own;
  for (int cell : box.piecesData)
    if (cell >= 0) {
      const Rect r = board._puzzleGridCellCtrls.at(cell)->GetNode().WorldRect();
      own = own ? Rect{glm::min(own->min, r.min), glm::max(own->max, r.max)} : r;
    }
  if (!own) throw std::runtime_error(piece.PieceId() + " covers no cell");
  const Vec2 target = own->Center() + CellCenter(board, row * grid.cols + col) -
                      CellCenter(board, box.minRowIdx * grid.cols + box.minColIdx);

  // The piece rides above the pointer by an offset that grows linearly with the pointer's height.
  const Node& rect = piece.GetRectTransform();
  const Vec2 from = rect.WorldRect().Center();
  const float height = rect.size.y;
  const Vec2 offset = PuzzleDragOffset(from.y, from.y, height, piece._minDragOffset, piece._maxDragOffset);
  const Vec2 growth =
      (PuzzleDragOffset(from.y, from.y + 100, height, piece._minDragOffset, piece._maxDragOffset) - offset) / 100.f;
  const float rise = (target.y - from.y - offset.y) / (1 + growth.y);
  return {from, {target.x - offset.x - growth.x * rise, from.y + rise}};
}

Json PlacePiece(Driver& driver, const std::string& pieceId, int row, int col) {
  if (!driver.WaitUntil(InPuzzle)) throw std::runtime_error("no puzzle is ready for a piece");
  if (PuzzleGameState::IsPuzzleCompleted()) throw std::runtime_error("the puzzle is finished");
  const PuzzleGameGridCtrl& board = *FindBoard();
  const PuzzlePieceDraggableCtrl* piece = board.GetPuzzlePieceDraggableCtrl(pieceId);
  if (!piece || !piece->_isUnlocked) throw std::runtime_error(pieceId + " is no piece that can be placed");
  const auto [from, to] = PuzzlePlacementPath(board, *piece, row, col);
  driver.DragBetween(from, to);
  if (!driver.WaitUntil(InPuzzle)) throw std::runtime_error("the drop was not saved");
  return JsonObject{{"state", EnumName(piece->PieceProgressDTO->puzzlePiecePlacementState)}};
}

}  // namespace Kestrel
