#include "screens/powerup_effects.h"

#include "engine/ui/particles.h"
#include "engine/ui/space3d.h"
#include "gameplay/classic/cell_movement.h"
#include "gameplay/classic/grid.h"
#include "gameplay/powerups/board/magnet_run.h"
#include "gameplay/powerups/board/shuffle_run.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "screens/board_view.h"

namespace Kestrel {
namespace {

constexpr Vec2 kCubeSize{420, 420};
// The anvil lands with its foot on the board's top edge.
constexpr Vec2 kAnvilSize{300, 212};
constexpr float kAnvilLanding = kBoardCenter.y + 4 * kCellSize + kAnvilSize.y / 2 - 24;

// The blocks' faces, in the order of the cell values.
constexpr std::array kBlockFaces{Color::Hex(0x3D9BFF), Color::Hex(0x3ECF7A), Color::Hex(0x9B6BFF),
                                 Color::Hex(0xFFD23F), Color::Hex(0xFF8F3D), Color::Hex(0xFF6FB5),
                                 Color::Hex(0xF5484F), Color::Hex(0xE9B44C)};

// Tiles fly at once, each swelling with its shadow as it lifts.
std::shared_ptr<CellMovementConfig> ShuffleMovement() {
  auto config = std::make_shared<CellMovementConfig>();
  config->delayBetweenCells = 0.008f;
  config->cellMovementTime = 0.45f;
  config->cellMovementCurve = Curve::Smooth(0, 1);
  config->cellScaleCurve = {{{0, 0}, {0.45f, 0.3f}, {1, 0}}};
  config->showShadow = true;
  config->shadowAlpha = 0.3f;
  config->scaleCurveMaxValue = 0.3f;
  return config;
}

// Blocks drop the bottom rows first, gathering speed as they fall, with a small squash as they land.
std::shared_ptr<CellMovementConfig> MagnetMovement() {
  auto config = std::make_shared<CellMovementConfig>();
  config->orderCells = config->rowFirst = config->rowDescending = true;
  config->delayBetweenRows = 0.035f;
  config->cellMovementTime = 0.3f;
  config->cellMovementCurve = {{{0, 0, 0, 0}, {1, 1, 2.2f, 0}}};
  return config;
}

GridCellMovementCtrl& AddCellMovement(const BoardView& board, std::shared_ptr<CellMovementConfig> config) {
  auto& movement = board.board.Add<GridCellMovementCtrl>();
  movement.grid = board.grid;
  if (Node* above = board.board.FindNode("MovingTiles")) movement.sortOrderParentCanvas = *above;
  movement.config = std::move(config);
  return movement;
}

Transform3D& Place3D(Node& node, Vec3 position) {
  auto& transform = node.Add<Transform3D>();
  transform.position = position;
  return transform;
}

// Twenty-seven blocks in rows of colour, seen from above and to the right, with a pivot at the top, the right side
// and the bottom.
Node& BuildCube(Node& parent) {
  Node& node = parent.AddChild("ShuffleCube").Place({}, kCubeSize);
  auto& space = node.Add<Space3D>();
  space.unitSize = 90;
  space.cameraDistance = 9;
  space.viewAngles = {28, -36, 0};
  auto& cube = node.Add<ShufflePowerupCubeCtrl>();
  const Sprite face = Sprite::Find("powerups/cube_face");
  int index = 0;
  for (int y = 1; y >= -1; --y) {
    for (int z = -1; z <= 1; ++z) {
      for (int x = -1; x <= 1; ++x) {
        Node& block = node.AddChild("Block");
        Place3D(block, Vec3(x, y, z));
        block.Add<Box3D>(face, kBlockFaces[(index++ * 5 + 2 * y + 8) % kBlockFaces.size()]).size = Vec3(0.97f);
        cube.blocks.emplace_back(block.Add<ShufflePowerupCubeBlockCtrl>());
      }
    }
  }
  cube.pivotTop = Place3D(node.AddChild("PivotTop"), {0, 1, 0});
  cube.pivotRight = Place3D(node.AddChild("PivotRight"), {1, 0, 0});
  cube.pivotBottom = Place3D(node.AddChild("PivotBottom"), {0, -1, 0});
  return node;
}

// A lit strip of arrows sliding down, under the tiles.
Node& BuildColumn(Node& parent) {
  Node& node = parent.AddChild("MagnetColumn").Place({}, {kCellSize, 8 * kCellSize});
  auto& column = node.Add<MagnetPowerupColumnEffectCtrl>();
  column.fadeGroup = node.Add<Group>(0.f);
  // Apart from the next column's, so that the board's edge, which cuts both, does not keep them from being drawn
  // together.
  Node& arrows = node.AddChild("Arrows").Stretch({20, 0});
  auto& tiles = arrows.Add<Image>("powerups/arrow_column", kWhite.WithAlpha(0.75f));
  tiles.type = Image::Type::Tiled;
  column.tiledArrows = arrows;
  return node;
}

Node& BuildAnvil(Node& parent) {
  Node& node = parent.AddChild("Anvil").Place({}, kAnvilSize);
  auto& anvil = node.Add<MagnetPowerupAnvilEffectCtrl>();
  anvil.animateInEase = Ease::InQuad;
  anvil.bounceEase = Ease::OutQuad;
  anvil.animateOutEase = Ease::InCubic;
  node.Add<Image>("powerups/anvil");
  anvil.landingEffect =
      node.AddChild("Dust")
          .Place({0, -kAnvilSize.y / 2}, {})
          .Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/dot"),
                                                .bursts = {{.count = 18}},
                                                .shape = {.kind = EmitterShape::Box, .size = {kAnvilSize.x, 8}},
                                                .lifetime = {0.3f, 0.6f},
                                                .speed = {160, 420},
                                                .direction = {20, 160},
                                                .size = {14, 30},
                                                .startColor = {Color::Hex(0xB7B1F0), kWhite},
                                                .drag = 4,
                                                .colorOverLife = FadeOutFrom(0.4f)});
  return node;
}

}  // namespace

