/*
 * Gives back a texture's pixels from what it was made with: a bitmap in memory, a loader, a block
 * maker, a file or a painter. Apart from the bitmap, each constructor sets load_ to make the whole
 * picture, which remains the way out when a shorter path fails. Parts of a file are decoded by
 * bands of rows, in the background through OffTheFrame, and the plain Read takes over when that
 * yields nothing. Edit() moves the picture into pixels_, and with Change() it keeps the version
 * and the list of changed blocks.
 */
#include "engine/render/texture.h"

#include <thread>

#include "engine/core/log.h"
#include "engine/io/off_the_frame.h"

namespace Engine {

Texture::Texture(Bitmap pixels, TextureFilter filter) : filter(filter), pixels_(std::move(pixels)) {}

Texture::Texture(Vec2i size, std::function<Bitmap()> load, TextureFilter filter, Loaded loaded)
    : filter(filter), size_(size), load_(std::move(load)), loaded_(loaded) {}

Texture::Texture(Vec2i size, BlockMaker block, TextureFilter filter, Loaded loaded)
    : filter(filter),
      size_(size),
      load_([block, size] { return block({}, size); }),
      block_(std::move(block)),
      loaded_(loaded) {}

Texture::Texture(Vec2i size, FileReader read, std::string what, TextureFilter filter, Loaded loaded)
    : filter(filter), size_(size), file_(std::move(read)), loaded_(loaded) {
  // The result has the declared size even on failure: a file that is absent, of another size or
  // undecodable is logged and becomes a blank bitmap. The size is compared before decoding, so a
  // mismatch costs no decode.
  load_ = [size, read = file_, what = std::move(what)] {
    if (const auto file = read(); file && Bitmap::SizeOf(*file) == size)
      if (auto pixels = Bitmap::Decode(*file)) return *std::move(pixels);
    Log::Error("{} is missing, damaged or not {}x{} pixels", what, size.x, size.y);
    return Bitmap(size);
  };
}

Texture::Texture(Vec2i size, PixelFormat format, BlockPainter paint, TextureFilter filter)
    : filter(filter), size_(size), paint_(std::move(paint)), paintedFormat_(format) {
  // Whole reads paste the painter's blocks into one bitmap at their corners; whatever no block
  // covers stays as the new bitmap had it.
  load_ = [size, format, paint = paint_] {
    Bitmap pixels(size, format);
    paint([&](Vec2i corner, const Bitmap& block) { pixels.Copy(block, {}, block.Size(), corner); });
    return pixels;
  };
}

std::shared_ptr<Texture> Texture::Decoding(std::string file, TextureFilter filter) {
  // Decoded once to prove that the file is readable and to learn its size, then the pixels are
  // dropped. The texture keeps the encoded bytes and decodes them again at each load.
  const std::optional<Bitmap> pixels = Bitmap::Decode(file);
  if (!pixels) return nullptr;
  const auto bytes = std::make_shared<const std::string>(std::move(file));
  return std::make_shared<Texture>(
      pixels->Size(), [bytes] { return std::optional(*bytes); }, "A picture", filter, Loaded::Readable);
}

namespace {

// Rows decoded at a time where a file is read for a part of its pixels: a band of a page of 2048 is 128 kB.
constexpr int kBandRows = 16;

// Copies the opacity of the rows of `pixels` (whose bottom row is the picture's row `bottom`) that lie in the block of
// `opacity`'s size at `from` into it.
void TakeOpacity(const Bitmap& pixels, int bottom, Vec2i from, Bitmap& opacity) {
  // The format's value serves as the bytes per pixel, and opacity is the last of them: with four,
  // pixel 2 is read from byte 11 of the row part; with one, from byte 2.
  const int channels = static_cast<int>(pixels.Format());
  const int low = std::max(from.y, bottom), high = std::min(from.y + opacity.Size().y, bottom + pixels.Size().y);
  for (int y = low; y < high; ++y) {
    // Only rows are clipped to the band, so the block must lie within the picture's width.
    const auto row = pixels.Row(y - bottom).subspan(std::size_t(from.x) * channels);
    const auto out = opacity.Row(y - from.y);
    for (std::size_t x = 0; x < out.size(); ++x) out[x] = row[x * channels + channels - 1];
  }
}

}  // namespace

Task<std::shared_ptr<const Bitmap>> Texture::ReadOpacityInBackground(std::shared_ptr<const Texture> texture, Vec2i from,
                                                                     Vec2i size) {
  std::optional<std::string> file = texture->file_ ? texture->file_() : std::nullopt;
  // Shared between the coroutine and the work, and left empty unless a decode succeeds, which is
  // how the code after the wait knows to fall back.
  const auto opacity = std::make_shared<std::optional<Bitmap>>();
  if (file && Bitmap::SizeOf(*file) == texture->Size())
    co_await OffTheFrame([file = std::move(file), opacity, from, size] {
      Bitmap out(size, PixelFormat::Alpha);
      if (Bitmap::DecodeBands(*file, kBandRows,
                              [&](const Bitmap band, int bottom) { TakeOpacity(band, bottom, from, out); })) {
        *opacity = std::move(out);
      } else if (const std::optional<Bitmap> whole = Bitmap::Decode(*file)) {  // A JPEG, or a PNG of another kind.
        // Writes every row of the block that the picture has, so rows left by a band decode that
        // stopped early are overwritten.
        TakeOpacity(*whole, 0, from, out);
        *opacity = std::move(out);
      }
      return std::optional<std::string>();
    });
  if (*opacity) co_return std::make_shared<const Bitmap>(*std::move(*opacity));
  // Pixels in memory, a loader's, or a file that is missing or damaged, which Read() makes transparent and logs.
  Bitmap out(size, PixelFormat::Alpha);
  TakeOpacity(texture->Read(from, size), 0, Vec2i(0), out);
  co_return std::make_shared<const Bitmap>(std::move(out));
}

std::optional<std::string> Texture::FileOf(std::span<const std::pair<Vec2i, Vec2i>> blocks) const {
  if (!file_ || !std::ranges::all_of(blocks, [this](const auto& block) { return Inside(block.first, block.second); }))
    return std::nullopt;
  // The bytes are handed out only when their size matches the texture's, so callers can use block
  // coordinates on the decoded rows without further checks.
  std::optional<std::string> file = file_();
  return file && Bitmap::SizeOf(*file) == Size() ? file : std::nullopt;
}

// Fills all blocks in one pass over the file, in the order they were asked for. A failure part way
// discards everything, so an empty result tells the caller to read another way.
std::vector<Bitmap> Texture::DecodeBlocks(PngBands& bands, std::span<const std::pair<Vec2i, Vec2i>> blocks) {
  std::vector<Bitmap> read;
  for (const auto& [from, size] : blocks) read.emplace_back(size);
  while (const auto band = bands.Next())
    for (std::size_t at = 0; at < blocks.size(); ++at) {
      const auto& [from, size] = blocks[at];
      // Both ends are clipped to the band. A block from row 10 with 20 rows meets a band of rows
      // 16 to 31 in rows 16 to 29: 14 rows, copied from the band's row 0 to the block's row 6.
      const int bottom = band->bottom, low = std::max(from.y, bottom);
      const int high = std::min(from.y + size.y, bottom + band->pixels.Size().y);
      if (low < high) read[at].Copy(band->pixels, {from.x, low - bottom}, {size.x, high - low}, {0, low - from.y});
    }
  if (bands.Failed()) return {};
  return read;
}

Task<std::shared_ptr<const std::vector<Bitmap>>> Texture::ReadInBackground(std::shared_ptr<const Texture> texture,
                                                                           std::vector<std::pair<Vec2i, Vec2i>> blocks,
                                                                           std::function<Bitmap(Bitmap)> finish) {
  const auto read = std::make_shared<std::vector<Bitmap>>();
  const auto finishAll = [finish](std::vector<Bitmap>& pictures) {
    if (finish)
      for (Bitmap& picture : pictures) picture = finish(std::move(picture));
  };
  // A texture with a block maker skips the file paths and is read by Read(blocks) below.
  const bool fromFile = !texture->block_ && !blocks.empty();
  const auto inside = [&](const auto& block) { return texture->Inside(block.first, block.second); };
  if (fromFile && texture->open_ && std::ranges::all_of(blocks, inside))
    co_await OffTheFrame([open = texture->open_, whole = texture->Size(), blocks, read, finishAll] {
      // On another size `read` stays empty, so finishAll has nothing to do and the fallback below
      // takes over.
      if (PngBands bands(open(), kBandRows); bands.Size() == whole) *read = DecodeBlocks(bands, blocks);
      finishAll(*read);
      return std::optional<std::string>();
    });
  else if (std::optional<std::string> file = fromFile ? texture->FileOf(blocks) : std::nullopt)
    co_await OffTheFrame([file = std::move(file), blocks, read, finishAll] {
      PngBands bands(*file, kBandRows);
      *read = DecodeBlocks(bands, blocks);
      finishAll(*read);
      return std::optional<std::string>();
    });
  if (read->empty()) {
    // Pixels in memory, made of parts or a loader's, or a file that is missing or damaged: read as Read(blocks) does.
    *read = texture->Read(blocks);
    // Each picture is finished once: this branch runs only if the earlier finishAll found no
    // pictures. Here `finish` runs in the coroutine itself, not in the work given to OffTheFrame,
    // so it must suit both.
    finishAll(*read);
  }
  co_return read;
}

// Hands `take` pieces of the block with the row, counted from the block's bottom, where each
// starts, then calls `finish` once. If the band decode fails after some pieces, the whole block
// follows from row 0, so `take` must accept rows again.
Task<> Texture::ReadBandsInBackground(std::shared_ptr<const Texture> texture, Vec2i from, Vec2i size, BandTaker take,
                                      std::function<void()> finish) {
  const auto done = std::make_shared<bool>(false);
  const std::pair block{from, size};
  if (std::optional<std::string> file = texture->block_ ? std::nullopt : texture->FileOf({&block, 1}))
    co_await OffTheFrame([file = std::move(file), from, size, take, finish, done] {
      const bool banded = Bitmap::DecodeBands(*file, kBandRows, [&](const Bitmap band, int bottom) {
        const int low = std::max(from.y, bottom), high = std::min(from.y + size.y, bottom + band.Size().y);
        if (low >= high) return;
        // A band that lies wholly in the block, at full width, is passed on as it is; any other is
        // cropped into a copy first.
        if (from.x == 0 && size.x == band.Size().x && high - low == band.Size().y)
          take(band, low - from.y);
        else
          take(band.Region({from.x, low - bottom}, {size.x, high - low}), low - from.y);
        // Band by band, so that on a core that the frames share, the frames take it back after a band, not after the
        // scheduler's whole slice of a few milliseconds.
        std::this_thread::yield();
      });
      if (banded) {
        finish();
        *done = true;
      } else if (const std::optional<Bitmap> whole = Bitmap::Decode(*file)) {
        take(whole->Region(from, size), 0);
        finish();
        *done = true;
      }
      return std::optional<std::string>();
    });
  if (!*done) {
    // Pixels in memory, made of parts or a loader's, or a file that is missing or damaged, which Read() makes
    // transparent and logs.
    take(texture->Read(from, size), 0);
    finish();
  }
}

// An empty block counts as inside, even at the far edge: from 64 with size 0 fits a side of 64.
bool Texture::Inside(Vec2i from, Vec2i size) const {
  return glm::all(glm::greaterThanEqual(from, Vec2i(0))) && glm::all(glm::greaterThanEqual(size, Vec2i(0))) &&
         glm::all(glm::lessThanEqual(from + size, Size()));
}

Bitmap Texture::Read(Vec2i from, Vec2i size) const {
  // The block maker is asked only for blocks inside the texture; others are cut from the whole
  // picture by Region.
  if (block_ && Inside(from, size)) return block_(from, size);
  return load_ ? load_().Region(from, size) : pixels_.Region(from, size);
}

std::vector<Bitmap> Texture::Read(std::span<const std::pair<Vec2i, Vec2i>> blocks) const {
  const auto inside = [this](const auto& block) { return Inside(block.first, block.second); };
  std::vector<Bitmap> read;
  if (blocks.empty()) return read;
  if (block_ && std::ranges::all_of(blocks, inside)) {
    for (const auto& [from, size] : blocks) read.push_back(block_(from, size));
    return read;
  }
  // One decode serves all blocks. If it fails, the whole picture is loaded once below and each
  // block is cut from that.
  if (std::optional<std::string> file = FileOf(blocks)) {
    PngBands bands(*file, kBandRows);
    read = DecodeBlocks(bands, blocks);
    if (!read.empty()) return read;
  }
  const Bitmap whole = Read();
  for (const auto& [from, size] : blocks) read.push_back(whole.Region(from, size));
  return read;
}

Bitmap& Texture::Edit() {
  file_ = nullptr;
  block_ = nullptr;
  paint_ = nullptr;
  // load_ is emptied before the loader runs, so later reads take pixels_, where the edits go.
  if (load_) pixels_ = std::exchange(load_, nullptr)();
  changes_.clear();
  // The caller may write anywhere, so the list of blocks no longer describes the difference and
  // starts again from this version. The version rises at the call, not at the writes, so a later
  // edit needs a new call.
  changedFrom_ = ++version_;
  return pixels_;
}

// Records a repainted block, leaving pixels_ and load_ as they are. Each block kept adds one to
// version_ and one entry to changes_, so the entries stay in step with the versions after
// changedFrom_.
void Texture::Change(Vec2i corner, Vec2i size, std::function<Bitmap()> paint) {
  ++version_;
  const auto area = [](Vec2i side) { return std::size_t(side.x) * side.y; };
  std::size_t changed = area(size);
  for (const Changed& block : changes_) changed += area(block.size);
  // Beyond a quarter of the texture the list is dropped, this block included, as after an Edit().
  // At 1024x1024, four blocks of 256x256 are exactly a quarter and are kept; a fifth clears them.
  // Overlapping blocks count in full each time.
  if (changed > area(Size()) / 4) {
    changes_.clear();
    changedFrom_ = version_;
    return;
  }
  changes_.push_back({corner, size, std::move(paint)});
}

}  // namespace Engine
