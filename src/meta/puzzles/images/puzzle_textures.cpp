#include "meta/puzzles/images/puzzle_textures.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// Each square of `factor` pixels averaged, in premultiplied colour, so that clear pixels darken no edge; the last
// rows and columns that fill no square are left out. The rows are taken from the top, a band at a time, so that the
// picture need never be held whole: only the averaged copy and a row of sums are. A factor of 1 keeps the pixels as
// they are.
class Averaging {
 public:
  Averaging(Vec2i size, int factor) : size_(size), factor_(factor) {}

  void Take(const Bitmap& band, int bottom) {
    if (averaged_.Size() == Vec2i(0)) {
      averaged_ = Bitmap(size_ / factor_, band.Format());
      sums_.resize(static_cast<std::size_t>(averaged_.Size().x) * static_cast<int>(band.Format()));
    }
    for (int y = band.Size().y - 1; y >= 0; --y) TakeRow(band.Row(y), bottom + y);
  }
  Bitmap Averaged() && { return std::move(averaged_); }

 private:
  void TakeRow(std::span<const std::uint8_t> from, int row) {
    const int y = row / factor_, channels = static_cast<int>(averaged_.Format());
    if (y >= averaged_.Size().y) return;
    std::uint8_t* to = averaged_.Row(y).data();
    if (factor_ == 1) {
      std::copy_n(from.data(), averaged_.Row(y).size(), to);
      return;
    }
    // A square's rows come from its top row down to its bottom row, which completes it.
    if (row % factor_ == factor_ - 1) std::ranges::fill(sums_, 0);
    const std::uint8_t* at = from.data();
    for (int x = 0; x < averaged_.Size().x * factor_; ++x, at += channels) {
      std::uint32_t* sum = &sums_[static_cast<std::size_t>(x / factor_) * channels];
      if (channels == 1) {
        sum[0] += at[0];
        continue;
      }
      for (int c = 0; c < 3; ++c) sum[c] += at[c] * at[3];
      sum[3] += at[3];
    }
    if (row % factor_ != 0) return;
    const std::uint32_t count = factor_ * factor_;
    for (int x = 0; x < averaged_.Size().x; ++x, to += channels) {
      const std::uint32_t* sum = &sums_[static_cast<std::size_t>(x) * channels];
      const std::uint32_t alpha = sum[channels - 1];
      to[channels - 1] = static_cast<std::uint8_t>((alpha + count / 2) / count);
      if (channels == 4)
        for (int c = 0; c < 3; ++c) to[c] = alpha ? static_cast<std::uint8_t>((sum[c] + alpha / 2) / alpha) : 0;
    }
  }

  Vec2i size_;
  int factor_;
  Bitmap averaged_;
  std::vector<std::uint32_t> sums_;
};

}  // namespace

std::pair<Vec2i, Vec2i> RegionOf(const Sprite& sprite) {
  const Vec2 size(sprite.texture->Size());
  const auto pixel = [&](Vec2 uv) { return Vec2i(TruncateToInt(uv.x * size.x), TruncateToInt(uv.y * size.y)); };
  return {pixel(sprite.uv.min), pixel(sprite.uv.Size())};
}

Bitmap ReadSpritePixels(const Sprite& sprite) {
  if (sprite.uv == kUnitRect) return sprite.texture->Read();
  const auto [from, size] = RegionOf(sprite);
  return sprite.texture->Read(from, size);
}

namespace {

// How a picture is shrunk: its region, {from, size}, is averaged by `factor` and resampled to `size`.
struct Shrinking {
  std::pair<Vec2i, Vec2i> region;
  int factor;
  Vec2i size;

  Bitmap operator()(const Bitmap& pixels) const {
    if (factor == 1) return pixels.Resized(size);
    Averaging averaging(pixels.Size(), factor);
    averaging.Take(pixels, 0);
    return std::move(averaging).Averaged().Resized(size);
  }
};

// None for a picture that is small enough for `side` or cannot be read.
std::optional<Shrinking> ShrinkingOf(const Sprite& sprite, int side) {
  if (!sprite || !sprite.texture->IsReadable() || side <= 0) return std::nullopt;
  const auto region = sprite.uv == kUnitRect ? std::pair(Vec2i(0), sprite.texture->Size()) : RegionOf(sprite);
  const int longer = std::max(region.second.x, region.second.y);
  if (longer <= side) return std::nullopt;
  return Shrinking{region, longer / side,
                   glm::max(Vec2i(glm::round(Vec2(region.second) * (static_cast<float>(side) / longer))), 1)};
}

// The copies made ahead, one after another, in the order asked for, each on a thread of its own: a collection's worth
// at once would hold all their averaged copies together, and the first asked for would come no sooner than the last.
struct ShrinkingAhead : StaticState<ShrinkingAhead> {
  Task<> last;
};

// Lets the next copy begin once this one is made, has failed or is stopped.
struct Turn {
  CompletionSource<> done;
  ~Turn() { done.SetResult(); }
};

Sprite WithTexture(Sprite sprite, std::shared_ptr<Texture> texture) {
  sprite.texture = std::move(texture);
  sprite.uv = kUnitRect;
  return sprite;
}

}  // namespace

