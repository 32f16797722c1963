#include "engine/ui/image.h"

#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace Engine {
namespace {

constexpr float kMostTilesAcross = 128;

Rect FitInside(const Rect& rect, Vec2 size) {
  if (size.x <= 0 || size.y <= 0) return rect;
  return Rect::Around(rect.Center(), size * std::min(rect.Width() / size.x, rect.Height() / size.y));
}

Rect FilledPart(Image::Fill fill, float amount) {
  switch (fill) {
    case Image::Fill::FromLeft: return {{0, 0}, {amount, 1}};
    case Image::Fill::FromRight: return {{1 - amount, 0}, {1, 1}};
    case Image::Fill::FromBottom: return {{0, 0}, {1, amount}};
    case Image::Fill::FromTop: return {{0, 1 - amount}, {1, 1}};
    default: return kUnitRect;
  }
}

// Adds pieces of an image, each cut to the window that the fill leaves.
struct Pieces {
  DrawList& list;
  const Image& image;
  Rect window;

  void Add(const Rect& rect, const Rect& part) const { Add(rect, part, image.sprite, image.color); }
  enum class Kind { Any, Plain, Opaque };
  void Add(const Rect& rect, const Rect& part, const Sprite& sprite, Color color, Kind kind = Kind::Any) const {
    const Rect shown{glm::max(rect.min, window.min), glm::min(rect.max, window.max)};
    if (!(shown.Width() > 0 && shown.Height() > 0)) return;
    const auto partAt = [&](Vec2 point) { return part.At((point - rect.min) / rect.Size()); };
    const Rect cut = shown == rect ? part : Rect{partAt(shown.min), partAt(shown.max)};
    switch (kind) {
      case Kind::Any: return list.AddQuad(sprite, shown, color, cut);
      case Kind::Plain: return list.AddPlainQuad(sprite, shown, color, cut);
      case Kind::Opaque: return list.AddOpaqueQuad(sprite, shown, color, cut);
    }
  }

  void AddSlices(const Rect& rect) const {
    const Sprite& sprite = image.sprite;
    const Vec2 low{sprite.border.left, sprite.border.bottom}, high{sprite.border.right, sprite.border.top};
    // Borders that do not fit shrink alike in both directions, which keeps round corners round.
    float scale = image.spriteScale;
    for (int axis : {0, 1})
      if (const float both = low[axis] + high[axis]; both > 0) scale = std::min(scale, rect.Size()[axis] / both);

    const std::array at{rect.min, rect.min + low * scale, rect.max - high * scale, rect.max};
    const std::array part{Vec2(0), low / sprite.size, 1.f - high / sprite.size, Vec2(1)};
    // A fading layer above lets the middle show through, so it is left out only at full strength.
    const bool centre = image.fillCenter || list.alpha < 1 || image.color.a < 1;
    // Untinted, a middle of one colour is that colour to the bit, so it is drawn as such. Tinted, it is the same colour
    // at every level, so it shares a batch with the rims round it, whatever level they are drawn from.
    const bool plain =
        sprite.middle && image.color == kWhite && list.alpha >= 1 && list.blend == Blend::Normal && !list.material;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        const Rect slice{{at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y}};
        if (x != 1 || y != 1)
          Add(slice, {{part[x].x, part[y].y}, {part[x + 1].x, part[y + 1].y}});
        else if (centre && plain)
          Add(slice, kUnitRect, {}, *sprite.middle);
        else if (centre)
          Add(slice, {part[1], part[2]}, sprite, image.color,
              list.material         ? Kind::Any
              : sprite.middle       ? Kind::Plain
              : sprite.opaqueMiddle ? Kind::Opaque
                                    : Kind::Any);
      }
  }

  void AddTiles(const Rect& rect) const {
    const Vec2 tile = glm::max(image.sprite.size * image.spriteScale, rect.Size() / kMostTilesAcross);
    const Vec2i count{CeilToInt(rect.Width() / tile.x), CeilToInt(rect.Height() / tile.y)};
    for (int y = 0; y < count.y; ++y)
      for (int x = 0; x < count.x; ++x)
        Add({rect.min + tile * Vec2(x, y), rect.min + tile * Vec2(x + 1, y + 1)}, kUnitRect);
  }
};

// A fan from the centre, through the corners that the sweep passes, to where it ends.
void AddSweep(DrawList& list, const Image& image, const Rect& rect, float amount) {
  static constexpr std::array<std::uint16_t, 15> kFan{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6};
  const float side = image.fill == Image::Fill::Clockwise ? 1 : -1;
  std::array<Vertex, 7> vertices{Vertex{rect.Center(), Anchor::Center, image.color}};
  std::size_t count = 1;
  const auto addRay = [&](float turns) {
    const Vec2 ray{side * std::sin(turns * 2 * kPi), std::cos(turns * 2 * kPi)};
    const Vec2 uv = Anchor::Center + ray * (0.5f / std::max(std::abs(ray.x), std::abs(ray.y)));
    vertices[count++] = {rect.At(uv), uv, image.color};
  };
  addRay(0);
  for (float corner = 0.125f; corner < amount; corner += 0.25f) addRay(corner);
  addRay(amount);
  list.AddMesh(image.sprite, std::span(vertices).first(count), std::span(kFan).first(3 * (count - 2)));
}

}  // namespace

Image& Image::SetNativeSize() {
  Node& node = GetNode();
  node.size += sprite.size - node.RectSize();
  return *this;
}

void Image::Draw(DrawList& list, const Rect& nodeRect) {
  const float amount = Clamp01(fillAmount);
  if (!(amount > 0 && nodeRect.Width() > 0 && nodeRect.Height() > 0)) return;
  const Rect rect = preserveAspect ? FitInside(nodeRect, sprite.size) : nodeRect;
  if (fill == Fill::Clockwise || fill == Fill::Anticlockwise) return AddSweep(list, *this, rect, amount);

  const Rect filled = FilledPart(fill, amount);
  const Pieces pieces{list, *this, amount < 1 ? Rect{rect.At(filled.min), rect.At(filled.max)} : rect};
  if (type == Type::Tiled && sprite)
    pieces.AddTiles(rect);
  else if (type == Type::Sliced && !preserveAspect && sprite.border != SpriteBorder{})
    pieces.AddSlices(rect);
  else
    pieces.Add(rect, kUnitRect);
}

void Preload::Draw(DrawList& list, const Rect&) {
  if (material) return list.Prepare(material, sprite);
  if (sprite.texture) list.Prepare(sprite.texture);
}

}  // namespace Engine
