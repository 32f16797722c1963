/*
 * Builds the curtain twice, once for the board and once as a tile of the layered engine, along
 * with the block that flies to its sign. Both forms get their cloth from AddDrapery and their
 * opening from AddOpening, and share one rope and one animation configuration. On the board, a
 * collected block raises an event; WatchCurtains turns it into a queued flight, and
 * LandCurtainBlock runs when that flight completes, or at once when there is no pool.
 */
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/mechanics/curtains/curtain_tile_handlers.h"
#include "gameplay/mechanics/curtains/curtain_views.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"

namespace Kestrel {
namespace {

// Shards that burst out and fall, in the given sprite and colours.
ParticleSettings Debris(std::string_view sprite, std::vector<Color> palette, Between<float> size) {
  // The fan of 30 to 150 degrees sends each shard upwards, and gravity turns it back within its
  // lifetime. One going straight up at 750 stops rising after 750 / 2200 = 0.34 s, about 128 units
  // up, while the shortest life is 0.6 s.
  return {.sprite = Sprite::Find(sprite),
          .lifetime = {0.6f, 1.1f},
          .speed = {250, 750},
          .direction = {30, 150},
          .size = size,
          .rotation = {0, 360},
          .spin = {-360, 360},
          .palette = std::move(palette),
          .gravity = {0, -2200},
          .colorOverLife = FadeOutFrom(0.7f)};
}

const std::vector<Color> kCloth{Color::Hex(0xC23B6E), Color::Hex(0xF07AA3), Color::Hex(0x7A1E48)};
const std::vector<Color> kBrass{Color::Hex(0xE9B44C), Color::Hex(0xFFF3C4), Color::Hex(0x9C6B14)};

// Built once an app, since they hold sprites.
struct CurtainLooks {
  // The body may use the rope because default member initialisers run before it, even though the
  // member is declared further down.
  CurtainLooks() {
    rope->chainFixedEnd = Sprite::Find("curtain/link_fixed");
    rope->chainMainLink = Sprite::Find("curtain/link_main");
    rope->chainAlternateLink = Sprite::Find("curtain/link_alt");
    rope->linkTemplate = [](Node& parent) -> Node& {
      Node& link = parent.AddChild("Link").Place({}, {28, 44});
      link.Add<Image>().preserveAspect = true;
      return link;
    };
  }

