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
  node.Add<TileCollectHandler>();
  return node;
}

Template TileTemplate(const MechanicViews* views) {
  return [views](Node& parent) -> Node& {
    Node& node = BuildTile(parent);
    if (views && views->dressTile) views->dressTile(node);
    if (!node.Get<ITileFlyHandler>()) node.Add<TileFlyHandler>();
    if (!node.Get<ITileDropHandler>()) node.Add<TileDropHandler>();
    return node;
  };
}

}  // namespace

std::vector<TileConfig> BuildTileConfigs() {
  std::vector<TileConfig> configs(static_cast<std::size_t>(MechanicBlockTypes::AppleCrate) + 1);
  configs[static_cast<std::size_t>(MechanicBlockTypes::Normal)].Template = TileTemplate(nullptr);
  for (const Mechanic* mechanic : AllMechanics())
    configs.at(static_cast<std::size_t>(mechanic->layer)).Template = TileTemplate(mechanic->views);
  return configs;
}

Sprite TileSprite(MechanicBlockTypes type, Layered::TileVariant variant) {
  // The other kinds draw themselves, through what their mechanic dresses the tile with.
  if (type != MechanicBlockTypes::Normal && type != MechanicBlockTypes::Gem) return {};
  return BlockImages()->GetSpriteByIndex(variant.value);
}

}  // namespace Kestrel
