/*
 * Checks where a dropped puzzle piece ends up and which cells it then holds. `Board` plays the
 * part of the screen: it turns cell numbers and offsets into rectangles, hands them to
 * `PuzzlePlacement::Drop` and moves the piece as the result says. The cell states are one list
 * that the board and the placement share, so a test can read the marks a drop left or plant some
 * itself. Drops build on one another, because a piece keeps its cells and its place until it is
 * moved again.
 */
#include "meta/puzzles/screen/puzzle_placement.h"

#include <gtest/gtest.h>

namespace Kestrel {
namespace {

using Cell = PuzzleGridCellStates;
using Outcome = PuzzleDropOutcome;
using Place = PuzzlePiecePlacementStates;

constexpr float kSide = 100;

// A picture of `rows` x `cols` cells of 100 units, row 0 at the top, with the given cells covered by no piece.
struct Board {
  int rows, cols;
  std::vector<int> states;
  // Works on the `states` above in place, so it must be declared after them: members are built in
  // the order they are declared.
  PuzzlePlacement placement{states};

  Board(int rows, int cols, std::vector<int> hidden = {})
      : rows(rows), cols(cols), states(rows * cols, static_cast<int>(Cell::Visible)) {
    for (int cell : hidden) states[cell] = static_cast<int>(Cell::NotVisible);
  }

  // The y axis points up, so lower rows have smaller y. On four columns cell 5 is row 1, column 1,
  // and spans x 100 to 200 and y -200 to -100.
  Rect CellRect(int cell) const {
    const float x = static_cast<float>(cell % cols) * kSide, y = -static_cast<float>(cell / cols) * kSide;
    return {{x, y - kSide}, {x + kSide, y}};
  }

  // Tests keep the returned index rather than a reference, which a later `push_back` could leave
  // dangling. `cells` must not be empty, as `PieceRect` starts from the first one.
  std::size_t AddPiece(std::vector<int> cells) {
    placement.pieces.push_back({.record = std::make_shared<PuzzlePieceProgressDTO>(), .ownCells = std::move(cells)});
    return placement.pieces.size() - 1;
  }

  // Where each piece lies: its own place moved by an offset.
  std::vector<Vec2> offsets;

  // The box around all the piece's cells, including gaps in its shape: an L of cells 0, 1 and 5 on
  // four columns also covers cell 4. A piece with no offset recorded yet lies at its own place.
  Rect PieceRect(std::size_t piece) const {
    Rect box = CellRect(placement.pieces[piece].ownCells[0]);
    for (int cell : placement.pieces[piece].ownCells)
      box = {glm::min(box.min, CellRect(cell).min), glm::max(box.max, CellRect(cell).max)};
    const Vec2 offset = piece < offsets.size() ? offsets[piece] : Vec2{};
    return {box.min + offset, box.max + offset};
  }

  // `offset` is counted from the piece's own cells, not from where it lies now. An offset of zero
  // is therefore the correct spot, however often the piece was moved before.
  PuzzleDropResult Drop(std::size_t piece, Vec2 offset, bool insideWindow = true, bool overBank = false) {
    // Pieces added since the last drop get an offset of zero; those already moved keep theirs.
    offsets.resize(placement.pieces.size());
    offsets[piece] = offset;
    PuzzleDropGeometry geometry{.touchesBankDropZone = overBank, .insideWindow = insideWindow};
    geometry.pieceRect = PieceRect(piece);
    // One block for each cell of the piece, so the share that lands is counted by its real shape
    // and not by its box.
    for (int cell : placement.pieces[piece].ownCells)
      geometry.blocks.push_back({cell, {CellRect(cell).min + offset, CellRect(cell).max + offset}});
    for (int cell = 0; cell < rows * cols; ++cell)
      if (states[cell] != static_cast<int>(Cell::NotVisible)) geometry.visibleCells.push_back({cell, CellRect(cell)});
    // In the order of `placement.pieces`, the dropped one included, so an index means the same
    // piece in both lists.
    for (std::size_t i = 0; i < placement.pieces.size(); ++i) geometry.pieceRects.push_back(PieceRect(i));
    auto result = placement.Drop(piece, geometry, 0.9f);
    // Where the views would put it.
    if (result.snap) offsets[piece] += *result.snap;
    // A piece on its correct spot lies exactly there, whatever small error the drop had.
    if (result.drop.outcome == Outcome::OnTargetPos) offsets[piece] = {};
    return result;
  }

