/*
 * Builds the nodes that show boxes, fireworks and balloons, on the board, in the bank and in
 * flight. The builders make a node under the given parent, add its controllers and hand them the
 * images, particles and child nodes to work on. Boxes on the board and in the bank share one table
 * of looks, while the balloons' table is filled from their data. The spawners are given templates,
 * so a crate, a bunch or a burst is built when its template is called.
 */
#include "screens/mechanic_views.h"

#include "engine/anim/body2d.h"
#include "engine/ui/group.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/grid.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/mechanics/boxes/box_views.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/fireworks/fireworks_views.h"
#include "gameplay/mechanics/goal_movers.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/presentation/sound_cues.h"
#include "screens/board_view.h"
#include "screens/goal_display_view.h"
#include "screens/theme/widgets.h"

namespace Kestrel {
namespace {

constexpr Vec2 kCell{kCellSize};
constexpr Color kSplinters[] = {Color::Hex(0xF5C98E), Color::Hex(0xE2AD72), Color::Hex(0xCBD2EE)};

struct BoxLooksTable {
  BoxLooksTable() {
    auto& looks = *table;
    int layers = 0;
    // A braced list is evaluated from left to right, so the count goes up before the other two
    // values read it: the first entry becomes boxState1, 1 layer and boxes/box_1.
    for (BoxLutEntry* entry : {&looks.boxState1, &looks.boxState2, &looks.boxState3})
      *entry = {fmt::format("boxState{}", ++layers), layers, Sprite::Find(fmt::format("boxes/box_{}", layers))};
  }

