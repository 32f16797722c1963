/*
 * Checks what the board draws around line clears: outlines over the lines that a held shape would
 * fill, and an effect for each line that a placed one clears. The fixture builds the effects on
 * the test board and deals a bar that completes three lines at once. The tests then hold, release
 * or place that bar and look for the view components under the root.
 */
#include "gameplay/presentation/line_effects.h"
#include "screens/board_view.h"
#include "screens/effects.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

struct BoardEffects : BoardTest {
  BoardEffects() {
    Node& board = *grid->GetNode().Parent();
    BuildBoardEffects(Root(), {board, *board.FindNode("Frame"), *grid, *board.Get<GridEventsCtrl>(), *bank, *engine});
    RunFrames(2);
    // Rows 2 and 5 and column 0 each lack what a bar of four in column 0 gives them.
    grid->SetGridData(Cells({"1", "1", ".1111111", "", "", ".1111111", "1", "1"}), false);
    Deal({Shape({"3", "3", "3", "3"})});
  }
  template <class View>
  std::vector<Handle<View>> Shown() const {
    return Root().FindAll<View>();
  }
};

TEST_F(BoardEffects, TheHeldShapeOutlinesTheRowsThenTheColumnsThatItWouldFill) {
  Hold(0, 2, 0);
  const auto outlines = Shown<LineClearPreviewOutlineViewCtrl>();
  ASSERT_EQ(outlines.size(), 3u);
  const auto center = [](const auto& outline) { return outline->GetUiRect().WorldPosition(); };
  EXPECT_EQ(center(outlines[0]).y, Tile(2, 0).GetUiRect().WorldPosition().y);
  EXPECT_EQ(center(outlines[1]).y, Tile(5, 0).GetUiRect().WorldPosition().y);
  EXPECT_EQ(center(outlines[2]).x, Tile(0, 0).GetUiRect().WorldPosition().x);
  // A column is one cell of 128 wide and eight of them, 1024, tall.
  EXPECT_EQ(outlines[2]->GetUiRect().size, Vec2(128, 1024));

  Hold(0, 2, 0, {0, 8});
  EXPECT_THAT(Shown<LineClearPreviewOutlineViewCtrl>(), testing::IsEmpty()) << "Off the board";
  // The outlines must come back after the shape has left the board, so that the release below has
  // three of them to take away.
  Hold(0, 2, 0);
  EXPECT_THAT(Shown<LineClearPreviewOutlineViewCtrl>(), testing::SizeIs(3));
  Release();
  EXPECT_THAT(Shown<LineClearPreviewOutlineViewCtrl>(), testing::IsEmpty()) << "Placed";
}

TEST_F(BoardEffects, EachClearedLinePlaysAnEffectOfItsOwnThatEndsWithItsTime) {
  Place(0, 2, 0);
  EXPECT_THAT(Shown<PooledLineClearEffectItemData>(), testing::SizeIs(3));
  RunSeconds(1.3);
  EXPECT_THAT(Shown<PooledLineClearEffectItemData>(), testing::IsEmpty());
}

}  // namespace
}  // namespace Testing
