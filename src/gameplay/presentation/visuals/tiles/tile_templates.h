// The tile of each kind that the pool copies: a plain block, and one for each mechanic of the table, which shows the
// mechanic's own cell picture.
#pragma once

#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Kestrel {

// By the number of the kind; a kind without a tile has no template.
std::vector<TileConfig> BuildTileConfigs();
// The picture of a new tile: that of the cell value of its variant, empty for none.
Sprite TileSprite(MechanicBlockTypes type, Layered::TileVariant variant);

}  // namespace Kestrel