  // One object serves every curtain, so a change to it at run time would show on all of them.
  std::shared_ptr<CurtainChainConfigDataModel> rope = std::make_shared<CurtainChainConfigDataModel>();
  std::shared_ptr<const CurtainAnimationConfigDataModel> opening = std::make_shared<CurtainAnimationConfigDataModel>();
};

// Handed to the opening as a template rather than called here. The particles live in world space,
// so dust already shed stays where it is when the node moves on; the range of 200 to 340 degrees
// is a fan 70 degrees to either side of straight down.
Node& BuildRaisingDust(Node& parent) {
  Node& node = parent.AddChild("RaisingDust");
  node.Add<CurtainRaisingVfxCtrl>().particles = AddParticles(node, "Dust",
                                                             {.sprite = Sprite::Find("fx/dot"),
                                                              .worldSpace = true,
                                                              .lifetime = {0.4f, 0.8f},
                                                              .speed = {30, 120},
                                                              .direction = {200, 340},
                                                              .size = {14, 30},
                                                              .palette = kCloth,
                                                              .colorOverLife = FadeOutFrom(0.4f)});
  return node;
}

// The rail along the frame's top that the sign's rope hangs from.
Node& AddBar(Node& frame) {
  Node& bar = frame.AddChild("Bar");
  // With the anchors spread over the frame's whole width, the 8 is added to that width, while 48
  // is the full height. The bar therefore fits a curtain of any length.
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.size = {8, 48};
  bar.position = {0, -10};
  bar.Add<Image>("curtain/bar");
  return bar;
}

// The cloth, which rises from its hem, rolling up, inside its frame with the rail.
struct Drapery {
  // References to nodes and parts that the tree owns. The struct only carries them from one
  // building step to the next and is not kept.
  Node& body;
  Image& cloth;
  Node& roll;
  Node& frame;
  Node& bar;
};

// The order of children is the drawing order, so the frame, added after the body, covers the
// cloth's edges. The body's pivot is at its top, which keeps the upper edge in place when the
// height changes. The roll is anchored to the body's bottom edge and so follows the hem without
// being moved itself.
Drapery AddDrapery(Node& node) {
  Node& body = node.AddChild("Body").Stretch();
  body.pivot = Anchor::Top;
  Image& cloth = body.Add<Image>("curtain/cloth");
  // Tiling repeats the pattern where stretching would distort it on long curtains.
  cloth.type = Image::Type::Tiled;
  cloth.spriteScale = 2;
  Node& roll = body.AddChild("Roll");
  roll.anchorMin = {0, 0};
  roll.anchorMax = {1, 0};
  roll.size = {12, 56};
  roll.Add<Image>("curtain/roll");
  Node& frame = node.AddChild("Frame").Stretch({-10, -10});
  frame.Add<Image>("curtain/frame").spriteScale = 0.6f;
  return {body, cloth, roll, frame, AddBar(frame)};
}

// The opening: the cloth rises, the sign drops, bounces and falls, and the frame breaks. The bursts are placed on the
// curtain's first cell and shaped when it opens.
CurtainAnimationCtrl& AddOpening(Node& node, const Drapery& drapery, Node& sign) {
  auto& opening = node.Add<CurtainAnimationCtrl>();
  opening.goalRect = sign;
  opening.body = drapery.body;
  opening.roll = drapery.roll;
  opening.frame = drapery.frame;
  opening.chainConfig = Static<CurtainLooks>().rope;
  opening.animationConfig = Static<CurtainLooks>().opening;
  opening.raisingParticlesTemplate = BuildRaisingDust;
  Node& bursts = node.AddChild("Bursts");
  // Anchored to the middle of the left edge and moved in by half a cell, the node sits at the
  // centre of the first column whatever the curtain's width.
  bursts.anchorMin = bursts.anchorMax = {0, 0.5f};
  bursts.position = {kCellSize / 2, 0};
  opening.clothParticles = AddParticles(bursts, "Cloth", Debris("curtain/roll", kCloth, {60, 110}));
  opening.pieceParticles = AddParticles(bursts, "Pieces", Debris("fx/shard", kCloth, {24, 48}));
  opening.moteParticles = AddParticles(bursts, "Motes", Debris("fx/dot", kCloth, {10, 22}));
  // A child of the curtain and not of the frame, so the burst does not move or vanish with the
  // frame as it breaks. The sparks below do belong to the bar and go where it goes.
  Node& frameBurst = node.AddChild("FrameBurst");
  opening.frameParticles = AddParticles(frameBurst, "Pieces", Debris("fx/shard", kBrass, {22, 44}));
  opening.topParticles = AddParticles(drapery.bar, "Sparks", Sparkles(16));
  return opening;
}

// A curtain's views are sized when it is built over its cells; its sign goes onto the rope then.
Node& BuildCurtain(Node& parent) {
  Node& node = parent.AddChild("Curtain");
  node.Add<CurtainCtrl>();
  auto& view = node.Add<CurtainViewCtrl>();
  const Drapery drapery = AddDrapery(node);
  view.image = drapery.cloth;

  // Added after the drapery so that it is drawn over cloth and frame; the rope's node comes later
  // still and lies over the sign. The sign has to exist before the goal, the rope and the opening,
  // as all three hold it.
  Node& sign = node.AddChild("Sign").Place({}, {112, 124});
  sign.Add<Image>("curtain/sign");
  auto& goal = node.Add<CurtainGoalCtrl>();
  goal.goalRect = sign;
  goal.blockSprites = BlockImages();
  goal.blockImage = Ui::Icon(sign, "Block", "curtain/any_block", 44);
  // The picture sits 18 above the sign's centre and the number 24 below it, so that both fit on a
  // sign 124 high.
  goal.blockImage->GetNode().position = {0, 18};
  goal.goalText = Ui::At(Ui::Label(sign, "Goal", "", Theme::kNumber.Sized(44).Colored(kWhite).Outlined(), 96),
                         Anchor::Center, {0, -24});
  goal.goalParticles = AddParticles(sign, "Counted", Sparkles(10));

  auto& rope = node.Add<CurtainChainCtrl>();
  rope.ropeRoot = node.AddChild("Rope");
  rope.goalNode = sign;
  rope.config = Static<CurtainLooks>().rope;
  AddOpening(node, drapery, sign);
  return node;
}

// The layered engine's curtain: the board's cloth, frame and sign over the tile's cells, the sign showing the block it
// wants and how many; the blocks that fly to it land on the sign. It opens as the board's curtain does.
void DressTile(Node& tile, MechanicBlockTypes) {
  // The unnamed block type has no part in the look: every curtain tile is dressed alike. The
  // handlers added below work on the same rope, opening and sign, so each must be given these
  // objects and not ones of its own.
  const Drapery drapery = AddDrapery(tile);
  Node& sign = tile.AddChild("Sign").Place({}, {112, 124});
  sign.Add<Image>("curtain/sign");
  auto& rope = tile.Add<CurtainChainCtrl>();
  rope.ropeRoot = tile.AddChild("Rope");
  rope.goalNode = sign;
  rope.config = Static<CurtainLooks>().rope;
  auto& opening = AddOpening(tile, drapery, sign);
  auto& exit = tile.Add<Visuals::CurtainTileExitHandler>();
  exit.chainCtrl = rope;
  exit.animationCtrl = opening;
  auto& themer = tile.Add<Visuals::CurtainTileThemer>();
  themer.chainCtrl = rope;
  themer.animationCtrl = opening;
  themer.goalImage = Ui::Icon(sign, "Block", "curtain/any_block", 44);
  themer.goalImage->GetNode().position = {0, 18};
  themer.emptySprite = Sprite::Find("curtain/any_block");
  themer.shapeImagesLut = BlockImages();
  auto& health = tile.Add<Visuals::CurtainHealthHandler>();
  health.goalText = Ui::At(Ui::Label(sign, "Goal", "", Theme::kNumber.Sized(44).Colored(kWhite).Outlined(), 96),
                           Anchor::Center, {0, -24});
  auto& absorb = tile.Add<Visuals::CurtainTileAbsorbHandler>();
  absorb.healthHandler = health;
  absorb.absorptionDestination = sign;
  absorb.chainCtrl = rope;
  absorb.goalVfx = AddParticles(sign, "Counted", Sparkles(10));
  // The tile component must already be on the node, since the result is used without a check.
  tile.Get<Visuals::Tile>()->healthHandler = health;
}

Node& BuildFlyingCurtainBlock(Node& parent) {
  // The node is one cell square, the size of a cell on the board, and its picture comes from the
  // same block images as the sign's.
  Node& node = parent.AddChild("FlyingCurtainBlock").Place({}, Vec2(kCellSize));
  auto& block = AddArcFlight<CurtainBlockProgressIndicatorCtrl>(node, 0.45f, kWhite);
  block.blockSprites = BlockImages();
  block.rotateToMoveDirection = true;
  return node;
}

// Called once for each layer. Spawners has to come before Covers, because the second step uses the
// controller that the first one added; other layers add nothing. Making the container only at
// Covers puts the curtains at that depth among the board's children.
void AddToBoard(BoardParts& board, BoardLayer layer) {
  if (layer == BoardLayer::Spawners) board.board.Add<CurtainSpawnCtrl>().gridCtrl = board.grid;
  if (layer != BoardLayer::Covers) return;
  auto& curtains = *board.board.Get<CurtainSpawnCtrl>();
  curtains.curtainContainer = board.board.AddChild("Curtains").Stretch();
  curtains.curtainTemplate = BuildCurtain;
}

// Without a pool for it, a block lands at once: its curtain must still count it and open.
void WatchCurtains(IndicatorSpawnCtrl& spawner, bool on) {
  auto& collected = CurtainEvents::Get().CurtainBlockCollected;
  // Dropping any earlier subscription first makes it harmless to switch on twice; otherwise one
  // block would be counted two times.
  collected.Unsubscribe(spawner);
  if (!on) return;
  collected.Subscribe(spawner, [&spawner](const CurtainBlockIndicatorDto& block, CurtainCtrl& curtain) {
    // Registered ahead of the branch, so a block that lands at once and one that flies are both
    // announced before LandCurtainBlock runs for them.
    DynamicGridElementState::RegisterUpdatingDynamicGridElement(
        DynamicGridElements::DynamicGridElement_Mechanic_Curtains);
    // The reference belongs to this call, but the landing may come much later. The completion
    // callback therefore keeps a handle.
    const Handle<CurtainCtrl> landing = curtain;
    IndicatorPoolCtrl* pool = spawner.GetPool(IndicatorType::CurtainBlock);
    if (!pool) return LandCurtainBlock(landing, {});
    auto item = std::make_shared<CurtainBlockIndicatorSpawnableItem>();
    item->PoolCtrl = pool;
    item->origin = block.Origin;
    item->blockValue = block.BlockValue;
    item->curtain = landing;
    // A curtain without a goal controller leaves the destination unset, and a missing UI or grid
    // leaves the board unset; the block is queued all the same, so its landing can still be
    // counted.
    if (curtain.GoalCtrl) item->goalRect = curtain.GoalCtrl->goalRect;
    if (const UiManager* ui = UiManager::Instance(); ui && ui->GridCtrl) item->board = ui->GridCtrl->GetNode();
    // Set before the item is queued, as the spawner owns the request from then on.
    item->OnComplete = [landing] { LandCurtainBlock(landing, {}); };
    spawner.Enqueue(std::move(item));
  });
}

}  // namespace

// Constants at namespace scope are private to their source file by default; extern lets other
// files link to this one.
extern const MechanicViews CurtainsViews{
    .addToBoard = AddToBoard,
    // No target names curtains, so no panel shows this line; it is here so that every kind of goal has its words.
    .goalKindTerm = "Curtains",
    .indicator = IndicatorType::CurtainBlock,
    .indicatorItem = BuildFlyingCurtainBlock,
    .fillCues =
        [](AudioManager& audio) {
          audio.curtainRaised = AudioClip::Load("whoosh");
          audio.curtainGoalUpdated = AudioClip::Load("curtain-sign");
          audio.curtainGoalBounce = AudioClip::Load("bounce");
          audio.curtainGoalFall = AudioClip::Load("fall");
          audio.curtainBreak = AudioClip::Load("curtain-break");
          audio.curtainFrameBreak = AudioClip::Load("frame-break");
        },
    .watchCollected = WatchCurtains,
    .watchedInEveryLevel = true,
    .fullShake = []() -> Event<>& { return CurtainEvents::Get().CurtainBreakAnimComplete; },
};

extern const TileViews CurtainTileViews{
    .dress = DressTile,
    .drawsItself = true,
    .absorbedFlight = [](Vec2 origin, Handle<Node> board, int blockValue,
                         Handle<Node> goal) -> std::shared_ptr<IndicatorSpawnableItem> {
      // Fills in only the path and the picture. Pool, curtain and completion callback stay unset,
      // unlike in WatchCurtains: a dressed tile has no CurtainCtrl to name.
      auto item = std::make_shared<CurtainBlockIndicatorSpawnableItem>();
      item->origin = origin;
      item->board = std::move(board);
      item->blockValue = blockValue;
      item->goalRect = std::move(goal);
      return item;
    },
};

}  // namespace Kestrel
