// The mask that hides the unrevealed cells of a journey page's picture in the lobby: a 10 × 10 alpha texture, one
// pixel a cell of the page's grid, tells the picture's shader (AlphaMapMaterial) which cells are revealed. The cells
// are the current journey's page, or an override.
#pragma once

#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "prelude.h"

namespace Kestrel {

class GridAlphaMapCtrl : public Component {
 public:
  static constexpr int kSide = 10;

  Handle<Image> gridImage;
  float minOpacity = 0.33f;  // Of an unrevealed cell.
  std::shared_ptr<Texture> testAlphaTexture;
  int pageIdx = 0;
  // In place of the page's own cells: row by row from the top, above 0 where revealed.
  std::optional<std::vector<int>> gridDataOverride;

  // The other changes show only once this has bound the mask.
  void UpdateMask();
  void SetMaskUvs(const Sprite& sprite);
  void SetRow(int rowIdx, float value);
  void SetClippedAlpha(float clippedAlpha) { gridImage->material->Set("_ClippedAlpha", clippedAlpha); }
  void SetFullyRevealed();
  void TestApplyAlphaTexture() { gridImage->material->Set("_AlphaMap", testAlphaTexture); }

 protected:
  void OnCreate() override;

 private:
  static int PixelRowIdx(int rowIdx) { return kSide - 1 - rowIdx; }
  void SetAlphaTexturePixels();
  std::optional<std::vector<int>> GetGridData() const;

  std::shared_ptr<Texture> alphaTexture_;
};

}  // namespace Kestrel
