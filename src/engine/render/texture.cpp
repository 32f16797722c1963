#include "engine/render/texture.h"

namespace Engine {

Texture::Texture(Bitmap pixels, TextureFilter filter) : filter(filter), pixels_(std::move(pixels)) {}

Texture::Texture(Vec2i size, std::function<Bitmap()> load, TextureFilter filter, Loaded loaded)
    : filter(filter), size_(size), load_(std::move(load)), loaded_(loaded) {}

std::shared_ptr<Texture> Texture::Decoding(std::string file, TextureFilter filter) {
  const std::optional<Bitmap> pixels = Bitmap::Decode(file);
  if (!pixels) return nullptr;
  const auto bytes = std::make_shared<const std::string>(std::move(file));
  return std::make_shared<Texture>(
      pixels->Size(), [bytes] { return Bitmap::Decode(*bytes).value(); }, filter, Loaded::Readable);
}

Bitmap& Texture::Edit() {
  if (load_) pixels_ = std::exchange(load_, nullptr)();
  ++version_;
  return pixels_;
}

}  // namespace Engine
