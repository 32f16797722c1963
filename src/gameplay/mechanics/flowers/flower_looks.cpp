/*
 * Builds the looks of flowers, vines and seeds for both engines and ties them to board, goals and
 * sounds. On the classic board, AddToBoard gives one FlowerSpawnCtrl its containers and the
 * templates BuildFlower, BuildVine and BuildSeed; on the layered one, DressTile adds pictures and
 * handlers to a tile. Both draw on the same sprite table in FlowerLooks, looked up by cell value.
 * WatchFlowers turns each collected flower into a queued flight to its goal, or lands it at once.
 */
#include "engine/anim/clip.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/flowers/flower_tile_handlers.h"
#include "gameplay/mechanics/flowers/flower_views.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/visuals/tiles/tile_movement.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"
#include "shared/shell/feedback.h"

namespace Kestrel {
namespace {

constexpr Vec2 kCell{kCellSize};
constexpr std::array<std::string_view, 3> kFlowerLooks{"rose", "daisy", "tulip"};

// Ten kinds share three looks in turn: kind 4 gives 4 % 3 = 1, a daisy, and kind 3 is a rose
// again. A vine and a flower of the same kind get the same look, so a vine that turns into its
// flower keeps it.
struct FlowerLooks {
  FlowerLooks() {
    for (int kind = 0; kind < 10; ++kind) {
      const std::string_view look = kFlowerLooks[kind % kFlowerLooks.size()];
      const Sprite vine = Sprite::Find(fmt::format("flowers/vine_{}", look)),
                   flower = Sprite::Find(fmt::format("flowers/flower_{}", look)),
                   bud = Sprite::Find(fmt::format("flowers/bud_{}", look)), leaf = Sprite::Find("flowers/leaf");
      lut->flowers.push_back({BlockTypes::VineIdxMin + kind, vine, {vine}, {leaf}});
      // The order bud, then open flower, is a contract: the picture lists below name their pieces
      // in that order, and FlowerViewCtrl::Grow takes piece 1 for the bloom.
      lut->flowers.push_back({BlockTypes::FlowerIdxMin + kind, flower, {bud, flower}, {leaf}});
    }
  }

