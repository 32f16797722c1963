/*
 * Resizes textures by sampling the source once for each new pixel, and tells whether a sprite
 * takes up nearly its whole texture. The two resizers share Resample and differ in the pixel
 * format and in where within a new pixel they sample.
 */
#include "shared/palefern/image_extensions.h"

namespace Palefern {
namespace {

std::shared_ptr<Texture> Resample(const Bitmap& source, Vec2i size, PixelFormat format, float withinPixel) {
  Bitmap resized(size, format);
  // For a width of 4, an offset of 0.5 samples at 0.125, 0.375, 0.625 and 0.875; an offset of 0
  // samples at 0, 0.25, 0.5 and 0.75.
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) resized.Set({x, y}, source.Sample((Vec2(x, y) + withinPixel) / Vec2(size)));
  return std::make_shared<Texture>(std::move(resized));
}

}  // namespace

bool SpriteAtlasUtils::IsOnlySpriteInAtlas(const Sprite& sprite, float tolerance) {
  if (!sprite) return false;
  const Vec2 whole = sprite.texture->Size();
  // Rounded to whole pixels first: a sprite 1016 wide in a texture of 1024 leaves 8, within the
  // default tolerance.
  const Vec2 unused = glm::abs(whole - glm::round(sprite.uv.Size() * whole));
  return unused.x <= tolerance && unused.y <= tolerance;
}

std::shared_ptr<Texture> TextureExtensions::CreateResizedCopyUsingRenderTarget(const Texture& image, int newWidth,
                                                                               int newHeight) {
  constexpr std::string_view kPrefix = "[JQ][TextureExtensions][CreateResizedCopyUsingRenderTarget]";
  if (!image.IsReadable()) Log::Error("{} Source texture is not readable! Creating a readable copy.", kPrefix);
  auto copy = Resample(image.Read(), {newWidth, newHeight}, PixelFormat::Rgba, 0.5f);
  Log::Info("{} - END", kPrefix);
  return copy;
}

std::shared_ptr<Texture> TextureExtensions::CreateResizedCopyUsingScale(const Texture& image, int newWidth,
                                                                        int newHeight) {
  const Bitmap source = image.Read();
  return Resample(source, {newWidth, newHeight}, source.Format(), 0);
}

}  // namespace Palefern
