// The tile of each kind that the pool copies: a plain block's, which the kind's views (tile_views.h) dress with their
// own look and handlers.
#pragma once

#include "gameplay/presentation/visuals/tiles/tile.h"
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"
#include "gameplay/presentation/visuals/visual_layer_config.h"
#include "prelude.h"

namespace Kestrel {
class IndicatorSpawnableItem;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// By the number of the kind: every kind but None has one.
std::vector<TileConfig> BuildTileConfigs();
// The tile debugger's label: a few lines of small outlined text.
Template TileDebugLabelTemplate();
// The picture of a new tile, as its kind's views give it; empty for None and for a kind that gives none. Throws for a
// value beyond the kinds.
Sprite TileSprite(const VisualLayerConfig& config, MechanicBlockTypes type, Layered::TileVariant variant);

// What flies from a collected tile to the level's target of its kind and variant, as its kind's views give it; null
// for a kind that gives none, for None and beyond the kinds, and where no target matches.
std::shared_ptr<IndicatorSpawnableItem> TileIndicatorItem(const TargetDataModelCache& targets, MechanicBlockTypes type,
                                                          Layered::TileVariant variant);

// The view's board as the runtime configures it: over these layers, its tiles pictured and flown to the goals after
// the configuration's table and targets.
VisualBoardConfig TileBoardConfig(std::shared_ptr<const VisualLayerConfig> config,
                                  std::vector<MechanicBlockTypes> layers,
                                  std::vector<Layered::TileArchetype> archetypes);

}  // namespace Kestrel::Visuals
