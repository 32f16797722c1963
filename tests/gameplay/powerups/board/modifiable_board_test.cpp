/*
 * Draws small boards as text, turns them into a ModifiableBoardDataModel and checks what
 * PowerupModifyBoardUtils does to it. Board builds the grid and its two mechanic layers, then
 * Model sets the mechanic lists and collects the cells, and the tests swap, freeze or open cells
 * in the result. A board exists twice, as raw grids in boardAndLayersData and as cell objects with
 * a position, flags and layer values, so the tests read both sides after a change. Positions are
 * (row, column), with the row in x. The last test covers the event that tells listeners which
 * cells moved.
 */
#include "gameplay/powerups/board/modifiable_board.h"

#include "gameplay/core/game_events.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using enum MechanicBlockTypes;
using A = CellAttributes;

// Rows of '.', '#' (a block), 'c' (an empty cell under a curtain) and 'v' (an empty cell under a vine).
BoardAndLayersData Board(std::array<std::string_view, 8> rows) {
  BoardAndLayersData board;
  // Both layers exist even when the drawing has no 'c' or 'v', because the loop below and several
  // tests dereference the layer grids without a check.
  board.gridLayers.insert_or_assign(Curtain, BoardGrid{});
  board.gridLayers.insert_or_assign(Vine, BoardGrid{});
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      const char c = rows[row][col];
      // A 'c' or 'v' cell stays 0 here, since the mechanic lives only in its own layer. The
      // curtain's 1 and the vine's 2 differ, so a value that ends up in the wrong layer shows.
      board.gridData[row][col] = c == '#';
      if (c == 'c') (*board.GetMechanicGridData(Curtain))[row][col] = 1;
      if (c == 'v') (*board.GetMechanicGridData(Vine))[row][col] = 2;
    }
  }
  return board;
}

// Shows only filled or empty, so two boards that differ in layers or in block values alone give
// the same text.
std::string Rows(const BoardAndLayersData& board) {
  std::string text;
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) text += board.gridData[row][col] ? '#' : '.';
    text += '\n';
  }
  return text;
}

ModifiableBoardDataModel Model(const BoardAndLayersData& board, std::vector<MechanicBlockTypes> immovable = {},
                               std::vector<MechanicBlockTypes> traversable = {}) {
  // The lists go in before CollectCells so that they are already in place when the cells are
  // collected.
  ModifiableBoardDataModel model(board);
  model.immovableMechanics = std::move(immovable);
  model.traversableImmovableMechanics = std::move(traversable);
  PowerupModifyBoardUtils::CollectCells(model);
  return model;
}

// Blocks at (0, 0) and (1, 1) and along the bottom up to column 6, the curtain at (0, 2), the vine
// at (1, 0).
constexpr std::array<std::string_view, 8> kMixed{
    "#.c.....", "v#......", "........", "........", "........", "........", "........", "#######.",
};

// A mechanic on a cell gives it a flag only when the matching list names that mechanic. With both
// immovable but only Vine traversable, (1, 0) gets Immovable and Traversable while (0, 2) under
// the curtain gets Immovable alone. With empty lists the curtained cell is merely Empty.
TEST(ModifiableBoard, AttributesFollowTheConfiguredMechanics) {
  struct Case {
    std::vector<MechanicBlockTypes> immovable, traversable;
    Vec2i at;
    // Listed in the order in which the loop below asks for the attributes, as the vectors are
    // compared element by element.
    std::vector<A> expected;
  };
  const std::vector<Case> cases{
      {{}, {}, {0, 2}, {A::Empty}},
      {{}, {}, {0, 0}, {A::NonEmpty}},
      {{Curtain}, {}, {0, 2}, {A::Empty, A::Immovable}},
      {{Curtain, Vine}, {Vine}, {1, 0}, {A::Empty, A::Immovable, A::Traversable}},
      {{Curtain, Vine}, {Vine}, {0, 2}, {A::Empty, A::Immovable}},
      {{Vine}, {}, {1, 0}, {A::Empty, A::Immovable}},
  };
  for (const Case& each : cases) {
    ModifiableBoardDataModel model = Model(Board(kMixed), each.immovable, each.traversable);
    std::vector<A> found;
    for (const A attribute : {A::Empty, A::NonEmpty, A::Immovable, A::Traversable, A::PlacementFinalised})
      if (model.GetCellForPosition(each.at)->HasCellAttribute(attribute)) found.push_back(attribute);
    EXPECT_EQ(found, each.expected) << each.at.x << "," << each.at.y;
    EXPECT_EQ(model.immovableCells.size(), each.immovable.size());  // Each mechanic lies on one cell.
  }
}

