// What the layered engine's runtime gives its view once (the configuration) and at every new board (the settings).
#pragma once

#include "gameplay/presentation/visuals/visual_layer_assets.h"

namespace Kestrel::Visuals {

struct VisualLayerConfig {
  bool VerboseLogging = false;  // always off in play
  std::shared_ptr<const VisualLayerAssets> Assets = std::make_shared<VisualLayerAssets>();
  float HoverAlpha = 0.5f;                            // of a dragged figure's cells, from the game settings
  float NonShapeSequenceClearHitStopDuration = 0.2f;  // from the effects settings
};

struct VisualLayerSettings {
  bool ShowTargetScorePoints = false;
};

}  // namespace Kestrel::Visuals
