/*
 * Builds the nodes that show boxes and lists them for the board, the bank, the tile preview, the
 * goal row and the layered engine. One table of three looks serves them all through BoxLooks. On
 * the classic board the spawner instantiates crates and the damage controller instantiates bursts,
 * both wired up in AddToBoard. A layered tile instead gets its crate when it is dressed, and its
 * health handler drives the picture.
 */
#include "engine/anim/body2d.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/classic/shape_display.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/boxes/box_damage_effects.h"
#include "gameplay/mechanics/boxes/box_tile_handlers.h"
#include "gameplay/mechanics/boxes/box_views.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"

namespace Kestrel {
namespace {

constexpr Vec2 kCell{kCellSize};
constexpr Color kSplinters[] = {Color::Hex(0xF5C98E), Color::Hex(0xE2AD72), Color::Hex(0xCBD2EE)};

// Fills the three looks once. The table is a member initializer, so it exists before the
// constructor body writes to it.
struct BoxLooksTable {
  BoxLooksTable() {
    auto& looks = *table;
    int layers = 0;
    // The braces evaluate left to right, so the ++ in the name comes first and the other two
    // fields see the new number: the first entry becomes boxState1, 1, boxes/box_1.
    for (BoxLutEntry* entry : {&looks.boxState1, &looks.boxState2, &looks.boxState3})
      *entry = {fmt::format("boxState{}", ++layers), layers, Sprite::Find(fmt::format("boxes/box_{}", layers))};
  }

  std::shared_ptr<BoxLutDataModel> table = std::make_shared<BoxLutDataModel>();
};

// Only the image is wired here; the looks and the first picture come from BoxSpawnCtrl::Spawn,
// which calls Init with the tile.
Node& BuildBoardBox(Node& parent) {
  Node& node = parent.AddChild("Box").Place({}, kCell);
  node.Add<BoxViewCtrl>().image = node.Add<Image>();
  return node;
}

// The crate over a box block of a bank shape.
Node& BuildBankBox(Node& parent) {
  // The looks are set here because this view's Init takes nothing but the value.
  Node& node = parent.AddChild("Box").Place({}, kCell);
  auto& view = node.Add<BoxBankViewCtrl>();
  view.image = node.Add<Image>();
  view.lut = BoxLooks();
  return node;
}

// A crate of that many layers bursts into planks, more of them the stronger it was.
Template BoxBurst(int layers) {
  // The layers must be 1 to 3, as they also pick the splinter colour. They give 4, 5 or 6 planks.
  return [layers](Node& parent) -> Node& {
    Node& node = parent.AddChild("BoxBurst");
    auto& effect = node.Add<BoxDamageEffectCtrl>();
    const Sprite plank = Sprite::Find(fmt::format("boxes/piece_{}", layers));
    const int count = 3 + layers;
    for (int index = 0; index < count; ++index) {
      // Spreads the planks evenly on a circle of radius 36, each turned to its own angle: four
      // planks stand at 0, 90, 180 and 270 degrees. Explode later reads these positions to choose
      // each plank's direction.
      const float angle = 2 * kPi * index / count;
      Node& piece = node.AddChild("Piece").Place(Vec2(std::cos(angle), std::sin(angle)) * 36.f, {56, 28});
      // The angle is in radians for cos and sin; the division turns it into degrees.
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

// The crates of box cells and their bursts, in the board's mechanics layer.
void AddToBoard(BoardParts& board, BoardLayer layer) {
  // Acts for a single layer, so a board built layer by layer gets one spawner and one damage
  // controller.
  if (layer != BoardLayer::Spawners) return;
  auto& spawner = board.board.Add<BoxSpawnCtrl>();
  spawner.boxViewTemplate = BuildBoardBox;
  spawner.boxesContainer = board.mechanics.AddChild("Boxes").Stretch();
  spawner.lut = BoxLooks();
  auto& damage = board.board.Add<BoxDamageStateCtrl>();
  damage.gridCtrl = board.grid;
  // The order matters: MakeEffect indexes this array with 0 for one layer up to 2 for three.
  damage.effectTemplates = {BoxBurst(1), BoxBurst(2), BoxBurst(3)};
  damage.effectContainer = board.mechanics.AddChild("BoxBursts").Stretch();
  damage.config = std::make_shared<BoxConfigDataModel>();
  damage.respondToBoxBreakEffectAction = true;  // The layered engine's boxes, which break on their tiles.
}

// The layered engine's box: the board's crate, whose health shows its layers.
void DressTile(Node& tile, MechanicBlockTypes) {
  // This crate has no grid tile, so it takes UseLooks in place of Init and stays without a picture
  // until the health handler passes it the layers.
  auto& view = tile.AddChild("Box").Stretch().Add<BoxViewCtrl>();
  view.image = view.GetNode().Add<Image>();
  view.UseLooks(BoxLooks());
  auto& health = tile.Add<Visuals::BoxHealthHandler>();
  health.viewCtrl = view;
  tile.Get<Visuals::Tile>()->healthHandler = health;
}

Node& BuildItem(Node& parent) { return BuildIconItem<BoxHudItemViewCtrl>(parent, "BoxItem", "boxes/box_1"); }

}  // namespace

std::shared_ptr<const BoxLutDataModel> BoxLooks() { return Static<BoxLooksTable>().table; }

void ShowBankBox(BlockCtrl& block) {
  // A missing or non-positive box entry falls back to the block's own value, and a value that is
  // no box adds no crate.
  const int* entry = block.MechanicValues.Find(MechanicBlockTypes::Box);
  const int value = entry && *entry > 0 ? *entry : block.DataValue;
  if (BlockTypes::IsBoxCell(value)) Instantiate<BoxBankViewCtrl>(block.GetNode(), BuildBankBox).Init(value);
}

extern const MechanicViews BoxesViews{
    .addToBoard = AddToBoard,
    .dressBlock = ShowBankBox,
    .dressTilePreview = [](GridTileUiPreviewCtrl& preview) { preview.boxLutDataModel = BoxLooks(); },
    .previewHover =
        [](GridTileUiPreviewCtrl& preview, int value, int, float alpha) {
          // Anything but a box leaves the overlay as it was. Only the alpha is set, so the image
          // keeps its tint.
          if (BlockTypes::IsBoxCell(value) && preview.boxLutDataModel && preview.cellOverlayImage) {
            preview.cellOverlayImage->sprite = preview.boxLutDataModel->ForValue(value).sprite;
            preview.cellOverlayImage->color.a = alpha;
          }
        },
    .viewOnTile =
        [](GridTileUiCtrl& tile) {
          // Without a spawner in the scene nothing happens; Spawn itself turns away tiles that
          // hold no box.
          if (BoxSpawnCtrl* spawner = BoxSpawnCtrl::Instance()) spawner->Spawn(tile);
        },
    .tileViewsContainer = []() -> Node* {
      const BoxSpawnCtrl* boxes = BoxSpawnCtrl::Instance();
      return boxes && boxes->boxesContainer ? &*boxes->boxesContainer : nullptr;
    },
    .addGoalItems = GoalItems<"box", BuildItem>,
    .goalKindTerm = "Boxes",
    .goalKindSlot = &LevelGoalBaseCtrl::targetBoxesContainer,
    .fillCues = [](AudioManager& audio) { audio.boxBlockBreakSfxArray = ClipVariants("crack"); },
};

// The extern is needed: a const at namespace scope is otherwise private to its file, and
// box_tiles.cpp refers to this one.
extern const TileViews BoxTileViews{.dress = DressTile, .drawsItself = true};

}  // namespace Kestrel
