#include "engine/render/texture.h"

namespace Engine {

Texture::Texture(Bitmap pixels, TextureFilter filter) : filter(filter), pixels_(std::move(pixels)) {}

Texture::Texture(Vec2i size, std::function<Bitmap()> load, TextureFilter filter)
    : filter(filter), size_(size), load_(std::move(load)) {}

Bitmap& Texture::Edit() {
  if (load_) pixels_ = std::exchange(load_, nullptr)();
  ++version_;
  return pixels_;
}

}  // namespace Engine
