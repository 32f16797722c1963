/*
 * Pulls the blocks in chosen columns of the board down and checks where they land, with curtains
 * that stop them and vines that let them pass but stay put. A board from EmptyBoard and column
 * patterns wrapped by Config go into the query; out comes a new board with the list of moves, or
 * nothing if no block can fall. On random boards PlainFall works out the expected grid in a
 * second, simpler way.
 */
#include "gameplay/powerups/board/magnet_result.h"

#include "gameplay/powerups/core/powerups_config.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using enum MechanicBlockTypes;

// Each pattern gets the same weight, so none is favoured when one is drawn. With best set, the
// pattern that moves the most cells is taken instead.
MagnetPowerupConfig Config(std::vector<std::vector<int>> patterns, bool best = false) {
  MagnetPowerupConfig config;
  config.enabled = true;
  config.immovableMechanics = {"curtains", "vine"};
  config.immovableMechanicsTraversable = {"vine"};
  config.alwaysPickHighestAmountOfMovedCellsResults = best;
  for (auto& pattern : patterns) config.columnPatternProbabilities.push_back({0.25f, std::move(pattern)});
  return config;
}

// Both layers are put in though they are blank, because the tests write to them through the
// pointer that GetMechanicGridData returns.
BoardAndLayersData EmptyBoard() {
  BoardAndLayersData board;
  board.gridLayers.insert_or_assign(Curtain, BoardGrid{});
  board.gridLayers.insert_or_assign(Vine, BoardGrid{});
  return board;
}

// Gravity told plainly: within each run of a column between curtains, the blocks sink to its foot in order.
BoardGrid PlainFall(const BoardAndLayersData& board, const std::vector<int>& pattern) {
  BoardGrid grid = board.gridData;
  const BoardGrid& curtains = *board.GetMechanicGridData(Curtain);
  for (const int col : pattern) {
    // Goes from run to run up the column. With one curtain at row 4, top stops there, rows 7 to 5
    // are settled, and the next foot is row 3. On a curtain top equals foot, the run is empty and
    // the walk goes up one row.
    for (int foot = 7; foot >= 0;) {
      int top = foot;
      while (top >= 0 && curtains[top][col] < 1) --top;
      std::vector<int> blocks;
      for (int row = foot; row > top; --row)
        if (grid[row][col]) blocks.push_back(grid[row][col]);
      // The blocks were gathered from the foot upwards and go back in that order; the rows left
      // above them become empty.
      for (int row = foot, i = 0; row > top; --row, ++i) grid[row][col] = i < std::ssize(blocks) ? blocks[i] : 0;
      foot = top - 1;
    }
  }
  return grid;
}

TEST(MagnetResult, AgreesWithPlainGravityOnRandomBoards) {
  Random random(11);
  int results = 0, fell = 0;
  for (int round = 0; round < 300; ++round) {
    BoardAndLayersData board = EmptyBoard();
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // One roll settles the whole cell, so a block, a vine and a curtain never share one: 45 in
        // 100 are blocks, 10 vines, 10 curtains and the rest empty.
        const int roll = random.Next(100);
        board.gridData[row][col] = roll < 45 ? 1 + random.Next(6) : 0;
        if (roll >= 90) (*board.GetMechanicGridData(Curtain))[row][col] = 1;
        if (roll >= 80 && roll < 90 && !board.gridData[row][col]) (*board.GetMechanicGridData(Vine))[row][col] = 1;
      }
    }
    std::vector<int> pattern;
    for (int col = 0; col < 8; ++col)
      if (random.Next(3)) pattern.push_back(col);
    const BoardGrid expected = PlainFall(board, pattern);
    const auto result = GetMagnetPowerupBoardResultsQry::Execute(board, Config({pattern}), random);
    // If plain gravity moves nothing, the query must give no result at all, not an unchanged
    // board.
    if (expected == board.gridData) {
      ASSERT_FALSE(result) << "round " << round;
      continue;
    }
    ASSERT_TRUE(result) << "round " << round;
    ++results;
    ASSERT_EQ(result->boardAndLayersData.gridData, expected) << "round " << round;
    ASSERT_EQ(result->boardAndLayersData.gridLayers, board.gridLayers) << "round " << round;
    EXPECT_EQ(result->columnPattern, pattern);
    for (const auto& [from, to] : result->movedNonEmptyCells) {
      // A move stays in its column and goes strictly down, so a block that did not fall must not
      // be listed.
      ASSERT_EQ(from.y, to.y);
      ASSERT_GT(to.x, from.x);
      ASSERT_EQ(board.gridData[from.x][from.y], expected[to.x][to.y]);
    }
    fell += static_cast<int>(result->movedNonEmptyCells.size());
  }
  // Without these floors the test could pass on rounds where hardly anything moved.
  EXPECT_GT(results, 200);
  EXPECT_GT(fell, 1000);
}

