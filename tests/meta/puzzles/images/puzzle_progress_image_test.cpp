/*
 * Checks the picture of a puzzle's progress, which is drawn from the pieces lying on the board,
 * written to the puzzle's folder as a PNG and shown through its art. Most tests describe a board
 * as a list of pieces, run one update for two frames, then read the file back and compare pixels.
 * The art, the files on disk and the notice count are shared through the fixture, so successive
 * updates in a test build on each other. The longest test compares a random run of updates with a
 * plain drawing made from scratch.
 */
#include "meta/puzzles/images/puzzle_progress_image.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/render/texture.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/held_worker.h"

namespace Kestrel {
namespace {

using States = PuzzlePiecePlacementStates;
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

// The kite's picture at one world unit a pixel, with pieces whose pictures are plain colours of their box's size.
struct PuzzleProgressImageTest : Testing::PuzzleTest {
  PuzzleProgressImageTest() {
    // The configuration comes first, since the puzzle that is then opened is looked up in it.
    Configure();
    PuzzleGameState::SetConfig(Puzzle("kite"));
    // The sizes follow the pieces' boxes at 128 pixels a cell: kite_a spans 2 by 2 cells, kite_b 4
    // by 2. The art starts without sprites, so updates take the pictures from these files.
    Picture("kite_a", Bitmap({256, 256}, kRed));
    Picture("kite_b", Bitmap({512, 256}, kGreen));
    PuzzleEvents::SubscribeToProgressImageUpserted("kite", PuzzleEvents::Get(), [this] { ++notices; });
  }
  static void Picture(const std::string& piece, const Bitmap& pixels) {
    Files::Write(GetPuzzlePiecePathQry::Execute("kite", GetFileNameForPuzzlePieceQry::GetMasked(piece)),
                 pixels.EncodePng());
  }
  // The rectangle runs from the given corner over the given size, and that size has to match the
  // piece's picture, as one world unit is one pixel here.
  static PuzzlePieceOnBoard Piece(std::string id, States state, Vec2 at, Vec2 size = {256, 256}) {
    return {std::make_shared<PuzzlePieceProgressDTO>(
                PuzzlePieceProgressDTO{.pieceId = std::move(id), .puzzlePiecePlacementState = state}),
            at,
            {},
            {at, at + size}};
  }
  // Returns what reached the disk and not what is in memory. A missing or undecodable file gives
  // an empty bitmap, so a check of size or pixels fails instead of the helper.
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
  // A board with all its pieces in the bank still gets a file and a notice; the file is a clear
  // picture of full size.
  const Bitmap empty = Update({Piece("kite_a", States::InBank, {0, 0})});
  ASSERT_EQ(empty.Size(), Vec2i(768));
  EXPECT_EQ(empty, Bitmap(Vec2i(768))) << "nothing on the board";
  EXPECT_EQ(notices, 1);