TEST(ModifiableBoard, FiltersCombineInclusionsAndExclusions) {
  CellPositionValueContainer cell(0, 0, 1);
  cell.AddCellAttribute(A::NonEmpty);
  cell.AddCellAttribute(A::Immovable);
  // No requirements are met by any cell, whereas no alternatives, in the last check, are met by
  // none.
  EXPECT_TRUE(cell.MatchesAllRequiredAttributes({}, {}));
  EXPECT_FALSE(cell.MatchesAllRequiredAttributes(CellAttributesConstants::NonEmpty_Inclusions,
                                                 CellAttributesConstants::NonEmpty_Exclusions));
  // The cell holds some of this list's flags but not all of them, so the same list fails as a
  // requirement and passes as a set of alternatives.
  EXPECT_FALSE(cell.MatchesAllRequiredAttributes(CellAttributesConstants::Immovable_Traversable_CanBeEmpty, {}));
  EXPECT_TRUE(cell.MatchesAnyAttribute(CellAttributesConstants::Immovable_Traversable_CanBeEmpty));
  EXPECT_FALSE(cell.MatchesAnyAttribute({}));
}

TEST(ModifiableBoard, ASwapLeavesImmovableLayersAtTheirPosition) {
  ModifiableBoardDataModel model = Model(Board(kMixed), {Curtain, Vine}, {Vine});
  // These references follow the cell objects, not the places: after the swap, block reports
  // position (1, 0).
  CellPositionValueContainer& block = *model.GetCellForPosition({0, 0});
  CellPositionValueContainer& vine = *model.GetCellForPosition({1, 0});
  ASSERT_TRUE(PowerupModifyBoardUtils::IsCellTraversable(vine));
  PowerupModifyBoardUtils::SwapCells(model, block, vine);

  const BoardAndLayersData& board = model.boardAndLayersData;
  EXPECT_EQ(board.gridData[0][0], 0);
  EXPECT_EQ(board.gridData[1][0], 1);
  EXPECT_EQ(board.GetMechanicLayerValue(Vine, 1, 0), 2);
  EXPECT_EQ(board.GetMechanicLayerValue(Vine, 0, 0), 0);
  EXPECT_EQ(block.position, Vec2i(1, 0));
  // The vine is immovable, so its 2 stays at (1, 0) and the arriving block takes on that value and
  // its flags, while the departing empty cell loses the value.
  EXPECT_EQ(block.mechanicLayerValues.ValueOr(Vine, 0), 2);
  EXPECT_TRUE(block.HasCellAttribute(A::Immovable) && block.HasCellAttribute(A::Traversable));
  EXPECT_FALSE(vine.mechanicLayerValues.contains(Vine));
  // The empty cell keeps the flags it had; they are never taken away.
  EXPECT_TRUE(vine.HasCellAttribute(A::Immovable));
}

