/*
 * Writes the page's cells into a small alpha texture and hands it to the image's own material.
 * UpdateMask is the main path: it fetches the cells, turns them into pixels and binds the texture.
 * SetRow and SetFullyRevealed write the same texture directly, so a later UpdateMask overwrites
 * what they drew.
 */
#include "meta/lobby/pages/grid_alpha_map.h"

#include "engine/render/texture.h"
#include "gameplay/presentation/material_effects.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

Vec4 UvBounds(const Sprite& sprite) { return {sprite.uv.min, sprite.uv.max}; }

}  // namespace

void GridAlphaMapCtrl::OnCreate() {
  alphaTexture_ = std::make_shared<Texture>(Bitmap({kSide, kSide}, PixelFormat::Alpha), TextureFilter::Point);
  // The material is copied so that this mask's settings do not reach other images that use the
  // same one.
  gridImage->material = gridImage->material ? std::make_shared<Material>(*gridImage->material) : AlphaMapMaterial();
}

void GridAlphaMapCtrl::UpdateMask() {
  SetAlphaTexturePixels();
  if (alphaTexture_) gridImage->material->Set("_AlphaMap", alphaTexture_);
}

// Each refusal returns before the first pixel is written, so a failed update leaves the former
// mask whole.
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
  // Grid rows count from the top and pixel rows run the other way: cell 23 is row 2, column 3, and
  // lands on pixel (3, 7).
  for (int cell = 0; cell < kSide * kSide; ++cell)
    pixels.Set({cell % kSide, PixelRowIdx(cell / kSide)}, kWhite.WithAlpha((*cells)[cell] > 0 ? 1 : minOpacity));
}

std::optional<std::vector<int>> GridAlphaMapCtrl::GetGridData() const {
  ZentrioLogger::Log(gridDataOverride ? "[GetGridData] -> USING OVERRIDE DATA!!!!!!!"
                                      : "[GetGridData] -> USING EndlessDataState!!!!!!!",
                     LogContext::GridAlphaMapCtrl);
  if (gridDataOverride) return gridDataOverride;
  const JourneyPagesPtr pages = JourneyPaginationState::CurrentJourneyPagination();
  const int count = pages ? static_cast<int>(pages->size()) : 0;
  // Only the upper bound is tested here; SetAlphaTexturePixels has already turned away a negative
  // index.
  if (pageIdx < count) return (*pages)[pageIdx].grid;
  ZentrioLogger::LogError(
      fmt::format("[SetAlphaTexturePixels] ->pageIdx {} >= EndlessDataState.Pagination.Length {}", pageIdx, count));
  return std::nullopt;
}

void GridAlphaMapCtrl::SetMaskUvs(const Sprite& sprite) {
  // An empty sprite leaves the former bounds in place.
  if (sprite) gridImage->material->Set("_UvBounds", UvBounds(sprite));
}

void GridAlphaMapCtrl::SetRow(int rowIdx, float value) {
  for (int col = 0; col < kSide; ++col) alphaTexture_->Edit().Set({col, PixelRowIdx(rowIdx)}, kWhite.WithAlpha(value));
}

// Fills the pixels and also lifts the clipped alpha, which the shader takes as a separate value.
void GridAlphaMapCtrl::SetFullyRevealed() {
  for (int row = 0; row < kSide; ++row) SetRow(row, 1);
  SetClippedAlpha(1);
}

}  // namespace Kestrel
