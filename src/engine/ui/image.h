// A sprite, or without one a plain colour, over the node's rectangle.
//
//   node.Add<Image>("ui/panel");                     // Sliced, as the sprite has a border.
//   node.Add<Image>(kBlack.WithAlpha(0.6f)).raycastTarget = true;
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace Engine {

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(Color tint) { color = tint; }
  explicit Image(Sprite picture, Color tint = kWhite) : sprite(std::move(picture)) { color = tint; }
  explicit Image(std::string_view spriteName, Color tint = kWhite) : Image(Sprite::Find(spriteName), tint) {}

  Sprite sprite;

  // Sliced keeps the sprite's border from stretching; for a sprite without one it is the same as Simple.
  enum class Type { Simple, Sliced, Tiled } type = Type::Sliced;
  float spriteScale = 1;        // Of borders and tiles.
  bool preserveAspect = false;  // Fits the sprite in the middle of the rectangle, unsliced.
  // Off leaves out the middle of a sliced sprite: for a frame whose inside something opaque covers, since software
  // drawing pays for every pixel, even one drawn over. A faded or translucent image still fills it, as what covers
  // it then fades too.
  bool fillCenter = true;

  // Shows only a share of the image. The radial fills start at the top, and neither slice nor tile.
  enum class Fill { FromLeft, FromRight, FromBottom, FromTop, Clockwise, Anticlockwise } fill = Fill::FromLeft;
  float fillAmount = 1;

  // Gives the node the size at which the sprite was drawn.
  Image& SetNativeSize();

  void Draw(DrawList& list, const Rect& rect) override;
};

// Shows nothing, but while it would show, the sprite's texture is uploaded ahead (DrawList::Prepare), or with a
// material, the material's program is made and drawn over it: for a picture that a screen brings out later, such as a
// page of art that an animation reaches, or for an effect that a hidden picture shows once it comes out.
class Preload : public Graphic {
 public:
  explicit Preload(std::string_view spriteName) : sprite(Sprite::Find(spriteName)) {}

  Sprite sprite;

  void Draw(DrawList& list, const Rect& rect) override;
};

}  // namespace Engine
