#include "gameplay/presentation/material_effects.h"

#include "app/services/logger.h"
#include "engine/render/texture.h"

namespace Kestrel {
namespace {

Vec4 UvBounds(const Sprite& sprite) { return {sprite.uv.min, sprite.uv.max}; }

}  // namespace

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

void GradientCenterCtrl::OnCreate() {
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
  Tweens::Kill(*this);
  SetGradientOpacity(startingVisibility_);
}

void GradientCenterCtrl::StartAnimation() {
  if (!motion_.IsRunning()) motion_ = Circle();
}

void GradientCenterCtrl::StopAnimation() {
  motion_.Stop();
  SetCenter(centerStart);
}

Routine GradientCenterCtrl::Circle() {
  for (;; co_await NextFrame()) {
    const double angle = Time::Get().now * speed;
    SetCenter(centerStart + Vec2(std::sin(angle), std::cos(angle)) * (range / 2));
  }
}

void GradientCenterCtrl::SetCenter(Vec2 center) {
  material_->Set("_GradientCenterX", center.x);
  material_->Set("_GradientCenterY", center.y);
}

void GradientCenterCtrl::Fade(float from, float to) {
  Tweens::Kill(*this);
  Tweens::Value(*this, from, to, gradientFadeDuration, [this](float opacity) { SetGradientOpacity(opacity); });
}

void GridAlphaMapCtrl::OnCreate() {
  alphaTexture_ = std::make_shared<Texture>(Bitmap({kSide, kSide}, PixelFormat::Alpha), TextureFilter::Point);
  gridImage->material = gridImage->material ? std::make_shared<Material>(*gridImage->material) : AlphaMapMaterial();
}

void GridAlphaMapCtrl::UpdateMask() {
  SetAlphaTexturePixels();
  if (alphaTexture_) gridImage->material->Set("_AlphaMap", alphaTexture_);
}

void GridAlphaMapCtrl::SetAlphaTexturePixels() {
  const auto refuse = [](const std::string& reason) {
    ZentrioLogger::LogError(reason, LogContext::SetAlphaTexturePixels);
  };
  if (!alphaTexture_) return refuse(" -> _alphaTexture is null");
  if (pageIdx < 0) return refuse(fmt::format(" -> pageIdx < 0 -> {}", pageIdx));
  const std::optional<std::vector<int>> cells = GetGridData();
  if (!cells) return;
  if (cells->size() != kSide * kSide) return refuse(fmt::format(" -> the page's grid has {} cells", cells->size()));
  Bitmap& pixels = alphaTexture_->Edit();
  for (int cell = 0; cell < kSide * kSide; ++cell)
    pixels.Set({cell % kSide, PixelRowIdx(cell / kSide)}, kWhite.WithAlpha((*cells)[cell] > 0 ? 1 : minOpacity));
}

std::optional<std::vector<int>> GridAlphaMapCtrl::GetGridData() const {
  ZentrioLogger::Log(gridDataOverride ? "[GetGridData] -> USING OVERRIDE DATA!!!!!!!"
                                      : "[GetGridData] -> USING EndlessDataState!!!!!!!",
                     LogContext::GridAlphaMapCtrl);
  if (gridDataOverride) return gridDataOverride;
  // TODO(journey): the grid of that page of JourneyPaginationState's CurrentJourneyPagination, once the lobby's pages
  // give this control their page index.
  ZentrioLogger::LogError(
      fmt::format("[SetAlphaTexturePixels] ->pageIdx {} >= EndlessDataState.Pagination.Length {}", pageIdx, 0));
  return std::nullopt;
}

void GridAlphaMapCtrl::SetMaskUvs(const Sprite& sprite) {
  if (sprite) gridImage->material->Set("_UvBounds", UvBounds(sprite));
}

void GridAlphaMapCtrl::SetRow(int rowIdx, float value) {
  for (int col = 0; col < kSide; ++col) alphaTexture_->Edit().Set({col, PixelRowIdx(rowIdx)}, kWhite.WithAlpha(value));
}

void GridAlphaMapCtrl::SetFullyRevealed() {
  for (int row = 0; row < kSide; ++row) SetRow(row, 1);
  SetClippedAlpha(1);
}

void LobbyJourneyRevealPoolItemVfxCtrl::Play(Color color, float scale) {
  if (scale > 0) uiParticle->SetScale(scale);
  SetStartColors(particlesToColorize, color);
  uiParticle->Play();
}

void LobbyJourneyRevealItemCtrl::SwitchGradientImage(bool shown) {
  if (!journeyRevealGradientImage) return;
  GradientImageRectTransform().SetActive(shown);
  SetGradientImageOpacity(1);
}

void LobbyJourneyRevealItemCtrl::Play(int row, int col, Color color) {
  Node* burst = journeyRevealVfxPool ? journeyRevealVfxPool->GetPoolItem() : nullptr;
  if (!burst) return;
  const Vec2 size = GradientImageRectTransform().RectSize();
  burst->position = (Vec2(col, row) + 0.5f) * (size.x / gridSize) - size / 2.f;
  if (auto* vfx = burst->Get<LobbyJourneyRevealPoolItemVfxCtrl>()) vfx->Play(color);
}

}  // namespace Kestrel