Sprite ShrinkSprite(const Sprite& sprite, int side) {
  const std::optional<Shrinking> shrinking = ShrinkingOf(sprite, side);
  if (!shrinking) return sprite;
  // Shrunk anew whenever it is drawn or read, so that neither the picture nor the copy stays beside the renderer's.
  return WithTexture(sprite,
                     std::make_shared<Texture>(
                         shrinking->size, [sprite, shrink = *shrinking] { return shrink(ReadSpritePixels(sprite)); },
                         TextureFilter::Linear, Texture::Loaded::Readable));
}

Task<Sprite> ShrinkSpriteAhead(Sprite sprite, int side) {
  const std::optional<Shrinking> shrinking = ShrinkingOf(sprite, side);
  if (!shrinking) co_return sprite;
  const Turn turn;
  if (const Task<> before = std::exchange(ShrinkingAhead::Get().last, turn.done.GetTask())) co_await before;
  // Averaged as the file's rows are decoded, so that no more of the picture than a band of a few rows is held.
  const auto averaging = std::make_shared<Averaging>(shrinking->region.second, shrinking->factor);
  // Kept as a fast PNG, which the renderer decodes a band at a time as it uploads it: a card's pictures are mostly
  // clear ground and flat outlines, a few kilobytes so where their pixels are hundreds.
  const auto file = std::make_shared<std::string>();
  co_await Texture::ReadBandsInBackground(
      sprite.texture, shrinking->region.first, shrinking->region.second,
      [averaging](const Bitmap& band, int bottom) { averaging->Take(band, bottom); },
      [averaging, file, size = shrinking->size] {
        *file = std::move(*averaging).Averaged().Resized(size).EncodePng(Bitmap::kFastPng);
        file->shrink_to_fit();
      });
  co_return WithTexture(std::move(sprite), std::make_shared<Texture>(
                                               shrinking->size, [file] { return std::optional(*file); },
                                               "A shrunk picture", TextureFilter::Linear, Texture::Loaded::Readable));
}

Path GetTexture2DForPuzzlePieceQry::GetFilePath(std::string_view puzzleId, std::string_view fileName) {
  return Files::Child(GetPuzzleDirQry::Execute(puzzleId, false), fileName);
}

std::shared_ptr<Texture> GetTexture2DForPuzzlePieceQry::LoadTextureFromBytes(std::string_view bytes,
                                                                             std::string_view fileName) {
  const std::optional<Vec2i> size = Bitmap::SizeOf(bytes);
  if (!size) {
    ZentrioLogger::LogError(fmt::format(
        "[JQ][GetTexture2DForPuzzlePieceQry] -> a piece's picture is no image: a placeholder for {}", fileName));
    return std::make_shared<Texture>(Bitmap(Vec2i(PlaceholderSide)), TextureFilter::Point);
  }
  // Only the file is kept: the renderer's upload, from the level that the window needs, is the one decoded copy.
  const auto file = std::make_shared<const std::string>(bytes);
  return std::make_shared<Texture>(
      *size, [file] { return std::optional(*file); }, fmt::format("A puzzle's picture {}", fileName),
      TextureFilter::Point, Texture::Loaded::Readable);
}

std::shared_ptr<Texture> GetTexture2DForPuzzlePieceQry::Execute(std::string_view puzzleId, std::string_view fileName) {
  if (!HasPuzzleImageQry::Execute(puzzleId, fileName)) return nullptr;
  try {
    return LoadTextureFromBytes(Files::Read(GetFilePath(puzzleId, fileName)).value_or(""), fileName);
  } catch (const FileError& error) {
    // None, as for a missing picture: the next build of the puzzle makes it again.
    ZentrioLogger::LogError(fmt::format("[JQ][GetTexture2DForPuzzlePieceQry] -> {}", error.what()));
    return nullptr;
  }
}

Sprite GetSpriteForPuzzlePieceQry::GetSpriteFromTexture2D(std::shared_ptr<Texture> texture) {
  return texture ? Sprite::Of(std::move(texture)) : Sprite();
}

Sprite GetSpriteForPuzzlePieceQry::Execute(std::string_view puzzleId, std::string_view fileName) {
  return GetSpriteFromTexture2D(GetTexture2DForPuzzlePieceQry::Execute(puzzleId, fileName));
}

Task<> SaveTexture2dToFileCmd::ExecuteAsyncPng(Bitmap pixels, Path file) {
  return WritePngAsync(std::move(file), std::move(pixels), Bitmap::kFastPng);
}

}  // namespace Kestrel
