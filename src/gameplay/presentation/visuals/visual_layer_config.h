// What the layered engine's runtime gives its view once (the configuration) and at every new board (the settings).
#pragma once

#include "gameplay/logic/layered/board_types.h"
#include "gameplay/presentation/visuals/visual_layer_assets.h"
#include "shared/data/goals.h"

namespace Kestrel::Visuals {

// The level's goal targets, against which a new tile's picture and what flies from it are matched by variant. The
// runtime fills it as it sets a board up, after the level has set its goals; the mechanics read it from their goal
// states and answer its look-ups (gameplay/mechanics/tile_targets.cpp).
struct TargetDataModelCache {
  template <class Target>
  using Slots = std::vector<std::shared_ptr<Target>>;
  Slots<GemTargetDataModel> gems;
  Slots<BalloonTargetDataModel> balloons;
  Slots<ButterflyTargetDataModel> butterflies;
  Slots<AppleTargetRTO> apples;
  Slots<FlowerTargetRTO> flowers;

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
