// The progress image of a puzzle, "puzzle-progress.png": the picture area with every piece that lies on the board
// drawn where it lies, clear elsewhere, at CellSize pixels a cell. The board redraws it after each drop and resets it
// when all pieces go back to the bank; the collection's cards show it. Every image and cache here is sized for the
// puzzle at hand, so a larger puzzle after a smaller one gets its whole picture. No image is kept: a save draws it on
// the file worker from the pieces' pictures, which are read once for the open puzzle, and the art's progress sprite
// draws it again from them whenever it is drawn or read.
#pragma once

#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "meta/puzzles/images/puzzle_placements.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "prelude.h"

namespace Kestrel {

class PuzzleProgressImageState : public StaticState<PuzzleProgressImageState> {
 public:
  static constexpr float AlphaCutoff = 0.01f;  // A piece pixel is drawn only when more opaque than this.

  // Takes the size of this puzzle's image; none for a grid without cells. Only the size is kept: the clear image is
  // made when it is saved.
  static void GenerateEmptyImage(const IQPuzzleDataModel& puzzle);
  static std::optional<Vec2i> EmptyImageSize() { return Get().emptySize_; }
  static Task<> SetProgressImageToEmpty(PuzzlePtr puzzle);
  // Draws the pieces that are not in the bank, later ones over earlier ones, placed by their world rectangles within
  // the picture's `maskArea`, then sets the art's progress sprite, writes the file and announces it.
  static Task<> UpdateProgressImgAsync(std::string puzzleId, std::vector<PuzzlePieceOnBoard> pieces, Rect maskArea,
                                       std::shared_ptr<PuzzleVisualDataRuntimeAssets> art);
  // Reads the pictures of the pieces off the bank that are not read yet, which UpdateProgressImgAsync draws; a caller
  // that saves before it reads them first, so that their reading waits for none of the saves' writes.
  static void ReadPiecesPictures(const std::string& puzzleId, const std::vector<PuzzlePieceOnBoard>& pieces,
                                 PuzzleVisualDataRuntimeAssets& art);
  // Lets go of the pieces' pictures read for the puzzle that was open: they are read again when it opens next.
  static void ForgetPieces();

 private:
  // In board order, which decides what lies over what.
  struct Placed {
    Vec2i at;
    std::shared_ptr<const Bitmap> pixels;
    std::string pieceId;
  };

  // The piece's place in the image and its pixels; none, logged, when it is in the bank or has no picture.
  static std::optional<Placed> ProcessPuzzlePiece(const std::string& puzzleId, const PuzzlePieceOnBoard& piece,
                                                  Rect maskArea, Vec2i imageSize, PuzzleVisualDataRuntimeAssets& art);
  // The pieces over a clear image; touches only what it is given, so that it may run on the file worker.
  static Bitmap Drawn(Vec2i size, const std::vector<Placed>& drawn);

  std::optional<Vec2i> emptySize_;
  std::string currentPuzzleId_;
  std::map<std::string, std::shared_ptr<const Bitmap>, std::less<>> currentPuzzlePiecesLut_;
};

}  // namespace Kestrel
