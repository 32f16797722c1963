/*
 * Builds the node trees that draw apples and their crates, and lists them in view tables. The
 * Build functions take a parent, add nodes and controllers below it and wire up their handles; the
 * controllers do the moving later. ApplesViews serves the classic board, whose hooks install
 * spawners, hover preview, goal items, indicators and cues. AppleTileViews and AppleCrateTileViews
 * serve the layered engine through DressTile, which reuses BuildCrateApple and the crate pictures.
 * Children are added back to front, so the order of the AddChild calls matters for what covers
 * what.
 */
#include "engine/anim/body2d.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/classic/shape_display.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/apples/apple_crate_views.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/apples/apple_fall.h"
#include "gameplay/mechanics/apples/apple_tile_handlers.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/boxes/box_damage_effects.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/presentation/visuals/tiles/tile_handlers.h"
#include "gameplay/presentation/visuals/tiles/tile_movement.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"
#include "shared/shell/feedback.h"

namespace Kestrel {
namespace {

constexpr float kAppleSize = 116, kCrateAppleSize = AppleCrateHeap{}.appleWidth;

// Adds an image that keeps its sprite's proportions within the node. It comes back without a
// sprite: AddPiece sets one itself, while the apple builders hand the image to a controller or
// themer that chooses by kind.
Image& Fitted(Node& node) {
  auto& image = node.Add<Image>();
  image.preserveAspect = true;
  return image;
}

// Puts the dust at the apple's lower edge: y points up, so half of 116 below the centre is -58.
// The burst of six dots shrinks to nothing, and AppleGridMovementCtrl::Bounce plays it.
ParticleSystem& AddBounceDust(Node& parent) {
  auto& dust = parent.AddChild("Dust")
                   .Place({0, -kAppleSize / 2}, {})
                   .Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/dot"),
                                                         .bursts = {{.count = 6}},
                                                         .lifetime = {0.2f, 0.4f},
                                                         .speed = {120, 320},
                                                         .size = {14, 26},
                                                         .startColor = {Color::Hex(0xFFF0A0), kWhite},
                                                         .drag = 5,
                                                         .sizeOverLife = Curve::Linear(1, 0)});
  return dust;
}

// One apple of the heap, which may fly out of it.
Node& BuildCrateApple(Node& parent) {
  // The node has a size but no place yet; the owner of the heap positions it. The picture sits
  // under a separate Scale child, so scaling that child leaves the slot position and the node's
  // own scale alone.
  Node& node = parent.AddChild("Apple").Place({}, Vec2(kCrateAppleSize));
  auto& apple = node.Add<AppleCrateAppleCtrl>();
  Node& root = node.AddChild("Scale").Stretch();
  apple.scaleRoot = root;
  apple.image = Fitted(root);
  return node;
}

// A piece that a burst flings away.
void AddPiece(Node& effect, std::string_view sprite, Vec2 at, Vec2 size, float turn = 0) {
  Node& node = effect.AddChild("Piece").Place(at, size);
  node.rotation = turn;
  Fitted(node).sprite = Sprite::Find(sprite);
  auto& piece = node.Add<BoxDamageEffectPieceCtrl>();
  piece.body = node.Add<Body2D>();
  piece.body->gravityScale = 0;  // Until the burst: the lid waits on its crate.
  // The lid's controller is already referenced by lidPhysics, so its piece must join that one.
  // Adding a second controller here would leave lidPhysics with an empty list.
  effect.GetOrAdd<BoxDamageEffectCtrl>().pieces.emplace_back(&piece);
}

// The planks and corners of a broken crate, laid out where they were.
Node& BuildCrateBreak(Node& parent) {
  // Two cells wide and high, like the crate it replaces. Each of the three sprites is used twice,
  // on roughly opposite sides of the centre: the plank at (-40, 96) returns at (40, -96) turned by
  // 180 degrees, so one picture serves the top and the bottom edge.
  Node& node = parent.AddChild("CrateBreak").Place({}, Vec2(2 * kCellSize));
  node.Add<BoxDamageEffectCtrl>();
  AddPiece(node, "apples/crate_piece_1", {-40, 96}, {128, 48});
  AddPiece(node, "apples/crate_piece_1", {40, -96}, {128, 48}, 180);
  AddPiece(node, "apples/crate_piece_2", {-80, -70}, {96, 96}, 90);
  AddPiece(node, "apples/crate_piece_2", {80, 70}, {96, 96}, -90);
  AddPiece(node, "apples/crate_piece_3", {70, -20}, {96, 64}, 20);
  AddPiece(node, "apples/crate_piece_3", {-60, 20}, {96, 64}, -30);
  return node;
}

