#include "gameplay/presentation/visuals/tiles/tile_templates.h"

#include "gameplay/classic/block_types.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/butterflies/butterfly_views.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "gameplay/mechanics/fireworks/fireworks_views.h"
#include "gameplay/mechanics/flowers/flower_views.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/gems/gem_goal_views.h"
#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/mechanics/mechanic.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/visuals/tiles/mechanic_tile_handlers.h"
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

// The kinds that TileSprite leaves blank draw themselves over the block beneath them, which a plain block's image
// with no sprite would hide under a white square.
bool DrawsItself(MechanicBlockTypes kind) {
  using enum MechanicBlockTypes;
  return kind == Firework || kind == Box || kind == Curtain;
}

// A dressing that themes pictures of its own shows a new tile's sprite on them, in place of the plain block's image;
// a kind that draws itself keeps none.
void UseDressedPictures(Node& node, MechanicBlockTypes kind) {
  Tile& tile = *node.Get<Tile>();
  std::vector<Handle<Image>> pictures;
  if (const auto* themer = node.Get<TilePictureThemer>()) pictures = themer->images;
  if (const auto* butterfly = node.Get<ButterflyTileThemer>(); butterfly && butterfly->themer)
    pictures = {butterfly->themer->image};
  if (const auto* flower = node.Get<FlowerThemer>()) pictures = {flower->image};
  if (const auto* vine = node.Get<VineTileThemer>(); vine && vine->themer) pictures = {vine->themer->image};
  if (pictures.empty() && !DrawsItself(kind)) return;
  for (const Handle<Image>& image : tile.mainImages)
    if (image) image->GetNode().Destroy();
  tile.mainImages = std::move(pictures);
}

