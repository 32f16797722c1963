#include "gameplay/core/block_types.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/visuals/tiles/tile.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"

namespace Kestrel {

// Plain blocks also cover the blocks of the moves that come while a full board's cleared blocks still leave.
extern const TileViews NormalTileViews{.poolCapacity = 64 + 32, .sprite = BlockTileSprite};

// An x2 block's tile is the classic board's mark; the view gives the kind no sprite, so the picture keeps it. Its
// collection pops the mark.
extern const TileViews MultiplierTileViews{
    .dress =
        [](Node& tile, MechanicBlockTypes) {
          tile.Get<Visuals::Tile>()->mainImages.front()->sprite =
              BlockImages()->GetSpriteByIndex(BlockTypes::MultiplierIdxMin);
        },
    .flight = [](const Visuals::TargetDataModelCache&,
                 Layered::TileVariant) -> std::shared_ptr<IndicatorSpawnableItem> {
      return TileFlight<MultiplierIndicatorSpawnableItem>(IndicatorType::Multiplier);
    },
};

}  // namespace Kestrel