Node& BuildBoardApple(Node& parent) {
  Node& node = parent.AddChild("Apple").Place({}, Vec2(kCellSize));
  // The trail is added before the picture, so it lies behind the apple. Its height starts at 0 and
  // its pivot is at the bottom, so when SetTrail raises size.y during a fall it grows upwards,
  // against the direction of travel. SetTrail also activates it once that height is above 0.
  Node& trail = node.AddChild("Trail").Place({0, -8}, {64, 0});
  trail.pivot = Anchor::Bottom;
  trail.Add<Image>("apples/fall_trail", kWhite.WithAlpha(0.5f));
  trail.SetActive(false);
  auto& view = node.Add<AppleViewCtrl>();
  view.image = Fitted(node.AddChild("Picture").Place({}, Vec2(kAppleSize)));
  auto& movement = node.Add<AppleGridMovementCtrl>();
  movement.trail = trail;
  movement.bounceEffect = AddBounceDust(node);
  return node;
}

Node& BuildBankApple(Node& parent) {
  Node& node = parent.AddChild("Apple").Place({0, 6}, Vec2(104));
  node.Add<AppleBankViewCtrl>().image = Fitted(node);
  return node;
}

Node& BuildCrate(Node& parent) {
  Node& node = parent.AddChild("Crate").Place({}, Vec2(2 * kCellSize));
  auto& crate = node.Add<AppleCrateCtrl>();
  auto& views = node.Add<AppleCrateViewCtrl>();
  crate.animationCtrl = views;

  Node& body = node.AddChild("Body").Stretch();
  views.body = body;
  body.AddChild("Back").Stretch().Add<Image>("apples/crate_back");
  Node& heap = body.AddChild("Apples").Stretch();
  for (int i = 0; i < kAppleCrateSlots; ++i)
    views.appleCtrls.emplace_back(&Instantiate<AppleCrateAppleCtrl>(heap, BuildCrateApple));
  body.AddChild("Front").Stretch().Add<Image>("apples/crate_front");
  // The lid bursts off whole, up and away.
  Node& lid = body.AddChild("Lid").Stretch();
  auto& lidCtrl = lid.Add<AppleCrateLidCtrl>();
  lidCtrl.lidPhysics = lid.Add<BoxDamageEffectCtrl>();
  auto lidBurst = std::make_shared<BoxConfigDataModel>();
  lidBurst->explosiveForceMin = 520;
  lidBurst->explosiveForceMax = 640;
  lidBurst->randomTorqueMin = 2;
  lidBurst->randomTorqueMax = 4;
  lidBurst->scaleTarget = 1.15f;
  lidBurst->effectDuration = 1.2f;
  lidCtrl.lidPhysicsConfig = std::move(lidBurst);
  AddPiece(lid, "apples/crate_lid", {}, Vec2(2 * kCellSize));
  views.lid = lidCtrl;

  Node& counter = node.AddChild("Counter").Place(Anchor::Bottom, {0, 8}, Vec2(92));
  counter.Add<Image>("apples/crate_badge");
  views.appleCounterText =
      Ui::At(Ui::Label(counter, "Count", "", Theme::kNumber.Sized(50).Colored(kWhite), 84), Anchor::Center, {0, 2});

  views.flyingAppleTemplate = BuildCrateApple;
  views.breakEffectTemplate = BuildCrateBreak;
  return node;
}

// A cue of a crate apple's flight, played where it happens.
Template FlightCue(AudioManager::Clips clips, bool haptic) {
  // The clips are moved into the closure once but copied into each feedback, because the template
  // can be built many times and must keep its own list.
  return [clips = std::move(clips), haptic](Node& parent) -> Node& {
    Node& node = parent.AddChild("AppleFlightCue").Place({}, Vec2(kCellSize));
    auto& feedback = node.Add<FeedbackBehaviour>();
    feedback.SoundEffectsOnEnter = clips;
    feedback.TriggerHapticFeedbackOnEnter = haptic;
    feedback.lifetime = 1;
    return node;
  };
}

