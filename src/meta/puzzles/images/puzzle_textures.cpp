#include "meta/puzzles/images/puzzle_textures.h"

#include <sys/utsname.h>

#include <thread>

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// The engine uploads plain 8-bit images only, so of the formats a phone might offer only that one is sampled.
void LogDeviceCapabilities() {
  utsname system{};
  uname(&system);
  std::string text = fmt::format("[JQ][GetNewTexture2DQry] -> \nos: {} {}", system.sysname, system.release);
  for (const auto& [format, supported] : {std::pair{"RGBA32", true},
                                          {"ARGB32", false},
                                          {"ETC_RGB4", false},
                                          {"ETC2_RGBA8", false},
                                          {"ASTC_4x4", false},
                                          {"PVRTC_RGB4", false},
                                          {"DXT1", false}})
    text += fmt::format("\n{} supported: {}", format, supported);
  text += fmt::format("\nCPU: {} ({} cores)", system.machine, std::thread::hardware_concurrency());
  text += fmt::format("\nGraphics API: OpenGL ES 3.0\nMax Texture Size: {}", Bitmap::kLargestSide);
  ZentrioLogger::Log(text);
}

struct DeviceLog : StaticState<DeviceLog> {
  bool written = false;
};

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

Bitmap ReadSpritePixels(const Sprite& sprite) {
  if (sprite.uv == kUnitRect) return sprite.texture->Read();
  const Vec2 size(sprite.texture->Size());
  const auto pixel = [&](Vec2 uv) { return Vec2i(TruncateToInt(uv.x * size.x), TruncateToInt(uv.y * size.y)); };
  return sprite.texture->Read(pixel(sprite.uv.min), pixel(sprite.uv.Size()));
}

Sprite ShrinkSprite(const Sprite& sprite, int side) {
  if (!sprite || !sprite.texture->IsReadable() || side <= 0) return sprite;
  const Bitmap pixels = ReadSpritePixels(sprite);
  const int longer = std::max(pixels.Size().x, pixels.Size().y);
  if (longer <= side) return sprite;
  const int factor = longer / side;
  const Bitmap averaged = factor > 1 ? Averaged(pixels, factor) : pixels;
  const Vec2i size = glm::max(Vec2i(glm::round(Vec2(pixels.Size()) * (static_cast<float>(side) / longer))), 1);
  Sprite shrunk = sprite;
  shrunk.texture = std::make_shared<Texture>(averaged.Resized(size));
  shrunk.uv = kUnitRect;
  return shrunk;
}

std::shared_ptr<Texture> GetNewTexture2DQry::Execute(int width, int height) {
  if (!std::exchange(DeviceLog::Get().written, true)) LogDeviceCapabilities();
  return std::make_shared<Texture>(Bitmap({width, height}, GetDeviceTextureFormatQry::Execute()));
}

std::shared_ptr<Texture> GetDynamicRenderTextureQry::Execute(int width, int height) {
  return std::make_shared<Texture>(Bitmap({width, height}));
}

Path GetTexture2DForPuzzlePieceQry::GetFilePath(std::string_view puzzleId, std::string_view fileName) {
  return Files::Child(GetPuzzleDirQry::Execute(puzzleId, false), fileName);
}

std::shared_ptr<Texture> GetTexture2DForPuzzlePieceQry::LoadTextureFromBytes(std::string_view bytes) {
  auto pixels = Bitmap::Decode(bytes);
  if (!pixels) pixels.emplace(Vec2i(GetNewTexture2DQry::DefaultSize));
  return std::make_shared<Texture>(std::move(*pixels), TextureFilter::Point);
}

std::shared_ptr<Texture> GetTexture2DForPuzzlePieceQry::Execute(std::string_view puzzleId, std::string_view fileName) {
  if (!HasPuzzleImageQry::Execute(puzzleId, fileName)) return nullptr;
  return LoadTextureFromBytes(Files::Read(GetFilePath(puzzleId, fileName)).value_or(""));
}

Task<std::shared_ptr<Texture>> GetTexture2DForPuzzlePieceQry::ExecuteAsync(std::string puzzleId, std::string fileName) {
  if (!HasPuzzleImageQry::Execute(puzzleId, fileName)) co_return nullptr;
  const auto bytes = co_await Files::ReadAsync(GetFilePath(puzzleId, fileName));
  co_return LoadTextureFromBytes(bytes.value_or(""));
}

Sprite GetSpriteForPuzzlePieceQry::GetSpriteFromTexture2D(std::shared_ptr<Texture> texture) {
  return texture ? Sprite::Of(std::move(texture)) : Sprite();
}

Sprite GetSpriteForPuzzlePieceQry::Execute(std::string_view puzzleId, std::string_view fileName) {
  return GetSpriteFromTexture2D(GetTexture2DForPuzzlePieceQry::Execute(puzzleId, fileName));
}

Task<Sprite> GetSpriteForPuzzlePieceQry::ExecuteAsync(std::string puzzleId, std::string fileName) {
  co_return GetSpriteFromTexture2D(co_await GetTexture2DForPuzzlePieceQry::ExecuteAsync(puzzleId, fileName));
}

Task<> SaveTexture2dToFileCmd::ExecuteAsyncPng(const Bitmap& pixels, Path file) {
  return WritePngAsync(std::move(file), pixels, Bitmap::kFastPng);
}

Task<> SaveTexture2dToFileCmd::ExecuteAsyncJpg(const Bitmap& pixels, Path file) {
  return Files::WriteAsync(std::move(file), [pixels] { return pixels.EncodeJpeg(); });
}

}  // namespace Kestrel
