// Pixels to draw with. A texture only describes them: the Renderer uploads it when it is first drawn and again after
// an edit, so the whole game runs without a graphics context. Always made with std::make_shared.
#pragma once

#include "engine/render/bitmap.h"

namespace Engine {

enum class TextureFilter { Point, Linear, Mipmapped };

// A mipmapped texture has this many halvings at most (atlases are padded for them), and pictures sample it this many
// levels sharper than their pixels' size would, so that none is ever enlarged from a smaller mipmap.
inline constexpr int kSmallestMipmap = 3;
inline constexpr float kMipmapBias = -0.45f;

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  explicit Texture(Bitmap pixels, TextureFilter filter = TextureFilter::Linear);
  // Pixels of that size that are not loaded until they are drawn, nor kept in memory afterwards. Readable ones can
  // also be read, each read loading them anew.
  enum class Loaded { DrawnOnly, Readable };
  Texture(Vec2i size, std::function<Bitmap()> load, TextureFilter filter = TextureFilter::Mipmapped,
          Loaded loaded = Loaded::DrawnOnly);
  // The same for pixels made of parts, where `block` makes the block of a size at a place, {from, size}, without
  // the rest: the whole when drawn, and only what a read asks for.
  using BlockMaker = std::function<Bitmap(Vec2i from, Vec2i size)>;
  Texture(Vec2i size, BlockMaker block, TextureFilter filter, Loaded loaded = Loaded::DrawnOnly);
  // Pixels of that size that are a PNG or JPEG file, which `read` gives (or none) whenever they are drawn or read, and
  // are kept nowhere: drawn, a PNG goes to the renderer a band of rows at a time, so that no decoded copy of the whole
  // is ever made beside the driver's. A file that is missing, damaged or of another size is transparent and logged,
  // as `what`.
  using FileReader = std::function<std::optional<std::string>()>;
  Texture(Vec2i size, FileReader read, std::string what, TextureFilter filter = TextureFilter::Mipmapped,
          Loaded loaded = Loaded::DrawnOnly);
  // Clear pixels of that size and format but for the blocks that `paint` hands, one at a time, to the function that it
  // is given, whenever they are drawn or read; none is kept. Drawn, each block goes to the renderer alone, so that the
  // whole is never made in memory.
  using BlockPainter = std::function<void(const std::function<void(Vec2i corner, const Bitmap& block)>&)>;
  Texture(Vec2i size, PixelFormat format, BlockPainter paint, TextureFilter filter = TextureFilter::Linear);
  Texture(const Texture&) = delete;
  // A PNG or JPEG file, readable, which keeps only the file and decodes it again when it is drawn or read. None for a
  // file that does not decode.
  static std::shared_ptr<Texture> Decoding(std::string file, TextureFilter filter = TextureFilter::Linear);

  const TextureFilter filter;

