#include "meta/puzzles/images/puzzle_progress_image.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/render/texture.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"

namespace Kestrel {
namespace {

using States = PuzzlePiecePlacementStates;
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

// The kite's picture at one world unit a pixel, with pieces whose pictures are plain colours of their box's size.
struct PuzzleProgressImageTest : Testing::PuzzleTest {
  PuzzleProgressImageTest() {
    Configure();
    PuzzleGameState::SetConfig(Puzzle("kite"));
    Picture("kite_a", Bitmap({256, 256}, kRed));
    Picture("kite_b", Bitmap({512, 256}, kGreen));
    PuzzleEvents::SubscribeToProgressImageUpserted("kite", PuzzleEvents::Get(), [this] { ++notices; });
  }
  static void Picture(const std::string& piece, const Bitmap& pixels) {
    Files::Write(GetPuzzlePiecePathQry::Execute("kite", GetFileNameForPuzzlePieceQry::GetMasked(piece)),
                 pixels.EncodePng());
  }
  static PuzzlePieceOnBoard Piece(std::string id, States state, Vec2 at, Vec2 size = {256, 256}) {
    return {std::make_shared<PuzzlePieceProgressDTO>(
                PuzzlePieceProgressDTO{.pieceId = std::move(id), .puzzlePiecePlacementState = state}),
            at,
            {},
            {at, at + size}};
  }
  Bitmap Update(std::vector<PuzzlePieceOnBoard> pieces, Rect mask = {{0, 0}, {768, 768}}) {
    auto task = PuzzleProgressImageState::UpdateProgressImgAsync("kite", std::move(pieces), mask, art);
    RunFrames(2);
    EXPECT_TRUE(task.IsDone());
    const auto file = DataDirectory::Persistent() / "puzzle-pieces" / "kite" / "puzzle-progress.png";
    return Bitmap::Decode(Files::Read(file).value_or("")).value_or(Bitmap());
  }

  std::shared_ptr<PuzzleVisualDataRuntimeAssets> art = std::make_shared<PuzzleVisualDataRuntimeAssets>();
  int notices = 0;
};

TEST_F(PuzzleProgressImageTest, PiecesOffTheBankAreDrawnWhereTheyLieAndLaterOnesWin) {
  const Bitmap empty = Update({Piece("kite_a", States::InBank, {0, 0})});
  ASSERT_EQ(empty.Size(), Vec2i(768));
  EXPECT_EQ(empty, Bitmap(Vec2i(768))) << "nothing on the board";
  EXPECT_EQ(notices, 1);

  // kite_a on a wrong spot at (128, 0); kite_b over its right half.
  const Bitmap image = Update({Piece("kite_a", States::OnBoard, {128, 0}),
                               Piece("kite_b", States::OnBoardAndCorrectSpot, {256, 0}, {512, 256})});
  EXPECT_EQ(image.At({130, 10}), kRed);
  EXPECT_EQ(image.At({300, 10}), kGreen) << "the later piece wins";
  EXPECT_EQ(image.At({100, 10}).a, 0);
  EXPECT_EQ(image.At({300, 300}).a, 0);
  EXPECT_EQ(notices, 2);
  EXPECT_TRUE(art->GetProgressSprite("kite")) << "the art shows it";
  EXPECT_EQ(art->GetProgressSprite("kite").texture->Read(), image);
}

TEST_F(PuzzleProgressImageTest, APieceOutsideThePictureIsLoggedAndTheOthersAreStillDrawn) {
  const Bitmap image =
      Update({Piece("kite_a", States::OnBoard, {-64, 0}), Piece("kite_b", States::OnBoard, {0, 300}, {512, 256}),
              Piece("kite_a", States::OnBoard, {0, -10})});
  EXPECT_TRUE(Logged("update.currentPieceId: kite_a, update.x: -64"));
  EXPECT_EQ(image.At({10, 310}), kGreen);
  EXPECT_EQ(image.At({10, 10}).a, 0) << "a piece below the picture is skipped";
}

TEST_F(PuzzleProgressImageTest, OnlyPixelsMoreOpaqueThanTheCutOffAreDrawn) {
  Bitmap faint({256, 256}, kRed.WithAlpha(2 / 255.f));
  faint.Set({0, 0}, kRed.WithAlpha(3 / 255.f));
  Picture("kite_a", faint);
  const Bitmap image = Update({Piece("kite_a", States::OnBoard, {0, 0})});
  EXPECT_EQ(image.At({1, 1}).a, 0);
  EXPECT_GT(image.At({0, 0}).a, 0);
}

TEST_F(PuzzleProgressImageTest, EachPuzzleGetsAProgressImageOfItsOwnSize) {
  auto large = Testing::Kite("large");
  large.gridSize = {10, 10};
  PuzzleGameState::SetConfig(std::make_shared<const IQPuzzleDataModel>(large));
  ASSERT_TRUE(PuzzleProgressImageState::EmptyPuzzleTexture());
  EXPECT_EQ(PuzzleProgressImageState::EmptyPuzzleTexture()->Size(), Vec2i(1280));

  auto reset = PuzzleProgressImageState::SetProgressImageToEmpty(std::make_shared<const IQPuzzleDataModel>(large));
  RunFrames(2);
  ASSERT_TRUE(reset.IsDone());
  const auto file = DataDirectory::Persistent() / "puzzle-pieces" / "large" / "puzzle-progress.png";
  EXPECT_EQ(Bitmap::SizeOf(Files::Read(file).value_or("")), Vec2i(1280));
}

}  // namespace
}  // namespace Kestrel
