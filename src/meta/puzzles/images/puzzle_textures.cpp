#include "meta/puzzles/images/puzzle_textures.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// Each square of `factor` pixels averaged, in premultiplied colour, so that clear pixels darken no edge.
Bitmap Averaged(const Bitmap& pixels, int factor) {
  const int channels = static_cast<int>(pixels.Format());
  Bitmap averaged(pixels.Size() / factor, pixels.Format());
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(averaged.Size().x) * channels);
  const std::uint32_t count = factor * factor;
  for (int y = 0; y < averaged.Size().y; ++y) {
    std::ranges::fill(sums, 0);
    for (int row = y * factor; row < (y + 1) * factor; ++row) {
      const std::uint8_t* from = pixels.Row(row).data();
      for (int x = 0; x < averaged.Size().x * factor; ++x, from += channels) {
        std::uint32_t* sum = &sums[static_cast<std::size_t>(x / factor) * channels];
        if (channels == 1) {
          sum[0] += from[0];
          continue;
        }
        for (int c = 0; c < 3; ++c) sum[c] += from[c] * from[3];
        sum[3] += from[3];
      }
    }
    std::uint8_t* to = averaged.Row(y).data();
    for (int x = 0; x < averaged.Size().x; ++x, to += channels) {
      const std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * channels];
      const std::uint32_t alpha = sum[channels - 1];
      to[channels - 1] = static_cast<std::uint8_t>((alpha + count / 2) / count);
      if (channels == 4)
        for (int c = 0; c < 3; ++c) to[c] = alpha ? static_cast<std::uint8_t>((sum[c] + alpha / 2) / alpha) : 0;
    }
  }
  return averaged;
}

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
    return (factor > 1 ? Averaged(pixels, factor) : pixels).Resized(size);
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

// The copies made ahead, one after another: each decodes its picture whole, a few megabytes, on a thread of its own, so
// that a collection's worth at once would hold them all together.
struct ShrinkingAhead : StaticState<ShrinkingAhead> {
  Task<> last;
};

// Lets the next copy begin once this one is made, has failed or is stopped.
struct Turn {
  CompletionSource<> done;
  ~Turn() { done.SetResult(); }
};

Sprite WithPixels(Sprite sprite, Vec2i size, std::function<Bitmap()> load) {
  sprite.texture = std::make_shared<Texture>(size, std::move(load), TextureFilter::Linear, Texture::Loaded::Readable);
  sprite.uv = kUnitRect;
  return sprite;
}

}  // namespace

Sprite ShrinkSprite(const Sprite& sprite, int side) {
  const std::optional<Shrinking> shrinking = ShrinkingOf(sprite, side);
  if (!shrinking) return sprite;
  // Shrunk anew whenever it is drawn or read, so that neither the picture nor the copy stays beside the renderer's.
  return WithPixels(sprite, shrinking->size,
                    [sprite, shrink = *shrinking] { return shrink(ReadSpritePixels(sprite)); });
}

Task<Sprite> ShrinkSpriteAhead(Sprite sprite, int side) {
  const std::optional<Shrinking> shrinking = ShrinkingOf(sprite, side);
  if (!shrinking) co_return sprite;
  const Turn turn;
  if (const Task<> before = std::exchange(ShrinkingAhead::Get().last, turn.done.GetTask())) co_await before;
  const auto shrunk = co_await Texture::ReadInBackground(sprite.texture, {shrinking->region}, *shrinking);
  const auto pixels = std::make_shared<const Bitmap>(shrunk->front());
  co_return WithPixels(std::move(sprite), shrinking->size, [pixels] { return *pixels; });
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