  Cell State(int cell) const { return static_cast<Cell>(states[cell]); }
  // Cells come in rising order, so they can be compared with a plain list. It works for free cells
  // as well as for filled ones.
  std::vector<int> Filled(Cell state) const {
    std::vector<int> cells;
    for (int i = 0; i < rows * cols; ++i)
      if (State(i) == state) cells.push_back(i);
    return cells;
  }
};

TEST(PuzzlePlacement, ADropEndsInTheBankOnTheLatticeOrOnItsOwnCells) {
  struct Case {
    const char* name;
    Vec2 offset;
    bool insideWindow, overBank;
    Outcome outcome;
    std::vector<int> cells;
    std::optional<Vec2> snap;
  };
  // An L of cells 0, 1 and 5 on a 3 x 4 picture; cell 4 lies under its empty corner.
  const Case cases[] = {
      {"on its own cells", {0, 0}, true, false, Outcome::OnTargetPos, {0, 1, 5}, {}},
      {"roughly on its own cells", {30, -40}, true, false, Outcome::OnTargetPos, {0, 1, 5}, {}},
      {"a column to the right", {100, 0}, true, false, Outcome::OnBoard, {1, 2, 6}, Vec2{0, 0}},
      {"roughly a row lower", {-20, -130}, true, false, Outcome::OnBoard, {4, 5, 9}, Vec2{20, 30}},
      {"half off the picture", {300, 0}, true, false, Outcome::ToBank, {}, {}},
      {"outside the window", {0, 0}, false, false, Outcome::ToBank, {}, {}},
      {"touching the bank", {0, 0}, true, true, Outcome::ToBank, {}, {}},
  };
  // "Roughly a row lower" is nearest to a move of {0, -100}, so the snap is {20, 30} and the cells
  // 0, 1 and 5 become 4, 5 and 9. At {300, 0} just one block of three is still on the picture, too
  // few to land. The last two cases lie exactly on the correct spot, so it is the window and the
  // bank that overrule the cells.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board(3, 4);
    const auto piece = board.AddPiece({0, 1, 5});
    const auto result = board.Drop(piece, c.offset, c.insideWindow, c.overBank);
    EXPECT_EQ(result.drop.outcome, c.outcome);
    EXPECT_EQ(board.placement.pieces[piece].currentCells, c.cells);
    EXPECT_EQ(result.snap, c.snap);
    // For a drop into the bank the expected list is empty, so this also checks that no cell was
    // left marked.
    const Cell marked =
        c.outcome == Outcome::OnTargetPos ? Cell::VisibleAndFilledWithCorrectPiece : Cell::VisibleAndFilled;
    EXPECT_EQ(board.Filled(marked), c.cells);
    EXPECT_EQ(board.placement.pieces[piece].State(), c.outcome == Outcome::OnTargetPos ? Place::OnBoardAndCorrectSpot
                                                     : c.outcome == Outcome::OnBoard   ? Place::OnBoard
                                                                                       : Place::InBank);
  }
}

TEST(PuzzlePlacement, NineOfTenBlocksOnFreeCellsAreEnoughAndEightAreNot) {
  for (const auto& [hidden, lands] : std::vector<std::pair<std::vector<int>, bool>>{{{19}, true}, {{18, 19}, false}}) {
    // Moved down one row, the ten blocks lie over cells 10 to 19. With 19 hidden nine of them
    // land, a share of 0.9, which just meets the limit; with 18 hidden too it is 0.8.
    Board board(2, 10, hidden);
    const auto piece = board.AddPiece({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(board.Drop(piece, {0, -100}).drop.outcome, lands ? Outcome::OnBoard : Outcome::ToBank);
    // The second drop repeats the first and gets the same share, so the marks a piece has left
    // itself do not stand in its way.
    EXPECT_FLOAT_EQ(board.Drop(piece, {0, -100}).drop.share, lands ? 0.9f : 0.8f);
  }
}

TEST(PuzzlePlacement, ACorrectPieceRefusesOthersAndIsNeverSentBack) {
  Board board(3, 4);
  const auto own = board.AddPiece({0, 1});
  const auto other = board.AddPiece({4, 5});
  ASSERT_EQ(board.Drop(own, {}).drop.outcome, Outcome::OnTargetPos);

  // One row up, cells 4 and 5 become 0 and 1, which the correct piece holds. This piece came from
  // the bank, so it goes back there.
  EXPECT_EQ(board.Drop(other, {0, 100}).drop.outcome, Outcome::ToBank);
  // Now it lies on cells 5 and 6, which gives the next refused drop a place on the board to return
  // to.
  ASSERT_EQ(board.Drop(other, {100, 0}).drop.outcome, Outcome::OnBoard);
  // Lifted from the board and dropped on the correct piece: back where the drag began, its cells marked again.
  EXPECT_EQ(board.Drop(other, {0, 100}).drop.outcome, Outcome::BackToDragStart);
  EXPECT_EQ(board.Filled(Cell::VisibleAndFilled), (std::vector<int>{5, 6}));
  EXPECT_EQ(board.Filled(Cell::VisibleAndFilledWithCorrectPiece), (std::vector<int>{0, 1}));
  EXPECT_EQ(board.placement.pieces[own].State(), Place::OnBoardAndCorrectSpot);
}

TEST(PuzzlePlacement, APieceThatCoversAnotherSendsItBackAndKeepsTheCellsTheyShared) {
  Board board(3, 4);
  const auto lower = board.AddPiece({0, 1});
  const auto upper = board.AddPiece({8, 9});
  ASSERT_EQ(board.Drop(lower, {100, -100}).drop.outcome, Outcome::OnBoard);  // On cells 5 and 6.
  const auto result = board.Drop(upper, {200, 100});                         // On cells 6 and 7.
  EXPECT_EQ(result.drop.outcome, Outcome::OnBoard);
  // Sharing the single cell 6 is enough to send the whole lower piece back.
  EXPECT_EQ(result.sentToBank, std::vector<std::size_t>{lower});
  EXPECT_EQ(board.placement.pieces[lower].State(), Place::InBank);
  EXPECT_TRUE(board.placement.pieces[lower].currentCells.empty());
  // Cell 5 is freed with the lower piece, but 6 must stay marked because the upper one holds it
  // now. Clearing all the old cells after the new ones were marked would lose it.
  EXPECT_EQ(board.Filled(Cell::VisibleAndFilled), (std::vector<int>{6, 7}));
}

// A correct piece lifted and dropped where nothing fits goes back to its own cells, and they stay its own.
TEST(PuzzlePlacement, ACorrectPieceDroppedWhereNothingFitsGetsItsOwnCellsBack) {
  Board board(3, 4);
  const auto piece = board.AddPiece({0, 1, 5});
  ASSERT_EQ(board.Drop(piece, {}).drop.outcome, Outcome::OnTargetPos);
  // Three columns to the right, cells 1 and 5 leave the picture and only cell 0 finds a place, on
  // cell 3.
  EXPECT_EQ(board.Drop(piece, {300, 0}).drop.outcome, Outcome::BackToDragStart);
  EXPECT_EQ(board.Filled(Cell::VisibleAndFilledWithCorrectPiece), (std::vector<int>{0, 1, 5}));
  EXPECT_TRUE(board.Filled(Cell::VisibleAndFilled).empty());
  EXPECT_EQ(board.placement.pieces[piece].State(), Place::OnBoardAndCorrectSpot);
}

// After a reset no piece holds a cell, so a later drop frees nothing under another piece.
TEST(PuzzlePlacement, AResetLeavesNoPieceItsCells) {
  Board board(3, 4);
  const auto first = board.AddPiece({0, 1});
  const auto second = board.AddPiece({8, 9});
  ASSERT_EQ(board.Drop(first, {100, -100}).drop.outcome, Outcome::OnBoard);  // On cells 5 and 6.
  board.placement.MoveAllToBank();
  // All twelve cells of the 3 x 4 picture are free again.
  EXPECT_EQ(board.Filled(Cell::Visible).size(), 12u);
  EXPECT_TRUE(board.placement.pieces[first].currentCells.empty());

  ASSERT_EQ(board.Drop(second, {100, 100}).drop.outcome, Outcome::OnBoard);  // Now the second lies on 5 and 6.
  // Lifting the first piece must not clear 5 and 6, where it lay before the reset, since the
  // second piece holds them now.
  EXPECT_EQ(board.Drop(first, {0, 0}).drop.outcome, Outcome::OnTargetPos);
  EXPECT_EQ(board.Filled(Cell::VisibleAndFilled), (std::vector<int>{5, 6}));
}

TEST(PuzzlePlacement, WhenTheLastPieceLeavesTheBoardEveryVisibleCellIsFree) {
  Board board(2, 2, {3});
  const auto piece = board.AddPiece({0, 1});
  // This piece stays in the bank, so the other one is the last to leave the board.
  board.AddPiece({2});
  ASSERT_EQ(board.Drop(piece, {}).drop.outcome, Outcome::OnTargetPos);
  board.states[2] = static_cast<int>(Cell::VisibleAndFilled);  // A mark left over by anything at all.
  // With no piece left on the board all visible cells are freed, not just the 0 and 1 this piece
  // held, so the stray mark on 2 goes too. The hidden cell 3 must stay hidden.
  board.placement.ReturnToBank(piece);
  EXPECT_EQ(board.Filled(Cell::Visible), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(board.State(3), Cell::NotVisible);
}

TEST(PuzzlePlacement, SavedPiecesTakeTheCellsTheirRecordsList) {
  Board board(2, 2);
  const auto onBoard = board.AddPiece({0});
  const auto correct = board.AddPiece({1});
  const auto lost = board.AddPiece({2});
  board.placement.pieces[onBoard].record->puzzlePiecePlacementState = Place::OnBoard;
  // The saved cell is 3 although the piece's own is 0, so the cells must come from the record and
  // not from the shape.
  board.placement.pieces[onBoard].record->overlappingGridCellIdxes = {3};
  board.placement.pieces[correct].record->puzzlePiecePlacementState = Place::OnBoardAndCorrectSpot;
  board.placement.pieces[correct].record->overlappingGridCellIdxes = {1};
  // Its record says it is on the board but lists no cells. Such a piece is reported back to the
  // caller, marks nothing and keeps its saved state.
  board.placement.pieces[lost].record->puzzlePiecePlacementState = Place::OnBoard;
  EXPECT_EQ(board.placement.TakeSavedCells(), std::vector<std::size_t>{lost});
  EXPECT_EQ(board.State(3), Cell::VisibleAndFilled);
  EXPECT_EQ(board.State(1), Cell::VisibleAndFilledWithCorrectPiece);
  EXPECT_EQ(board.placement.pieces[lost].State(), Place::OnBoard);
  EXPECT_TRUE(board.placement.pieces[lost].currentCells.empty());
}

}  // namespace
}  // namespace Kestrel
