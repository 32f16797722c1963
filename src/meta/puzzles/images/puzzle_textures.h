// The images of the puzzle pipeline and their files. Images made here for drawing filter bilinearly; images read back
// from a puzzle's files filter by nearest pixel and stay readable. Saving encodes a copy of the pixels and writes it on
// the file worker, so the frame that asks pays only for the copy.
#pragma once

#include "engine/render/texture.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "prelude.h"

namespace Kestrel {

// The sprite's region of its texture, {origin, size}, truncated to whole pixels.
std::pair<Vec2i, Vec2i> RegionOf(const Sprite& sprite);
// The pixels of that region.
Bitmap ReadSpritePixels(const Sprite& sprite);
// A copy of the picture at most `side` pixels on its longer side, averaged down, for a picture shown far smaller than
// it was made: it is quicker to upload and to draw. It is made from the picture whenever it is drawn or read, keeps the
// sprite's size and filters bilinearly. A sprite that is small enough, or whose pixels cannot be read, is given back as
// it is.
Sprite ShrinkSprite(const Sprite& sprite, int side);
// The same copy made ahead, at a later frame, and kept, for a picture that a screen opens onto: a file's decoding and
// the shrinking run off the frame, so that a frame that shows it, first or after its upload went, only uploads the
// copy. It is kept as a PNG, decoded as it goes up or is read, as the pixels of the one made when drawn (Rgba, white
// for an opacity's).
Task<Sprite> ShrinkSpriteAhead(Sprite sprite, int side);

struct GetTexture2DForPuzzlePieceQry {
  static constexpr int PlaceholderSide = 2;
  // Creates no folder.
  static Path GetFilePath(std::string_view puzzleId, std::string_view fileName);
  // Never null: bytes that are no image give the placeholder, clear. The texture keeps the file and decodes it
  // whenever it is drawn or read; a file whose header is right but whose pixels are damaged draws clear, logged. The
  // logs name the file.
  static std::shared_ptr<Texture> LoadTextureFromBytes(std::string_view bytes, std::string_view fileName);
  // Null when there is no such file.
  static std::shared_ptr<Texture> Execute(std::string_view puzzleId, std::string_view fileName);
};

struct GetSpriteForPuzzlePieceQry {
  // The whole image, a virtual pixel for each of its own; empty for none.
  static Sprite GetSpriteFromTexture2D(std::shared_ptr<Texture> texture);
  static Sprite Execute(std::string_view puzzleId, std::string_view fileName);
};

// The tasks fail with the encoding's or the write's error; the callers log.
struct SaveTexture2dToFileCmd {
  static Task<> ExecuteAsyncPng(Bitmap pixels, Path file);
};

}  // namespace Kestrel
