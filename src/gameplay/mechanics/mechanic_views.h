// What a mechanic looks and sounds like, described once beside its rules: each mechanic's folder fills in its
// `MechanicViews`, and the screens that build the board, the goals and the sound walk the mechanics and call what each
// has. A part that a mechanic lacks is null. Below that, the pieces that the mechanics' views are built from.
#pragma once

#include "engine/ui/group.h"
#include "engine/ui/particles.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/goal_indicators.h"
#include "gameplay/mechanics/goal_movers.h"
#include "gameplay/mechanics/mechanic.h"
#include "gameplay/presentation/widget_basics.h"
#include "prelude.h"

namespace Kestrel {

class AudioManager;
class BaseSpecialMechanicSpawnCtrl;
class BlockCtrl;
class GridCtrl;
class GridTileUiPreviewCtrl;
struct ShapeImageLutDataModel;

// A board cell, on the screen.
inline constexpr float kCellSize = 128;
// The plain blocks' colours, in the order of their cell values from 1.
inline constexpr std::array<std::string_view, 8> kBlockColours{"blue",   "green",  "violet", "yellow",
                                                               "orange", "indigo", "red",    "gold"};

// The board's views are added layer by layer, each layer for every mechanic in turn, so that what comes later is
// drawn over what came before.
enum class BoardLayer {
  Spawners,  // The controllers that put its views on the board, and the containers that belong to them alone.
  OverBlocks,
  Covers,   // Over what lies on the blocks.
  OverAll,  // Over the covers.
};

struct BoardParts {
  Node& board;      // As large as the grid, and around it.
  Node& mechanics;  // Where the special mechanics' spawners put their views.
  GridCtrl& grid;
  std::vector<Handle<BaseSpecialMechanicSpawnCtrl>>& spawners;  // The board's special mechanics, in their order.
};

// Where what flies to the goals lives: the container of the flights and the node of the pools.
struct IndicatorParts {
  Node& container;
  Node& pools;
};

struct MechanicViews {
  // Its part of one layer of the board.
  void (*addToBoard)(BoardParts& board, BoardLayer layer) = nullptr;
  // How it shows on a block of a drawn shape as the block is made, and on a tile that previews a shape.
  void (*dressBlock)(BlockCtrl& block) = nullptr;
  void (*dressTilePreview)(GridTileUiPreviewCtrl& preview) = nullptr;
  // Its pictures among those of the cells' values (BlockImages), by value.
  void (*addBlockPictures)(std::vector<Sprite>& pictures) = nullptr;
  // Its tiles on the layered engine are its kinds' TileViews (tile_views.h).

  // Its part of the HUD of a level's goals, over the frame and under the rows of items.
  void (*addToGoalHud)(Node& hud, Node& frame) = nullptr;
  // The generator of its goal items under the holder: in the HUD, the start pop-up and the end screens.
  GoalHudGeneratorCtrl& (*addGoalItems)(Node& holder) = nullptr;
  // The start pop-up's line that names a level of its one goal: its term under "Goals/" and the panel's slot.
  std::string_view goalKindTerm;
  Handle<Node> LevelGoalBaseCtrl::* goalKindSlot = nullptr;

  // What flies from the board to its goals, pooled beside the other mechanics' for their shared spawner: as many as
  // one move can send at once.
  IndicatorType indicator = IndicatorType::None;
  Node& (*indicatorItem)(Node& parent) = nullptr;
  int mostIndicators = 16;
  // Its own spawners and listeners of what flies, added after the shared pools.
  void (*addIndicators)(IndicatorParts& parts) = nullptr;

  void (*fillCues)(AudioManager& audio) = nullptr;  // Its slots of the scene's audio manager.

