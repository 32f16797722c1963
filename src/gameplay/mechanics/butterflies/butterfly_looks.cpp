/*
 * Builds the butterfly's node trees in code and registers them in two tables, one for the classic
 * board and one for the layered engine's tiles. The board butterfly, the one that flies to the
 * goal row and the tile each get the same Scale, Shadow, Pose, Wings and Body nodes and the same
 * clip set, but different controllers on top. Clips, controllers and themers then act on those
 * nodes, so node names, clip names and the handles wired here have to agree. The tables hold
 * function pointers and lambdas, so nothing is built until one of them is called.
 */
#include "engine/anim/clip.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/butterflies/butterflies_ctrl.h"
#include "gameplay/mechanics/butterflies/butterfly_tile_handlers.h"
#include "gameplay/mechanics/butterflies/butterfly_views.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/visuals/tiles/tile_handlers.h"
#include "gameplay/presentation/visuals/tiles/tile_movement.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"

namespace Kestrel {
namespace {

// Side of the butterfly's square. The three builders use it for both the picture and its shadow,
// so the two keep the same size.
constexpr float kSize = 112;

// The wings fold towards the body; the shadow folds with them.
Clip& Fold(Clip& clip, std::initializer_list<ClipKey> keys) {
  // Both tracks are built from the one key list, so wings and shadow have equal widths at any
  // moment: at 0.6 seconds into Butterfly_Idle both stand at 0.82 of full width.
  return clip.ScaleX("Wings", ClipKeys(keys)).ScaleX("Shadow", ClipKeys(keys));
}

// Starts a clip that already holds the fold tracks. Callers chain further tracks for the Pose node
// onto the result.
Clip Folding(std::string name, std::initializer_list<ClipKey> keys) {
  Clip clip(std::move(name));
  Fold(clip, keys);
  return clip;
}

// Registers the full clip set on one player. Tracks find their nodes by the names Wings, Shadow
// and Pose, so a tree given these clips must use those names; states and tile profiles pick clips
// by the strings below, so renaming one means changing those places too.
void AddClips(ClipPlayer& player) {
  using enum Ease;
  // Everything loops, the flutters included, so no clip ends by itself and whoever plays one must
  // switch away from it. Each track therefore ends on the value it starts with; otherwise the
  // butterfly would jump at every wrap.
  const auto loop = [&player](Clip clip) { player.AddClip(std::move(clip), ClipPlayer::Repeat::Loop); };
  // At rest: a slow breath, and now and then a full fold, a sway, a double flick or a little hop.
  loop(Folding("Butterfly_Idle", {{0, 1}, {0.6f, 0.82f, InOutSine}, {1.2f, 1, InOutSine}}));
  // Two equal keys make a hold: the wings stay folded at 0.2 from 0.45 to 0.6 seconds before they
  // open again.
  loop(Folding("Butterfly_Idle02", {{0, 1}, {0.45f, 0.2f, InOutSine}, {0.6f, 0.2f}, {1.05f, 1, InOutSine}}));
  // The equal fold keys keep the wings open for the whole 1.2 seconds of the sway. The shadow lies
  // beside Pose in the tree, not under it, so it doesn't turn with the body.
  loop(Folding("Butterfly_Idle03", {{0, 1}, {1.2f, 1}})
           .Rotation("Pose", {{0, 0}, {0.3f, 8, OutSine}, {0.9f, -8, InOutSine}, {1.2f, 0, InSine}}));
  // Both flicks are over by 0.4 seconds; the last key adds as long a rest before the loop repeats.
  loop(Folding("Butterfly_Idle04", {{0, 1}, {0.1f, 0.4f}, {0.2f, 1}, {0.3f, 0.4f}, {0.4f, 1}, {0.8f, 1}}));
  // Only Pose rises, by 14, while the shadow stays where it is, which makes the move read as
  // height. The hop is over at 0.5 seconds and the remaining 0.4 are rest.
  loop(Folding("Butterfly_Idle05", {{0, 1}, {0.25f, 0.5f}, {0.5f, 1}, {0.9f, 1}})
           .OffsetY("Pose", {{0, 0}, {0.25f, 14, OutQuad}, {0.5f, 0, InQuad}, {0.9f, 0}}));
  // In the air.
  loop(Folding("Butterfly_FlapLoop", {{0, 1}, {0.11f, 0.15f, InOutSine}, {0.22f, 1, InOutSine}}));
  // A slower beat than the plain flap, 0.3 seconds against 0.22, with the body rocking once per
  // beat.
  loop(Folding("Butterfly_FlapLoop_Wander", {{0, 1}, {0.15f, 0.2f, InOutSine}, {0.3f, 1, InOutSine}})
           .Rotation("Pose", {{0, -6}, {0.15f, 6, InOutSine}, {0.3f, -6, InOutSine}}));
  // The wings stay between 0.85 and 0.95, nearly open, so gliding is easy to tell from flapping.
  loop(Folding("Butterfly_Glide", {{0, 0.95f}, {0.25f, 0.85f, InOutSine}, {0.5f, 0.95f, InOutSine}}));
  // Restless before a hop.
  loop(
      Folding("Butterfly_PreLaunchFlutter", {{0, 1}, {0.08f, 0.5f}, {0.16f, 1}, {0.24f, 0.5f}, {0.32f, 1}, {0.5f, 1}}));
  // The lift peaks at 0.1 seconds, together with the deepest fold, and the pose is still from 0.2
  // to 0.6.
  loop(Folding("Butterfly_PreLaunchFlutter02", {{0, 1}, {0.1f, 0.3f}, {0.2f, 1}, {0.6f, 1}})
           .OffsetY("Pose", {{0, 0}, {0.1f, 6}, {0.2f, 0}, {0.6f, 0}}));
  loop(Folding("Butterfly_PreLaunchFlutter03",
               {{0, 1}, {0.07f, 0.6f}, {0.14f, 1}, {0.21f, 0.6f}, {0.28f, 1}, {0.35f, 0.6f}, {0.45f, 1}}));
  // Pose rocks 10 each way within the 0.3 seconds of the fold, then rests for 0.4.
  loop(Folding("Butterfly_PreLaunchFlutter04", {{0, 1}, {0.15f, 0.55f}, {0.3f, 1}, {0.7f, 1}})
           .Rotation("Pose", {{0, 0}, {0.1f, -10}, {0.2f, 10}, {0.3f, 0}, {0.7f, 0}}));
}

// Sparkles are emitted by distance, not time: 0.05 per unit is one for about every 20 units flown,
// and none while the butterfly rests. World space leaves them behind along the path instead of
// carrying them with the node.
ParticleSystem& AddFlightTrail(Node& parent) {
  return parent.AddChild("Trail").Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                       .additive = true,
                                                                       .worldSpace = true,
                                                                       .rateOverDistance = 0.05f,
                                                                       .lifetime = {0.3f, 0.6f},
                                                                       .speed = {10, 60},
                                                                       .size = {22, 44},
                                                                       .sizeOverLife = Curve::Linear(1, 0)});
}

