#include "screens/goal_display_view.h"

#include "engine/ui/layout.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/grid.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/mechanics/boxes/box_views.h"
#include "gameplay/mechanics/butterflies/butterfly_views.h"
#include "gameplay/mechanics/curtains/curtain_views.h"
#include "gameplay/mechanics/fireworks/fireworks_views.h"
#include "gameplay/mechanics/flowers/flower_views.h"
#include "gameplay/mechanics/gems/gem_goal_views.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/goal_indicators.h"
#include "gameplay/mechanics/goal_movers.h"
#include "gameplay/mechanics/score_goal_views.h"
#include "gameplay/presentation/sound_cues.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/mode_ctrls.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "screens/board_view.h"
#include "screens/mechanic_views.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"

namespace Kestrel {
namespace {

using Palefern::CanvasLayer;

// Where the score stands in a classic game: between the buttons in the corners, above the board.
constexpr Vec2 kHudPlace{0, -272}, kHudSize{760, 176};
constexpr float kBarLeft = -196, kBarWidth = 440, kBarHeight = 60, kBarInset = 8, kBarY = -26;
constexpr float kItemSize = 220;

// A level of many goals keeps them all inside the frame, shrunk about its middle. A row is taller than the frame, but
// its items are not.
class ShrinkRowsIntoFrame : public Component {
 public:
  explicit ShrinkRowsIntoFrame(Node& rows) : rows_(rows) {}

 private:
  void LateUpdate() override {
    float width = 0;
    for (const auto& row : rows_->Children()) width = std::max(width, row->RectSize().x);
    const Vec2 content = Vec2(width, rows_->RectSize().y) * rows_->scale;
    const float across = content.x > kHudSize.x ? kHudSize.x / content.x : 1;
    const float down = content.y > kItemSize ? kHudSize.y / content.y : 1;
    GetNode().scale = Vec2(std::min(across, down));
  }

  Handle<Node> rows_;
};

}  // namespace

ParticleSystem& AddTrail(Node& parent, Color color) {
  return parent.AddChild("Trail").Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                       .additive = true,
                                                                       .worldSpace = true,
                                                                       .rateOverDistance = 0.03f,
                                                                       .lifetime = {0.25f, 0.45f},
                                                                       .speed = {20, 140},
                                                                       .size = {30, 60},
                                                                       .startColor = {color, kWhite},
                                                                       .sizeOverLife = Curve::Linear(1, 0)});
}

ParticleSystem& AddBurst(Node& parent, Color color) {
  return parent.AddChild("Burst").Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                       .additive = true,
                                                                       .bursts = {{.count = 12}},
                                                                       .lifetime = {0.3f, 0.6f},
                                                                       .speed = {250, 700},
                                                                       .size = {26, 56},
                                                                       .startColor = {color, kWhite},
                                                                       .drag = 4,
                                                                       .sizeOverLife = Curve::Linear(1, 0)});
}

