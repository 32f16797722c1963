#include "engine/render/sprite_pages.h"

#include <mutex>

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

// What is not clear of each picture on the pages, found whenever the picture is made, since it is made the same each
// time (also off the main thread, for reads); and from that, what of each picture a quad need cover.
class ShownParts {
 public:
  ShownParts(const Layout& layout, std::span<const Vec2i> sizes)
      : layout_(layout), sizes_(sizes.begin(), sizes.end()), found_(sizes.size()) {}

  void Found(std::size_t i, const Bitmap& picture) {
    Box box{picture.Size(), {}};
    for (int y = 0; y < picture.Size().y; ++y) {
      const std::span<const std::uint8_t> row = picture.Row(y);
      for (int x = 0; x < picture.Size().x; ++x)
        if (row[4 * x + 3] != 0) box.Include({x, y}, {x + 1, y + 1});
    }
    const std::lock_guard lock(mutex_);
    found_[i] = {box.low + At(i), box.high + At(i)};
  }

  // As fractions of picture `i`, the part beyond which all that sampling reaches is clear, bilinear from any level
  // that its page goes up from (each of whose pixels is a square of the page's, from its corner), a neighbour's pixels
  // that reach into it included; of no area where all is clear. None until it and its neighbours have been made.
  std::optional<Rect> Of(std::size_t i) {
    // A pixel of the coarsest level, which bilinear sampling reaches from a pixel beyond it.
    constexpr int kCoarsest = 1 << kSmallestMipmap;
    const Vec2i at = At(i), size = sizes_[i];
    const std::lock_guard lock(mutex_);
    if (!found_[i]) return std::nullopt;
    Box box = Meet(*found_[i], {at, at + size});
    for (std::size_t j = 0; j < sizes_.size(); ++j) {
      if (j == i || layout_.places[j].page != layout_.places[i].page) continue;
      if (!found_[j]) return std::nullopt;
      box.Include(Meet({found_[j]->low - 2 * kCoarsest, found_[j]->high + 2 * kCoarsest}, {at, at + size}));
    }
    if (box.Empty()) return Rect{};
    const Vec2i low = (box.low / kCoarsest - 1) * kCoarsest,
                high = ((box.high + kCoarsest - 1) / kCoarsest + 1) * kCoarsest;
    return Rect{Vec2(glm::max(low - at, 0)) / Vec2(size), Vec2(glm::min(high - at, size)) / Vec2(size)};
  }

 private:
  // Pixels of the page, from `low` up to but not including `high`.
  struct Box {
    Vec2i low, high;
    bool Empty() const { return glm::any(glm::greaterThanEqual(low, high)); }
    void Include(Vec2i from, Vec2i to) {
      low = glm::min(low, from);
      high = glm::max(high, to);
    }
    void Include(const Box& box) {
      if (!box.Empty()) Include(box.low, box.high);
    }
  };
  static Box Meet(const Box& a, const Box& b) { return {glm::max(a.low, b.low), glm::min(a.high, b.high)}; }
  Vec2i At(std::size_t i) const { return layout_.places[i].at; }

  const Layout layout_;
  const std::vector<Vec2i> sizes_;
  std::mutex mutex_;
  std::vector<std::optional<Box>> found_;
};

// Lets each page say what of the pictures on it a quad need cover. Only for bilinear pages: a quad cut smaller takes
// its coordinates from other corners, whose rounding may move a pixel's filter weight by a step, where sampling by
// nearest pixel could move it to a neighbour.
void ShowPartsOf(std::span<const Sprite> sprites, std::span<const std::shared_ptr<Texture>> pages,
                 const std::shared_ptr<ShownParts>& shown) {
  for (const auto& page : pages) {
    std::vector<std::pair<Rect, std::size_t>> regions;
    for (std::size_t i = 0; i < sprites.size(); ++i)
      if (sprites[i].texture == page) regions.emplace_back(sprites[i].uv, i);
    page->FindShownPartsWith([shown, regions](const Rect& region) -> std::optional<Rect> {
      const auto found = std::ranges::find(regions, region, &std::pair<Rect, std::size_t>::first);
      return found == regions.end() ? std::nullopt : shown->Of(found->second);
    });
  }
}

void RefuseMipmaps(TextureFilter filter) {
  if (filter == TextureFilter::Mipmapped) throw std::invalid_argument("Packed sprites cannot have mipmaps");
}

}  // namespace

std::vector<Sprite> PackSprites(std::span<const Vec2i> sizes, std::function<Bitmap(std::size_t)> make,
                                TextureFilter filter) {
  RefuseMipmaps(filter);
  const Layout layout = LayOut(sizes);
  const auto shown = std::make_shared<ShownParts>(layout, sizes);
  const auto made = [make, sizes = std::vector(sizes.begin(), sizes.end()), shown, filter](std::size_t i) {
    Bitmap picture = make(i);
    if (picture.Size() != sizes[i] || picture.Format() != PixelFormat::Rgba) picture = Bitmap(sizes[i]);
    if (filter == TextureFilter::Linear) shown->Found(i, picture);
    return picture;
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
  std::vector<Sprite> sprites = SpritesOn(layout, sizes, textures, [&](std::size_t i) {
    return std::make_shared<Texture>(sizes[i], [made, i] { return made(i); }, filter, Texture::Loaded::Readable);
  });
  if (filter == TextureFilter::Linear) ShowPartsOf(sprites, textures, shown);
  return sprites;
}

}  // namespace Engine
