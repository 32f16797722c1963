// The layered engine's flower and vine tiles: the flower's growth as it enters, and their themers.
#pragma once

#include "engine/ui/particles.h"
#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Engine {
class ClipPlayer;
}

namespace Kestrel {
class VineThemer;
struct FlowerAnimationConfigDataModel;
struct FlowerLutDataModel;
}  // namespace Kestrel

namespace Kestrel::Visuals {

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

class VineTileThemer : public Component, public ITileThemer {
 public:
  Handle<VineThemer> themer;
  void ApplyTheme(Layered::TileVariant variant) override;
};

}  // namespace Kestrel::Visuals