TEST(MagnetResult, AStackSinksInOrderAndTheGapsRise) {
  BoardAndLayersData board = EmptyBoard();
  for (int row = 0; row < 3; ++row) board.gridData[row][2] = row + 1;
  const auto result = GetMagnetPowerupBoardResultsQry::Execute(board, Config({{0, 1, 2, 3, 4, 5, 6, 7}}));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->boardAndLayersData.gridData[5][2], 1);
  EXPECT_EQ(result->boardAndLayersData.gridData[7][2], 3);
  std::vector<std::pair<int, int>> blocks, all;
  for (const auto& [from, to] : result->movedNonEmptyCells) blocks.emplace_back(from.x, to.x);
  for (const auto& [from, to] : result->movedCells) all.emplace_back(from.x, to.x);
  EXPECT_EQ(blocks, (std::vector<std::pair<int, int>>{{0, 5}, {1, 6}, {2, 7}}));
  // All the cells of the column are listed, blocks first: three blocks sink by five rows, and the
  // five gaps from rows 3 to 7 rise by three.
  EXPECT_EQ(all, (std::vector<std::pair<int, int>>{{0, 5}, {1, 6}, {2, 7}, {3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}}));
}

TEST(MagnetResult, ABlockFallingThroughAVineLeavesTheVineInItsRow) {
  BoardAndLayersData board = EmptyBoard();
  board.gridData[0][4] = 1;
  (*board.GetMechanicGridData(Vine))[1][4] = 5;
  const auto result = GetMagnetPowerupBoardResultsQry::Execute(board, Config({{4}}));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->boardAndLayersData.gridData[7][4], 1);
  // The vine keeps its value of 5 in row 1, and nothing of it is carried up or down by the block
  // that went past.
  EXPECT_EQ(result->boardAndLayersData.GetMechanicLayerValue(Vine, 1, 4), 5);
  EXPECT_EQ(result->boardAndLayersData.GetMechanicLayerValue(Vine, 0, 4), 0);
}

TEST(MagnetResult, NothingThatCanFallGivesNoResult) {
  // Two ways to be stuck: blocks already at the foot of the column, and a block with a curtain
  // right below it.
  BoardAndLayersData settled = EmptyBoard();
  settled.gridData[7][0] = settled.gridData[6][0] = 1;
  BoardAndLayersData walled = EmptyBoard();
  walled.gridData[0][3] = 1;
  (*walled.GetMechanicGridData(Curtain))[1][3] = 1;
  for (const BoardAndLayersData& board : {settled, walled})
    EXPECT_FALSE(GetMagnetPowerupBoardResultsQry::Execute(board, Config({{0, 1, 2, 3, 4, 5, 6, 7}})));

  MagnetPowerupConfig disabled = Config({{0}});
  disabled.enabled = false;
  BoardAndLayersData loose = EmptyBoard();
  loose.gridData[0][0] = 1;
  EXPECT_FALSE(GetMagnetPowerupBoardResultsQry::Execute(loose, disabled));
  EXPECT_FALSE(GetMagnetPowerupBoardResultsQry::Execute(loose, Config({})));
  EXPECT_FALSE(GetMagnetPowerupBoardResultsQry::Execute(loose, Config({{1, 2}})));  // Its column is not pulled.
}

TEST(MagnetResult, TheBestPatternModeKeepsTheFirstOfEqualResults) {
  BoardAndLayersData board = EmptyBoard();
  board.gridData[0][0] = board.gridData[0][5] = board.gridData[0][6] = 1;
  // The patterns {5, 6} and {6, 5} both move two blocks, against one for each single column, and
  // the earlier of the two is kept.
  const auto result = GetMagnetPowerupBoardResultsQry::Execute(board, Config({{0}, {5}, {6}, {5, 6}, {6, 5}}, true));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->columnPattern, (std::vector{5, 6}));
}

}  // namespace
}  // namespace Testing
