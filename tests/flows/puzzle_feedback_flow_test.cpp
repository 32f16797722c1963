// What the picture puzzles show the player at each of their moments, on the shipped puzzles and by real drags: a piece
// on cells not its own looks unlike one on its own cells; a finished picture names itself and what it pays out; the
// grand prize's card is seen to take each piece that lands on it; a locked card says what its count counts.
#include "engine/ui/group.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_reveal.h"
#include "meta/puzzles/puzzle_events.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "meta/puzzles/screen/puzzle_window.h"
#include "meta/puzzles/ui/collection_screen.h"
#include "screens/puzzle_screen.h"
#include "tests/support/journey_flow.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Counts the frames of the finished picture's reveal, and those of them in which no piece lies lifted over the board.
struct RevealWatch : Component {
  int frames = 0, unlifted = 0;

  void Update() override {
    const auto* reveal = Scenes::Get().Find<PuzzleRevealAnimationCtrl>(Search::IncludeInactive);
    if (!reveal || !reveal->IsRevealing()) return;
    ++frames;
    const auto pieces = Scenes::Get().Active()->Root().FindAll<PuzzlePieceDraggableCtrl>();
    unlifted += std::ranges::none_of(pieces, [](const auto& piece) { return piece->_lifted->IsEnabled(); });
  }
};

struct PuzzleFeedbackFlow : JourneyFlow {
  PuzzleFeedbackFlow() {
    puzzles = true;
    openChests = false;
  }

  void OpenTheFirstPuzzle() {
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    ASSERT_TRUE(EarnTheFirstPuzzleChest());
    game->Tap("OpenChest");
    ASSERT_TRUE(Await([&] { return game->State()["popups"].IsNull(); }));
    Run("reach puzzles");
    ASSERT_EQ(PuzzleGameState::GetConfig()->id, "apple");
  }

  static const PuzzlePieceDraggableCtrl* Piece(std::string_view id) {
    for (const auto& piece : Scenes::Get().Active()->Root().FindAll<PuzzlePieceDraggableCtrl>())
      if (piece->PieceId() == id) return piece.Get();
    return nullptr;
  }
  static bool IsLifted(std::string_view id) {
    const PuzzlePieceDraggableCtrl* piece = Piece(id);
    return piece && piece->_lifted->IsEnabled();
  }
  // How much of the piece's picture shows, after a frame to settle its look.
  float PictureAlpha(std::string_view id) {
    game->Wait(0.05);
    const PuzzlePieceDraggableCtrl* piece = Piece(id);
    const Group* picture = piece ? piece->_imageWithAspectRatioFilterCtrl->GetNode().Get<Group>() : nullptr;
    return picture ? picture->alpha : -1;
  }
  // The top-left cell of the piece's own place.
  std::pair<int, int> Home(const IQPuzzlePieceDataModel& piece) const {
    const int cols = PuzzleGameState::GetConfig()->gridSize.cols;
    int row = std::numeric_limits<int>::max(), col = row;
    for (int cell : piece.cells) row = std::min(row, cell / cols), col = std::min(col, cell % cols);
    return {row, col};
  }
  std::string Place(std::string_view id, int row, int col) {
    return Run(fmt::format("place {} {} {}", id, row, col))["state"].ToString();
  }
  std::string PlaceHome(const IQPuzzlePieceDataModel& piece) {
    const auto [row, col] = Home(piece);
    return Place(piece.id, row, col);
  }
};

