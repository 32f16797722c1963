#include "tests/driver/puzzles.h"

#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_state.h"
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

Json DescribePuzzles() {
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
          {"state", std::string(EnumName(piece->PieceProgressDTO->puzzlePiecePlacementState))},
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
  const PuzzleGameGridCtrl* board = FindBoard();
  return PuzzleGameState::IsPuzzleOpen() && board && board->IsReady();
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
  throw std::runtime_error("no puzzle has a piece to place");
}

Json PlacePiece(Driver& driver, const std::string& pieceId, int row, int col) {
  if (!driver.WaitUntil(InPuzzle)) throw std::runtime_error("no puzzle is ready for a piece");
  PuzzleGameGridCtrl& board = *FindBoard();
  PuzzlePieceDraggableCtrl* piece = board.GetPuzzlePieceDraggableCtrl(pieceId);
  if (!piece || !piece->_isUnlocked) throw std::runtime_error(pieceId + " is no piece that can be placed");
  const PuzzleGrid grid = PuzzleGameState::GetConfig()->gridSize;
  if (row < 0 || col < 0 || row >= grid.rows || col >= grid.cols)
    throw std::runtime_error("that cell is off the picture");

  // Where the piece belongs, moved from the top-left cell of its box to the one asked for.
  const PuzzlePieceGridData& box = piece->PuzzlePieceGridData;
  const Vec2 shift =
      CellCenter(board, row * grid.cols + col) - CellCenter(board, box.minRowIdx * grid.cols + box.minColIdx);
  Node& rect = piece->GetRectTransform();
  const Rect own = [&] {
    std::optional<Rect> bounds;
    for (int cell : piece->PuzzlePieceGridData.piecesData)
      if (cell >= 0) {
        const Rect r = board._puzzleGridCellCtrls[cell]->GetNode().WorldRect();
        bounds = bounds ? Rect{glm::min(bounds->min, r.min), glm::max(bounds->max, r.max)} : r;
      }
    return bounds.value_or(Rect{});
  }();
  const Vec2 target = own.Center() + shift;

  // The piece rides above the pointer by an offset that grows linearly with the pointer's height.
  const Vec2 from = rect.WorldRect().Center();
  const float height = rect.size.y;
  const Vec2 offset = PuzzleDragOffset(from.y, from.y, height, piece->_minDragOffset, piece->_maxDragOffset);
  const Vec2 growth =
      (PuzzleDragOffset(from.y, from.y + 100, height, piece->_minDragOffset, piece->_maxDragOffset) - offset) / 100.f;
  const float rise = (target.y - from.y - offset.y) / (1 + growth.y);
  driver.DragBetween(from, {target.x - offset.x - growth.x * rise, from.y + rise});
  if (!driver.WaitUntil(InPuzzle)) throw std::runtime_error("the drop was not saved");
  return JsonObject{{"state", std::string(EnumName(piece->PieceProgressDTO->puzzlePiecePlacementState))}};
}

}  // namespace Kestrel