// Emits by burst alone, 14 sparkles at once. The last of them can live 0.6 seconds, so the node
// has to outlast the burst for it to be seen whole.
ParticleSystem& AddDespawnBurst(Node& parent) {
  return parent.AddChild("Despawn").Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                         .additive = true,
                                                                         .bursts = {{.count = 14}},
                                                                         .lifetime = {0.3f, 0.6f},
                                                                         .speed = {200, 600},
                                                                         .size = {24, 50},
                                                                         .drag = 4,
                                                                         .sizeOverLife = Curve::Linear(1, 0)});
}

// Landing marker, used both as the board butterfly's indicator template and as the tiles' landing
// marker. It pulses between 0.92 and 1.08 of its size; with the yoyo, a full pulse takes one
// second.
Node& BuildTarget(Node& parent) {
  Node& node = parent.AddChild("ButterflyTarget").Place({}, Vec2(kCellSize));
  auto& marker = node.Add<ButterflyTargetIndicatorCtrl>();
  marker.targetIndicatorImage = node.Add<Image>("butterflies/target", kWhite.WithAlpha(0.85f));
  Tweens::Scale(node, 1.08f, 0.5f).From(0.92f).SetEase(Ease::InOutSine).SetLoops(kLoopForever, LoopType::Yoyo);
  return node;
}

