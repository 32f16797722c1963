// What a line shows when it clears, and while a dragged shape would clear it. The classic engine reaches both through
// events; the layered one calls them.
#pragma once

#include "gameplay/presentation/particle_helpers.h"
#include "gameplay/presentation/pool.h"
#include "shared/data/block_looks.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class GridTileUiCtrl;

struct PooledLineClearEffectItemData : Component {
  Handle<Image> glowImage;
  Handle<Node> leftRectTransform, rightRectTransform;  // The heads of the trails.
  Handle<UiParticle> uiParticle;
  ParticleSystems particleSystemsToTint;
};

// Two trails fly from the middle of the line past its ends, while a glow grows along it and fades. It runs on real
// time, so it goes on during a hit stop.
class LineClearEffectCtrl : public Component {
 public:
  Handle<Node> lineClearContainer;
  Handle<PoolCtrl> lineClearPool;
  std::shared_ptr<const ColorPaletteLut> colorLut;
  float trailDuration = 0.5f, trailExtraTravelDistance = 90, trailPreTravelDistance = 90;
  float glowScaleDuration = 0.5f, glowScaleDelay = 0;
  float glowAdditiveFadeDuration = 0.15f, glowFadeDelay = 0;  // Of the fade-in.
  float glowFadeDuration = 0.5f;
  Ease trailEase = Ease::OutQuad, glowScaleEase = Ease::OutQuad, glowAdditiveFadeEase = Ease::OutQuad,
       glowFadeEase = Ease::OutQuad;

  // The line's ends as `TriggerEffect` has them, on either engine: what else a clear shows starts here.
  Event<Vec2, Vec2, ShapeColor> LineCleared;

  // From the centre of the first cell to that of the last, in the container's space.
  void TriggerEffect(Vec2 minPosition, Vec2 maxPosition, ShapeColor shapeColor, int streakCount);

 protected:
  void OnEnable() override;

 private:
  void OnLineCleared(const std::vector<Handle<GridTileUiCtrl>>& cells, ShapeColor shapeColor);
  Routine Play(Handle<PooledLineClearEffectItemData> item, Vec2 start, Vec2 end, Color tint);
};

struct RectParticleMeshProvider {
  // Points along the rectangle's edge, clockwise from its top-left corner.
  std::shared_ptr<const Mesh> GetParticleMesh() const;

  int width = 0, height = 0, rows = 0, cols = 0;
  float subdivisions = 0;  // The spacing of the points.
};

class LineClearPreviewOutlineViewCtrl : public Palefern::BaseUiRectCtrl {
 public:
  static constexpr float BlockSize = 128;

  Handle<Image> image;
  Handle<ParticleSystem> meshParticleSystem;

  void ShowRow(int row, Color color, const Node* gameGrid, std::shared_ptr<const Mesh> mesh);
  void ShowCol(int col, Color color, const Node* gameGrid, std::shared_ptr<const Mesh> mesh);
  void Show(Vec2 minPosition, Vec2 maxPosition, Color color, std::shared_ptr<const Mesh> mesh, bool vertical);
  void Hide() { GetNode().SetActive(false); }
};

class LineClearPreviewEffectCtrl : public Component {
 public:
  Handle<Node> gameGrid;
  Handle<PoolCtrl> previewOutlinePool;
  int particleMeshSubdivisions = 32;
  std::shared_ptr<const ColorPaletteLut> colorLut;

  void ClearOutlines();
  // An outline over the line between these corners in the world, as the layered engine previews it.
  void ShowOutline(Vec2 worldCorner, Vec2 otherWorldCorner, bool vertical, ShapeColor shapeColor);

 protected:
  void OnEnable() override;
  void OnStart() override;

 private:
  void SetOutlines(ShapeColor shapeColor);
  Color GetColor(ShapeColor shapeColor) const;
  // It is hidden by the next ClearOutlines.
  LineClearPreviewOutlineViewCtrl* GetPooledOutline();

  std::vector<Handle<LineClearPreviewOutlineViewCtrl>> outlines_;
  std::shared_ptr<const Mesh> outlineMesh_;
};

}  // namespace Kestrel
