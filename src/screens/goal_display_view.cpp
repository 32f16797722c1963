#include "screens/goal_display_view.h"

#include "engine/ui/group.h"
#include "engine/ui/layout.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/score_goal_views.h"
#include "gameplay/presentation/goal_indicators.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/presentation/visuals/indicator_spawner.h"
#include "gameplay/scoring/mode_ctrls.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "screens/board_view.h"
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

// The start pop-up's item of a score goal: the score to reach, which flies into the bar.
Node& BuildScoreItem(Node& parent) {
  Node& node = parent.AddChild("ScoreItem").Place({}, Vec2(kItemSize));
  auto& item = node.Add<ScoreHudItemViewCtrl>();
  item.canvasGroup = node.Add<Group>(0);
  Ui::At(Ui::Icon(node, "Icon", "icons/goal_score", 150), Anchor::Center, {0, 30});
  const GoalItemParts parts = AddGoalItemParts(node, item);
  item.goalTargetText =
      Ui::At(Ui::Label(parts.info, "Count", "", Theme::kNumber.Sized(64).Outlined(), 320), Anchor::Bottom, {0, 6});
  item.tick = Ui::At(Ui::Icon(parts.done, "Tick", "ui/goal_tick", 96), Anchor::BottomRight, {-20, 30});
  return node;
}

Node& BuildRow(Node& parent) {
  Node& row = parent.AddChild("Row").Place({}, {0, kItemSize});
  auto& layout = row.Add<Row>(28);
  layout.fit = Fit::Width;
  return row;
}

// The HUD's generators, which the end screens share: every goal kind but the score, whose bar is the HUD's own.
std::vector<Handle<GoalHudGeneratorCtrl>> AddHudGenerators(Node& node) {
  std::vector<Handle<GoalHudGeneratorCtrl>> generators;
  ForEachViews(MechanicsInViewOrder(), [&](const MechanicViews& views) {
    if (views.addGoalItems) generators.emplace_back(views.addGoalItems(node));
  });
  return generators;
}

GoalHudCtrl& BuildHud(Node& screen) {
  Node& canvas = Palefern::AddCanvas(screen, "GoalHud", CanvasLayer::GameHud);
  canvas.Add<GoalsSortingLayerOrderer>().canvas = canvas.Get<Canvas>();
  Node& hud = canvas.AddChild("Hud").Place(Anchor::Top, kHudPlace, kHudSize).SetActive(false);
  canvas.Add<SetObjectActiveInModes>(hud, GameModes::Journey, true);
  hud.Add<Image>("ui/goal_hud");
  // Unseen under the start pop-up, whose goals then fly into it: an empty frame would show meanwhile.
  hud.Add<Group>(0);
  auto& goals = hud.Add<GoalHudCtrl>();
  goals.scoreHudCtrl = BuildScoreBar(hud);
  Node& frame = hud.AddChild("Frame").Stretch();
  ForEachViews(MechanicsInViewOrder(), [&hud, &frame](const MechanicViews& views) {
    if (views.addToGoalHud) views.addToGoalHud(hud, frame);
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
  ForEachViews(AllMechanics(), [&](const MechanicViews& views) {
    if (views.goalKindSlot) panel.*views.goalKindSlot = kind(std::string(views.goalKindTerm));
  });

  Node& targets = general.AddChild("Targets").Place({}, {Theme::kContentWidth, kItemSize});
  targets.Add<Column>(0).fit = Fit::Height;  // The card grows with the rows.
  auto& list = targets.Add<GoalHudCtrl>();
  list.goalsRowContainer = targets;
  list.rowTemplate = BuildRow;
  list.goalHudGeneratorCtrls = {AddGoalGenerator(holder, "score", BuildScoreItem)};
  std::ranges::copy(AddHudGenerators(holder), std::back_inserter(list.goalHudGeneratorCtrls));
  list.goalsPerRow = 3;
  list.goalsDisplayDelay = 0;
  list.displayGoalsImmediately = list.isGoalPopup = list.adjustGoalScale = true;

  auto& fly = holder.Add<FlyGoalsToHudCtrl>();
  fly.goalsParentContainer = targets;
  fly.detachedGoalsContainer = Palefern::AddCanvas(screen, "FlyingGoals", CanvasLayer::GameGoals);

  // The goals leave the pop-up before it closes.
  popup.onPopupComplete.Subscribe(popup, [&popup, &fly, &hud] {
    Tweens::Fade(*hud.GetNode().Get<Group>(), 1, 0.25f);
    fly.FlyGoalsToHud();
    hud.DisplayGoals();
    popup.goalCanvasParent->SetActive(false);
  });
}

// The points take off over the dropped shape, far enough inside the board that their text stays on it.
constexpr Vec2 kPointsReach{180, 80};

Node& BuildScorePoints(Node& parent, Handle<Node> board) {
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
  points.board = std::move(board);
  points.reach = kPointsReach;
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

void BuildIndicators(Node& screen, GridEventsCtrl& gridEvents, Node& board, ScoreGoalHudCtrl& scoreBar) {
  Node& container = Palefern::AddCanvas(screen, "GoalIndicators", CanvasLayer::GameIndicators);
  // The spawn controller may switch its own object off, so the pools live beside it.
  Node& pools = container.AddChild("Pools");
  auto& spawner = container.AddChild("MechanicIndicators").Add<GameMechanicIndicatorSpawnCtrl>();
  spawner.scoreGoalHudCtrl = scoreBar;
  const Handle<Node> onBoard(board);
  const auto points = [onBoard](Node& parent) -> Node& { return BuildScorePoints(parent, onBoard); };
  spawner.indicatorPools = {AddIndicatorPool(pools, container, IndicatorType::Score, points, 4),
                            AddIndicatorPool(pools, container, IndicatorType::Multiplier, BuildMultiplierPop, 8)};
  ForEachViews(MechanicsInViewOrder(), [&](const MechanicViews& views) {
    if (views.indicatorItem)
      spawner.indicatorPools.emplace_back(
          AddIndicatorPool(pools, container, views.indicator, views.indicatorItem, views.mostIndicators));
  });
  IndicatorParts parts{container, pools};
  ForEachViews(MechanicsInViewOrder(), [&parts](const MechanicViews& views) {
    if (views.addIndicators) views.addIndicators(parts);
  });
  // The layered engine's clips send theirs through a spawner of their own, from the same pools and the mechanics' own.
  container.Add<IndicatorSpawner>().indicatorPools = pools.FindAll<IndicatorPoolCtrl>(Search::IncludeInactive);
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

void BuildGoalDisplay(Node& screen, GridEventsCtrl& gridEvents, Node& board, LevelGoalBaseCtrl& goalPanel) {
  GoalHudCtrl& hud = BuildHud(screen);
  BuildPopup(screen, hud, goalPanel);
  BuildIndicators(screen, gridEvents, board, *hud.scoreHudCtrl);
}

}  // namespace Kestrel