TEST(ModifiableBoard, MovableLayersTravelAndWritingClearsWhatTheCellLacks) {
  BoardAndLayersData board = Board(kMixed);
  (*board.GetMechanicGridData(Vine))[1][0] = 0;
  (*board.GetMechanicGridData(Vine))[0][0] = 3;  // A vine on the block, which nothing holds in place.
  // Vine is left out of the immovable list, so its 3 travels with the block from (0, 0) to (0, 2),
  // while the curtain's 1 stays at (0, 2).
  ModifiableBoardDataModel model = Model(board, {Curtain});
  PowerupModifyBoardUtils::SwapCells(model, {0, 0}, {0, 2});
  EXPECT_EQ(model.boardAndLayersData.GetMechanicLayerValue(Vine, 0, 2), 3);
  // The arriving empty cell has no vine, so the old 3 has to be cleared here, or the vine would
  // lie on both places.
  EXPECT_EQ(model.boardAndLayersData.GetMechanicLayerValue(Vine, 0, 0), 0);
  EXPECT_EQ(model.boardAndLayersData.GetMechanicLayerValue(Curtain, 0, 2), 1);
  EXPECT_EQ(model.boardAndLayersData.gridData[0][2], 1);
}

TEST(ModifiableBoard, FreezingTakesTheFirstMovableCellOrChangesNothing) {
  // Every empty cell but one is under a curtain, and that one lies last in list order.
  std::array<std::string_view, 8> rows{"#ccccccc", "cccccccc", "cccccccc", "cccccccc",
                                       "cccccccc", "cccccccc", "cccccccc", "##.c####"};
  ModifiableBoardDataModel model = Model(Board(rows), {Curtain});
  // The block at (0, 0) changes places with the empty cell from (7, 2), skipping the curtained
  // ones before it. The hole is then finalised and its position becomes immovable, so later steps
  // cannot take it as a free cell.
  PowerupModifyBoardUtils::InsertEmptyCellIntoPosition(model, {0, 0});
  EXPECT_EQ(model.boardAndLayersData.gridData[0][0], 0);
  EXPECT_EQ(model.boardAndLayersData.gridData[7][2], 1);
  EXPECT_TRUE(model.GetCellForPosition({0, 0})->HasCellAttribute(A::PlacementFinalised));
  EXPECT_TRUE(model.IsImmovablePosition({0, 0}));

  // Taken after the first freeze, so the comparison covers the failing call alone. That call must
  // leave (7, 0) both filled and unfrozen.
  const std::string before = Rows(model.boardAndLayersData);
  PowerupModifyBoardUtils::InsertEmptyCellIntoPosition(model, {7, 0});  // No movable empty cell is left.
  EXPECT_EQ(Rows(model.boardAndLayersData), before);
  EXPECT_FALSE(model.IsImmovablePosition({7, 0}));

  EXPECT_FALSE(PowerupModifyBoardUtils::TryInsertNonEmptyCell(model, {0, 0}));  // Frozen already.
  EXPECT_FALSE(PowerupModifyBoardUtils::TryInsertNonEmptyCell(model, {1, 1}));  // Under a curtain.
  // A place that already holds a movable block counts as success, so the caller need not look for
  // another block.
  EXPECT_TRUE(PowerupModifyBoardUtils::TryInsertNonEmptyCell(model, {7, 2}));   // The block from (0, 0) is there.
  EXPECT_TRUE(PowerupModifyBoardUtils::TryInsertNonEmptyCell(model, {7, 1}));
  EXPECT_TRUE(model.GetCellForPosition({7, 1})->HasCellAttribute(A::PlacementFinalised));
}