// The layered engine's apple and crate: the board's pictures of the tile's kind. A crate's apples leave in its release
// order as its count falls, and its lid stays while it has a shield.
void DressTile(Node& tile, MechanicBlockTypes kind) {
  // Maps a tile's value to the board picture of its kind, not to the icon. A value that matches no
  // kind gives an empty sprite.
  auto& themer = tile.Add<Visuals::TilePictureThemer>();
  themer.picture = [](int value) {
    const auto apple = AppleKindOfValue(value);
    return apple ? ApplePicture(*apple, false) : Sprite();
  };
  if (kind == MechanicBlockTypes::Apple) {
    Node& scaled = tile.AddChild("Scale").Stretch();
    themer.images = {Fitted(scaled.AddChild("Apple").Stretch())};
    // An apple that a crate lets go arcs out of it onto its cell, as the classic crate's apples fly.
    const AppleCrateFlightConfig crate;
    auto& flight = tile.Add<Visuals::SpawnTileFromOtherTileHandler>();
    // The numbers come from a default AppleCrateFlightConfig, so a change to those defaults alters
    // the flight here too. The rotation count is cast because braced initialisation refuses an
    // implicit narrowing to float.
    flight.flowerAnimConfig = std::make_shared<const FlowerAnimationConfigDataModel>(FlowerAnimationConfigDataModel{
        .timeBetweenSeedSpawns = crate.timeBetweenSeedSpawns,
        .speedInPixelsPerSecond = crate.speedInPixelsPerSecond,
        .seedHeightInPixels = crate.seedHeightInPixels,
        .seedScaleAtTopOfArc = crate.seedScaleAtTopOfArc,
        .seedMoveEase = crate.seedMoveEase,
        .seedScaleUpEase = crate.seedScaleUpEase,
        .seedScaleDownEase = crate.seedScaleDownEase,
        .seedRotationEase = crate.seedRotationEase,
        .seedNumRotations = static_cast<float>(crate.seedNumRotations),
    });
    flight.scaleRoot = scaled;
    flight.enterFeedback = FlightCue(ClipVariants("seed-spit"), false);
    flight.landFeedback = FlightCue({AudioClip::Load("bounce")}, true);
    return;
  }
  Node& body = tile.AddChild("Body").Stretch();
  body.AddChild("Back").Stretch().Add<Image>("apples/crate_back");
  Node& heap = body.AddChild("Apples").Stretch();
  auto& health = tile.Add<Visuals::AppleCrateHealthHandler>();
  health.parentT = heap;
  for (int i = 0; i < kAppleCrateSlots; ++i) {
    auto& apple = Instantiate<AppleCrateAppleCtrl>(heap, BuildCrateApple);
    // Each apple is registered twice: the health handler places, shows and hides it, while the
    // themer paints its image with the crate's kind. Left out of one list, an apple would stay
    // unpainted or would not follow the count.
    health.apples.emplace_back(apple);
    themer.images.push_back(apple.image);
  }
  body.AddChild("Front").Stretch().Add<Image>("apples/crate_front");
  Node& lid = body.AddChild("Lid").Stretch();
  lid.Add<Image>("apples/crate_lid");
  auto& shield = tile.Add<Visuals::ActivationShieldHandler>();
  shield.shieldObjects = {lid};
  // The node must already have its Visuals::Tile when it is dressed. Setting the two handlers on
  // it links the tile's hit points to the apples and its shield to the lid.
  auto& shown = *tile.Get<Visuals::Tile>();
  shown.healthHandler = health;
  shown.shieldHandler = shield;
}

Node& BuildItem(Node& parent) { return BuildPictureItem<AppleHudItemViewCtrl>(parent, "AppleItem"); }

// It bursts from the bottom row, spins on its way up and lands in its row.
Node& BuildFlyingApple(Node& parent) {
  Node& node = parent.AddChild("FlyingApple").Place({}, Vec2(112));
  node.Add<PoolItemCtrl>().DisableAfter = 4;  // Longer than its flight, which it would cut short.
  auto& apple = node.Add<AppleProgressIndicatorCtrl>();
  apple.trailEffect = AddTrail(node, Color::Hex(0xFF9A9A));
  apple.shieldBreakEffect = AddBurst(node, Color::Hex(0xFFF0A0));
  apple.glow = Ui::Icon(node, "Glow", "fx/glow", 200, kWhite.WithAlpha(0.5f));
  apple.glow->additive = true;
  apple.image = GoalPicture(node, 112);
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
  // The arc and the scaling below share 0.6 seconds and the same ease, and
  // AppleProgressIndicatorCtrl::Move starts them together after moveDelay. With the delay of 0.15
  // the apple arrives, at its final size, about 0.75 seconds after it spawns.
  mover.arcMoveData = {.Duration = 0.6f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 340};
  apple.arcMoveCtrl = mover;
  apple.scaleCtrl = node.Add<LevelGoalScaleCtrl>();
  apple.scaleCtrl->scaleData = ScaleSequencerCommandData{.duration = 0.6f, .ease = Ease::InQuad};
  apple.moveDelay = 0.15f;
  // The sequencer sits on the picture's node but has no frames yet: SpawnApple supplies those of
  // the kind through AppleSpinCtrl. The image stays visible at the start, so the icon shows during
  // the delay before the spin. At 14 frames a second, a spin of seven frames would turn twice a
  // second.
  auto& frames = apple.image->GetNode().Add<CanvasImageSequencerCtrl>();
  frames.image = apple.image;
  frames.playbackFps = 14;
  frames.loopAnimation = true;
  frames.hideImageAtStart = false;
  apple.appleSpinCtrl = node.Add<AppleSpinCtrl>();
  apple.appleSpinCtrl->canvasImageSequencerCtrl = frames;
  // Runs at each spawn, because a pooled node comes back with the scale and rotation of its last
  // flight. Leftover tweens are killed before the punch starts; the other way round, the kill
  // would end the punch too.
  apple.onSpawned.Subscribe(node, [&node] {
    node.scale = Vec2(1);
    node.rotation = 0;
    Tweens::Kill(node);
    Tweens::Punch(node, node.scale, Vec2(0.3f), 0.2f);
  });
  return node;
}