  // Puts the shared spawner on its collected events, each turned into a flight, or (`on` false) takes it off them.
  void (*watchCollected)(IndicatorSpawnCtrl& spawner, bool on) = nullptr;
  // Watched in every journey level; a level whose board holds its layer needs the spawner whatever its goals.
  bool watchedInEveryLevel = false;
  // A level of its one goal, without a list of goals, keeps the spawner on though it sends nothing through it.
  bool keepsSpawnerOn = false;
};

// In the order in which their goal items are generated, and their flights pooled.
MechanicList MechanicsInViewOrder();
// In the order in which their views are added to each layer of the board.
MechanicList MechanicsOnBoard();
// For each mechanic in that order that has views.
void ForEachViews(MechanicList mechanics, const std::function<void(const MechanicViews&)>& each);

// The pictures of the cells' values: the blocks, and what the board draws in their place.
std::shared_ptr<const ShapeImageLutDataModel> BlockImages();

// The sparkles that follow what flies to the goals, and those that burst where it lands.
ParticleSystem& AddTrail(Node& parent, Color color);
ParticleSystem& AddBurst(Node& parent, Color color);

// Particles of their own, on a new node.
ParticleSystem& AddParticles(Node& parent, std::string name, ParticleSettings settings);
// A burst of that many sparkles.
ParticleSettings Sparkles(int count);

// A pool of what flies to the goals, of the kinds in `type`.
IndicatorPoolCtrl& AddIndicatorPool(Node& pools, Node& container, IndicatorType type, Template item, int most);

// Its sprite is the collectable's, set when it is known.
Image& GoalPicture(Node& parent, float size);

struct GoalItemParts {
  Node &info, &done;
};

// Over an item's picture, its count while the target is open and its tick once met; and the movers that fly it from
// the pop-up to the HUD.
GoalItemParts AddGoalItemParts(Node& node, GoalHudItemViewCtrl& item);

// A collectable's target: its picture, and the count still missing or a tick. In the pop-up it flies to its row in
// the HUD.
template <class Item>
Node& AddCollectableItem(Node& parent, std::string name, const std::function<Image&(Node&, Item&)>& picture) {
  Node& node = parent.AddChild(std::move(name)).Place({}, Vec2(150));
  auto& item = node.Add<Item>();
  item.canvasGroup = node.Add<Group>(0);
  picture(node, item);
  const GoalItemParts parts = AddGoalItemParts(node, item);
  Text& count = Ui::Label(parts.info, "Count", "", Theme::kNumber.Colored(kWhite).Outlined(), 120);
  item.goalTargetText = Ui::At(count, Anchor::BottomRight, {-28, 22});
  item.tick = Ui::At(Ui::Icon(parts.done, "Tick", "ui/goal_tick", 72), Anchor::BottomRight, {-28, 28});
  return node;
}

// An item whose picture is the collectable's.
template <class Item>
Node& BuildPictureItem(Node& parent, std::string name) {
  return AddCollectableItem<Item>(
      parent, std::move(name), [](Node& node, Item& item) -> Image& { return *(item.image = GoalPicture(node, 112)); });
}

// An item whose picture is known before the level.
template <class Item>
Node& BuildIconItem(Node& parent, std::string name, std::string_view icon) {
  return AddCollectableItem<Item>(parent, std::move(name), [icon](Node& node, Item&) -> Image& {
    Image& image = Ui::Icon(node, "Picture", icon, 104);
    image.preserveAspect = true;
    return image;
  });
}

template <class Generator = GoalHudGeneratorCtrl>
GoalHudGeneratorCtrl& AddGoalGenerator(Node& node, std::string key, Template item) {
  auto& generator = node.AddChild(key + "Items").Add<Generator>();
  generator.goalTypes = {std::move(key)};
  generator.itemTemplate = std::move(item);
  return generator;
}

// A goal key spelled as a template argument.
template <std::size_t size>
struct GoalKey {
  constexpr GoalKey(const char (&text)[size]) { std::ranges::copy(text, chars); }
  char chars[size];
};

// A mechanic's `addGoalItems`: the generator of the goal items under `key`, each item built by `item`.
template <GoalKey key, Node& (*item)(Node&), class Generator = GoalHudGeneratorCtrl>
GoalHudGeneratorCtrl& GoalItems(Node& holder) {
  return AddGoalGenerator<Generator>(holder, key.chars, item);
}

// A special mechanic's spawner on the board, in the board's list of them.
template <class Spawner>
Spawner& AddSpawner(BoardParts& board) {
  auto& spawner = board.board.Add<Spawner>();
  board.spawners.emplace_back(spawner);
  return spawner;
}

// Movers and sparkles of an indicator that flies along an arc; it goes back to its pool on landing.
template <class Indicator>
Indicator& AddArcFlight(Node& node, float seconds, Color trail) {
  node.Add<PoolItemCtrl>().DisableAfter = 4;  // Longer than its flight, which it would cut short.
  auto& indicator = node.Add<Indicator>();
  indicator.trailEffect = AddTrail(node, trail);
  indicator.landedEffect = AddBurst(node, trail);
  indicator.glow = Ui::Icon(node, "Glow", "fx/glow", node.size.x * 2, kWhite.WithAlpha(0.6f));
  indicator.glow->additive = true;
  indicator.image = GoalPicture(node, node.size.x);
  indicator.rotateToMoveDirection = false;
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {.Duration = seconds, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 300};
  mover.onMoveCompleted.Subscribe(node, [&node] { After(node, 0.35f, [&node] { node.SetActive(false); }); });
  indicator.arcMoveCtrl = mover;
  indicator.scaleCtrl = node.Add<LevelGoalScaleCtrl>();
  indicator.scaleCtrl->scaleData = ScaleSequencerCommandData{.duration = seconds, .ease = Ease::InQuad};
  indicator.onSpawned.Subscribe(node, [&node] {
    node.scale = Vec2(1);
    Tweens::Kill(node);
    Tweens::Punch(node, node.scale, Vec2(0.25f), 0.2f);
  });
  return indicator;
}

}  // namespace Kestrel