TEST(ModifiableBoard, AnIsolatedHoleOpensItsNeighboursIntoTheFirstEmptyCells) {
  // The four blocks around (5, 4) wall it in, and the block at (0, 0) makes (0, 1) and (0, 2) the
  // first empty cells.
  std::array<std::string_view, 8> rows{"#.......", "........", "........", "........",
                                       "....#...", "...#.#..", "....#...", "........"};
  ModifiableBoardDataModel model = Model(Board(rows));
  Random random(3);
  ASSERT_TRUE(PowerupModifyBoardUtils::CleanupIsolatedEmptyCell(model, *model.GetCellForPosition({5, 4}), 2, random));
  EXPECT_TRUE(model.GetCellForPosition({5, 4})->HasCellAttribute(A::PlacementFinalised));
  // The hole itself is finalised without its position becoming immovable, unlike the neighbours
  // opened around it.
  EXPECT_FALSE(model.IsImmovablePosition({5, 4}));
  // The test counts the opened neighbours instead of naming them, so it does not depend on which
  // two are picked. An opened one must be frozen and a still filled one must not be.
  int opened = 0;
  for (const Vec2i at : {Vec2i{4, 4}, Vec2i{5, 3}, Vec2i{5, 5}, Vec2i{6, 4}}) {
    const bool empty = model.boardAndLayersData.gridData[at.x][at.y] == 0;
    opened += empty;
    EXPECT_EQ(empty, model.IsImmovablePosition(at));
  }
  EXPECT_EQ(opened, 2);
  // The two blocks pushed out of the wall land here, so none is lost.
  EXPECT_EQ(model.boardAndLayersData.gridData[0][1], 1);
  EXPECT_EQ(model.boardAndLayersData.gridData[0][2], 1);

  // A hole next to a movable empty cell is not isolated, and a frozen or filled one is never opened.
  EXPECT_FALSE(PowerupModifyBoardUtils::CleanupIsolatedEmptyCell(model, *model.GetCellForPosition({3, 3}), 2, random));
  EXPECT_FALSE(PowerupModifyBoardUtils::CleanupIsolatedEmptyCell(model, *model.GetCellForPosition({5, 4}), 2, random));
  EXPECT_FALSE(PowerupModifyBoardUtils::CleanupIsolatedEmptyCell(model, *model.GetCellForPosition({0, 0}), 2, random));
}

TEST(ModifiableBoard, MovesAreRecordedFromFirstToLastPosition) {
  ModifiableBoardDataModel model = Model(Board(kMixed));
  PowerupModifyBoardUtils::SwapCells(model, {0, 0}, {0, 1});
  PowerupModifyBoardUtils::SwapCells(model, {0, 1}, {0, 0});  // There and back again.
  // The block goes from (1, 1) through (2, 1) to (3, 1), and each empty cell it passes steps back
  // one row. That makes three moves, recorded by start and end without the stop between, of which
  // one is a block's. The swap there and back above leaves no entry.
  PowerupModifyBoardUtils::SwapCells(model, {1, 1}, {2, 1});
  PowerupModifyBoardUtils::SwapCells(model, {2, 1}, {3, 1});
  model.CollectMovedCells();
  std::vector<std::pair<Vec2i, Vec2i>> moved;
  for (const auto& [from, to] : model.movedCells) moved.emplace_back(from, to);
  EXPECT_EQ(moved, (std::vector<std::pair<Vec2i, Vec2i>>{{{1, 1}, {3, 1}}, {{2, 1}, {1, 1}}, {{3, 1}, {2, 1}}}));
  ASSERT_EQ(model.movedNonEmptyCells.size(), 1u);
  EXPECT_EQ(model.movedNonEmptyCells[0].currentPosition, Vec2i(3, 1));

  // The model is moved from here, so it must not be read afterwards.
  const ModifiedBoardResultsDataModel result(std::move(model));
  EXPECT_EQ(result.movedCells.size(), 3u);
  EXPECT_EQ(result.boardAndLayersData.gridData[3][1], 1);
}

struct RepositionMechanicsTest : AppTest {};

TEST_F(RepositionMechanicsTest, TellsTheBoardMechanicsWhichCellsMoved) {
  RepositionMechanicsCmd::Execute({}, {});  // Nobody listens: nothing happens.
  Node& node = Root().AddChild("Listener");
  std::vector<CellPositionChangedDataModel> seen;
  std::vector<MechanicBlockTypes> kinds;
  // The handler writes to the locals above by reference, so the event must not be raised once they
  // are gone.
  GameEvents::Get().OnRepositionMechanics.Subscribe(node, [&](const auto& moved, const auto& mechanics) {
    seen = moved;
    kinds = mechanics;
  });
  RepositionMechanicsCmd::Execute({{{0, 1}, {2, 3}}}, {Butterfly});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].currentPosition, Vec2i(2, 3));
  EXPECT_EQ(kinds, std::vector{Butterfly});
}

}  // namespace
}  // namespace Testing
