/*
 * Runs the shuffle query on fixed, random and bot-played boards and judges the returned board with
 * its own helpers, which count full lines, look for room for a shape and compare block values.
 * Config fixes how many lines and shapes to aim for, so most tests can demand an exact outcome,
 * while the last test uses weighted odds and checks totals. The generators have fixed seeds, and a
 * query that is handed one draws from the same sequence that fills the random boards, so an added
 * draw changes the rounds after it.
 */
#include "gameplay/powerups/board/shuffle_result.h"

#include "gameplay/powerups/core/powerups_config.h"
#include "tests/driver/bot_games.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using enum MechanicBlockTypes;

struct ShuffleResultTest : AppTest {
  // Each of the two lists holds one amount with probability 1, so Config(2, 1) asks for two lines
  // and one shape with no chance involved.
  static ShufflePowerupConfig Config(int lines, int shapes, bool cleanup = false) {
    ShufflePowerupConfig config;
    config.enabled = true;
    config.immovableMechanics = {"curtains"};
    config.cleanupIsolatedEmptyCells = cleanup;
    config.amountOfLineClearsAfterShuffleProbabilities = {{1, lines}};
    config.amountOfShapesPlaceableAfterShuffleProbabilities = {{1, shapes}};
    config.emptyCellsToInsertAroundIsolatedEmptyCellProbabilities =
        StaticShufflePowerupConfig::EmptyCellsToInsertAroundIsolatedEmptyCellProbabilities();
    return config;
  }

  // The parts run row by row. They are copied into Data first and moved into ShapeData last, as
  // the vector is empty after the move.
  static IData Shape(int rows, int cols, std::vector<int> parts) {
    IData shape{.Data = parts, .Rows = rows, .Cols = cols};
    shape.ShapeData = std::make_shared<ShapeData>();
    shape.ShapeData->Rows = rows;
    shape.ShapeData->Cols = cols;
    shape.ShapeData->Parts = std::move(parts);
    return shape;
  }

  static BoardAndLayersData RandomBoard(Random& random, int percent) {
    BoardAndLayersData board;
    board.gridLayers.insert_or_assign(Curtain, BoardGrid{});
    // A filled cell gets a value of at least 1, as 0 means empty. Varied values let the tests
    // notice a block that was replaced and not moved.
    for (auto& row : board.gridData)
      for (int& cell : row) cell = random.Next(100) < percent ? 1 + random.Next(6) : 0;
    return board;
  }

  // Looks at row i and column i in one pass. A cell where a full row and a full column cross
  // serves both, so two lines can take 15 blocks instead of 16.
  static int FullLines(const BoardGrid& grid) {
    int lines = 0;
    for (int i = 0; i < 8; ++i) {
      bool row = true, col = true;
      for (int j = 0; j < 8; ++j) {
        row = row && grid[i][j];
        col = col && grid[j][i];
      }
      lines += row + col;
    }
    return lines;
  }

  // Tries each corner from which the shape stays on the board: a 1 by 2 shape starts at columns 0
  // to 6. Zero parts of the shape may lie over blocks.
  static bool Fits(const IData& shape, const BoardGrid& grid) {
    for (int r = 0; r + shape.Rows <= 8; ++r) {
      for (int c = 0; c + shape.Cols <= 8; ++c) {
        bool fits = true;
        for (int i = 0; i < shape.Rows; ++i)
          for (int j = 0; j < shape.Cols; ++j) fits = fits && !(shape.Data[i * shape.Cols + j] && grid[r + i][c + j]);
        if (fits) return true;
      }
    }
    return false;
  }

  // Sorted values, empties included, so equal lists mean the same blocks in another arrangement.
  static std::vector<int> Values(const BoardGrid& grid) {
    std::vector<int> values;
    for (const auto& row : grid) values.insert(values.end(), row.begin(), row.end());
    std::ranges::sort(values);
    return values;
  }
};