  Vec2i Size() const { return load_ ? size_ : pixels_.Size(); }
  // Whether the pixels may be read: they are in memory, or loaded again for each read.
  bool IsReadable() const { return !load_ || loaded_ == Loaded::Readable; }
  // A copy, loaded anew if need be.
  Bitmap Read() const { return load_ ? load_() : pixels_; }
  // The opacity of the block of `size` at `from` (an Alpha bitmap), as Read(from, size) gives it, with the decoding of
  // a file's pixels done off the frame, on a thread of its own rather than in the file worker's line, so that neither a
  // frame nor a file operation behind it waits for it, and a PNG's a band of rows at a time, so that its colours are
  // never held whole; the file itself is read at the call. Shared, since a task gives a copy of its value to each that
  // awaits it.
  static Task<std::shared_ptr<const Bitmap>> ReadOpacityInBackground(std::shared_ptr<const Texture> texture, Vec2i from,
                                                                     Vec2i size);
  // The block of `size` at `from`, without a copy of the rest; throws as Bitmap::Region.
  Bitmap Read(Vec2i from, Vec2i size) const;
  // As Read(from, size) for each block, {from, size}, from one reading: a PNG file is decoded a band of rows at a time,
  // and pixels made of parts make only the blocks' parts, so that the whole is never made for a few blocks of it.
  std::vector<Bitmap> Read(std::span<const std::pair<Vec2i, Vec2i>> blocks) const;
  // As Read(blocks), with a file's decoding done off the frame as ReadOpacityInBackground's is, and `finish`
  // (where given) making each block's final form there too, so that no frame waits for either.
  static Task<std::shared_ptr<const std::vector<Bitmap>>> ReadInBackground(std::shared_ptr<const Texture> texture,
                                                                           std::vector<std::pair<Vec2i, Vec2i>> blocks,
                                                                           std::function<Bitmap(Bitmap)> finish = {});
  // The block of `size` at `from` handed to `take` a band of rows at a time, from the top, each with the row of the
  // block that is its bottom, and then `finish` run, which makes what the block is taken for; both off the frame as
  // ReadInBackground's decoding: a PNG file's bands are a few rows each, so that the block is never held whole; a JPEG,
  // a PNG of another kind, or a file that turns out damaged are handed over whole, as one band, after any bands already
  // taken. Pixels that are no file are read, handed over and finished on the frame.
  using BandTaker = std::function<void(const Bitmap& band, int bottom)>;
  static Task<> ReadBandsInBackground(std::shared_ptr<const Texture> texture, Vec2i from, Vec2i size, BandTaker take,
                                      std::function<void()> finish);
  // For pixels that are a file on disk: a reader of its bytes, opened anew for each read. A read of blocks then
  // decodes the file as it comes from the disk rather than from the whole of it read first.
  using FileOpener = std::function<Bitmap::ByteSource()>;
  void ReadInPartsWith(FileOpener open) { open_ = std::move(open); }
  // The pixels, to change or replace before the next frame is drawn. Ask again for each later change.
  Bitmap& Edit();
  // For pixels that load again, without mipmaps: the block of `size` at `corner` is now what `paint` makes, as the
  // loader gives it from now on. An upload of the rest then takes the block alone, painted then; one that holds none
  // loads the whole, as does the next upload once the blocks waiting for it add up to more than a quarter of the whole.
  void Change(Vec2i corner, Vec2i size, std::function<Bitmap()> paint);

  // For pictures side by side: of the one at `region` (fractions of the texture), the part beyond which every pixel
  // is clear as far as bilinear sampling reaches, as fractions of that picture, once whatever makes the pixels has
  // found it; none until then. A quad over the picture draws nothing beyond that part.
  using PartFinder = std::function<std::optional<Rect>(const Rect& region)>;
  void FindShownPartsWith(PartFinder find) { findShown_ = std::move(find); }
  std::optional<Rect> ShownPart(const Rect& region) const { return findShown_ ? findShown_(region) : std::nullopt; }

 private:
  friend class Renderer;

  // Whether the block of `size` at `from` lies within the pixels.
  bool Inside(Vec2i from, Vec2i size) const;
  // The file that the blocks can be decoded from, read now: none unless the pixels are a file of their size that
  // holds every block.
  std::optional<std::string> FileOf(std::span<const std::pair<Vec2i, Vec2i>> blocks) const;
  // Empty where the file does not decode a band at a time.
  static std::vector<Bitmap> DecodeBlocks(PngBands& bands, std::span<const std::pair<Vec2i, Vec2i>> blocks);

  Bitmap pixels_;
  Vec2i size_{};
  std::function<Bitmap()> load_;
  BlockMaker block_;
  FileReader file_;
  FileOpener open_;
  BlockPainter paint_;
  PixelFormat paintedFormat_ = PixelFormat::Rgba;
  Loaded loaded_ = Loaded::DrawnOnly;
  PartFinder findShown_;
  int version_ = 0;
  // The blocks changed since version changedFrom_, {corner, size, paint}, each making the next version.
  struct Changed {
    Vec2i corner, size;
    std::function<Bitmap()> paint;
  };
  std::vector<Changed> changes_;
  int changedFrom_ = 0;
};

}  // namespace Engine
