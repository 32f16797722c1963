/*
 * Rigs the board so that one drop completes every row it touches, then checks the streak's sound,
 * the pay and banner for an emptied board, and that a normal move still lands afterwards.
 */
#include "gameplay/classic/shape_bank.h"
#include "gameplay/scoring/score_state.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

struct ScoringFlow : Testing::FlowTest {
  // Drops a bank shape into rows that lack only its blocks; the rest of the board is empty but for `leftover`.
  void ClearRows(bool leftover) {
    ASSERT_TRUE(Await(IsAwaitingMove));
    const auto shapes = Scenes::Get().Find<ShapeBankCtrl>()->GetCurrentShapes();
    const auto shape = *std::ranges::find_if(shapes, [](const auto& slot) { return !!slot; });
    BoardGrid board{};
    // A full 2x2 shape, for example, gets rows 0 and 1 filled but for columns 0 and 1, so its drop
    // at the corner completes both.
    for (int r = 0; r < shape->Rows; ++r) {
      board[r].fill(1);
      for (int c = 0; c < shape->Cols; ++c)
        if (shape->Data[r * shape->Cols + c] > 0) board[r][c] = 0;
    }
    // This block lies outside the completed rows, so it outlasts the drop and the board is not
    // emptied.
    board[7][0] = leftover;
    IGameplayCompatibility::Instance()->SetGridData(FlattenGrid(board), {}, false);
    const auto [from, to] = DragPath(shape->shapeIdx, 0, 0);
    game->DragBetween(from, to);
  }
};

TEST_F(ScoringFlow, AStreakIsHeardAndABoardClearIsPaidAndCelebrated) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  for (int move = 0; move < 3; ++move) ClearRows(true);
  ASSERT_TRUE(Await([&] { return game->Shows("Combo"); }));
  EXPECT_THAT(game->State()["sounds"].Dump(), testing::HasSubstr("streak-01"));

  game->Wait(2);
  // Read after the three streak drops, so that the gain checked below is the last drop's alone.
  const int before = ScoreState::GetCurrentScore();
  ClearRows(false);
  ASSERT_TRUE(Await([&] { return game->Shows("All clear!"); }));
  EXPECT_GT(ScoreState::GetCurrentScore(), before + 300);
  game->Wait(2);
  EXPECT_TRUE(game->Shows(WithThousands(ScoreState::GetCurrentScore())));
  EXPECT_EQ(Play(*game, 1), 1) << "The celebration must let go of the input";
}

}  // namespace
}  // namespace Kestrel