Handle<PowerupFunctionalityCtrl> BuildShuffleEffect(Node& layer, const BoardView& board) {
  Node& node = layer.AddChild("ShuffleEffect").Place(Anchor::BottomLeft, kBoardCenter, board.board.RectSize());
  auto& visuals = node.Add<ShufflePowerupVisualsCtrl>();
  visuals.cubeRenderingSetupTemplate = BuildCube;
  visuals.gridCellMovementCtrl = AddCellMovement(board, ShuffleMovement());
  auto& animation = node.AddChild("CubeLane").Place({}, kCubeSize).Add<ShufflePowerupCubeAnimationCtrl>();
  animation.parentRect = node;
  visuals.cubeAnimationCtrl = animation;

  auto& shuffle = node.Add<ShufflePowerupFunctionalityCtrl>();
  shuffle.powerupID = PowerupsConstants::PowerupShuffle;
  shuffle._gridCtrl = board.grid;
  shuffle.powerupVisualsCtrl = visuals;
  return shuffle;
}

Handle<PowerupFunctionalityCtrl> BuildMagnetEffect(Node& layer, const BoardView& board) {
  Node& node = layer.AddChild("MagnetEffect").Stretch();
  auto& visuals = node.Add<MagnetPowerupVisualsCtrl>();
  visuals.powerupsFullScreenContainer =
      node.AddChild("AnvilDrop").Place(Anchor::BottomLeft, {kScreenSize.x / 2, kAnvilLanding}, kScreenSize);
  Node& columns = board.board.AddChild("MagnetColumns").Place({}, board.grid.GetNode().RectSize());
  columns.SetSiblingIndex(board.grid.GetNode().SiblingIndex());
  // The arrows grow downwards as they slide: the board cuts them off, once for all the columns.
  columns.Add<RectClip>();
  visuals.gridUnderBlocksContainer = columns;
  visuals.columnEffectTemplate = BuildColumn;
  visuals.anvilEffectTemplate = BuildAnvil;
  visuals.gridCellMovementCtrl = AddCellMovement(board, MagnetMovement());

  auto& magnet = node.Add<MagnetPowerupFunctionalityCtrl>();
  magnet.powerupID = PowerupsConstants::PowerupMagnet;
  magnet._gridCtrl = board.grid;
  magnet.powerupVisualsCtrl = visuals;
  return magnet;
}

}  // namespace Kestrel