  // kite_a on a wrong spot at (128, 0); kite_b over its right half.
  const Bitmap image = Update({Piece("kite_a", States::OnBoard, {128, 0}),
                               Piece("kite_b", States::OnBoardAndCorrectSpot, {256, 0}, {512, 256})});
  // kite_a covers x from 128 to 383 and kite_b from 256 to 767, both with y from 0 to 255. So x
  // 130 is kite_a alone, 300 lies in both, 100 in neither, and y 300 is above both.
  EXPECT_EQ(image.At({130, 10}), kRed);
  EXPECT_EQ(image.At({300, 10}), kGreen) << "the later piece wins";
  EXPECT_EQ(image.At({100, 10}).a, 0);
  EXPECT_EQ(image.At({300, 300}).a, 0);
  EXPECT_EQ(notices, 2);
  EXPECT_TRUE(art->GetProgressSprite("kite")) << "the art shows it";
  EXPECT_EQ(art->GetProgressSprite("kite").texture->Read(), image);
}

TEST_F(PuzzleProgressImageTest, ADiskThatTakesNoMoreKeepsTheImageBeforeAndIsLogged) {
  const Bitmap before = Update({Piece("kite_a", States::OnBoard, {0, 0})});
  {
    const Testing::FullDisk full;
    auto task = PuzzleProgressImageState::UpdateProgressImgAsync(
        "kite", {Piece("kite_b", States::OnBoard, {0, 0}, {512, 256})}, {{0, 0}, {768, 768}}, art);
    RunFrames(2);
    // The failed write does not fail the task: a caller that awaits it carries on, and the log
    // alone tells of the loss.
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
  }
  const auto file = DataDirectory::Persistent() / "puzzle-pieces" / "kite" / "puzzle-progress.png";
  // The old file must still decode whole, so a write that breaks off may not leave a partial
  // picture in its place.
  EXPECT_EQ(Bitmap::Decode(Files::Read(file).value_or("")), before);
  EXPECT_EQ(notices, 1) << "none for the image not written";
  EXPECT_TRUE(Logged("puzzle-progress.png"));
}

// A drop's frame waits for no disk: the image goes behind the file worker's earlier jobs, and so does its folder, which
// is made there when it is gone.
TEST_F(PuzzleProgressImageTest, AnUpdateWaitsForNoneOfTheWorkersJobsAndMakesAFolderThatIsGone) {
  // Deleting the folder below also removes the piece pictures that the fixture wrote, so this
  // piece has to come from the art.
  art->AddSprite("kite_a", Sprite::Of(std::make_shared<Texture>(Bitmap({256, 256}, kRed))));
  const auto folder = DataDirectory::Persistent() / "puzzle-pieces" / "kite";
  Files::Delete(folder);
  // The worker is held before the update starts, so a direct disk access in the update would have
  // to wait for it and be noticed at the release.
  Testing::HeldWorker worker;
  auto task = PuzzleProgressImageState::UpdateProgressImgAsync("kite", {Piece("kite_a", States::OnBoard, {0, 0})},
                                                               {{0, 0}, {768, 768}}, art);
  EXPECT_FALSE(worker.Release()) << "the update waited for the job before it";
  RunFrames(2);
  ASSERT_TRUE(task.IsDone());
  const Bitmap image = Bitmap::Decode(Files::Read(folder / "puzzle-progress.png").value_or("")).value_or(Bitmap());
  ASSERT_EQ(image.Size(), Vec2i(768));
  EXPECT_EQ(image.At({10, 10}), kRed);
  EXPECT_EQ(notices, 1);
}

TEST_F(PuzzleProgressImageTest, APieceOutsideThePictureIsLoggedAndTheOthersAreStillDrawn) {
  const Bitmap image =
      Update({Piece("kite_a", States::OnBoard, {-64, 0}), Piece("kite_b", States::OnBoard, {0, 300}, {512, 256}),
              Piece("kite_a", States::OnBoard, {0, -10})});
  EXPECT_TRUE(Logged("update.currentPieceId: kite_a, update.x: -64"));
  EXPECT_EQ(image.At({10, 310}), kGreen);
  // Both kite_a placements would cover this pixel if they were clipped to the picture: one reaches
  // x 191, the other y 245. It is clear because a piece that sticks out is left out whole.
  EXPECT_EQ(image.At({10, 10}).a, 0) << "a piece below the picture is skipped";
}

TEST_F(PuzzleProgressImageTest, OnlyPixelsMoreOpaqueThanTheCutOffAreDrawn) {
  Bitmap faint({256, 256}, kRed.WithAlpha(2 / 255.f));
  // One pixel lies a single step above the cut-off and the rest exactly on it, which pins the
  // comparison as strictly greater.
  faint.Set({0, 0}, kRed.WithAlpha(3 / 255.f));
  Picture("kite_a", faint);
  const Bitmap image = Update({Piece("kite_a", States::OnBoard, {0, 0})});
  EXPECT_EQ(image.At({1, 1}).a, 0);
  EXPECT_GT(image.At({0, 0}).a, 0);
}

// A seeded run of drops, lifts, moves and resets of pieces that overlap, leave the picture now and then, and have
// runs of clear, faint and opaque pixels, packed onto a page as the board packs them: after each save the art's image
// and the file equal the image drawn whole from the pieces as they lie.
TEST_F(PuzzleProgressImageTest, EverySaveEqualsTheWholeImageDrawnAfresh) {
  constexpr int kSide = 768;
  constexpr std::array<std::uint8_t, 4> kAlphas{0, 2, 3, 255};  // 2 is at the cut-off, 3 just above it.
  // The fixed seed repeats the same run each time, so a step number in a failure can be
  // reproduced.
  Random random(11);
  std::vector<Bitmap> pictures;
  std::vector<PuzzlePieceOnBoard> pieces;
  for (int i = 0; i < 6; ++i) {
    Bitmap& picture = pictures.emplace_back(Vec2i(random.Next(40, 320), random.Next(40, 320)));
    std::array<std::uint8_t, 4> pixel{};
    for (std::size_t at = 0; at < picture.Bytes().size(); at += 4) {
      // A new pixel value is drawn each 64 bytes, which is 16 pixels. As widths are random, the
      // runs wrap across row ends and start at different columns.
      if (at % 64 == 0)
        pixel = {std::uint8_t(random.Next(256)), std::uint8_t(random.Next(256)), 90, kAlphas[random.Next(4)]};
      std::ranges::copy(pixel, &picture.Bytes()[at]);
    }
    const std::string id = fmt::format("p{}", i);
    art->AddSprite(id, Sprite::Of(std::make_shared<Texture>(picture)));
    pieces.push_back(Piece(id, States::InBank, {0, 0}, picture.Size()));
  }
  IQPuzzleDataModel packed = *Puzzle("kite");
  packed.pieces.clear();
  for (const auto& piece : pieces) packed.pieces.push_back({{piece.PieceProgressDTO->pieceId}, {}});
  art->PackPieceSprites(packed);
  // Guards the setup: a sprite with the full unit rectangle would mean that reading a region of a
  // shared page is not being tested.
  ASSERT_NE(art->GetSpriteForPieceId("kite", "p0").uv, kUnitRect) << "the pieces lie on a page";
  // The reference is kept simple on purpose of comparison: it starts clear, goes through the
  // pieces in list order and copies their bytes without blending, so a later piece replaces colour
  // and alpha alike, while its pixels at or below the cut-off leave what is under them.
  const auto wholeImage = [&] {
    Bitmap image{Vec2i(kSide)};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Vec2i at(pieces[i].worldRect.min), size = pictures[i].Size();
      if (pieces[i].PieceProgressDTO->puzzlePiecePlacementState == States::InBank || at.x < 0 || at.y < 0 ||
          at.x + size.x > kSide || at.y + size.y > kSide)
        continue;
      for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
          if (const auto from = pictures[i].Row(y).subspan(x * 4, 4);
              from[3] / 255.f > PuzzleProgressImageState::AlphaCutoff)
            std::ranges::copy(from, &image.Row(at.y + y)[(at.x + x) * 4]);
    }
    return image;
  };

