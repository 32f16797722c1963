/*
 * Follows one reward card from waiting to showing its piece. The card is given a piece whose image
 * has not been cut, which queues the cutting and leaves the spinner on; once the image file exists
 * and the event for that puzzle is raised, the spinner gives way to the piece. The file has to be
 * written before the event, because the card is expected to show the piece as soon as the event is
 * raised, with no frame in between.
 */
#include "meta/puzzles/ui/gacha_reward_card.h"

#include "engine/io/files.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_piece_generator_queue.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"

namespace Testing {
namespace {

struct GachaRewardCardTest : PuzzleTest {
  Handle<GachaPuzzlePieceRewardDisplayCtrl> card;

  GachaRewardCardTest() {
    Configure();
    AddArt(Kite());
    LoadScene([&](Node& root) {
      Node& node = root.AddChild("Card");
      card = node.Add<GachaPuzzlePieceRewardDisplayCtrl>();
      card->loadingSpinner = node.AddChild("Spinner");
      card->pieceImages = {node.AddChild("Piece").Add<Image>()};
      card->puzzlePreviewImages = {node.AddChild("Silhouette").Add<Image>()};
    });
  }
  std::string Shows() const {
    const Image& piece = *card->pieceImages.front();
    // The piece counts as shown only with its node active and a sprite set, so an active but empty
    // image reads as false.
    return fmt::format("spinner {} piece {} silhouette {}", card->loadingSpinner->IsActiveSelf(),
                       piece.GetNode().IsActiveSelf() && piece.sprite,
                       card->puzzlePreviewImages.front()->GetNode().IsActiveSelf());
  }
};

TEST_F(GachaRewardCardTest, APieceNotCutYetShowsTheSpinnerUntilItsPuzzleIsCut) {
  card->SetPiece(GetPieceFromIdQry::Execute("kite_b"));
  RunFrames(2);
  EXPECT_EQ(Shows(), "spinner true piece false silhouette true");
  EXPECT_TRUE(card->WaitingForPiece());
  EXPECT_TRUE(Logged("Pieces don't exist for kite, queueing creation."));

  const Path file =
      GetTexture2DForPuzzlePieceQry::GetFilePath("kite", GetFileNameForPuzzlePieceQry::GetMasked("kite_b"));
  Files::Write(file, Bitmap({32, 16}, kWhite).EncodePng());
  auto& generated = PuzzlePieceImageGeneratorEvents::Get().PuzzlePiecesGenerated;
  // The kite's file is already on disk, so it is the puzzle id in the event, not a lack of the
  // image, that keeps the card waiting.
  generated.Raise("puzzle-owl", "owl");
  EXPECT_EQ(Shows(), "spinner true piece false silhouette true") << "another puzzle's pieces";
  generated.Raise("puzzle-kite", "kite");
  EXPECT_EQ(Shows(), "spinner false piece true silhouette true");
  EXPECT_FALSE(card->WaitingForPiece());

  card->Dispose();
  EXPECT_EQ(card->Puzzle(), nullptr);
}

}  // namespace
}  // namespace Testing