// Acts on two layers and ignores the rest: the apple spawner goes in with Spawners, the crates
// with OverAll. Both crate controllers get the same grid, so they address the same cells.
void AddToBoard(BoardParts& board, BoardLayer layer) {
  if (layer == BoardLayer::Spawners) AddSpawner<AppleSpawnCtrl>(board).appleViewTemplate = BuildBoardApple;
  if (layer != BoardLayer::OverAll) return;
  auto& crates = board.board.Add<AppleCrateSpawnCtrl>();
  crates.gridCtrl = board.grid;
  crates.crateContainer = board.board.AddChild("Crates").Stretch();  // Over the apples, which its own fly over.
  crates.crateTemplate = BuildCrate;
  crates.appleDataModels = AppleDataService::GetAllDataModels();
  board.board.Add<AppleCrateGridRefreshCtrl>().gridCtrl = board.grid;
}

// Its apples have a spawner of their own: they leave the crates and the bottom row in their own ways.
void AddIndicators(IndicatorParts& parts) {
  parts.container.AddChild("AppleIndicators").Add<AppleIndicatorSpawnCtrl>().indicatorPools = {
      AddIndicatorPool(parts.pools, parts.container, IndicatorType::Apple, BuildFlyingApple, 16)};
}

}  // namespace

void ShowBankApple(BlockCtrl& block, int value) {
  Instantiate<AppleBankViewCtrl>(block.GetNode(), BuildBankApple).Init(value);
}

// A const at namespace scope has internal linkage by default, so extern is needed for other
// sources to reach the table. The hover preview changes the main image when the cell beneath holds
// an apple of a known kind, and otherwise leaves it as it was.
extern const MechanicViews ApplesViews{
    .addToBoard = AddToBoard,
    .previewHover =
        [](GridTileUiPreviewCtrl& preview, int, int underlying, float alpha) {
          if (!BlockTypes::IsAppleCell(underlying)) return;
          if (const auto apple = AppleKindOfValue(underlying); apple && preview.cellMainImage) {
            preview.cellMainImage->sprite = ApplePreviewPicture(*apple);
            preview.cellMainImage->color.a = alpha;
          }
        },
    .addGoalItems = GoalItems<"apple", BuildItem>,
    .goalKindTerm = "Apples",
    .goalKindSlot = &LevelGoalBaseCtrl::targetApplesContainer,
    .addIndicators = AddIndicators,
    .fillCues =
        [](AudioManager& audio) {
          audio.appleLands = AudioClip::Load("collect");
          audio.appleBounce = AudioClip::Load("bounce");
          audio.applecrateOpens = AudioClip::Load("crack-1");
          audio.appleShieldBreakArray = ClipVariants("crack");
          audio.appleFlyupArray = {AudioClip::Load("whoosh")};
        },
    .hitStop = []() -> Event<>& { return AppleEvents::Get().AppleHitStop; },
};

namespace {

// A new apple or crate starts as the icon of the level's target of its kind, which its themer then paints over.
Sprite AppleTileSprite(const Visuals::VisualLayerConfig& config, Layered::TileVariant variant) {
  const auto target = config.TargetDataModels->GetApple(variant);
  return target && target->apple ? target->apple->icon : Sprite();
}

// Describes a collected tile's flight to its goal. The callback holds its own shared pointer to
// the target, so the target lives at least as long as the callback, even if the cache lets go of
// it meanwhile.
std::shared_ptr<IndicatorSpawnableItem> AppleTileFlight(const Visuals::TargetDataModelCache& targets,
                                                        Layered::TileVariant variant) {
  auto target = targets.GetApple(variant);
  return TileFlightTo(IndicatorType::Apple, &AppleIndicatorSpawnableItem::target, target,
                      [target] { target->Collected.Raise(); });
}

}  // namespace

extern const TileViews AppleTileViews{
    .dress = DressTile, .sprite = AppleTileSprite, .flight = AppleTileFlight, .debugLabel = true};
// A crate fills four cells.
extern const TileViews AppleCrateTileViews{
    .dress = DressTile, .poolCapacity = 16, .sprite = AppleTileSprite, .flight = AppleTileFlight};

}  // namespace Kestrel