TEST_F(PuzzleFeedbackFlow, APieceOnCellsNotItsOwnStaysFadedUntilItLiesOnItsOwn) {
  OpenTheFirstPuzzle();
  const PuzzlePtr puzzle = PuzzleGameState::GetConfig();
  const IQPuzzlePieceDataModel* loose = nullptr;
  for (const auto& piece : puzzle->pieces)
    if (Piece(piece.id) &&
        Piece(piece.id)->PieceProgressDTO->puzzlePiecePlacementState == PuzzlePiecePlacementStates::InBank)
      loose = &piece;
  ASSERT_TRUE(loose) << "a piece in the bank";
  EXPECT_FLOAT_EQ(PictureAlpha(loose->id), 1) << "in the bank";

  // Somewhere on the board that is not its place.
  const auto [homeRow, homeCol] = Home(*loose);
  std::string state;
  for (int row = 0; row < puzzle->gridSize.rows && state != "OnBoard"; ++row)
    for (int col = 0; col < puzzle->gridSize.cols && state != "OnBoard"; ++col)
      if (row != homeRow || col != homeCol) state = Place(loose->id, row, col);
  ASSERT_EQ(state, "OnBoard");
  EXPECT_FLOAT_EQ(PictureAlpha(loose->id), kPieceOnWrongSpotAlpha);

  EXPECT_EQ(PlaceHome(*loose), "OnBoardAndCorrectSpot");
  EXPECT_FLOAT_EQ(PictureAlpha(loose->id), 1);
  EXPECT_TRUE(Await([&] { return !IsLifted(loose->id); })) << "once it has landed";
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(PuzzleFeedbackFlow, AFinishedPictureShowsItsTitleAndTheGrandPrizePiecesItPays) {
  OpenTheFirstPuzzle();
  const PuzzlePtr puzzle = PuzzleGameState::GetConfig();
  ASSERT_GT(puzzle->completionRewardAmount, 0) << "the shipped puzzle pays grand-prize pieces";
  EXPECT_FALSE(game->Shows("Picture complete!"));
  const auto& watch = Scenes::Get().Persistent().AddChild("RevealWatch").Add<RevealWatch>();
  std::string last;
  for (const auto& piece : puzzle->pieces)
    if (Piece(piece.id)->PieceProgressDTO->puzzlePiecePlacementState !=
        PuzzlePiecePlacementStates::OnBoardAndCorrectSpot) {
      EXPECT_EQ(PlaceHome(piece), "OnBoardAndCorrectSpot") << piece.id;
      last = piece.id;
    }
  // The board under the reveal stays still, the last piece lifted over it, until the picture has been revealed.
  EXPECT_GT(watch.frames, 60);
  EXPECT_EQ(watch.unlifted, 0);
  EXPECT_TRUE(Await([&] { return !IsLifted(last); }));

  // Each part of the caption comes in after the one above it.
  const std::string reward = fmt::format("+{}", puzzle->completionRewardAmount);
  EXPECT_TRUE(Await([&] {
    return game->Shows("Tap to continue") && game->Shows("Picture complete!") && game->Shows("Orchard Apple") &&
           game->Shows("Grand prize") && game->Shows(reward);
  }));
}

TEST_F(PuzzleFeedbackFlow, TheGrandPrizeCardBouncesAsAPieceLandsAndLockedCardsSayWhatTheyCount) {
  OpenTheFirstPuzzle();
  ASSERT_TRUE(AwaitButton("Back"));
  game->Tap("Back");
  ASSERT_TRUE(AwaitButton("CloseCollection"));
  EXPECT_TRUE(game->Shows("Opens after more chests")) << "under the count of a locked card";

  const auto* collection = Scenes::Get().Find<IQPuzzleCollectionScreenCtrl>();
  ASSERT_TRUE(collection);
  const Node* card = nullptr;
  for (const auto& instance : collection->GrandPrizeInstances())
    if (instance && instance->GetNode().IsActive()) card = &instance->GetNode();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->scale, Vec2(1));
  IQPuzzleEvents::Get().GrandPrizePieceIndicatorLanded.Raise();
  float swing = 0;
  for (int frame = 0; frame < 20; ++frame) {
    game->Wait(1.0 / 60);
    swing = std::max(swing, std::abs(card->scale.x - 1));
  }
  EXPECT_GT(swing, 0.01f) << "the card takes the piece";
  game->Wait(0.5);
  EXPECT_NEAR(card->scale.x, 1, 1e-3) << "and settles";
}

}  // namespace
}  // namespace Testing