namespace {

// The bar of a score goal: the points so far against the goal, and a tick once it is met.
ScoreGoalHudCtrl& BuildScoreBar(Node& hud) {
  Node& node = hud.AddChild("ScoreGoal").Stretch().SetActive(false);
  auto& bar = node.Add<ScoreGoalHudCtrl>();
  Image& icon = Ui::At(Ui::Icon(node, "Icon", "icons/goal_score", 124), Anchor::Left, {84, 0});
  bar.goalTargetArea = icon.GetNode();
  bar.scoreLandedEffect = AddBurst(icon.GetNode(), Theme::kAccent);

  Node& track = node.AddChild("Track").Place({kBarLeft + kBarWidth / 2, kBarY}, {kBarWidth, kBarHeight});
  track.Add<Image>("ui/bar_track");
  Node& fill = track.AddChild("Fill").Place(Anchor::Left, {kBarInset, 0}, {0, kBarHeight - 2 * kBarInset});
  fill.pivot = Anchor::Left;
  fill.Add<Image>("ui/goal_bar_fill");
  bar.progressBar = fill;
  bar.widthAtStart = kBarHeight - 2 * kBarInset;  // No less than its round ends.
  bar.widthAtEnd = kBarWidth - 2 * kBarInset;
  bar.duration = 0.45f;

  const float textY = kBarY + 62;
  Text& score = Ui::Label(node, "Score", "0", Theme::kNumber.Colored(kWhite), 240);
  Ui::At(score, Anchor::Center, {kBarLeft + 120, textY}).style.align = Anchor::Left;
  Text& goal = Ui::Label(node, "Goal", "", Theme::kNumber, 220);
  Ui::At(goal, Anchor::Center, {kBarLeft + kBarWidth - 110, textY}).style.align = Anchor::Right;
  bar.scoreText = score;
  bar.goalText = goal;

  Node& reached = Ui::At(Ui::Icon(node, "Reached", "ui/goal_tick", 104), Anchor::Right, {-62, -4}).GetNode();
  AddBurst(reached, Color::Hex(0x3ECF7A)).settings.playOnEnable = true;
  Ui::SpringIn(reached, 0, 0.2f);
  bar.goalReachedCircle = reached;
  return bar;
}

struct ItemParts {
  Node &info, &done;
};

// Over an item's picture, its count while the target is open and its tick once met; and the movers that fly it from
// the pop-up to the HUD.
ItemParts AddItemParts(Node& node, GoalHudItemViewCtrl& item) {
  Node& info = node.AddChild("Info").Stretch();
  item.infoCanvasGroup = info.Add<Group>();
  item.goalInProgressParent = info;
  Node& done = node.AddChild("Done").Stretch().SetActive(false);
  item.goalCompleteParent = done;
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {
      .Duration = 0.55f, .Ease = Ease::InOutCubic, .UseSpeedInsteadOfDuration = false, .ArcWidth = 320};
  node.Add<LevelGoalScaleCtrl>().scaleData = ScaleSequencerCommandData{.duration = 0.55f, .ease = Ease::InOutCubic};
  return {info, done};
}

// The start pop-up's item of a score goal: the score to reach, which flies into the bar.
Node& BuildScoreItem(Node& parent) {
  Node& node = parent.AddChild("ScoreItem").Place({}, Vec2(kItemSize));
  auto& item = node.Add<ScoreHudItemViewCtrl>();
  item.canvasGroup = node.Add<Group>(0);
  Ui::At(Ui::Icon(node, "Icon", "icons/goal_score", 150), Anchor::Center, {0, 30});
  const ItemParts parts = AddItemParts(node, item);
  item.goalTargetText =
      Ui::At(Ui::Label(parts.info, "Count", "", Theme::kNumber.Sized(64).Outlined(), 320), Anchor::Bottom, {0, 6});
  item.tick = Ui::At(Ui::Icon(parts.done, "Tick", "ui/goal_tick", 96), Anchor::BottomRight, {-20, 30});
  return node;
}

// Its sprite is the collectable's, set when it is known.
Image& Picture(Node& parent, float size) {
  Image& image = parent.AddChild("Picture").Place({}, Vec2(size)).Add<Image>();
  image.preserveAspect = true;
  return image;
}

// A collectable's target: its picture, and the count still missing or a tick. In the pop-up it flies to its row in
// the HUD.
template <class Item>
Node& AddCollectableItem(Node& parent, std::string name, const std::function<Image&(Node&, Item&)>& picture) {
  Node& node = parent.AddChild(std::move(name)).Place({}, Vec2(150));
  auto& item = node.Add<Item>();
  item.canvasGroup = node.Add<Group>(0);
  picture(node, item);
  const ItemParts parts = AddItemParts(node, item);
  Text& count = Ui::Label(parts.info, "Count", "", Theme::kNumber.Colored(kWhite).Outlined(), 120);
  item.goalTargetText = Ui::At(count, Anchor::BottomRight, {-28, 22});
  item.tick = Ui::At(Ui::Icon(parts.done, "Tick", "ui/goal_tick", 72), Anchor::BottomRight, {-28, 28});
  return node;
}

template <class Item>
Node& BuildPictureItem(Node& parent, std::string name) {
  return AddCollectableItem<Item>(parent, std::move(name),
                                  [](Node& node, Item& item) -> Image& { return *(item.image = Picture(node, 112)); });
}

Node& BuildGemItem(Node& parent) { return BuildPictureItem<GemHudItemViewCtrl>(parent, "GemItem"); }
Node& BuildAppleItem(Node& parent) { return BuildPictureItem<AppleHudItemViewCtrl>(parent, "AppleItem"); }
Node& BuildBalloonItem(Node& parent) { return BuildPictureItem<BalloonHudItemViewCtrl>(parent, "BalloonItem"); }
Node& BuildButterflyItem(Node& parent) { return BuildPictureItem<ButterflyHudItemViewCtrl>(parent, "ButterflyItem"); }

// A goal whose picture is known before the level: boxes and fireworks.
template <class Item>
Template IconItem(std::string name, std::string icon) {
  return [name, icon](Node& parent) -> Node& {
    return AddCollectableItem<Item>(parent, name, [&icon](Node& node, Item&) -> Image& {
      Image& image = Ui::Icon(node, "Picture", icon, 104);
      image.preserveAspect = true;
      return image;
    });
  };
}

// It bursts from the bottom row, spins on its way up and lands in its row.
Node& BuildFlyingApple(Node& parent) {
  Node& node = parent.AddChild("FlyingApple").Place({}, Vec2(112));
  node.Add<PoolItemCtrl>().DisableAfter = 4;  // Longer than its flight, which it would cut short.
  auto& apple = node.Add<AppleProgressIndicatorCtrl>();
  apple.trailEffect = AddTrail(node, Color::Hex(0xFF9A9A));
  apple.shieldBreakEffect = AddBurst(node, Color::Hex(0xFFF0A0));
  apple.glow = Ui::Icon(node, "Glow", "fx/glow", 200, kWhite.WithAlpha(0.5f));
  apple.glow->additive = true;
  apple.image = Picture(node, 112);
  auto& landed = node.AddChild("Landed").Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                              .additive = true,
                                                                              .bursts = {{.count = 8}},
                                                                              .lifetime = {0.25f, 0.45f},
                                                                              .speed = {150, 420},
                                                                              .size = {22, 44},
                                                                              .startColor = {Theme::kAccent, kWhite},
                                                                              .drag = 4,
                                                                              .sizeOverLife = Curve::Linear(1, 0)});
  apple.landedEffect = landed;
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {.Duration = 0.6f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 340};
  apple.arcMoveCtrl = mover;
  apple.scaleCtrl = node.Add<LevelGoalScaleCtrl>();
  apple.scaleCtrl->scaleData = ScaleSequencerCommandData{.duration = 0.6f, .ease = Ease::InQuad};
  apple.moveDelay = 0.15f;
  auto& frames = apple.image->GetNode().Add<CanvasImageSequencerCtrl>();
  frames.image = apple.image;
  frames.playbackFps = 14;
  frames.loopAnimation = true;
  frames.hideImageAtStart = false;
  apple.appleSpinCtrl = node.Add<AppleSpinCtrl>();
  apple.appleSpinCtrl->canvasImageSequencerCtrl = frames;
  apple.onSpawned.Subscribe(node, [&node] {
    node.scale = Vec2(1);
    node.rotation = 0;
    Tweens::Kill(node);
    Tweens::Punch(node, node.scale, Vec2(0.3f), 0.2f);
  });
  return node;
}

