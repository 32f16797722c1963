// The pieces that the mechanics' views are built from; each mechanic's folder fills in its `MechanicViews`
// (gameplay/core/mechanic_view_table.h) with them.
#pragma once

#include "engine/ui/group.h"
#include "engine/ui/particles.h"
#include "gameplay/core/mechanic_view_table.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/presentation/goal_indicators.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/widget_basics.h"
#include "prelude.h"

namespace Kestrel {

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