// Builds the classic board's butterfly and hands its controller the parts that the states drive.
// The controller is added first and its handles are filled in as the nodes come into being.
Node& BuildButterfly(Node& parent) {
  Node& node = parent.AddChild("Butterfly").Place({}, Vec2(kSize));
  auto& butterfly = node.Add<ButterflyCtrl>();
  butterfly.butterflyLutDataModel = ButterflyDataService::ButterflyLutDataModel();
  butterfly.targetIndicatorTemplate = BuildTarget;
  // Trail and burst hang from the outer node, not from Scale, so scaling the butterfly as it takes
  // off or lands leaves them alone.
  butterfly.trailParticle = AddFlightTrail(node);
  butterfly.despawnUiParticle = AddDespawnBurst(node);
  butterfly.particlesToTint = {butterfly.trailParticle, butterfly.despawnUiParticle};

  Node& root = node.AddChild("Scale").Stretch();
  butterfly.scaleTweenRoot = root;
  // The shadow sits under Scale, so it grows with the butterfly, but outside Pose, so sways and
  // hops don't move it.
  Node& shadow = root.AddChild("Shadow").Place({8, -12}, Vec2(kSize));
  // Dark enough to set the wings off a block of their own colour.
  shadow.Add<Image>(Sprite(), Color::Hex(0x0E0C2E, 0.6f));
  Node& pose = root.AddChild("Pose").Stretch();
  butterfly.image = pose.AddChild("Wings").Stretch().Add<Image>();
  pose.AddChild("Body").Place({0, -4}, {20, 80}).Add<Image>("butterflies/body");

  auto& shadowCtrl = node.Add<ButterflyShadowCtrl>();
  shadowCtrl.scaleTweenRoot = root;
  shadowCtrl.shadow = shadow;
  butterfly.shadowCtrl = shadowCtrl;
  butterfly.debugText = Ui::At(Ui::Label(node, "Debug", "", Theme::kBody.Outlined(), 400), Anchor::Center, {0, 70});
  auto& animator = node.Add<ClipPlayer>();
  AddClips(animator);
  butterfly.animator = animator;
  return node;
}

// What flies from the layered engine's collected butterfly to its row: the same wings, tinted by kind, with a trail.
Node& BuildFlyingButterfly(Node& parent) {
  Node& node = parent.AddChild("FlyingButterfly").Place({}, Vec2(kSize));
  auto& butterfly = node.Add<ButterflyProgressIndicatorCtrl>();
  butterfly.trailParticle = AddFlightTrail(node);
  butterfly.despawnUiParticle = AddDespawnBurst(node);
  Node& root = node.AddChild("Scale").Stretch();
  butterfly.scaleTweenRoot = root;
  Node& shadow = root.AddChild("Shadow").Place({8, -12}, Vec2(kSize));
  // Here a themer holds the wings, the shadow and the particles to tint, where the board's
  // butterfly keeps such handles in its own controller.
  auto& themer = node.Add<ButterflyThemer>();
  themer.butterflyLutDataModel = ButterflyDataService::ButterflyLutDataModel();
  themer.shadow = shadow.Add<Image>(Sprite(), Color::Hex(0x0E0C2E, 0.6f));
  Node& pose = root.AddChild("Pose").Stretch();
  themer.image = pose.AddChild("Wings").Stretch().Add<Image>();
  // The controller and the themer hold handles to the same two systems, so a tint set through one
  // shows on what the other plays.
  themer.particlesToTint = {butterfly.trailParticle, butterfly.despawnUiParticle};
  pose.AddChild("Body").Place({0, -4}, {20, 80}).Add<Image>("butterflies/body");
  butterfly.themer = themer;
  auto& shadowCtrl = node.Add<ButterflyShadowCtrl>();
  shadowCtrl.scaleTweenRoot = root;
  shadowCtrl.shadow = shadow;
  butterfly.shadowCtrl = shadowCtrl;
  auto& animator = node.Add<ClipPlayer>();
  AddClips(animator);
  butterfly.animator = animator;
  return node;
}

// The layered engine's butterfly: the same wings, tinted by kind, that flutter before a hop, flap or glide in the air
// and rest on their block, as large as the classic board's within the tile's cell.
void DressTile(Node& tile, MechanicBlockTypes) {
  using namespace Visuals;
  using enum Layered::TileStateFlags;
  // Given a fixed size instead of stretching, because the outer node here is the tile's own; in
  // the other two builders the outer node already measures kSize.
  Node& root = tile.AddChild("Scale").Place({}, Vec2(kSize));
  Image& shadow = root.AddChild("Shadow").Place({8, -12}, Vec2(kSize)).Add<Image>(Sprite(), Color::Hex(0x0E0C2E, 0.6f));
  Node& pose = root.AddChild("Pose").Stretch();
  auto& themer = tile.Add<ButterflyThemer>();
  themer.butterflyLutDataModel = ButterflyDataService::ButterflyLutDataModel();
  themer.shadow = shadow;
  themer.image = pose.AddChild("Wings").Stretch().Add<Image>();
  pose.AddChild("Body").Place({0, -4}, {20, 80}).Add<Image>("butterflies/body");
  tile.Add<ButterflyTileThemer>().themer = themer;
  tile.Add<ButterflyTileFlyHandler>().scaleTweenRoot = root;
  auto& animator = tile.Add<ClipPlayer>();
  AddClips(animator);
  auto& evaluator = tile.Add<TileStateEvaluator>();
  evaluator.animator = animator;
  // Maps the tile's state flags to clips by name, and each name must be one that AddClips
  // registered. States with several names offer variants; the resting set leaves out
  // Butterfly_Idle05, the one with the hop.
  evaluator.tileStatesProfile = std::make_shared<TileStatesProfile>(TileStatesProfile{
      .IdleState = {Idle, {"Butterfly_Idle", "Butterfly_Idle02", "Butterfly_Idle03", "Butterfly_Idle04"}},
      .States = {{LaunchingIntoAir | AboutToFly,
                  {"Butterfly_PreLaunchFlutter", "Butterfly_PreLaunchFlutter02", "Butterfly_PreLaunchFlutter03",
                   "Butterfly_PreLaunchFlutter04"}},
                 {Gliding, {"Butterfly_Glide"}},
                 {Wandering, {"Butterfly_FlapLoop_Wander"}},
                 {Flying, {"Butterfly_FlapLoop"}}}});
  // The node must already carry its Tile component when it is dressed, as the result is used
  // without a check.
  tile.Get<Tile>()->stateEvaluator = evaluator;
}