  std::shared_ptr<BoxLutDataModel> table = std::make_shared<BoxLutDataModel>();
};

Node& BuildBoardBox(Node& parent) {
  Node& node = parent.AddChild("Box").Place({}, kCell);
  node.Add<BoxViewCtrl>().image = node.Add<Image>();
  return node;
}

// A crate of that many layers bursts into planks, more of them the stronger it was.
Template BoxBurst(int layers) {
  // The count is kept by value, since the template runs after this function has returned. It must
  // be 1 to 3, as it also picks one of the three splinter colours.
  return [layers](Node& parent) -> Node& {
    Node& node = parent.AddChild("BoxBurst");
    auto& effect = node.Add<BoxDamageEffectCtrl>();
    const Sprite plank = Sprite::Find(fmt::format("boxes/piece_{}", layers));
    const int count = 3 + layers;
    for (int index = 0; index < count; ++index) {
      // The planks share out a full circle: one layer gives 3 + 1 = 4 of them, at 0, 90, 180 and
      // 270 degrees, each 36 from the middle.
      const float angle = 2 * kPi * index / count;
      Node& piece = node.AddChild("Piece").Place(Vec2(std::cos(angle), std::sin(angle)) * 36.f, {56, 28});
      piece.rotation = angle / kDegreesToRadians;
      piece.Add<Image>(plank);
      auto& ctrl = piece.Add<BoxDamageEffectPieceCtrl>();
      ctrl.body = piece.Add<Body2D>();
      effect.pieces.push_back(ctrl);
    }
    effect.particles = AddBurst(node, kSplinters[layers - 1]);
    return node;
  };
}

// A crate of fireworks: it stays on its cell, and jolts as each firework leaves it.
Node& BuildFireworksCrate(Node& parent) {
  Node& node = parent.AddChild("FireworksCrate").Place({}, kCell);
  auto& crate = node.Add<FireworksCrateCtrl>();
  crate.crateImage = node.Add<Image>("fireworks/crate");
  crate.onFireworkReleased.Subscribe(node, [&node] {
    // A firework may leave while the last jolt still runs. Without the stop and the reset, the new
    // punch would start from a stretched crate and settle back to that size.
    Tweens::Kill(node);
    node.scale = Vec2(1);
    Tweens::Punch(node, node.scale, Vec2(0.18f, -0.12f), 0.3f);
  });
  return node;
}

// Up to ten balloons on one knot; the first ones stay longest, so they stand in the middle.
constexpr std::array<Vec2, 10> kBunch{
    {{0, 10}, {-24, 2}, {24, 2}, {-12, 24}, {12, 24}, {-34, 20}, {34, 20}, {0, 32}, {-22, 38}, {22, 38}}};

Template BalloonBunch(std::shared_ptr<BalloonDataModel> balloon) {
  // The template holds its own share of the balloon's data, which therefore lives as long as the
  // template does.
  return [balloon](Node& parent) -> Node& {
    Node& node = parent.AddChild("Balloons").Place({}, kCell);
    auto& group = node.Add<BalloonGroupCtrl>();
    group.canvasGroup = node.Add<Group>();
    const Sprite picture = BalloonPicture(*balloon);
    // Drawn from the back, so that the balloons that stay longest are in front.
    for (int index = std::ssize(kBunch) - 1; index >= 0; --index) {
      Node& one = node.AddChild("Balloon").Place({}, {40, 70});
      one.pivot = Anchor::Bottom;
      one.position = kBunch[index] + Vec2(0, -52);
      one.Add<Image>(picture).preserveAspect = true;
      auto& ctrl = one.Add<BalloonCtrl>();
      ctrl.balloonBobTarget = one;
      // The loop runs from the last place to the first, so inserting at the front leaves this list
      // in the order of kBunch, the reverse of the drawing order.
      group.balloonReleaseOrder.insert(group.balloonReleaseOrder.begin(), ctrl);
    }
    return node;
  };
}

std::shared_ptr<const BalloonLutDataModel> BalloonLooks() {
  auto table = std::make_shared<BalloonLutDataModel>();
  // An id without data is skipped. The entry's place comes from the data and not from this order,
  // so of two balloons with the same index the later one would stay. A balloon's own view wins
  // over the common bunch.
  for (const char* id : {"balloon_red", "balloon_green", "balloon_blue", "balloon_orange", "balloon_violet"})
    if (auto balloon = BalloonDataService::GetDataModelFromId(id))
      table->BalloonEntries[balloon->imageLutIdx] = {balloon, balloon->view ? balloon->view : BalloonBunch(balloon)};
  return table;
}

}  // namespace

// Callers share this table and can't change it through the pointer they get.
std::shared_ptr<const BoxLutDataModel> BoxLooks() { return Static<BoxLooksTable>().table; }

Node& BuildBankBox(Node& parent) {
  Node& node = parent.AddChild("Box").Place({}, kCell);
  auto& view = node.Add<BoxBankViewCtrl>();
  view.image = node.Add<Image>();
  view.lut = BoxLooks();
  return node;
}

void BuildBoxViews(Node& board, Node& mechanics, GridCtrl& grid) {
  auto& spawner = board.Add<BoxSpawnCtrl>();
  spawner.boxViewTemplate = BuildBoardBox;
  spawner.boxesContainer = mechanics.AddChild("Boxes").Stretch();
  spawner.lut = BoxLooks();
  auto& damage = board.Add<BoxDamageStateCtrl>();
  damage.gridCtrl = grid;
  // In order of layers, from one to three.
  damage.effectTemplates = {BoxBurst(1), BoxBurst(2), BoxBurst(3)};
  // Added after the boxes' container, so that the planks fly in front of the boxes.
  damage.effectContainer = mechanics.AddChild("BoxBursts").Stretch();
  damage.config = std::make_shared<BoxConfigDataModel>();
}

std::vector<Handle<BaseSpecialMechanicSpawnCtrl>> AddFireworkAndBalloonSpawners(Node& board) {
  auto& fireworks = board.Add<FireworksSpawnCtrl>();
  fireworks.fireworksCrateTemplate = BuildFireworksCrate;
  auto& balloons = board.Add<BalloonGroupSpawnCtrl>();
  balloons.balloonLutDataModel = BalloonLooks();
  return {fireworks, balloons};
}

Node& BuildFlyingFirework(Node& parent) {
  Node& node = parent.AddChild("FlyingFirework").Place({}, {56, 112});
  node.Add<PoolItemCtrl>().DisableAfter = 5;  // Longer than its flight, which it would cut short.
  auto& firework = node.Add<FireworksProgressIndicatorCtrl>();
  firework.trailEffect = AddTrail(node, Theme::kAccent);
  // Added before the rocket, to be drawn behind it.
  firework.glowImage = Ui::Icon(node, "Glow", "fx/glow", 200, kWhite.WithAlpha(0.8f));
  firework.glowImage->additive = true;
  firework.image = node.AddChild("Rocket").Stretch().Add<Image>("fireworks/rocket");
  ParticleSystem& burst = AddBurst(node, Color::Hex(0xFFD23F));
  burst.settings.bursts = {{.count = 28}};
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  // The flight takes 0.9 seconds however far the goal is, so a longer way is flown faster. It
  // starts slowly: halfway through the time, 0.5 * 0.5 = a quarter of the way is done.
  mover.arcMoveData = {.Duration = 0.9f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 220};
  firework.arcMoveCtrl = mover;
  // Subscribed once, when the node is built, so a firework used again from the pool bursts at the
  // end of each flight.
  firework.onMoveCompleted.Subscribe(node, [&burst] { burst.Play(); });
  return node;
}

Node& BuildRisingBalloon(Node& parent) {
  Node& node = parent.AddChild("RisingBalloon").Place({}, {64, 112});
  node.Add<PoolItemCtrl>().DisableAfter = 4;  // Longer than it can rise, which it would cut short.
  auto& balloon = node.Add<BalloonProgressIndicatorCtrl>();
  balloon.maxSpeed = 6;
  // The picture turns on a child of its own about its bottom end, which leaves the node itself
  // free to rise and keeps the burst from turning along.
  Node& rotation = node.AddChild("Rotation").Stretch();
  rotation.pivot = Anchor::Bottom;
  balloon.balloonRotation = rotation;
  balloon.balloonImage = rotation.Add<Image>();
  balloon.balloonImage->preserveAspect = true;
  balloon.balloonClickCtrl = node.Add<BalloonClickEventCtrl>();
  ParticleSystem& burst = AddBurst(node, kWhite);
  balloon.particlesToTint = burst;
  balloon.onPopped.Subscribe(node, [&burst] {
    burst.Play();
    WithAudio(&AudioManager::PlayBalloonPop);
  });
  return node;
}

}  // namespace Kestrel
