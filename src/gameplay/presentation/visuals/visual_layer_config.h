// What the layered engine's runtime gives its view once (the configuration) and at every new board (the settings).
#pragma once

#include "gameplay/logic/layered/board_types.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/presentation/visuals/visual_layer_assets.h"

namespace Kestrel::Visuals {

// The level's goal targets, against which a new tile's picture and what flies from it are matched by variant. The
// runtime fills it as it sets a board up, after the level has set its goals.
struct TargetDataModelCache {
  GemsState::Targets gems;
  BalloonState::Targets balloons;
  ButterflyState::Targets butterflies;
  AppleTargets apples;
  FlowerTargets flowers;

  // Those of the goal states as they stand.
  static TargetDataModelCache FromGoalStates();

  // The first target whose item's picture is the variant's, or null.
  std::shared_ptr<GemTargetDataModel> GetGem(Layered::TileVariant variant) const;
  std::shared_ptr<BalloonTargetDataModel> GetBalloon(Layered::TileVariant variant) const;
  std::shared_ptr<ButterflyTargetDataModel> GetButterfly(Layered::TileVariant variant) const;
  std::shared_ptr<AppleTargetRTO> GetApple(Layered::TileVariant variant) const;
  std::shared_ptr<FlowerTargetRTO> GetFlower(Layered::TileVariant variant) const;
};

struct VisualLayerConfig {
  bool VerboseLogging = false;  // always off in play
  std::shared_ptr<const VisualLayerAssets> Assets = std::make_shared<VisualLayerAssets>();
  float HoverAlpha = 0.5f;                            // of a dragged figure's cells, from the game settings
  float NonShapeSequenceClearHitStopDuration = 0.2f;  // from the effects settings
  std::shared_ptr<TargetDataModelCache> TargetDataModels = std::make_shared<TargetDataModelCache>();
};

struct VisualLayerSettings {
  bool ShowTargetScorePoints = false;
};

}  // namespace Kestrel::Visuals
