// Helpers for images, sprites and textures.
// The library offers these to games; this game calls only some of them.
#pragma once

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "prelude.h"

namespace Palefern {

namespace ImageExtensions {
inline void SetAlpha(Graphic& image, float alpha) { image.color.a = alpha; }
inline float GetAlpha(const Graphic& image) { return image.color.a; }
}  // namespace ImageExtensions

namespace SpriteAtlasUtils {
// Whether the sprite fills its texture but for `tolerance` pixels each way.
bool IsOnlySpriteInAtlas(const Sprite& sprite, float tolerance = 10);
}  // namespace SpriteAtlasUtils

namespace TextureExtensions {
// RGBA, as the image looks when it is drawn stretched over the new size. It needs no graphics context.
std::shared_ptr<Texture> CreateResizedCopyUsingRenderTarget(const Texture& image, int newWidth, int newHeight);
// In the image's format, sampled at the bottom-left corner of each new pixel.
std::shared_ptr<Texture> CreateResizedCopyUsingScale(const Texture& image, int newWidth, int newHeight);
}  // namespace TextureExtensions

}  // namespace Palefern
