#include "gameplay/presentation/visuals/tiles/tile_templates.h"

#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/visuals/tiles/tile_debugger.h"
#include "gameplay/presentation/visuals/tiles/tile_handlers.h"
#include "gameplay/presentation/visuals/tiles/tile_movement.h"
#include "gameplay/presentation/widget_basics.h"
#include "shared/data/block_looks.h"

namespace Kestrel::Visuals {

namespace {

constexpr int kBoardCells = 64;

// Enough for a board full of the kind, so that play never makes a tile: plain blocks also cover the blocks of the
// moves that come while a full board's cleared blocks still leave, and a crate fills four cells.
int PoolCapacity(MechanicBlockTypes type) {
  if (type == MechanicBlockTypes::Normal) return kBoardCells + 32;
  if (type == MechanicBlockTypes::AppleCrate) return kBoardCells / 4;
  return kBoardCells;
}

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
  const auto configure = [&configs](MechanicBlockTypes type, const MechanicViews* views) {
    TileConfig& config = configs.at(static_cast<std::size_t>(type));
    config.Template = TileTemplate(views);
    config.InitialPoolCapacity = PoolCapacity(type);
  };
  configure(MechanicBlockTypes::Normal, nullptr);
  for (const Mechanic* mechanic : AllMechanics()) configure(mechanic->layer, mechanic->views);
  return configs;
}

Template TileDebugLabelTemplate() {
  return [](Node& parent) -> Node& {
    Node& node = parent.AddChild("TileDebug").Place({}, {320, 160});
    node.Add<TileDebugElement>().Text = Ui::AddText(node, "", Theme::kSmall.Outlined(), true);
    return node;
  };
}

Sprite TileSprite(MechanicBlockTypes type, Layered::TileVariant variant) {
  // The other kinds draw themselves, through what their mechanic dresses the tile with.
  if (type != MechanicBlockTypes::Normal && type != MechanicBlockTypes::Gem) return {};
  return BlockImages()->GetSpriteByIndex(variant.value);
}

}  // namespace Kestrel::Visuals
