#include "tests/driver/puzzles.h"

#include "engine/ui/scroll_view.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_reveal.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/screen/puzzle_board.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "meta/puzzles/ui/collection_screen.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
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

bool InCollection() {
  return Scenes::Get().Find<IQPuzzleCollectionScreenCtrl>() && AppState::GetState(kPuzzleCollectionContext) == "show";
}

namespace {

// The first card, puzzles before grand prizes, whose puzzle has a piece and whose art is in.
const PuzzleCollectionInstanceCtrl* CardToOpen() {
  const auto* collection = Scenes::Get().Find<IQPuzzleCollectionScreenCtrl>();
  if (!collection) return nullptr;
  std::vector<const PuzzleCollectionInstanceCtrl*> cards;
  for (const auto& card : collection->PuzzleInstances()) cards.push_back(card.Get());
  for (const auto& card : collection->GrandPrizeInstances()) cards.push_back(card.Get());
  for (const auto* card : cards)
    if (card && card->Puzzle() && !card->IsLocked() && card->enterPuzzleButton &&
        card->enterPuzzleButton->IsInteractable() &&
        !GetUnlockedPiecesForPuzzleQry::Execute(card->Puzzle()->id).empty())
      return card;
  return nullptr;
}

}  // namespace

// As a player would: past the chest pop-up, the lobby's puzzle button, then the first card with a piece, scrolled
// into view first.
bool StepTowardsPuzzle(Driver& driver) {
  if (PuzzleGameState::IsPuzzleOpen()) return false;
  // The pieces fly out of the chest first.
  if (AppState::GetState("gacha") == "show") return false;
  if (!InCollection()) {
    if (!driver.CanTap("Puzzles")) return false;
    driver.Tap("Puzzles");
    return true;
  }
  const PuzzleCollectionInstanceCtrl* card = CardToOpen();
  if (!card) return false;
  const Vec2 centre = card->enterPuzzleButton->GetNode().WorldRect().Center();
  const ScrollView* scroll = card->GetNode().FindAbove<ScrollView>();
  const Rect view = scroll ? scroll->GetNode().WorldRect() : Rect{centre, centre};
  const float margin = 0.3f * card->GetNode().WorldRect().Height();
  const float below = view.min.y + margin - centre.y, above = centre.y - (view.max.y - margin);
  if (below <= 0 && above <= 0) {
    driver.TapAt(centre);
    return true;
  }
  // Slowly, so that it does not glide on.
  const Vec2 middle = view.Center();
  const float shift = std::clamp(below > 0 ? below : -above, -0.4f * view.Height(), 0.4f * view.Height());
  driver.DragBetween(middle, middle + Vec2(0, shift), 30);
  driver.Wait(0.5);
  return true;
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
  // The guide's demonstration holds the input for a while; a drag meanwhile would go nowhere.
  if (!driver.WaitUntil([] { return InPuzzle() && !InputBlockerState::TouchInputBlocked(); }))
    throw std::runtime_error("no puzzle is ready for a piece");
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
