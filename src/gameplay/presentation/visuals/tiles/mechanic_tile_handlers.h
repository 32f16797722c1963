// The handlers of the mechanics' tiles: the box's layers, the crate's apples, the curtain's count, its chain and its
// goal picture, and the themers that give a tile its kind's look from the mechanic's own views.
#pragma once

#include "engine/ui/particles.h"
#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Engine {
class ClipPlayer;
}

namespace Kestrel {
class AppleCrateAppleCtrl;
class BoxViewCtrl;
class ButterflyThemer;
class CurtainAnimationCtrl;
class CurtainChainCtrl;
class SequencerCtrl;
class VineThemer;
struct FlowerAnimationConfigDataModel;
struct FlowerLutDataModel;
struct ShapeImageLutDataModel;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// Shows the box's remaining layers; a hit sends the break effect where the box stands.
class BoxHealthHandler : public HealthHandler {
 public:
  Handle<BoxViewCtrl> viewCtrl;

  void Initialize(Layered::TileHp value) override;
  void Set(Layered::TileHp value, int difference) override;
};

// A crate of apples, which leave in the order that keeps the rest looking even.
class AppleCrateHealthHandler : public HealthHandler {
 public:
  // From the apple that stays longest to the one that leaves first, by count; 1-based.
  static const std::array<std::vector<int>, 10> kReleaseLayouts;

  Handle<Node> parentT;  // The apples' area.
  std::vector<Handle<AppleCrateAppleCtrl>> apples;
  float topPadding = 12, bottomPadding = 12, edgePadding = 12, maxSeparation = 32, appleWidth = 96;
  float delayBeforeStartingAppleSequences = 0.25f, delayBetweenEachAppleSequence = 0.01f;
  Handle<SequencerCtrl> damageSequence;

  void Initialize(Layered::TileHp value) override;
  void Set(Layered::TileHp value, int difference) override;
  // Where apple `index` of `count` sits in an area of that size.
  Vec2 LayoutPosition(int index, int count, Vec2 area) const;

 private:
  // On the apples that it is given: a new initialisation may reorder the crate meanwhile.
  Routine PlaySecondaryMotions(std::vector<Handle<AppleCrateAppleCtrl>> shown);

  std::vector<Handle<AppleCrateAppleCtrl>> sortedApples_;  // In release order.
};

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

// A flower enters at once and sprouts on: its static picture hides while the spawn animation plays, and shows again
// when the animation's end calls OnFlowerAnimationComplete.
class FlowerTileEnterHandler : public Component, public ITileEnterHandler {
 public:
  static constexpr std::string_view kSpawnAnimation = "Flower_Spawn";
  std::shared_ptr<const FlowerAnimationConfigDataModel> flowerAnimConfig;
  Handle<Image> image;
  Handle<Node> flowerAnimationRoot;
  Handle<ClipPlayer> animator;
  Handle<ParticleSystem> leafBurst, flowerSpawned;

  void OnEnterInstant() override;
  Routine OnEnter() override;
  void OnFlowerAnimationComplete();

 private:
  void ShowAnimation(bool shown);
  Routine Sprout();
};

class FlowerThemer : public Component, public ITileThemer {
 public:
  std::shared_ptr<const FlowerLutDataModel> flowerLut;
  Handle<Image> image;
  std::vector<Handle<Image>> flowerAnimationPieceImages;  // In the order of the table's pieces.

  void ApplyTheme(Layered::TileVariant variant) override;
};

// The butterfly's and the vine's own themers, as a tile's.
class ButterflyTileThemer : public Component, public ITileThemer {
 public:
  Handle<ButterflyThemer> themer;
  void ApplyTheme(Layered::TileVariant variant) override;
};

class VineTileThemer : public Component, public ITileThemer {
 public:
  Handle<VineThemer> themer;
  void ApplyTheme(Layered::TileVariant variant) override;
};

}  // namespace Kestrel::Visuals
