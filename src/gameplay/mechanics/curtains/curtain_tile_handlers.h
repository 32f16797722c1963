// The layered engine's curtain tile: its count, its chain and sign, its goal picture and its rise.
#pragma once

#include "engine/ui/particles.h"
#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Kestrel {
class CurtainAnimationCtrl;
class CurtainChainCtrl;
struct ShapeImageLutDataModel;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// The curtain's count of blocks still wanted.
class CurtainHealthHandler : public HealthHandler {
 public:
  Handle<Text> goalText;

  void Initialize(Layered::TileHp value) override { Set(value, 0); }
  void Set(Layered::TileHp value, int difference) override;
};

// A block indicator landing on a curtain: its target swings with the blow, the related curtains only count it.
class CurtainTileAbsorbHandler : public Component, public ITileAbsorbHandler {
 public:
  Handle<HealthHandler> healthHandler;
  Handle<CurtainChainCtrl> chainCtrl;
  Handle<Node> absorptionDestination;
  Handle<ParticleSystem> goalVfx;

  void AbsorbTile(Vec2 velocity) override;
  Node& GetAbsorptionDestination() override { return absorptionDestination ? *absorptionDestination : GetNode(); }
};

// The curtain's goal picture: the block of its variant, or the empty picture for any block.
class CurtainTileThemer : public Component, public ITileThemer {
 public:
  Handle<Image> goalImage;
  Sprite emptySprite;
  std::shared_ptr<const ShapeImageLutDataModel> shapeImagesLut;
  // Its sign hangs on it over the tile, as the classic board's curtain's does.
  Handle<CurtainChainCtrl> chainCtrl;
  // Its cloth hangs closed over the tile again, ready to rise when the tile leaves.
  Handle<CurtainAnimationCtrl> animationCtrl;

  void ApplyTheme(Layered::TileVariant variant) override;
};

// The curtain breaks its chain and rises; the exit ends once the cells beneath show.
class CurtainTileExitHandler : public Component, public ITileExitHandler {
 public:
  Handle<CurtainChainCtrl> chainCtrl;
  Handle<CurtainAnimationCtrl> animationCtrl;

  Routine OnExit(std::shared_ptr<TileContext> context) override;
};

}  // namespace Kestrel::Visuals
