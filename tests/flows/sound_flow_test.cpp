#include "app/services/ads.h"
#include "engine/audio/audio.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/audio_manager.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

using testing::IsSupersetOf;

struct SoundFlow : Testing::FlowTest {
  // The first shape left in the bank. The board is made to hold what `Board` gives for it, and the shape is dropped at
  // the top left corner.
  void DropFirstShape(const std::function<BoardGrid(const IData&)>& Board) {
    ASSERT_TRUE(Await(IsAwaitingMove));
    const auto shapes = Scenes::Get().Find<ShapeBankCtrl>()->GetCurrentShapes();
    const auto shape = *std::ranges::find_if(shapes, [](const auto& slot) { return !!slot; });
    IGameplayCompatibility::Instance()->SetGridData(FlattenGrid(Board(*shape)), {}, false);
    const auto [from, to] = DragPath(shape->shapeIdx, 0, 0);
    game->DragBetween(from, to);
  }
  // Rows that lack only the shape's blocks; the rest of the board is empty, but for one block when `leftover`.
  void ClearRows(bool leftover) {
    DropFirstShape([leftover](const IData& shape) {
      BoardGrid board{};
      for (int r = 0; r < shape.Rows; ++r) {
        board[r].fill(1);
        for (int c = 0; c < shape.Cols; ++c)
          if (shape.Data[r * shape.Cols + c] > 0) board[r][c] = 0;
      }
      board[7][0] = leftover;
      return board;
    });
  }
  // A chequered board with room for this shape alone, where no other shape of two blocks or more fits.
  void LoseTheGame() {
    DropFirstShape([](const IData& shape) {
      BoardGrid board{};
      for (int r = 0; r < kBoardSize; ++r)
        for (int c = 0; c < kBoardSize; ++c) board[r][c] = (r + c) % 2;
      for (int r = 0; r < shape.Rows; ++r)
        for (int c = 0; c < shape.Cols; ++c)
          if (shape.Data[r * shape.Cols + c] > 0) board[r][c] = 0;
      return board;
    });
  }
};

TEST_F(SoundFlow, EachActionPlaysItsCue) {
  Start();
  EXPECT_TRUE(AudioManager::Instance()) << "The splash, whose dialogs have buttons";
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_THAT(Audio::Get().TakePlayed(), IsSupersetOf({"music-menu"}));
  ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));

  struct Step {
    const char* action;
    std::function<void()> act;
    std::vector<std::string> cues;
  };
  const std::vector<Step> steps{
      {"entering a game", [&] { game->Tap("Classic"); }, {"button", "music-game", "game-start"}},
      {"a drop beside the board",
       [&] {
         const auto [from, to] = DragPath(0, 0, 0);
         game->DragBetween(from, from + Vec2(0, -60));
       },
       {"pick-up", "drop-in-bank"}},
      {"a clear", [&] { ClearRows(true); }, {"pick-up", "drop", "streak-00"}},
      {"a second clear in a row", [&] { ClearRows(true); }, {"streak-00", "praise-4"}},
      {"a third, which empties the bank", [&] { ClearRows(true); }, {"streak-01", "bank-refill"}},
      {"a board clear", [&] { ClearRows(false); }, {"wipe", "board-clear"}},
      {"a move that leaves no room", [&] { LoseTheGame(); }, {"losing-move", "countdown"}},
      {"passing up the revive, for the first score of all",
       [&] { game->Tap("NoThanks"); },
       {"button", "no-space", "best-ever", "screen-open", "tick"}},
  };
  for (const Step& step : steps) {
    Audio::Get().TakePlayed();
    step.act();
    game->Wait(3);
    EXPECT_THAT(Audio::Get().TakePlayed(), IsSupersetOf(step.cues)) << step.action;
  }
}

}  // namespace
}  // namespace Kestrel