  for (int step = 0; step < 60; ++step) {
    if (random.Next(12) == 0) {  // Every piece back to the bank.
      for (auto& piece : pieces) piece.PieceProgressDTO->puzzlePiecePlacementState = States::InBank;
      // No frames are run and nothing is compared here, so the next update follows while the reset
      // may still be under way, and its comparison covers both.
      PuzzleProgressImageState::SetProgressImageToEmpty(Puzzle("kite"));
      continue;
    }
    // A piece lifted to the bank or dropped anywhere; now and then a second one, as a drop sends the piece under it to
    // the bank.
    for (int changes = random.Next(3) == 0 ? 2 : 1; changes > 0; --changes) {
      const int i = random.Next(std::ssize(pieces));
      auto& state = pieces[i].PieceProgressDTO->puzzlePiecePlacementState;
      if (random.Next(4) == 0) {
        state = States::InBank;
        continue;
      }
      state = random.Next(2) ? States::OnBoard : States::OnBoardAndCorrectSpot;
      const Vec2i size = pictures[i].Size();
      // Positions reach up to 20 pixels past each edge. A picture 100 wide fits at x from 0 to
      // 668, but may land between -20 and about 688, and is then missing from the expected image.
      const Vec2 at(random.Next(-20, kSide - size.x + 20), random.Next(-20, kSide - size.y + 20));
      pieces[i].worldRect = {at, at + Vec2(size)};
    }
    const Bitmap expected = wholeImage();
    ASSERT_TRUE(Update(pieces) == expected) << "the file after step " << step;
    // The art's image is compared apart from the file, since either could keep pixels of a piece
    // that was lifted or moved.
    ASSERT_TRUE(art->GetProgressSprite("kite").texture->Read() == expected) << "the art's image after step " << step;
  }
}

TEST_F(PuzzleProgressImageTest, ClosingThePuzzleLetsGoOfItsPiecesPicturesAndOpeningItReadsThemAgain) {
  EXPECT_EQ(Update({Piece("kite_a", States::OnBoard, {0, 0})}).At({10, 10}), kRed);
  // The puzzle closes, and its piece is cut again while it is shut; it opens with its art loaded afresh.
  PuzzleGameState::ClearCurrentPuzzle();
  // The piece keeps its id and path and changes only its colour, so a picture held over from the
  // first opening would show as red.
  Picture("kite_a", Bitmap({256, 256}, kGreen));
  PuzzleGameState::SetConfig(Puzzle("kite"));
  art = std::make_shared<PuzzleVisualDataRuntimeAssets>();
  EXPECT_EQ(Update({Piece("kite_a", States::OnBoard, {0, 0})}).At({10, 10}), kGreen) << "no picture kept from before";
}

TEST_F(PuzzleProgressImageTest, EachPuzzleGetsAProgressImageOfItsOwnSize) {
  auto large = Testing::Kite("large");
  large.gridSize = {10, 10};
  PuzzleGameState::SetConfig(std::make_shared<const IQPuzzleDataModel>(large));
  // Ten cells at 128 pixels make 1280, where the kite's picture is 768 wide. A size kept from the
  // puzzle opened before would show here.
  EXPECT_EQ(PuzzleProgressImageState::EmptyImageSize(), Vec2i(1280));

  auto reset = PuzzleProgressImageState::SetProgressImageToEmpty(std::make_shared<const IQPuzzleDataModel>(large));
  RunFrames(2);
  ASSERT_TRUE(reset.IsDone());
  const auto file = DataDirectory::Persistent() / "puzzle-pieces" / "large" / "puzzle-progress.png";
  EXPECT_EQ(Bitmap::SizeOf(Files::Read(file).value_or("")), Vec2i(1280));
}

}  // namespace
}  // namespace Kestrel
