#include "meta/puzzles/images/puzzle_textures.h"

#include <sys/utsname.h>

#include <thread>

#include "app/services/logger.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"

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

}  // namespace

Bitmap ReadSpritePixels(const Sprite& sprite) {
  Bitmap page = sprite.texture->Read();
  if (sprite.uv == kUnitRect) return page;
  const Vec2 size(page.Size());
  const auto pixel = [&](Vec2 uv) { return Vec2i(TruncateToInt(uv.x * size.x), TruncateToInt(uv.y * size.y)); };
  return page.Region(pixel(sprite.uv.min), pixel(sprite.uv.Size()));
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