  std::shared_ptr<FlowerLutDataModel> lut = std::make_shared<FlowerLutDataModel>();
};

ParticleSettings Leaves(int count) {
  return {.sprite = Sprite::Find("flowers/leaf"),
          .bursts = {{.count = count}},
          .lifetime = {0.5f, 0.9f},
          .speed = {150, 420},
          .size = {30, 52},
          .rotation = {0, 360},
          .spin = {-240, 240},
          .gravity = {0, -900},
          .drag = 1,
          .colorOverLife = FadeOutFrom(0.6f)};
}

Image& CellPicture(Node& parent, std::string name, float size) {
  Image& image = parent.AddChild(std::move(name)).Place({}, Vec2(size)).Add<Image>();
  image.preserveAspect = true;
  return image;
}

// A flower's or a vine's view on its cell: its picture, and the root of its growth with the pieces that grow there.
template <class View>
View& AddCellView(Node& parent, std::string name, std::string root, float size,
                  std::initializer_list<const char*> pieces) {
  Node& node = parent.AddChild(std::move(name)).Place({}, kCell);
  auto& view = node.Add<View>();
  view.lut = Static<FlowerLooks>().lut;
  view.image = CellPicture(node, "Image", size);
  Node& growth = node.AddChild(std::move(root)).Place({}, kCell);
  view.animationRoot = growth;
  // A piece's place in this list is its index in animPieces, and so decides which sprite of the
  // table it gets.
  for (const char* piece : pieces) view.animPieces.emplace_back(CellPicture(growth, piece, size));
  return view;
}

Node& BuildFlower(Node& parent) {
  auto& flower = AddCellView<FlowerViewCtrl>(parent, "Flower", "Growth", 120, {"Bud", "Bloom"});
  Node& node = flower.GetNode();
  flower.leafBurst = AddParticles(node, "Leaves", Leaves(6));
  flower.flowerSpawned = AddParticles(node, "Sparkles", Sparkles(10));
  return node;
}

Node& BuildVine(Node& parent) {
  auto& vine = AddCellView<VineViewCtrl>(parent, "Vine", "Reveal", 124, {"Vine"});
  Node& node = vine.GetNode();
  vine.seedLanded = AddParticles(node, "Landed", Sparkles(8));
  vine.reveal = AddParticles(node, "Leaves", Leaves(5));
  // The system that plays at the reveal is also the one ApplyVineSprites gives the vine's leaf
  // sprite, so the burst matches the vine.
  vine.leafSystems = {vine.reveal};
  return node;
}

Node& BuildSeed(Node& parent) {
  Node& node = parent.AddChild("Seed").Place({}, {48, 48});
  auto& seed = node.Add<SeedViewCtrl>();
  // The flight scales this child while it moves and spins the seed's own node, which keeps the
  // seed's size apart from its path.
  Node& scaled = node.AddChild("Scaled").Place({}, {48, 48});
  seed.scaleRoot = scaled;
  seed.image = scaled.Add<Image>("flowers/seed");
  return node;
}

// A cue of a seed's flight, played where it happens: one of the cue's sounds, with sparkles where it has them.
Template SeedCue(std::string_view cue, int sparkles, bool haptic) {
  // The template outlives this call, so it keeps its own copy of the cue's name, not the view
  // passed in. The clips are looked up once, here, not each time the cue plays.
  return [name = std::string(cue), clips = ClipVariants(cue), sparkles, haptic](Node& parent) -> Node& {
    Node& node = parent.AddChild(name).Place({}, kCell);
    auto& feedback = node.Add<FeedbackBehaviour>();
    feedback.SoundEffectsOnEnter = clips;
    feedback.TriggerHapticFeedbackOnEnter = haptic;
    feedback.lifetime = 1;
    // The settings are changed after the system is added, so the sparkles start by themselves when
    // the cue's node is enabled. A count of 0 adds no system at all.
    if (sparkles > 0) AddParticles(node, "Sparkles", Sparkles(sparkles)).settings.playOnEnable = true;
    return node;
  };
}

// The layered engine's vine and flower: the board's pictures, a vine that a flower spits, and a flower that grows from
// its bud as it enters.
void DressTile(Node& tile, MechanicBlockTypes kind) {
  const auto lut = Static<FlowerLooks>().lut;
  // Both tile kinds share this function: Vine is dressed here, and whatever else comes in is
  // dressed as a flower below.
  if (kind == MechanicBlockTypes::Vine) {  // It arcs onto its cell out of the flower that spits it.
    Node& scaled = tile.AddChild("Scale").Stretch();
    auto& vine = tile.Add<VineThemer>();
    vine.lut = lut;
    vine.image = CellPicture(scaled, "Vine", 124);
    // This themer only passes the tile's variant on to the VineThemer above, which holds the table
    // and the picture. VineTileViews finds the picture through the same link.
    tile.Add<Visuals::VineTileThemer>().themer = vine;
    auto& seed = tile.Add<Visuals::SpawnTileFromOtherTileHandler>();
    seed.scaleRoot = scaled;
    seed.enterFeedback = SeedCue("seed-spit", 0, false);
    seed.landFeedback = SeedCue("vine-sprout", 8, true);  // As the classic vine sprouts where its seed lands.
    return;
  }
  auto& themer = tile.Add<Visuals::FlowerThemer>();
  themer.flowerLut = lut;
  themer.image = CellPicture(tile, "Flower", 120);
  // The spawn clip below finds this node by the name "Growth"; rename one and the other has to
  // follow.
  Node& growth = tile.AddChild("Growth").Place({}, kCell);
  for (const char* piece : {"Bud", "Bloom"})
    themer.flowerAnimationPieceImages.emplace_back(CellPicture(growth, piece, 120));
  auto& enter = tile.Add<Visuals::FlowerTileEnterHandler>();
  enter.image = themer.image;
  enter.flowerAnimationRoot = growth;
  auto& animator = tile.Add<ClipPlayer>();
  // The growth swells from nothing to 1.1 times its size at 0.35 seconds and settles at 1 by 0.45.
  animator.AddClip(Clip(std::string(Visuals::FlowerTileEnterHandler::kSpawnAnimation))
                       .Scale("Growth", {{0, 0}, {0.35f, 1.1f}, {0.45f, 1}}));
  // The handler hides the static picture while the clip plays and shows it again only in this
  // call; without it the flower would stay hidden after its growth. The reference is to a
  // component on the same tile as the player.
  animator.OnFinished.Subscribe(tile, [&enter](const std::string&) { enter.OnFlowerAnimationComplete(); });
  enter.animator = animator;
  enter.leafBurst = AddParticles(tile, "Leaves", Leaves(6));
  enter.flowerSpawned = AddParticles(tile, "Sparkles", Sparkles(10));
}

Node& BuildItem(Node& parent) { return BuildPictureItem<FlowerHudItemViewCtrl>(parent, "FlowerItem"); }

Node& BuildFlyingFlower(Node& parent) {
  Node& node = parent.AddChild("FlyingFlower").Place({}, Vec2(120));
  AddArcFlight<FlowerProgressIndicatorCtrl>(node, 0.55f, Color::Hex(0x94F0B6));
  return node;
}

// Vines lie under the blocks, flowers over them, and seeds over all.
void AddToBoard(BoardParts& board, BoardLayer layer) {
  // Called once for each layer. The spawner has to exist before the next line fetches it, so the
  // Spawners layer must come before the others.
  if (layer == BoardLayer::Spawners) AddSpawner<FlowerSpawnCtrl>(board);
  auto& flowers = *board.board.Get<FlowerSpawnCtrl>();
  if (layer == BoardLayer::OverBlocks) {
    Node& vines = board.board.AddChild("Vines").Stretch();
    // Taking over the grid's place among its siblings puts the vines just before the grid, and
    // siblings are drawn in order, so the blocks cover them.
    vines.SetSiblingIndex(board.grid.GetNode().SiblingIndex());
    flowers.vineContainer = vines;
    flowers.flowerContainer = board.board.AddChild("Flowers").Stretch();
    flowers.flowerTemplate = BuildFlower;
    flowers.vineTemplate = BuildVine;
    flowers.seedTemplate = BuildSeed;
  }
  if (layer == BoardLayer::OverAll) flowers.seedContainer = board.board.AddChild("Seeds").Stretch();
}

// As with curtains, a flower without a pool lands at once, so that its row counts it and its seeds are thrown.
void WatchFlowers(IndicatorSpawnCtrl& spawner, bool on) {
  auto& collected = FlowerEvents::Get().FlowerCollected;
  // Dropping the old subscription first means that watching twice still handles each flower once,
  // and that switching off needs nothing more.
  collected.Unsubscribe(spawner);
  if (!on) return;
  collected.Subscribe(spawner, [&spawner](const std::shared_ptr<FlowerTargetRTO>& target, const Cell& cell) {
    // Marks the flowers as still updating. Each registration needs one matching deregistration,
    // which comes from LandFlower or from the indicator's MoveCompleted.
    DynamicGridElementState::RegisterUpdatingDynamicGridElement(
        DynamicGridElements::DynamicGridElement_Mechanic_Flowers);
    IndicatorPoolCtrl* pool = spawner.GetPool(IndicatorType::Flower);
    if (!pool) return LandFlower(target, cell);
    auto item = std::make_shared<FlowerIndicatorSpawnableItem>();
    item->SetType(IndicatorType::Flower);
    item->PoolCtrl = pool;
    item->cell = cell;
    item->flowerTarget = target;
    // Target and cell are captured by value, since the queued item is used after this handler has
    // returned.
    item->OnComplete = [target, cell] { LandFlower(target, cell); };
    spawner.Enqueue(std::move(item));
  });
}

}  // namespace

extern const MechanicViews FlowersViews{
    .addToBoard = AddToBoard,
    .addGoalItems = GoalItems<"flower", BuildItem>,
    .goalKindTerm = "Flowers",
    .goalKindSlot = &LevelGoalBaseCtrl::targetFlowersContainer,
    .indicator = IndicatorType::Flower,
    .indicatorItem = BuildFlyingFlower,
    .fillCues =
        [](AudioManager& audio) {
          audio.flowerSpitsSeed = AudioClip::Load("seed-spit-1");
          audio.flowerSprouts = AudioClip::Load("flower-sprout-1");
          audio.vinesSprout = AudioClip::Load("vine-sprout-1");
          audio.flowerCollectLand = AudioClip::Load("collect");
          audio.flowerSproutsArray = ClipVariants("flower-sprout");
          audio.flowerSeedSpitArray = ClipVariants("seed-spit");
          audio.flowerVineSproutxArray = ClipVariants("vine-sprout");
        },
    .watchCollected = WatchFlowers,
};

extern const TileViews VineTileViews{
    .dress = DressTile,
    .pictures = [](const Node& tile) -> std::vector<Handle<Image>> {
      const auto* vine = tile.Get<Visuals::VineTileThemer>();
      // A tile that has not been dressed yet gives an empty list instead of a null picture.
      if (vine && vine->themer) return {vine->themer->image};
      return {};
    },
};

extern const TileViews FlowerTileViews{
    .dress = DressTile,
    .pictures = [](const Node& tile) -> std::vector<Handle<Image>> {
      if (const auto* flower = tile.Get<Visuals::FlowerThemer>()) return {flower->image};
      return {};
    },
    .flight = [](const Visuals::TargetDataModelCache& targets,
                 Layered::TileVariant variant) -> std::shared_ptr<IndicatorSpawnableItem> {
      auto target = targets.GetFlower(variant);
      // The landing only tells the target that a flower was collected. Unlike LandFlower it throws
      // no seeds: in the layered engine the flower tile's own clear rule plants the vines. The
      // callback's copy of the target keeps it alive until then.
      return TileFlightTo(IndicatorType::Flower, &FlowerIndicatorSpawnableItem::flowerTarget, target,
                          [target] { target->OnCollected.Raise(); });
    },
};

}  // namespace Kestrel