Node& BuildFlyingGem(Node& parent) {
  Node& node = parent.AddChild("FlyingGem").Place({}, Vec2(112));
  node.Add<PoolItemCtrl>().DisableAfter = 4;  // Longer than its flight, which it would cut short.
  auto& gem = node.Add<GemProgressIndicatorCtrl>();
  gem.trailEffect = AddTrail(node, kWhite);
  gem.glow = Ui::Icon(node, "Glow", "fx/glow", 220, kWhite.WithAlpha(0.6f));
  gem.glow->additive = true;
  gem.image = Picture(node, 112);
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {.Duration = 0.5f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 300};
  gem.arcMover = mover;
  gem.scaleMover = node.Add<LevelGoalScaleCtrl>();
  gem.scaleMover->scaleData = ScaleSequencerCommandData{.duration = 0.5f, .ease = Ease::InQuad};
  gem.onSpawned.Subscribe(node, [&node] {
    node.scale = Vec2(1);
    Tweens::Kill(node);
    Tweens::Punch(node, node.scale, Vec2(0.25f), 0.2f);
  });
  gem.onMoveCompleted.Subscribe(node, [&node] { node.SetActive(false); });
  return node;
}

Node& BuildFlowerItem(Node& parent) { return BuildPictureItem<FlowerHudItemViewCtrl>(parent, "FlowerItem"); }

