#include "engine/render/sprite_pages.h"

namespace Engine {
namespace {

constexpr int kMargin = 2;
// Every device that runs OpenGL ES 3.0 takes textures of this side.
constexpr int kLargestPage = 2048;

int PowerOfTwoAtLeast(int side) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(side, 1)))); }

struct Place {
  int page = -1;  // -1 for a picture too large for any page, which gets a texture of its own.
  Vec2i at{};     // Of the picture itself, within its margin.
};

// Where each picture of those sizes lies, and the pages' sizes. An empty size is given no place.
struct Layout {
  std::vector<Place> places;
  std::vector<Vec2i> pages;
  std::vector<std::size_t> order;  // Of the pictures that are not empty.
};

Layout LayOut(std::span<const Vec2i> sizes) {
  const auto padded = [&](std::size_t i) { return sizes[i] + 2 * kMargin; };
  Layout layout;
  int widest = 0;
  double area = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].x <= 0 || sizes[i].y <= 0) continue;
    layout.order.push_back(i);
    if (glm::all(glm::lessThanEqual(padded(i), Vec2i(kLargestPage)))) {
      widest = std::max(widest, padded(i).x);
      area += double(padded(i).x) * padded(i).y;
    }
  }
  // Tallest first, onto shelves that fill the page's width, from the bottom up.
  auto order = layout.order;
  std::ranges::stable_sort(order, std::greater(), [&](std::size_t i) { return padded(i).y; });
  const int width = std::min(PowerOfTwoAtLeast(std::max(widest, int(std::ceil(std::sqrt(area))))), kLargestPage);
  layout.places.resize(sizes.size());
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
    layout.places[i] = {static_cast<int>(heights.size()) - 1, cursor + kMargin};
    cursor.x += size.x;
    shelf = std::max(shelf, size.y);
    heights.back() = std::max(heights.back(), cursor.y + shelf);
  }
  for (const int height : heights) layout.pages.emplace_back(width, PowerOfTwoAtLeast(height));
  layout.order = std::move(order);
  return layout;
}

// The sprites of the laid-out pictures on those pages; `own` gives a picture too large for any page its texture.
std::vector<Sprite> SpritesOn(const Layout& layout, std::span<const Vec2i> sizes,
                              std::span<const std::shared_ptr<Texture>> pages,
                              const std::function<std::shared_ptr<Texture>(std::size_t)>& own) {
  std::vector<Sprite> sprites(sizes.size());
  for (const std::size_t i : layout.order) {
    const auto& [page, at] = layout.places[i];
    if (page < 0) {
      sprites[i] = Sprite::Of(own(i));
      continue;
    }
    const Vec2 pageSize(pages[page]->Size()), from(at), size(sizes[i]);
    sprites[i] = {.texture = pages[page], .uv = {from / pageSize, (from + size) / pageSize}, .size = size};
  }
  return sprites;
}

void RefuseMipmaps(TextureFilter filter) {
  if (filter == TextureFilter::Mipmapped) throw std::invalid_argument("Packed sprites cannot have mipmaps");
}

}  // namespace

std::vector<Sprite> PackSprites(std::span<const Vec2i> sizes, std::function<Bitmap(std::size_t)> make,
                                TextureFilter filter) {
  RefuseMipmaps(filter);
  const Layout layout = LayOut(sizes);
  const auto made = [make, sizes = std::vector(sizes.begin(), sizes.end())](std::size_t i) {
    Bitmap picture = make(i);
    return picture.Size() == sizes[i] && picture.Format() == PixelFormat::Rgba ? picture : Bitmap(sizes[i]);
  };
  std::vector<std::shared_ptr<Texture>> textures;
  for (int page = 0; page < std::ssize(layout.pages); ++page) {
    std::vector<std::tuple<std::size_t, Vec2i, Vec2i>> onPage;  // Each picture's index, place and size.
    for (const std::size_t i : layout.order)
      if (layout.places[i].page == page) onPage.emplace_back(i, layout.places[i].at, sizes[i]);
    // A block makes only the pictures that it overlaps, so that reading one picture's region decodes no other.
    textures.push_back(std::make_shared<Texture>(
        layout.pages[page],
        [made, onPage](Vec2i from, Vec2i size) {
          Bitmap pixels(size);
          for (const auto& [i, at, extent] : onPage) {
            const Vec2i low = glm::max(at, from), high = glm::min(at + extent, from + size);
            if (glm::all(glm::lessThan(low, high))) pixels.Copy(made(i), low - at, high - low, low - from);
          }
          return pixels;
        },
        filter, Texture::Loaded::Readable));
  }
  return SpritesOn(layout, sizes, textures, [&](std::size_t i) {
    return std::make_shared<Texture>(sizes[i], [made, i] { return made(i); }, filter, Texture::Loaded::Readable);
  });
}

}  // namespace Engine
