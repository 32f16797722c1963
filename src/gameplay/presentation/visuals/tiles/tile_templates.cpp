#include "gameplay/presentation/visuals/tiles/tile_templates.h"

#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/visuals/tiles/tile_handlers.h"
#include "gameplay/presentation/visuals/tiles/tile_movement.h"
#include "shared/data/block_looks.h"

namespace Kestrel {

namespace {

// A block that flies, drops, is collected and leaves at once when its line clears, as on the classic board.
Node& BuildTile(Node& parent) {
  Node& node = parent.AddChild("Tile").Place({}, Vec2(kCellSize));
  Image& image = node.AddChild("Image").Stretch().Add<Image>();
  image.type = Image::Type::Simple;
  auto& tile = node.Add<Tile>();
  tile.mainImages = {image};
  tile.cullHandler = node.Add<TileCullHandler>();
  node.Add<TileEnterHandler>();
  auto& exit = node.Add<TileExitHandler>();
  exit.instantlyDisappear = true;
  exit.duration = 0;
  node.Add<TileFlyHandler>();
  node.Add<TileDropHandler>();
  node.Add<TileCollectHandler>();
  return node;
}

}  // namespace

std::vector<TileConfig> BuildTileConfigs() {
  std::vector<TileConfig> configs(static_cast<std::size_t>(MechanicBlockTypes::AppleCrate) + 1);
  configs[static_cast<std::size_t>(MechanicBlockTypes::Normal)].Template = BuildTile;
  for (const Mechanic* mechanic : AllMechanics())
    if (mechanic->views) configs.at(static_cast<std::size_t>(mechanic->layer)).Template = BuildTile;
  return configs;
}

Sprite TileSprite(MechanicBlockTypes type, Layered::TileVariant variant) {
  if (type == MechanicBlockTypes::None) return {};
  return BlockImages()->GetSpriteByIndex(variant.value);
}

}  // namespace Kestrel
