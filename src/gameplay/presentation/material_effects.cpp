/*
 * Builds the materials of the shader effects, moves and fades a light over pictures, and plays the
 * bursts of the journey reveal. The material functions set starting values, and callers change the
 * other uniforms by name. GradientCenterCtrl gives its images one copy of a material, so a single
 * change of the centre or visibility reaches all of them.
 */
#include "gameplay/presentation/material_effects.h"

namespace Kestrel {
namespace {

// The shaders use this to turn a texture coordinate into a place from 0 to 1 within the sprite:
// with bounds from 0.5 to 0.75, a coordinate of 0.625 is the middle.
Vec4 UvBounds(const Sprite& sprite) { return {sprite.uv.min, sprite.uv.max}; }

}  // namespace

// The light is full at the centre, half at a distance of 0.25 and gone from 0.5 on. Its colour is
// multiplied by the picture's alpha, so transparent parts stay dark. The centre is not set here.
std::shared_ptr<Material> GradientMaterial(const Sprite& sprite, Color light, float visibility) {
  auto material = std::make_shared<Material>(R"(
    uniform float _GradientCenterX, _GradientCenterY, _GradientVisibility;
    uniform vec4 _UvBounds, _GradientColor;
    void main() {
      vec2 place = (uv - _UvBounds.xy) / (_UvBounds.zw - _UvBounds.xy);
      float light = 1.0 - smoothstep(0.0, 0.5, distance(place, vec2(_GradientCenterX, _GradientCenterY)));
      color = texture(picture, uv) * tint;
      color.rgb = mix(color.rgb, _GradientColor.rgb * color.a, light * _GradientColor.a * _GradientVisibility);
    })");
  material->Set("_UvBounds", UvBounds(sprite));
  material->Set("_GradientColor", light);
  material->Set("_GradientVisibility", visibility);
  return material;
}

// Where the map says 0.2 and the least is 0.3, the picture is drawn at 0.3. The bounds are those
// of a default Sprite until the caller sets others.
std::shared_ptr<Material> AlphaMapMaterial() {
  auto material = std::make_shared<Material>(R"(
    uniform sampler2D _AlphaMap;
    uniform vec4 _UvBounds;
    uniform float _ClippedAlpha;
    void main() {
      float shown = texture(_AlphaMap, (uv - _UvBounds.xy) / (_UvBounds.zw - _UvBounds.xy)).a;
      color = texture(picture, uv) * tint * max(shown, _ClippedAlpha);
    })");
  material->Set("_UvBounds", UvBounds({}));
  return material;
}

// Each mask cell takes an equal share of the progress, whether or not it is on the path. In a mask
// of 10 by 10, the cell at row 2, column 3 fills from 0.23 to 0.24, so at 0.235 its left half
// shows.
std::shared_ptr<Material> ChapterProgressionMaterial() {
  auto material = std::make_shared<Material>(R"(
    uniform sampler2D _Mask;
    uniform vec4 _TilingOffset;
    uniform float _t;
    void main() {
      vec2 cells = vec2(textureSize(_Mask, 0));
      vec2 place = (uv * _TilingOffset.xy + _TilingOffset.zw) * cells;
      vec2 cell = clamp(floor(place), vec2(0.0), cells - 1.0);
      vec2 within = place - cell;
      float share = 1.0 / (cells.x * cells.y);
      float start = (cell.y * cells.x + cell.x) * share;
      bool path = texture(_Mask, (cell + 0.5) / cells).a > 0.5;
      // A path cell fills from its left as the progress crosses it. The rest of the picture is no level's to win, and
      // shows from the start, as the lobby's page shows it, so that the cells won stand out against the picture.
      bool shown = !path || within.x < clamp((_t - start) / share, 0.0, 1.0);
      vec2 edge = min(within, 1.0 - within);
      vec3 tile = min(edge.x, edge.y) < 0.045 ? vec3(0.106, 0.094, 0.282) : vec3(0.243, 0.227, 0.604);
      color = shown ? texture(picture, uv) * tint : vec4(tile, 1.0) * tint.a;
    })");
  // Maps the texture one to one onto the mask until the caller sets another tiling.
  material->Set("_TilingOffset", Vec4(1, 1, 0, 0));
  return material;
}

// Blends along the bottom and top edges first and then between them, so the middle is the mean of
// the four corners. The colour is multiplied by its alpha before the tint.
std::shared_ptr<Material> FourCornerGradientMaterial() {
  auto material = std::make_shared<Material>(R"(
    uniform sampler2D _AlphaMap;
    uniform vec4 _UvBounds, _TopLeft, _TopRight, _BottomLeft, _BottomRight;
    void main() {
      vec2 place = (uv - _UvBounds.xy) / (_UvBounds.zw - _UvBounds.xy);
      vec4 blend = mix(mix(_BottomLeft, _BottomRight, place.x), mix(_TopLeft, _TopRight, place.x), place.y);
      color = vec4(blend.rgb * blend.a, blend.a) * tint * texture(_AlphaMap, place).a;
    })");
  material->Set("_UvBounds", UvBounds({}));
  return material;
}

void GradientCenterCtrl::OnCreate() {
  // The copy keeps changes away from the material that was passed in, which must be set before the
  // component is created.
  material_ = std::make_shared<Material>(*gradientMaterial);
  for (const auto& graphic : gradientMaterialImages)
    if (graphic) graphic->material = material_;
  startingVisibility_ = material_->Get<float>("_GradientVisibility");
}

void GradientCenterCtrl::OnStart() {
  if (runAtStart) StartAnimation();
}

void GradientCenterCtrl::OnDisable() {
  StopAnimation();
  // The fade must be stopped before the visibility is restored, or it would go on to overwrite it.
  Tweens::Kill(*this);
  SetGradientOpacity(startingVisibility_);
}

void GradientCenterCtrl::StartAnimation() {
  // A second start while the light is circling does nothing.
  if (!motion_.IsRunning()) motion_ = Circle();
}

void GradientCenterCtrl::StopAnimation() {
  motion_.Stop();
  SetCenter(centerStart);
}

Routine GradientCenterCtrl::Circle() {
  for (;; co_await NextFrame()) {
    // The angle comes from the clock, not from the moment of starting, so lights of equal speed
    // move in step. With the default centre and range, angle 0 puts the light at (0.5, 0.75).
    const double angle = Time::Get().now * speed;
    SetCenter(centerStart + Vec2(std::sin(angle), std::cos(angle)) * (range / 2));
  }
}

void GradientCenterCtrl::SetCenter(Vec2 center) {
  material_->Set("_GradientCenterX", center.x);
  material_->Set("_GradientCenterY", center.y);
}

void GradientCenterCtrl::Fade(float from, float to) {
  // Ends an earlier fade, so that showing and hiding do not pull against each other. The new one
  // begins at the given value, not at the present opacity.
  Tweens::Kill(*this);
  Tweens::Value(*this, from, to, gradientFadeDuration, [this](float opacity) { SetGradientOpacity(opacity); });
}

void LobbyJourneyRevealPoolItemVfxCtrl::Play(Color color, float scale) {
  if (scale > 0) uiParticle->SetScale(scale);
  SetStartColors(particlesToColorize, color);
  uiParticle->Play();
}

void LobbyJourneyRevealItemCtrl::SwitchGradientImage(bool shown) {
  if (!journeyRevealGradientImage) return;
  GradientImageRectTransform().SetActive(shown);
  // Undoes an earlier FadeGradientImage, so the image is fully opaque when it is next shown.
  SetGradientImageOpacity(1);
}

void LobbyJourneyRevealItemCtrl::Play(int row, int col, Color color) {
  Node* burst = journeyRevealVfxPool ? journeyRevealVfxPool->GetPoolItem() : nullptr;
  if (!burst) return;
  const Vec2 size = GradientImageRectTransform().RectSize();
  // Cells are counted from the bottom left and placed around the image's centre. In an image 1000
  // wide with 10 cells a side, row 2, column 7 lands at (250, -250). The width alone gives the
  // cell size, so the image has to be square.
  burst->position = (Vec2(col, row) + 0.5f) * (size.x / gridSize) - size / 2.f;
  if (auto* vfx = burst->Get<LobbyJourneyRevealPoolItemVfxCtrl>()) vfx->Play(color);
}

}  // namespace Kestrel
