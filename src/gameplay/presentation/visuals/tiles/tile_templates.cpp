/*
 * Turns the table of tile kinds into what the board works with: a configuration for each kind, and
 * lookups for sprites and indicator items. A kind's template builds a bare tile, lets the kind's
 * views dress it, settles which images it shows and then adds the handlers still lacking. That
 * order matters, since the later steps look at what the dressing left on the node. The lookups go
 * through ViewsOf, which guards against numbers outside the table.
 */
#include "gameplay/presentation/visuals/tiles/tile_templates.h"

#include "gameplay/core/mechanic_view_table.h"
#include "gameplay/logic/layered/tile_kind.h"
#include "gameplay/presentation/visuals/tiles/tile_debugger.h"
#include "gameplay/presentation/visuals/tiles/tile_handlers.h"
#include "gameplay/presentation/visuals/tiles/tile_movement.h"
#include "gameplay/presentation/visuals/tiles/tile_view_table.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"
#include "gameplay/presentation/widget_basics.h"

namespace Kestrel::Visuals {

namespace {

// The bare tile: a node of one cell, a stretched image and the cull handler. Its other handlers
// come from the dressing or from TileTemplate.
Node& BuildTile(Node& parent) {
  Node& node = parent.AddChild("Tile").Place({}, Vec2(kCellSize));
  Image& image = node.AddChild("Image").Stretch().Add<Image>();
  image.type = Image::Type::Simple;
  auto& tile = node.Add<Tile>();
  tile.mainImages = {image};
  tile.cullHandler = node.Add<TileCullHandler>();
  return node;
}

// A dressing that themes pictures of its own shows a new tile's sprite on them, in place of the plain block's image;
// a kind that draws itself keeps none.
void UseDressedPictures(Node& node, const TileViews& views) {
  Tile& tile = *node.Get<Tile>();
  std::vector<Handle<Image>> pictures;
  // The themer's images are the first choice, but a non-empty answer from the views' own function
  // replaces them.
  if (const auto* themer = node.Get<TilePictureThemer>()) pictures = themer->images;
  if (views.pictures)
    if (auto own = views.pictures(node); !own.empty()) pictures = std::move(own);
  // With no pictures found, the plain image stays, unless the kind draws itself: then it is
  // destroyed and the tile's list ends up empty.
  if (pictures.empty() && !views.drawsItself) return;
  for (const Handle<Image>& image : tile.mainImages)
    if (image) image->GetNode().Destroy();
  tile.mainImages = std::move(pictures);
}

// What the kind's dressing leaves out is a plain block's: it flies, drops, is collected and leaves at once when its
// line clears, as on the classic board.
Template TileTemplate(const TileKind& kind) {
  // Holds the kind by reference, so the table's entries must outlive the templates made from them.
  return [&kind](Node& parent) -> Node& {
    Node& node = BuildTile(parent);
    const TileViews& views = *kind.views;
    if (views.dress) views.dress(node, kind.type);
    UseDressedPictures(node, views);
    // Asked for by interface, so whatever implementation the dressing added counts and no default
    // joins it.
    if (!node.Get<ITileEnterHandler>()) node.Add<TileEnterHandler>();
    if (!node.Get<ITileExitHandler>()) {
      auto& exit = node.Add<TileExitHandler>();
      // Both are set because the handler's own defaults would keep the tile visible and wait half
      // a second.
      exit.instantlyDisappear = true;
      exit.duration = 0;
    }
    // The default is given the tile's health handler, which is why this has to follow the
    // dressing: a handler set there is passed on, and collections then update the health shown.
    if (!node.Get<ITileCollectHandler>())
      node.Add<TileCollectHandler>().healthHandler = node.Get<Tile>()->healthHandler;
    if (!node.Get<ITileFlyHandler>()) node.Add<TileFlyHandler>();
    if (!node.Get<ITileDropHandler>()) node.Add<TileDropHandler>();
    return node;
  };
}

// Null for None and for a number beyond the kinds.
const TileViews* ViewsOf(MechanicBlockTypes type) {
  const auto number = static_cast<std::size_t>(type);
  // Checked before the lookup. Kinds are numbered from 1, so with 20 of them both 0 and 21 give
  // null.
  return number >= 1 && number <= AllTileKinds().size() ? TileKindOf(type).views : nullptr;
}

}  // namespace

std::vector<TileConfig> BuildTileConfigs() {
  // Indexed by the kind's number, as the pool reads it. The extra slot is number 0, which no kind
  // fills: 20 kinds need 21 slots.
  std::vector<TileConfig> configs(AllTileKinds().size() + 1);
  for (const TileKind* kind : AllTileKinds()) {
    TileConfig& config = configs[static_cast<std::size_t>(kind->type)];
    config.Template = TileTemplate(*kind);
    config.InitialPoolCapacity = kind->views->poolCapacity;
    if (kind->views->landingMarker) config.LandingIndicatorTemplate = kind->views->landingMarker;
  }
  return configs;
}

// Makes the element that the tile debugger instantiates for a tile; its text starts empty and is
// written on the first refresh.
Template TileDebugLabelTemplate() {
  return [](Node& parent) -> Node& {
    Node& node = parent.AddChild("TileDebug").Place({}, {320, 160});
    node.Add<TileDebugElement>().Text = Ui::AddText(node, "", Theme::kSmall.Outlined(), true);
    return node;
  };
}

Sprite TileSprite(const VisualLayerConfig& config, MechanicBlockTypes type, Layered::TileVariant variant) {
  // None is a valid question with an empty answer, so it is settled before the null views that
  // make an unknown number throw. A kind without a sprite function also gives an empty sprite.
  if (type == MechanicBlockTypes::None) return {};
  const TileViews* views = ViewsOf(type);
  if (!views) throw std::invalid_argument(fmt::format("The mechanic type {} is not handled", static_cast<int>(type)));
  return views->sprite ? views->sprite(config, variant) : Sprite();
}

std::shared_ptr<IndicatorSpawnableItem> TileIndicatorItem(const TargetDataModelCache& targets, MechanicBlockTypes type,
                                                          Layered::TileVariant variant) {
  // Unlike TileSprite, it never throws for an unknown number: None, a number beyond the kinds and
  // a kind without a flight all give null.
  const TileViews* views = ViewsOf(type);
  return views && views->flight ? views->flight(targets, variant) : nullptr;
}

VisualBoardConfig TileBoardConfig(std::shared_ptr<const VisualLayerConfig> config,
                                  std::vector<MechanicBlockTypes> layers,
                                  std::vector<Layered::TileArchetype> archetypes) {
  VisualBoardConfig board{.Layers = std::move(layers), .TileArchetypes = std::move(archetypes)};
  // Both callbacks hold their own share of the config, so it lives as long as the board
  // configuration that carries them. The config is dereferenced when they are called and must not
  // be null.
  board.tileSprite = [config](MechanicBlockTypes type, Layered::TileVariant variant) {
    return TileSprite(*config, type, variant);
  };
  board.indicatorItem = [config](MechanicBlockTypes type, Layered::TileVariant variant) {
    return TileIndicatorItem(*config->TargetDataModels, type, variant);
  };
  return board;
}

}  // namespace Kestrel::Visuals