Node& BuildItem(Node& parent) { return BuildPictureItem<ButterflyHudItemViewCtrl>(parent, "ButterflyItem"); }

// Over the board's other mechanics; their landing markers go where the board's spawners put their views.
void AddToBoard(BoardParts& board, BoardLayer layer) {
  // Acts for one layer only, so that a board built layer by layer gets a single spawner and a
  // single container.
  if (layer != BoardLayer::Spawners) return;
  auto& butterflies = AddSpawner<ButterfliesCtrl>(board);
  butterflies.butterflyContainer = board.board.AddChild("Butterflies").Stretch();
  butterflies.butterflyTemplate = BuildButterfly;
}

// How long a butterfly takes to follow its tile that a power-up moved.
constexpr float kFollowSeconds = 0.25f;

}  // namespace

// A const at namespace scope is local to its file by default; extern lets other files link to this
// table.
extern const MechanicViews ButterfliesViews{
    .addToBoard = AddToBoard,
    .followTileMove =
        [](const CellPositionChangedDataModel& positions, GridTileUiCtrl& target) {
          // Moves nothing itself: it raises an event with the cell change, the target cell and the
          // time to take, and leaves the flight to the listeners.
          ButterflyEvents::Get().TriggerFlyButterflyToMovementTargetCell.Raise(positions, target, kFollowSeconds);
        },
    .addGoalItems = GoalItems<"butterfly", BuildItem, ButterflyHudGeneratorCtrl>,
    .goalKindTerm = "Butterflies",
    .goalKindSlot = &LevelGoalBaseCtrl::targetButterfliesContainer,
    .indicator = IndicatorType::Butterfly,
    .indicatorItem = BuildFlyingButterfly,
    .fillCues =
        [](AudioManager& audio) {
          audio.butterflyLaunch = AudioClip::Load("butterfly-launch");
          audio.butterflyLand = AudioClip::Load("butterfly-land");
          audio.butterflyCollect = AudioClip::Load("butterfly-collect");
        },
    .keepsSpawnerOn = true,
};

// A new butterfly starts as the icon of the level's target of its kind, until its themer paints its wings.
extern const TileViews ButterflyTileViews{
    .dress = DressTile,
    .pictures = [](const Node& tile) -> std::vector<Handle<Image>> {
      // A tile without this themer, or whose themer handle is empty, yields an empty list, so
      // callers must cope with no pictures.
      const auto* butterfly = tile.Get<Visuals::ButterflyTileThemer>();
      if (butterfly && butterfly->themer) return {butterfly->themer->image};
      return {};
    },
    .sprite =
        [](const Visuals::VisualLayerConfig& config, Layered::TileVariant variant) {
          // The level may have no target of this variant, or a target without butterfly data;
          // either way the result is an empty sprite.
          const auto target = config.TargetDataModels->GetButterfly(variant);
          return target && target->butterfly ? target->butterfly->icon : Sprite();
        },
    .flight = [](const Visuals::TargetDataModelCache& targets,
                 Layered::TileVariant variant) -> std::shared_ptr<IndicatorSpawnableItem> {
      auto target = targets.GetButterfly(variant);
      // The callback captures its own copy of the target pointer, since it may run after this
      // function has returned.
      auto item = TileFlightTo(IndicatorType::Butterfly, &ButterflyIndicatorSpawnableItem::butterflyTarget, target,
                               [target] { target->OnCollected.Raise(); });
      // TileFlightTo can come back empty; the variant is then skipped and the empty pointer is
      // passed on to the caller.
      if (item) item->variant = variant.value;
      return item;
    },
    .landingMarker = BuildTarget,
    .debugLabel = true,
};

}  // namespace Kestrel
