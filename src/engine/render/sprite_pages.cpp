#include "engine/render/sprite_pages.h"

namespace Engine {
namespace {

constexpr int kMargin = 2;
// Every device that runs OpenGL ES 3.0 takes textures of this side.
constexpr int kLargestPage = 2048;

int PowerOfTwoAtLeast(int side) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(side, 1)))); }

struct Place {
  int page = -1;  // -1 for a picture too large for any page, which gets a texture of its own.
  Vec2i at{};     // Of its margin's corner.
};

}  // namespace

std::vector<Sprite> PackSprites(std::span<const Bitmap> pictures, TextureFilter filter) {
  if (filter == TextureFilter::Mipmapped) throw std::invalid_argument("Packed sprites cannot have mipmaps");
  const auto padded = [&](std::size_t i) { return pictures[i].Size() + 2 * kMargin; };
  std::vector<std::size_t> order;
  int widest = 0;
  double area = 0;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Bitmap& picture = pictures[i];
    if (picture.Size().x <= 0 || picture.Size().y <= 0) continue;
    if (picture.Format() != pictures[order.empty() ? i : order.front()].Format())
      throw std::invalid_argument("Sprites packed together must have one pixel format");
    order.push_back(i);
    if (glm::all(glm::lessThanEqual(padded(i), Vec2i(kLargestPage)))) {
      widest = std::max(widest, padded(i).x);
      area += double(padded(i).x) * padded(i).y;
    }
  }
  // Tallest first, onto shelves that fill the page's width, from the bottom up.
  std::ranges::stable_sort(order, std::greater(), [&](std::size_t i) { return padded(i).y; });
  const int width = std::min(PowerOfTwoAtLeast(std::max(widest, int(std::ceil(std::sqrt(area))))), kLargestPage);
  std::vector<Place> places(pictures.size());
  std::vector<int> heights;
  Vec2i cursor{};
  int shelf = 0;
  for (const std::size_t i : order) {
    const Vec2i size = padded(i);
    if (size.x > kLargestPage || size.y > kLargestPage) continue;
    if (cursor.x + size.x > width) cursor = {0, cursor.y + std::exchange(shelf, 0)};
    if (heights.empty() || cursor.y + size.y > kLargestPage) {
      heights.push_back(0);
      cursor = {};
      shelf = 0;
    }
    places[i] = {static_cast<int>(heights.size()) - 1, cursor};
    cursor.x += size.x;
    shelf = std::max(shelf, size.y);
    heights.back() = std::max(heights.back(), cursor.y + shelf);
  }

  std::vector<Bitmap> pages;
  for (const int height : heights)
    pages.emplace_back(Vec2i(width, PowerOfTwoAtLeast(height)), pictures[order.front()].Format());
  for (const std::size_t i : order)
    if (places[i].page >= 0) pages[places[i].page].Copy(pictures[i], {}, pictures[i].Size(), places[i].at + kMargin);
  std::vector<std::shared_ptr<Texture>> textures;
  for (Bitmap& page : pages) textures.push_back(std::make_shared<Texture>(std::move(page), filter));

  std::vector<Sprite> sprites(pictures.size());
  for (const std::size_t i : order) {
    const auto& [page, at] = places[i];
    if (page < 0) {
      sprites[i] = Sprite::Of(std::make_shared<Texture>(pictures[i], filter));
      continue;
    }
    const Vec2 pageSize(textures[page]->Size()), from(at + kMargin), size(pictures[i].Size());
    sprites[i] = {.texture = textures[page], .uv = {from / pageSize, (from + size) / pageSize}, .size = size};
  }
  return sprites;
}

}  // namespace Engine
