/*
 * Checks the order in which board-clear patterns visit the cells, then plays a whole run on a 2 ×
 * 2 grid. A pattern turns a grid size into steps, lists of cell indices that animate together; the
 * runner plays the entry steps, then the exit steps, and keeps a blocker node active until the
 * end.
 */
#include "gameplay/scoring/board_clear_ctrls.h"
#include "shared/data/block_looks.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using Steps = BaseGridAnimation::Steps;
using GridAnimationTest = Testing::AppTest;

TEST_F(GridAnimationTest, TheFixedPatternsKeepTheirOrder) {
  EXPECT_EQ(RowGridAnimation().ApplyPattern(2), (Steps{{0, 1}, {2, 3}}));
  EXPECT_EQ(RowGridAnimation(false).ApplyPattern(2), (Steps{{2, 3}, {0, 1}}));
  EXPECT_EQ(ColumnGridAnimation().ApplyPattern(2), (Steps{{0, 2}, {1, 3}}));
  EXPECT_EQ(DiagonalRowGridAnimation().ApplyPattern(3), (Steps{{6}, {3, 7}, {0, 4, 8}, {1, 5}, {2}}));
  const Steps rings = ExpandingSquareGridAnimation().ApplyPattern(8);
  ASSERT_EQ(rings.size(), 4u);
  // Each ring lists its top, bottom, left and right sides in full, so corners appear twice. The
  // outer ring therefore has 4 × 8 = 32 entries for its 28 cells.
  EXPECT_THAT(rings.front(), testing::ElementsAre(27, 28, 35, 36, 27, 35, 28, 36));
  EXPECT_EQ(rings.back().size(), 32u);
}

TEST_F(GridAnimationTest, TheRandomPatternsCoverEveryCellOnce) {
  for (const bool staggered : {false, true}) {
    const Steps steps =
        staggered ? StaggeredRowsGridAnimation(5).ApplyPattern(8) : RandomCellsGridAnimation(5).ApplyPattern(8);
    // 64 cells at 5 a step make 12 full steps and a last one of 4.
    ASSERT_EQ(steps.size(), 13u);
    EXPECT_EQ(steps.back().size(), 4u);
    std::set<int> seen;
    for (const auto& step : steps) {
      for (const int cell : step) {
        EXPECT_TRUE(!staggered || cell % 8 == 0 || seen.contains(cell - 1)) << "A row runs from the left";
        seen.insert(cell);
      }
    }
    EXPECT_EQ(seen.size(), 64u);
  }
}

TEST_F(GridAnimationTest, ARunBlocksClicksUntilItsEndAndANewRunReplacesIt) {
  LoadScene([](Node&) {});
  std::string played;
  Node& blocker = Root().AddChild("Blocker").SetActive(false);
  auto& grid = Root().Add<BoardClearGridCtrl>();
  grid.blocksContainer = Root();
  grid.spriteLookup = std::make_shared<ShapeImageLutDataModel>(std::vector(3, Sprite::Find("blocks/blue")));
  for (const char name : {'a', 'b', 'c', 'd'}) {
    auto& cell = Root().AddChild("Cell").Add<BoardClearItemAnimationCtrl>();
    cell.cellImage = cell.GetNode().Add<Image>();
    // Lower case records a cell's entry and upper case its exit, so one string holds the order of
    // the whole run.
    cell.onEnter.Subscribe(cell, [&, name] { played += name; });
    cell.onExit.Subscribe(cell, [&, name] { played += std::toupper(name); });
  }
  grid.InitialiseGrid();
  auto& runner = Root().Add<BoardClearConfigRunnerCtrl>();
  runner.boardClearConfigs = {{.gridLayouts = {{2, {1, 1, -1, -1}}},
                               .entryPattern = std::make_shared<RowGridAnimation>(),
                               .exitPattern = std::make_shared<ColumnGridAnimation>(),
                               .entryStepDelay = 0.5f,
                               .postExitDelay = 1}};
  const auto shown = [&] {
    return Join(std::array{0, 1, 2, 3}, "", [&](int i) { return grid.GetGridDataForIndex(i)->cellImage->color.a; });
  };

  runner.RunConfig(grid, blocker, [&] { played += "?"; });
  RunSeconds(0.2);
  // Replaces the configured layout for the next run only. Negative values hide a cell, and the
  // fifth value has no cell on this grid and is ignored.
  runner.SetGridInjection({0, -1, 2, -5, 1});
  runner.RunConfig(grid, blocker, [&] { played += "!"; }, [&] { played += "-"; });
  EXPECT_EQ(shown(), "1010");
  RunSeconds(1.5);
  // The first "ab" is the replaced run, stopped before its second row at 0.5 seconds; its "?"
  // never comes. The new run enters by rows, calls "-", then exits by columns. Hidden cells b and
  // d still take part.
  EXPECT_EQ(played, "ababcd-ACBD");
  EXPECT_TRUE(blocker.IsActive());
  // Covers the exit delay of 1 second, after which the final callback runs and the blocker goes.
  RunSeconds(1);
  EXPECT_EQ(played, "ababcd-ACBD!");
  EXPECT_FALSE(blocker.IsActive());

  runner.RunConfig(grid, blocker);
  EXPECT_EQ(shown(), "1100");
}

}  // namespace
}  // namespace Kestrel