TEST_F(ShuffleResultTest, RearrangesTheBoardFillingLinesAndLeavingCurtainsInPlace) {
  Random random(5);
  // Two filled lines always leave a run of two free cells.
  const IData domino = Shape(1, 2, {1, 1});
  const std::vector<const IData*> bank{&domino};
  int filled = 0;
  for (int round = 0; round < 200; ++round) {
    // Fills from 25 to 64 percent, so boards with too few blocks for two lines come up as well.
    // Odd rounds add one curtain, over a block or an empty cell.
    BoardAndLayersData board = RandomBoard(random, 25 + round % 40);
    BoardGrid& curtains = *board.GetMechanicGridData(Curtain);
    if (round % 2) curtains[random.Next(8)][random.Next(8)] = 1;
    const auto result = GetShufflePowerupBoardResultsQry::Execute(board, Config(2, 1), bank, random);
    ASSERT_TRUE(result);
    const BoardGrid& after = result->boardAndLayersData.gridData;
    ASSERT_EQ(Values(after), Values(board.gridData)) << "round " << round;
    ASSERT_EQ(result->boardAndLayersData.gridLayers, board.gridLayers) << "round " << round;
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (curtains[row][col]) ASSERT_EQ(after[row][col], board.gridData[row][col]) << "round " << round;
    for (const auto& [from, to] : result->movedNonEmptyCells)
      ASSERT_EQ(after[to.x][to.y], board.gridData[from.x][from.y]) << "round " << round;
    int movable = 0;
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) movable += board.gridData[row][col] && !curtains[row][col];
    // Two lines need at most 16 blocks, so the lines and the room for the domino are demanded only
    // from there on. The checks above hold for sparser boards too.
    if (movable >= 16) {
      ASSERT_GE(FullLines(after), 2) << "round " << round;
      ASSERT_TRUE(Fits(domino, after)) << "round " << round;
      ++filled;
    }
  }
  // Keeps the test from passing when hardly any round reached the conditional checks.
  EXPECT_GT(filled, 100);
}

TEST_F(ShuffleResultTest, NeverFillsALineThroughACurtain) {
  Random random(9);
  for (int round = 0; round < 20; ++round) {
    BoardAndLayersData board = RandomBoard(random, 60);
    // The curtains on (0, 0) to (6, 6) touch rows and columns 0 to 6, which leaves row 7 and
    // column 7 as the only two lines that can be filled.
    for (int i = 0; i < 7; ++i) (*board.GetMechanicGridData(Curtain))[i][i] = 1;
    const auto result = GetShufflePowerupBoardResultsQry::Execute(board, Config(2, 0), {}, random);
    const BoardGrid& after = result->boardAndLayersData.gridData;
    for (int j = 0; j < 8; ++j) {
      ASSERT_TRUE(after[7][j]) << "round " << round;
      ASSERT_TRUE(after[j][7]) << "round " << round;
    }
  }
}

TEST_F(ShuffleResultTest, TooFewBlocksFillNoLine) {
  BoardAndLayersData board;
  // Seven blocks are one short of a line, so the query must still return a board, with the same
  // blocks and no full line.
  for (int col = 0; col < 7; ++col) board.gridData[0][col] = 1;
  const auto result = GetShufflePowerupBoardResultsQry::Execute(board, Config(1, 0), {});
  ASSERT_TRUE(result);
  EXPECT_EQ(FullLines(result->boardAndLayersData.gridData), 0);
  EXPECT_EQ(Values(result->boardAndLayersData.gridData), Values(board.gridData));
}

TEST_F(ShuffleResultTest, CarvesHolesForTheSmallestShapesWhenEmptyCellsAreShort) {
  const IData three = Shape(1, 3, {1, 1, 1}), four = Shape(2, 2, {1, 1, 1, 1}), five = Shape(1, 5, {1, 1, 1, 1, 1});
  // The largest shape comes first, so serving the smallest ones cannot come from bank order.
  const std::vector<const IData*> bank{&five, &four, &three};
  Random random(2);
  for (int round = 0; round < 50; ++round) {
    BoardAndLayersData board;
    for (auto& row : board.gridData) row.fill(1);
    // The ten picks may hit the same cell twice, so the real number of empty cells is counted
    // afterwards.
    for (int i = 0; i < 10; ++i) board.gridData[random.Next(8)][random.Next(8)] = 0;
    const int empties = static_cast<int>(std::ranges::count(Values(board.gridData), 0));
    const auto result = GetShufflePowerupBoardResultsQry::Execute(board, Config(0, 3), bank, random);
    const BoardGrid& after = result->boardAndLayersData.gridData;
    ASSERT_TRUE(Fits(three, after)) << "round " << round;
    // Seven empty cells cover the shapes of three and four. The shape of five would bring the need
    // to 12, more than the ten a board can have, so it is not checked.
    if (empties >= 7) ASSERT_TRUE(Fits(four, after)) << "round " << round;
  }
}