// What the mechanic's dressing leaves out is a plain block's: it flies, drops, is collected and leaves at once when
// its line clears, as on the classic board.
Template TileTemplate(MechanicBlockTypes kind, const MechanicViews* views) {
  return [kind, views](Node& parent) -> Node& {
    Node& node = BuildTile(parent);
    if (views && views->dressTile) views->dressTile(node, kind);
    UseDressedPictures(node, kind);
    // A multiplier's tile is the classic board's mark; the view gives the kind no sprite, so the picture keeps it.
    if (kind == MechanicBlockTypes::Multiplier)
      node.Get<Tile>()->mainImages.front()->sprite = BlockImages()->GetSpriteByIndex(BlockTypes::MultiplierIdxMin);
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
  for (const Mechanic* mechanic : AllMechanics())
    if (mechanic->views && mechanic->views->buildLandingMarker)
      configs.at(static_cast<std::size_t>(mechanic->layer)).LandingIndicatorTemplate =
          mechanic->views->buildLandingMarker;
  return configs;
}

Template TileDebugLabelTemplate() {
  return [](Node& parent) -> Node& {
    Node& node = parent.AddChild("TileDebug").Place({}, {320, 160});
    node.Add<TileDebugElement>().Text = Ui::AddText(node, "", Theme::kSmall.Outlined(), true);
    return node;
  };
}

Sprite TileSprite(const VisualLayerConfig& config, MechanicBlockTypes type, Layered::TileVariant variant) {
  using enum MechanicBlockTypes;
  // Balloons, butterflies and apples start as the icon of the level's target of their kind, which their dressing's
  // themer then paints over where its table knows the kind. The other kinds draw themselves.
  const TargetDataModelCache& targets = *config.TargetDataModels;
  switch (type) {
    case Normal:
    case Gem:
      return config.Assets->TileImageLut ? config.Assets->TileImageLut->GetSpriteByIndex(variant.value) : Sprite();
    case Balloon: {
      const auto target = targets.GetBalloon(variant);
      return target && target->balloon ? target->balloon->icon : Sprite();
    }
    case Butterfly: {
      const auto target = targets.GetButterfly(variant);
      return target && target->butterfly ? target->butterfly->icon : Sprite();
    }
    case Apple:
    case AppleCrate: {
      const auto target = targets.GetApple(variant);
      return target && target->apple ? target->apple->icon : Sprite();
    }
    case None:
    case Firework:
    case Multiplier:
    case Box:
    case Vine:
    case Flower:
    case Curtain: return {};
    default: throw std::invalid_argument(fmt::format("The mechanic type {} is not handled", static_cast<int>(type)));
  }
}

namespace {

// The item of that kind, off the classic board; a target's item only where the target exists.
template <class Item>
std::shared_ptr<Item> Flight(IndicatorType type) {
  auto item = std::make_shared<Item>();
  item->SetType(type);
  item->cell.Clear();
  return item;
}
template <class Item, class Target>
std::shared_ptr<Item> FlightTo(IndicatorType type, std::shared_ptr<Target> Item::* field,
                               std::shared_ptr<Target> target, std::function<void()> onComplete) {
  if (!target) return nullptr;
  auto item = Flight<Item>(type);
  (*item).*field = std::move(target);
  item->OnComplete = std::move(onComplete);
  return item;
}

}  // namespace

std::shared_ptr<IndicatorSpawnableItem> TileIndicatorItem(const TargetDataModelCache& targets, MechanicBlockTypes type,
                                                          Layered::TileVariant variant) {
  using enum MechanicBlockTypes;
  // As on the classic board, a flight that cannot start lands at once, so that the goal's row counts it.
  switch (type) {
    case Gem: {
      auto target = targets.GetGem(variant);
      return FlightTo(IndicatorType::Gem, &GemIndicatorSpawnableItem::gemTarget, target,
                      [target] { target->OnCollected.Raise(); });
    }
    case Balloon: {
      auto target = targets.GetBalloon(variant);
      return FlightTo(IndicatorType::Balloon, &BalloonIndicatorSpawnableItem::balloonTarget, target,
                      [target] { target->OnCollected.Raise(); });
    }
    case Apple:
    case AppleCrate: {
      auto target = targets.GetApple(variant);
      return FlightTo(IndicatorType::Apple, &AppleIndicatorSpawnableItem::target, target,
                      [target] { target->Collected.Raise(); });
    }
    case Firework: {
      auto item = Flight<FireworksIndicatorSpawnableItem>(IndicatorType::Firework);
      item->OnComplete = [] { FireworksState::SetFireworkExploded(); };
      return item;
    }
    case Butterfly: {
      auto target = targets.GetButterfly(variant);
      auto item = FlightTo(IndicatorType::Butterfly, &ButterflyIndicatorSpawnableItem::butterflyTarget, target,
                           [target] { target->OnCollected.Raise(); });
      if (item) item->variant = variant.value;
      return item;
    }
    case Flower: {
      auto target = targets.GetFlower(variant);
      return FlightTo(IndicatorType::Flower, &FlowerIndicatorSpawnableItem::flowerTarget, target,
                      [target] { target->OnCollected.Raise(); });
    }
    case Multiplier: return Flight<MultiplierIndicatorSpawnableItem>(IndicatorType::Multiplier);
    default: return nullptr;
  }
}

VisualBoardConfig TileBoardConfig(std::shared_ptr<const VisualLayerConfig> config,
                                  std::vector<MechanicBlockTypes> layers,
                                  std::vector<Layered::TileArchetype> archetypes) {
  VisualBoardConfig board{.Layers = std::move(layers), .TileArchetypes = std::move(archetypes)};
  board.tileSprite = [config](MechanicBlockTypes type, Layered::TileVariant variant) {
    return TileSprite(*config, type, variant);
  };
  board.indicatorItem = [config](MechanicBlockTypes type, Layered::TileVariant variant) {
    return TileIndicatorItem(*config->TargetDataModels, type, variant);
  };
  return board;
}

}  // namespace Kestrel::Visuals
