#include "screens/mechanic_views.h"

#include "engine/anim/body2d.h"
#include "engine/ui/group.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/grid.h"
#include "gameplay/mechanics/box_views.h"
#include "screens/board_view.h"
#include "screens/goal_display_view.h"

namespace Kestrel {
namespace {

constexpr Vec2 kCell{kCellSize};
constexpr Color kSplinters[] = {Color::Hex(0xF5C98E), Color::Hex(0xE2AD72), Color::Hex(0xCBD2EE)};

struct BoxLooksTable {
  BoxLooksTable() {
    auto& looks = *table;
    int layers = 0;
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
  return [layers](Node& parent) -> Node& {
    Node& node = parent.AddChild("BoxBurst");
    auto& effect = node.Add<BoxDamageEffectCtrl>();
    const Sprite plank = Sprite::Find(fmt::format("boxes/piece_{}", layers));
    const int count = 3 + layers;
    for (int index = 0; index < count; ++index) {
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

}  // namespace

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
  damage.effectTemplates = {BoxBurst(1), BoxBurst(2), BoxBurst(3)};
  damage.effectContainer = mechanics.AddChild("BoxBursts").Stretch();
  damage.config = std::make_shared<BoxConfigDataModel>();
}

}  // namespace Kestrel
