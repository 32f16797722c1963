// The tile of each kind that the pool copies: a plain block's, which the views of the mechanic of the table that has
// the kind among its layers dress with their own look and handlers.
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
// The picture of a new plain or gem block (that of its variant in the view's picture table), multiplier (its mark),
// balloon, butterfly, apple or crate (the icon of the level's first target of that kind); empty for the other kinds,
// where no target matches and for a variant beyond the table. Throws for a value beyond the kinds.
Sprite TileSprite(const VisualLayerConfig& config, MechanicBlockTypes type, Layered::TileVariant variant);

// What flies from a collected tile to the level's target of its kind and variant: a gem, balloon, firework, apple,
// butterfly or flower, and the x2 mark's pop. Null for the other kinds and where no target matches. It starts from no
// classic cell: its origin is for the one who spawns it to set.
std::shared_ptr<IndicatorSpawnableItem> TileIndicatorItem(const TargetDataModelCache& targets, MechanicBlockTypes type,
                                                          Layered::TileVariant variant);

// The view's board as the runtime configures it: over these layers, its tiles pictured and flown to the goals after
// the configuration's table and targets.
VisualBoardConfig TileBoardConfig(std::shared_ptr<const VisualLayerConfig> config,
                                  std::vector<MechanicBlockTypes> layers,
                                  std::vector<Layered::TileArchetype> archetypes);

}  // namespace Kestrel::Visuals
