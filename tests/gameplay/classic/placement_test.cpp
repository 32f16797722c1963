/*
 * Checks the placement search, which lists where a shape fits on an 8 by 8 board and what each
 * placement clears, against a slow simulation on whole grids and against hand-made boards. A test
 * sets the rules in the shared GameStates, builds a board, calls CanShapeBePlacedUtil::Execute and
 * reads the groups that the call leaves on the shape. Where perfect fits matter,
 * PerfectFitUtil::CalculatePrefectFit follows with the same shape and board. Because the rules are
 * shared state, a setting has to be made before the search it is meant for.
 */
#include "gameplay/classic/placement.h"

#include "gameplay/core/game_states.h"
#include "tests/driver/bot_games.h"
#include "tests/support/app_test.h"
#include "tests/support/plain_board.h"

namespace Testing {
namespace {

using namespace Kestrel;
using enum MechanicBlockTypes;

// The dot is a single cell and fills exactly one gap, so whatever else changes on a board after
// placing it comes from the rules for lines and mechanics.
struct PlacementTest : AppTest {
  PlacementTest() { GameStates::Get().IsSelectingShapes = true; }
  ShapeData dot = [] {
    ShapeData shape;
    shape.Parts = {1};
    return shape;
  }();
};

TEST_F(PlacementTest, MasksAgreeWithAPlainSimulationOnRandomBoards) {
  using enum BoardStartingPositions;
  const BotGames games;
  Random random(7);
  GameStates& states = GameStates::Get();
  states.CanPerfectFit = true;
  int clears = 0;
  for (int round = 0; round < 40; ++round) {
    // The corner repeats after 4 rounds and the counting rule after 3, so 40 rounds go through all
    // 12 combinations: round 3 has BottomRight with countTwice, round 4 has TopLeft without it.
    const BoardStartingPositions corner = states.BoardStartingPosition =
        std::array{TopLeft, TopRight, BottomLeft, BottomRight}[round % 4];
    const bool countTwice = states.PerfectFitIgnoreSameCellsCalculations = round % 3 == 0;
    BoardAndLayersData data;
    // The share of filled cells rises from 40 to 79 percent, so roomy boards and nearly blocked
    // ones are both tried.
    for (auto& row : data.gridData)
      for (int& cell : row) cell = random.Next(100) < 40 + round;
    WorkingBoard board = WorkingBoard::Of(data);

    for (const auto& shape : games.pool) {
      std::vector<PlainPlacement> expected, found;
      // Placements are compared in order, so the plain scan has to visit the cells as the search
      // does from the chosen corner. For i = 9, TopLeft gives (1, 1), TopRight (1, 6) and
      // BottomRight (6, 6).
      for (int i = 0; i < 64; ++i) {
        const int row = corner == BottomLeft || corner == BottomRight ? 7 - i / 8 : i / 8;
        const int col = corner == TopRight || corner == BottomRight ? 7 - i % 8 : i % 8;
        if (const auto plain = Simulate(*shape, data.gridData, row, col, countTwice)) expected.push_back(*plain);
      }
      ASSERT_EQ(CanShapeBePlacedUtil::Execute(*shape, board), !expected.empty());
      // Execute has left the groups on the shape by now. This call works out the fit values that
      // are read from each group below.
      PerfectFitUtil::CalculatePrefectFit(*shape, board);
      for (const ShapePlaceableGroup& group : shape->ShapePlaceableGroups) {
        const PerfectFitDataModel& fit = group.PerfectFitDataModel;
        found.push_back({group.gridData, group.rowsThatCanBeCleared, group.colsThatCanBeCleared,
                         group.CellsThatCanCreateClears, fit.CellsOnEdgesCount, fit.CellsFilledCount,
                         fit.CellsToCheckCount, fit.CellsOnEdgesPercentage, fit.CellsFilledPercentage});
      }
      ASSERT_TRUE(found == expected) << shape->name << " in round " << round;
      // The member pointer serves as the predicate, so a placement counts once when its
      // clearingCells is not zero, however many lines it clears.
      const int clearing = std::ranges::count_if(expected, &PlainPlacement::clearingCells);
      ASSERT_EQ(std::ssize(FindClearingPlacements(ShapeMask(*shape), board)), clearing);
      clears += clearing;
    }
  }
  // Keeps the test from passing on boards where hardly anything clears.
  EXPECT_GT(clears, 200);
}

// A shape that is asked again keeps what it found as long as the board and the rules are those it was found by, and
// answers every other question as a fresh shape would.
TEST_F(PlacementTest, AShapeAskedAgainAnswersAsAFreshOne) {
  using enum BoardStartingPositions;
  const BotGames games;
  Random random(11);
  GameStates& states = GameStates::Get();
  states.CanPerfectFit = true;
  WorkingBoard boards[2];
  for (WorkingBoard& board : boards)
    for (int cell = 0; cell < 64; ++cell) board.gridData |= BoardMask{random.Next(100) < 45} << cell;
  // Step 1 asks exactly what step 0 asked, which is where kept results may be used. Each later
  // step changes the board, the corner, the counting rule or the simulated flag, so it must not be
  // answered from what the step before left. The last one also resets the shape first.
  const struct {
    int board;
    BoardStartingPositions corner;
    bool countTwice, simulated, reset;
  } steps[] = {
      {0, TopLeft, false, true, false},     {0, TopLeft, false, true, false},     {1, TopLeft, false, true, false},
      {0, TopLeft, false, true, false},     {0, BottomRight, false, true, false}, {0, BottomRight, true, true, false},
      {0, BottomRight, true, false, false}, {0, BottomRight, true, true, true},
  };
  const auto summary = [](const ShapeData& shape) {
    std::vector<std::tuple<BoardMask, BoardMask, int, int, float, bool>> found;
    for (const ShapePlaceableGroup& group : shape.ShapePlaceableGroups)
      found.emplace_back(group.Cells, group.gridData, group.HowManyRowsAndColsCanThisClear(),
                         group.CellsThatCanCreateClears, group.PerfectFitDataModel.PerfectFitPercentage,
                         group.PerfectFitDataModel.IsPerfectFit);
    return found;
  };
  for (int step = 0; step < std::ssize(steps); ++step) {
    const auto& [index, corner, countTwice, simulated, reset] = steps[step];
    states.BoardStartingPosition = corner;
    states.PerfectFitIgnoreSameCellsCalculations = countTwice;
    states.IsSelectingShapes = simulated;
    for (const auto& shape : games.pool) {
      if (reset) shape->ResetBeforeIteration();
      // The fresh shape gets the cells and the size and nothing else, and it is made anew for each
      // question, so it has nothing to remember.
      ShapeData fresh;
      fresh.Parts = shape->Parts;
      fresh.Rows = shape->Rows;
      fresh.Cols = shape->Cols;
      // Each shape works on its own copy of the board, so nothing that one call leaves there can
      // reach the other's answer.
      WorkingBoard board = boards[index], freshBoard = boards[index];
      ASSERT_EQ(CanShapeBePlacedUtil::Execute(*shape, board), CanShapeBePlacedUtil::Execute(fresh, freshBoard));
      // The best fit so far is the shape's, and a better placement replaces it. Scoring may lower it in between, as
      // every other step does here, and a placement as good as the one that it came from replaces it again.
      if (step % 2) shape->PerfectFitMod /= 2;
      // The search compares with the best fit already on the shape, so both have to start from the
      // same one. Otherwise the fresh shape could take a placement that the used shape turns down
      // as no better.
      fresh.PerfectFitMod = shape->PerfectFitMod;
      fresh.PerfectFitStartRowIdx = shape->PerfectFitStartRowIdx;
      fresh.PerfectFitStartColIdx = shape->PerfectFitStartColIdx;
      PerfectFitUtil::CalculatePrefectFit(*shape, board);
      PerfectFitUtil::CalculatePrefectFit(fresh, freshBoard);
      ASSERT_EQ(shape->PossiblePlacementLocations, fresh.PossiblePlacementLocations);
      ASSERT_TRUE(summary(*shape) == summary(fresh)) << shape->name << " in step " << step;
      ASSERT_EQ(std::tuple(shape->PerfectFitMod, shape->PerfectFitStartRowIdx, shape->PerfectFitStartColIdx),
                std::tuple(fresh.PerfectFitMod, fresh.PerfectFitStartRowIdx, fresh.PerfectFitStartColIdx))
          << shape->name << " in step " << step;
    }
  }
}

TEST_F(PlacementTest, MechanicsOnAClearedRow) {
  // Each row puts one block at the end of row 0 and lets the dot complete that row. The field
  // stays speaks of the cell in gridData and valueAfter of the mechanic's layer, and the two can
  // differ: a Box of 1000 ends at 0 while its cell stays filled, and an AppleCrate of 1102 keeps
  // 1101 in its layer while its cell is open.
  const struct {
    MechanicBlockTypes kind;
    int value, base;
    bool clears, stays;
    int valueAfter;
  } cases[] = {
      {Curtain, 225, 1, false, true, 225},   {Balloon, 101, 10, true, true, 100},
      {Balloon, 100, 10, true, false, 0},    {Box, 2000, 3, true, true, 1000},
      {Box, 1000, 3, true, true, 0},         {AppleCrate, 1102, 0, true, false, 1101},
      {AppleCrate, 1101, 0, true, false, 0}, {Firework, 50, 10, true, true, 50},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(fmt::format("{} {}", test.kind, test.value));
    BoardAndLayersData data;
    data.gridData[0] = {0, 1, 1, 1, 1, 1, 1, test.base};
    data.gridLayers[test.kind][0][7] = test.value;
    CanShapeBePlacedUtil::Execute(dot, data);
    // Six plain blocks and the one in column 7 leave 64 - 7 = 57 cells for a dot. The AppleCrate
    // rows have 0 in gridData and still give 57, so a block in the layer alone takes up its cell.
    ASSERT_EQ(dot.PossiblePlacementLocations, 57);
    const ShapePlaceableGroup& corner = dot.ShapePlaceableGroups.front();
    EXPECT_EQ(corner.CanCreateClear(), test.clears);
    EXPECT_EQ(bool(corner.gridData & CellMask(0, 7)), test.stays);
    EXPECT_EQ(corner.gridLayers->at(test.kind)[0][7], test.valueAfter);
  }
}

TEST_F(PlacementTest, AnAppleFallsIntoAGapClearsItsRowAndStaysFallenOnTheBoard) {
  // Filling (0, 0) completes row 0. The apple at (2, 3) drops into the gap at (4, 3), completes
  // row 4 and goes with it, which gives 2 rows and an empty board.
  BoardAndLayersData data;
  data.gridData[0] = {0, 1, 1, 1, 1, 1, 1, 1};
  data.gridData[2][3] = data.gridLayers[Apple][2][3] = 220;
  data.gridData[4] = {1, 1, 1, 0, 1, 1, 1, 1};
  WorkingBoard board = WorkingBoard::Of(data);
  CanShapeBePlacedUtil::Execute(dot, board);
  EXPECT_EQ(dot.ShapePlaceableGroups.front().rowsThatCanBeCleared, 2);
  EXPECT_EQ(dot.ShapePlaceableGroups.front().gridData, 0u);
  // This reads the board that was passed in, not the group, so Execute writes what became of the
  // apple into its caller's layers.
  EXPECT_EQ(FilledCells(board.gridLayers->at(Apple)), 0u);
}

TEST_F(PlacementTest, TheScanStartsInTheFullestQuadrant) {
  using enum BoardStartingPositions;
  // Counts are given for top left, top right, bottom left and bottom right. Where quadrants share
  // the highest count, the table fixes the outcome row by row: {0, 4, 0, 4} gives BottomRight, {0,
  // 2, 2, 1} BottomLeft and {2, 2, 2, 0} TopLeft.
  const std::pair<std::array<int, 4>, BoardStartingPositions> cases[] = {
      {{0, 0, 0, 0}, TopLeft},    {{0, 3, 1, 2}, TopRight}, {{1, 0, 2, 2}, TopLeft}, {{0, 4, 0, 4}, BottomRight},
      {{0, 2, 2, 1}, BottomLeft}, {{1, 2, 2, 0}, TopLeft},  {{2, 2, 2, 0}, TopLeft}, {{0, 1, 0, 2}, BottomRight},
  };
  for (const auto& [counts, corner] : cases) {
    BoardMask filled = 0;
    // Blocks go along the top row of their quadrant, so a count above 4 would run out of it.
    // Quadrant 3 starts at (4, 4), and a count of 2 there fills (4, 4) and (4, 5).
    for (int quadrant = 0; quadrant < 4; ++quadrant)
      for (int i = 0; i < counts[quadrant]; ++i) filled |= CellMask(quadrant / 2 * 4, quadrant % 2 * 4 + i);
    EXPECT_EQ(CalculateStartingPosition(MostPopulated, filled), corner) << Join(counts, " ");
    EXPECT_EQ(CalculateStartingPosition(LeastPopulated, filled), corner);
  }
}

}  // namespace
}  // namespace Testing