// Movers and sparkles of an indicator that flies along an arc; it goes back to its pool on landing.
template <class Indicator>
Indicator& AddArcFlight(Node& node, float seconds, Color trail) {
  node.Add<PoolItemCtrl>().DisableAfter = 4;  // Longer than its flight, which it would cut short.
  auto& indicator = node.Add<Indicator>();
  indicator.trailEffect = AddTrail(node, trail);
  indicator.landedEffect = AddBurst(node, trail);
  indicator.glow = Ui::Icon(node, "Glow", "fx/glow", node.size.x * 2, kWhite.WithAlpha(0.6f));
  indicator.glow->additive = true;
  indicator.image = Picture(node, node.size.x);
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

Node& BuildFlyingFlower(Node& parent) {
  Node& node = parent.AddChild("FlyingFlower").Place({}, Vec2(120));
  AddArcFlight<FlowerProgressIndicatorCtrl>(node, 0.55f, Color::Hex(0x94F0B6));
  return node;
}

Node& BuildFlyingCurtainBlock(Node& parent) {
  Node& node = parent.AddChild("FlyingCurtainBlock").Place({}, Vec2(kCellSize));
  auto& block = AddArcFlight<CurtainBlockProgressIndicatorCtrl>(node, 0.45f, kWhite);
  block.blockSprites = BlockImages();
  block.rotateToMoveDirection = true;
  return node;
}

Node& BuildRow(Node& parent) {
  Node& row = parent.AddChild("Row").Place({}, {0, kItemSize});
  auto& layout = row.Add<Row>(28);
  layout.fit = Fit::Width;
  return row;
}

template <class Generator = GoalHudGeneratorCtrl>
GoalHudGeneratorCtrl& AddGenerator(Node& node, std::string key, Template item) {
  auto& generator = node.AddChild(key + "Items").Add<Generator>();
  generator.goalTypes = {std::move(key)};
  generator.itemTemplate = std::move(item);
  return generator;
}

// The generators of the mechanics' goal items, beside the gem's.
std::vector<Handle<GoalHudGeneratorCtrl>> AddMechanicGenerators(Node& node) {
  return {AddGenerator(node, "box", IconItem<BoxHudItemViewCtrl>("BoxItem", "boxes/box_1")),
          AddGenerator(node, "fireworks", IconItem<FireworksHudItemViewCtrl>("FireworksItem", "fireworks/crate")),
          AddGenerator(node, "balloon", BuildBalloonItem), AddGenerator(node, "flower", BuildFlowerItem)};
}

// The HUD's generators, which the end screens share: every goal kind but the score, whose bar is the HUD's own.
std::vector<Handle<GoalHudGeneratorCtrl>> AddHudGenerators(Node& node) {
  std::vector<Handle<GoalHudGeneratorCtrl>> generators = {
      AddGenerator(node, "gem", BuildGemItem), AddGenerator(node, "apple", BuildAppleItem),
      AddGenerator<ButterflyHudGeneratorCtrl>(node, "butterfly", BuildButterflyItem)};
  std::ranges::copy(AddMechanicGenerators(node), std::back_inserter(generators));
  return generators;
}

GoalHudCtrl& BuildHud(Node& screen) {
  Node& canvas = Palefern::AddCanvas(screen, "GoalHud", CanvasLayer::GameHud);
  canvas.Add<GoalsSortingLayerOrderer>().canvas = canvas.Get<Canvas>();
  Node& hud = canvas.AddChild("Hud").Place(Anchor::Top, kHudPlace, kHudSize).SetActive(false);
  canvas.Add<SetObjectActiveInModes>(hud, GameModes::Journey, true);
  hud.Add<Image>("ui/goal_hud");
  auto& goals = hud.Add<GoalHudCtrl>();
  goals.scoreHudCtrl = BuildScoreBar(hud);
  Node& frame = hud.AddChild("Frame").Stretch();
  // The rows shine once the rules have counted every gem that the level asks for.
  ParticleSystem& shine = AddBurst(frame, kWhite);
  hud.Add<GemGoalHudCtrl>().onGoalReached.Subscribe(hud, [&shine] {
    shine.Play();
    WithAudio(&AudioManager::PlayGemSheen);
  });
  Node& rows = frame.AddChild("Rows").Place({}, {kHudSize.x, kItemSize});
  rows.Add<Column>(0).fit = Fit::Height;
  frame.Add<ShrinkRowsIntoFrame>(rows);
  goals.goalsRowContainer = rows;
  goals.rowTemplate = BuildRow;
  goals.goalsPerRow = 8;  // One row, shrunk to the frame's width, is larger than two.
  goals.adjustGoalScale = true;
  goals.goalHudGeneratorCtrls = AddHudGenerators(hud);
  return goals;
}

void BuildPopup(Node& screen, GoalHudCtrl& hud, LevelGoalBaseCtrl& panel) {
  Ui::DialogParts dialog = Ui::Dialog(screen, "GoalPopup", Term("Goals/Title"));
  // Numbered as the end screen numbers it.
  const int level = SagaState::IsSagaEnabled() ? SagaState::GetLevelIdx() : JourneyState::CurrentLevelIndex();
  dialog.title.SetTerm("Goals/Title").SetParameter({"NUM", level + 1});
  Node& holder = screen.AddChild("GoalPopupCtrl");
  auto& popup = holder.Add<GoalPopupCtrl>();
  popup.goalCanvasParent = dialog.root;

  popup.classicHeader = Ui::Label(dialog.content, "FirstGame", Term("Goals/FirstGame"), Theme::kBody).GetNode();
  Node& general = Ui::Stack(dialog.content, "Goals", 12);
  popup.generalGoalParent = general;

  Node& kinds = Ui::Stack(general, "Kinds", 0);
  panel.targetsCanvasObj = kinds;
  const auto kind = [&](std::string name) -> Node& {
    return Ui::Label(kinds, name, Term("Goals/" + name), Theme::kQuiet).GetNode();
  };
  panel.targetScoreContainer = kind("Score");
  panel.targetGemsContainer = kind("Gems");
  panel.targetBalloonsContainer = kind("Balloons");
  panel.targetFireworksContainer = kind("Fireworks");
  panel.targetButterfliesContainer = kind("Butterflies");

  Node& targets = general.AddChild("Targets").Place({}, {Theme::kContentWidth, kItemSize});
  targets.Add<Column>(0).fit = Fit::Height;  // The card grows with the rows.
  auto& list = targets.Add<GoalHudCtrl>();
  list.goalsRowContainer = targets;
  list.rowTemplate = BuildRow;
  list.goalHudGeneratorCtrls = {AddGenerator(holder, "score", BuildScoreItem),
                                AddGenerator(holder, "gem", BuildGemItem),
                                AddGenerator(holder, "apple", BuildAppleItem),
                                AddGenerator<ButterflyHudGeneratorCtrl>(holder, "butterfly", BuildButterflyItem)};
  std::ranges::copy(AddMechanicGenerators(holder), std::back_inserter(list.goalHudGeneratorCtrls));
  list.goalsPerRow = 3;
  list.goalsDisplayDelay = 0;
  list.displayGoalsImmediately = list.isGoalPopup = list.adjustGoalScale = true;

  auto& fly = holder.Add<FlyGoalsToHudCtrl>();
  fly.goalsParentContainer = targets;
  fly.detachedGoalsContainer = Palefern::AddCanvas(screen, "FlyingGoals", CanvasLayer::GameGoals);

  // The goals leave the pop-up before it closes.
  popup.onPopupComplete.Subscribe(popup, [&popup, &fly, &hud] {
    fly.FlyGoalsToHud();
    hud.DisplayGoals();
    popup.goalCanvasParent->SetActive(false);
  });
}

Node& BuildScorePoints(Node& parent) {
  Node& node = parent.AddChild("ScorePoints");
  node.Add<PoolItemCtrl>().DisableAfter = 4;  // Longer than its flight, which it would cut short.
  AddTrail(node, Theme::kAccent);
  Text& text = Ui::Label(node, "Points", "", Theme::kHeadline.Sized(88).Colored(kWhite), 400);
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {
      .Delay = 0.35f, .Duration = 0.45f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 260};
  auto& points = node.Add<ScoreProgressIndicatorCtrl>();
  points.arcMover = mover;
  points.scoreSpawnYOffset = 0;  // Where the classic game's points stand, below the streak's word.
  points.text = text;
  points.onSpawned.Subscribe(node, [&node] {
    Tweens::Kill(node);
    Tweens::Scale(node, 1, 0.22f).From(0.2f).SetEase(Ease::OutBack);
  });
  points.onMoveCompleted.Subscribe(node, [&node] { node.SetActive(false); });
  return node;
}

// The x2 block of a cleared line swells and fades where it was.
Node& BuildMultiplierPop(Node& parent) {
  Node& node = parent.AddChild("Multiplier");
  node.Add<PoolItemCtrl>().DisableAfter = 1;
  Image& block = Ui::Icon(node, "Block", "blocks/x2", 128);
  AddBurst(node, Theme::kAccent);
  auto& pop = node.Add<MultiplierIndicatorCtrl>();
  pop.onSpawned.Subscribe(node, [&node, &block] {
    Tweens::Kill(node);
    Tweens::Kill(block);
    Tweens::Scale(node, 1.5f, 0.5f).From(0.9f).SetEase(Ease::OutQuad);
    block.color = kWhite;
    Tweens::Fade(block, 0, 0.5f).SetEase(Ease::InQuad);
    if (auto* burst = node.Find<ParticleSystem>()) burst->Play();
  });
  return node;
}

// A pool holds as many as one move can send at once: a clear of two lines through gems sends up to sixteen.
IndicatorPoolCtrl& AddPool(Node& pools, Node& container, IndicatorType type, Template item, int most) {
  auto& pool = pools.AddChild(std::string(EnumName(type))).Add<IndicatorPoolCtrl>();
  pool.indicatorTypes = type;
  pool.PoolContainer = container;
  pool.poolItemTemplate = std::move(item);
  pool.minPooledObjects = std::min(4, most);
  pool.maxPooledObjects = most;
  return pool;
}

void BuildIndicators(Node& screen, GridEventsCtrl& gridEvents, ScoreGoalHudCtrl& scoreBar) {
  Node& container = Palefern::AddCanvas(screen, "GoalIndicators", CanvasLayer::GameIndicators);
  // The spawn controller may switch its own object off, so the pools live beside it.
  Node& pools = container.AddChild("Pools");
  auto& spawner = container.AddChild("MechanicIndicators").Add<GameMechanicIndicatorSpawnCtrl>();
  spawner.scoreGoalHudCtrl = scoreBar;
  spawner.indicatorPools = {AddPool(pools, container, IndicatorType::Score, BuildScorePoints, 4),
                            AddPool(pools, container, IndicatorType::Multiplier, BuildMultiplierPop, 8),
                            AddPool(pools, container, IndicatorType::Gem, BuildFlyingGem, 16),
                            AddPool(pools, container, IndicatorType::Firework, BuildFlyingFirework, 8),
                            AddPool(pools, container, IndicatorType::Balloon, BuildRisingBalloon, 16),
                            AddPool(pools, container, IndicatorType::Flower, BuildFlyingFlower, 16),
                            AddPool(pools, container, IndicatorType::CurtainBlock, BuildFlyingCurtainBlock, 16)};
  container.AddChild("AppleIndicators").Add<AppleIndicatorSpawnCtrl>().indicatorPools = {
      AddPool(pools, container, IndicatorType::Apple, BuildFlyingApple, 16)};
  container.Add<BalloonPopCtrl>();
  gridEvents.shapeDroppedEvent.Subscribe(spawner, [&spawner](const std::vector<Cell>&, IData&, Node& shape) {
    spawner.OnShapeDropped(shape.WorldPosition());
  });
}

}  // namespace

GoalHudCtrl& BuildGoalsLeft(Node& parent, std::string name, Node* owner) {
  Node& node = parent.AddChild(std::move(name)).Place({}, {Theme::kContentWidth, kItemSize});
  node.Add<Column>(0).fit = Fit::Height;  // The panel grows with the rows.
  if (!owner) owner = &node;
  auto& goals = owner->Add<GoalHudCtrl>();
  goals.goalsRowContainer = node;
  goals.rowTemplate = BuildRow;
  goals.goalHudGeneratorCtrls = AddHudGenerators(*owner);
  goals.goalsPerRow = 4;
  goals.goalsDisplayDelay = 0.08f;
  // Its items register no HUD places, so nothing flies to them.
  goals.displayGameOverInfo = goals.displayGoalsImmediately = goals.adjustGoalScale = true;
  goals.isGoalPopup = false;
  return goals;
}

void BuildGoalDisplay(Node& screen, GridEventsCtrl& gridEvents, LevelGoalBaseCtrl& goalPanel) {
  GoalHudCtrl& hud = BuildHud(screen);
  BuildPopup(screen, hud, goalPanel);
  BuildIndicators(screen, gridEvents, *hud.scoreHudCtrl);
}

}  // namespace Kestrel
