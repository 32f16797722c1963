// The progress image of a puzzle, "puzzle-progress.png": the picture area with every piece that lies on the board
// drawn where it lies, clear elsewhere, at CellSize pixels a cell. The board redraws it after each drop and resets it
// when all pieces go back to the bank; the collection's cards show it. Every image and cache here is sized for the
// puzzle at hand, so a larger puzzle after a smaller one gets its whole picture. The last image drawn is kept with what
// it shows, so that a drop redraws only the blocks of the pieces that came, went or moved.
#pragma once

#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "meta/journey/core/visual_data_assets.h"
#include "meta/puzzles/images/puzzle_placements.h"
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

 private:
  struct Placed {
    std::size_t order;  // The piece's place among the board's, which decides what lies over what.
    Vec2i at;
    std::shared_ptr<const Bitmap> pixels;
    std::string pieceId;
    bool operator==(const Placed&) const = default;
  };

  // The piece's place in the image and its pixels; none, logged, when it is in the bank or has no picture.
  static std::optional<Placed> ProcessPuzzlePiece(const std::string& puzzleId, const PuzzlePieceOnBoard& piece,
                                                  Rect maskArea, Vec2i imageSize, PuzzleVisualDataRuntimeAssets& art);
  // Reads the pictures of the pieces off the bank that are not read yet.
  static void ReadPiecesPictures(const std::string& puzzleId, const std::vector<PuzzlePieceOnBoard>& pieces,
                                 PuzzleVisualDataRuntimeAssets& art);
  // Brings the kept image to show `drawn`, a block at a time, and gives its pixels.
  const Bitmap& Redraw(Vec2i size, std::vector<Placed> drawn);

  std::optional<Vec2i> emptySize_;
  std::string currentPuzzleId_;
  std::map<std::string, std::shared_ptr<const Bitmap>, std::less<>> currentPuzzlePiecesLut_;
  // The current puzzle's image as last drawn, which the art's progress sprite shows, and the pieces drawn on it in
  // board order.
  std::shared_ptr<Texture> image_;
  std::vector<Placed> drawn_;
};

}  // namespace Kestrel
