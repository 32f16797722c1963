// A picture: a region of a texture, with the size at which it was drawn. A sprite is a small value that keeps its
// texture alive. An empty one tests false and draws as a plain white rectangle.
#pragma once

#include "engine/core/math.h"

namespace Engine {

class Texture;

inline constexpr Rect kUnitRect{{0, 0}, {1, 1}};

// The margins that a nine-slice image does not stretch, in virtual pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;

  bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect uv = kUnitRect;  // Fractions of the texture, from its bottom-left corner.
  Vec2 size{};          // In virtual pixels.
  SpriteBorder border;
  bool opaque = false;  // Every pixel is, so it can be drawn without blending.
  // The one opaque colour of a sliced sprite's middle, so far beyond it that no mipmap or filter mixes in another: the
  // middle then draws the same as a plain rectangle of that colour, which a software driver fills far faster.
  std::optional<Color> middle;
  // A sliced sprite's middle is opaque, so far beyond it that no mipmap or filter mixes in a translucent pixel: at full
  // strength it hides what lies under it.
  bool opaqueMiddle = false;

  // The shipped art `assets/art/<name>.svg`, e.g. "blocks/blue". Logs an error and gives an empty sprite for none.
  static Sprite Find(std::string_view name);
  static bool Exists(std::string_view name);
  // The whole texture, at one virtual pixel for each of its own.
  static Sprite Of(std::shared_ptr<Texture> texture);

  // The corners of its region of the texture: top-left, top-right, bottom-right, and fourth the lower-left one.
  std::array<Vec2, 4> UvCorners() const { return {Vec2(uv.min.x, uv.max.y), uv.max, Vec2(uv.max.x, uv.min.y), uv.min}; }

  explicit operator bool() const { return texture != nullptr; }
  bool operator==(const Sprite&) const = default;
};

}  // namespace Engine