TEST_F(ShuffleResultTest, WideningLeavesFewWalledInHoles) {
  // Counts empty cells whose neighbours on the board are all filled. The border counts as a wall,
  // so a corner needs only two blocks around it.
  const auto walledIn = [](const BoardGrid& grid) {
    int holes = 0;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        bool walled = !grid[row][col];
        for (const Vec2i step : {Vec2i{0, -1}, Vec2i{0, 1}, Vec2i{-1, 0}, Vec2i{1, 0}}) {
          const Vec2i at = Vec2i{row, col} + step;
          if (at.x >= 0 && at.x < 8 && at.y >= 0 && at.y < 8) walled = walled && grid[at.x][at.y];
        }
        holes += walled;
      }
    }
    return holes;
  };
  std::array<int, 2> holes{};
  for (const bool cleanup : {false, true}) {
    // Both settings start from the same seed, but the query draws from this generator too, so
    // later boards may differ. That is why totals are compared and not single rounds.
    Random random(4);
    for (int round = 0; round < 100; ++round) {
      const auto result =
          GetShufflePowerupBoardResultsQry::Execute(RandomBoard(random, 75), Config(0, 0, cleanup), {}, random);
      holes[cleanup] += walledIn(result->boardAndLayersData.gridData);
    }
  }
  // Without cleanup there must be enough holes for the ratio below to mean something: fewer than a
  // quarter of them may remain with it.
  EXPECT_GT(holes[0], 100);
  EXPECT_LT(holes[1] * 4, holes[0]);
}

// The shipped odds (docs/shuffle-tuning.md), over boards and banks of bot play: a line or two clears at once, and a
// shape of the bank fits, nearly always.
TEST_F(ShuffleResultTest, TheShippedOddsClearALineAndLeaveAShapeThatFits) {
  ShufflePowerupConfig config = Config(0, 0, true);
  config.amountOfLineClearsAfterShuffleProbabilities = {{0.6f, 1}, {0.4f, 2}};
  config.amountOfShapesPlaceableAfterShuffleProbabilities = {{0.2f, 1}, {0.5f, 2}, {0.3f, 3}};
  BotGames games;
  std::vector<std::pair<BoardAndLayersData, std::vector<IData>>> played;
  games.OnDealt.Subscribe(Root(), [&](BoardMask filled, const ShapeList& shapes) {
    // Keeps boards with at least 20 filled cells. The limit is checked here as well as in the loop
    // below, because a game can go on dealing after the 300th board.
    if (std::popcount(filled) < 20 || played.size() >= 300) return;
    auto& [board, bank] = played.emplace_back();
    // Bit i stands for row i / 8 and column i % 8, so bit 10 is (1, 2).
    for (int i = 0; i < 64; ++i) board.gridData[i / 8][i % 8] = (filled >> i & 1) != 0;
    for (const auto& shape : shapes)
      bank.push_back({.Data = shape->Parts, .Rows = shape->Rows, .Cols = shape->Cols, .ShapeData = shape});
  });
  for (int seed = 0; played.size() < 300; ++seed) games.Play(CompetentMove, seed);

  Random random(1);
  std::array<int, 3> lines{};
  int fitting = 0, allFit = 0;
  for (const auto& [board, bank] : played) {
    std::vector<const IData*> shapes;
    // The pointers lead into the stored bank, which must not change while the query uses them.
    for (const IData& shape : bank) shapes.push_back(&shape);
    const BoardGrid after =
        GetShufflePowerupBoardResultsQry::Execute(board, config, shapes, random)->boardAndLayersData.gridData;
    // Three or more lines share the last counter with two.
    ++lines[std::min(FullLines(after), 2)];
    const auto fits = std::ranges::count_if(bank, [&](const IData& shape) { return Fits(shape, after); });
    fitting += fits > 0;
    allFit += fits == std::ssize(bank);
  }
  RecordProperty("lines", fmt::format("{} {} {}", lines[0], lines[1], lines[2]));
  RecordProperty("fits", fmt::format("{} {}", fitting, allFit));
  // Each board must clear a line. Two or more are asked for with odds of 0.4, about 120 of 300, so
  // 90 leaves room for chance, and 297 allows three boards on which no shape fits.
  EXPECT_EQ(lines[0], 0);
  EXPECT_GT(lines[2], 90);
  EXPECT_GE(fitting, 297);
}

}  // namespace
}  // namespace Testing
