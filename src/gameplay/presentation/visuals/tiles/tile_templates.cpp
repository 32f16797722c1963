#include "gameplay/presentation/visuals/tiles/tile_templates.h"

#include "gameplay/classic/block_types.h"
#include "gameplay/mechanics/mechanic.h"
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

Node& BuildTile(Node& parent) {
  Node& node = parent.AddChild("Tile").Place({}, Vec2(kCellSize));
  Image& image = node.AddChild("Image").Stretch().Add<Image>();
  image.type = Image::Type::Simple;
  auto& tile = node.Add<Tile>();
  tile.mainImages = {image};
  tile.cullHandler = node.Add<TileCullHandler>();
  return node;
}

// What the mechanic's dressing leaves out is a plain block's: it flies, drops, is collected and leaves at once when
// its line clears, as on the classic board.
Template TileTemplate(MechanicBlockTypes kind, const MechanicViews* views) {
  return [kind, views](Node& parent) -> Node& {
    Node& node = BuildTile(parent);
    if (views && views->dressTile) views->dressTile(node, kind);
    if (!node.Get<ITileEnterHandler>()) node.Add<TileEnterHandler>();
    if (!node.Get<ITileExitHandler>()) {
      auto& exit = node.Add<TileExitHandler>();
      exit.instantlyDisappear = true;
      exit.duration = 0;
    }
    if (!node.Get<ITileCollectHandler>())
      node.Add<TileCollectHandler>().healthHandler = node.Get<Tile>()->healthHandler;
    if (!node.Get<ITileFlyHandler>()) node.Add<TileFlyHandler>();
    if (!node.Get<ITileDropHandler>()) node.Add<TileDropHandler>();
    return node;
  };
}

}  // namespace

std::vector<TileConfig> BuildTileConfigs() {
  constexpr auto kKinds = static_cast<std::size_t>(MechanicBlockTypes::AppleCrate) + 1;
  std::array<const MechanicViews*, kKinds> views{};
  for (const Mechanic* mechanic : AllMechanics()) {
    views.at(static_cast<std::size_t>(mechanic->layer)) = mechanic->views;
    for (const LayerInPlay& layer : mechanic->inPlay) views.at(static_cast<std::size_t>(layer.layer)) = mechanic->views;
    for (const MechanicBlockTypes layer : mechanic->goalLayers)
      views.at(static_cast<std::size_t>(layer)) = mechanic->views;
  }
  std::vector<TileConfig> configs(kKinds);
  for (std::size_t kind = 1; kind < kKinds; ++kind) {
    const auto type = static_cast<MechanicBlockTypes>(kind);
    configs[kind].Template = TileTemplate(type, views[kind]);
    configs[kind].InitialPoolCapacity = PoolCapacity(type);
  }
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
  // The classic board's pictures: a multiplier is the mark over its block, which a tile of its own shows. The other
  // kinds draw themselves, through what their mechanic dresses the tile with.
  if (type == MechanicBlockTypes::Multiplier) return BlockImages()->GetSpriteByIndex(BlockTypes::MultiplierIdxMin);
  if (type != MechanicBlockTypes::Normal && type != MechanicBlockTypes::Gem) return {};
  return BlockImages()->GetSpriteByIndex(variant.value);
}

}  // namespace Kestrel::Visuals
