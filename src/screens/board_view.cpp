#include "screens/board_view.h"

#include "engine/ui/group.h"
#include "gameplay/classic/cell_movement.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/mechanic_spawners.h"
#include "gameplay/classic/old_gameplay_logic.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/special_shapes.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/app_state.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
namespace {

constexpr Vec2 kCell{kCellSize}, kGrid{kCellSize * kBoardSize};
constexpr float kFrameWidth = 20;
// Resting shapes are shown no larger than this, so that a tall one keeps clear of the board's frame.
constexpr Vec2 kBankSlotSize{288, 208};
constexpr float kLiftSeconds = 0.09f, kReturnSeconds = 0.2f, kDealSeconds = 0.28f, kLandSeconds = 0.22f;

// A shape jumps between its slot and the pointer, so that the rules always see where it really is. Its blocks, which
// this is on, catch up with it smoothly.
class Glide : public Component {
 public:
  // Comes just before the jump.
  void FromHere(float seconds) {
    start_ = {GetNode().WorldPosition(), GetNode().WorldScale(), seconds};
    Tweens::Kill(GetNode());
  }

 private:
  struct Start {
    Vec2 position, scale;
    float seconds;
  };

  void Update() override {
    if (!start_) return;
    const Start start = *std::exchange(start_, std::nullopt);
    Node& node = GetNode();
    node.SetWorldPosition(start.position);
    node.scale = start.scale / node.Parent()->WorldScale();
    Tweens::Move(node, {}, start.seconds).SetEase(Ease::OutCubic).SetUnscaled();
    Tweens::Scale(node, 1, start.seconds).SetEase(Ease::OutCubic).SetUnscaled();
  }

  std::optional<Start> start_;
};

// A held shape is drawn whole on the screen, even where the pointer takes it past an edge. The rules still see it where
// it is: past the edge it lies off the board, and a drop there is refused as ever.
class KeepOnScreen : public Component {
 public:
  explicit KeepOnScreen(ShapeUIDisplayCtrl& display) : display_(&display) {}

 private:
  // After the glide's move for the frame.
  void LateUpdate() override {
    Node& node = GetNode();
    node.position = {};
    const Vec2 extents = display_->UnscaledBoundingBox.max * node.WorldScale();
    node.SetWorldPosition(glm::clamp(node.WorldPosition(), extents, glm::max(extents, kScreenSize - extents)));
  }

  Handle<ShapeUIDisplayCtrl> display_;
};

// A bank shape's debug name stands in one row with the others, under the board's frame and over the bank, above its
// own slot: at the type's least size whatever the shape's scale, and there while the shape is held. The row is as
// tall as a line, so that the board above and the resting shapes below keep clear of it; the notes on how each shape
// was chosen are in the debug panel.
class BankLabelPlace : public Component {
 public:
  static constexpr float kMiddle = 378;
  static constexpr Vec2 kSize{344, 44};

 private:
  // Shown as its shape is wired, in its slot.
  void OnEnable() override { x_ = GetNode().Parent()->WorldPosition().x; }
  void LateUpdate() override {
    Node& node = GetNode();
    node.SetWorldPosition({x_, kMiddle});
    node.scale = Vec2(1) / glm::max(node.Parent()->WorldScale(), Vec2(0.01f));
  }

  float x_ = 0;
};

Image& AddCellImage(Node& parent, std::string name, Sprite sprite = {}, float alpha = 1) {
  return parent.AddChild(std::move(name)).Place({}, kCell).Add<Image>(std::move(sprite), kWhite.WithAlpha(alpha));
}

Node& BuildMultiplier(Node& parent) { return AddCellImage(parent, "X2", Sprite::Find("blocks/x2")).GetNode(); }

Node& BuildTile(Node& parent) {
  Node& node = parent.AddChild("Tile").Place({}, kCell);
  auto& tile = node.Add<GridTileUiCtrl>();
  auto& preview = node.Add<GridTileUiPreviewCtrl>();
  tile.gridTileUiPreviewCtrl = preview;
  tile.shapeImageLutDataModel = preview.shapeImageLutDataModel = BlockImages();
  ForEachViews(AllMechanics(), [&preview](const MechanicViews& views) {
    if (views.dressTilePreview) views.dressTilePreview(preview);
  });
  // What a power-up moves: the block with its shadow, and the mechanics that lie on it.
  Node& picture = node.AddChild("Picture").Place({}, kCell);
  auto& movement = node.Add<GridTileUiMovementCtrl>();
  movement.tile = tile;
  tile.gridTileUiMovementCtrl = movement;
  movement.movementTarget = picture;
  movement.shadow = AddCellImage(picture, "Shadow", Sprite::Find("blocks/shadow"), 0);
  tile.img = preview.cellMainImage = AddCellImage(picture, "Block", {}, 0);
  // The x2 overlay, and the crate while it travels, pop with the block as it lands.
  movement.mechanicParents = {{{MechanicBlockTypes::Multiplier}, tile.img->GetNode()}};
  movement.defaultMechanicParent = picture.AddChild("Mechanics").Stretch();
  preview.cellOverlayImage = AddCellImage(node, "Overlay", {}, 0);
  return node;
}

Node& BuildBlock(Node& parent) {
  Node& node = parent.AddChild("Block").Place({}, kCell);
  auto& block = node.Add<BlockCtrl>();
  block.shadow = AddCellImage(node, "Shadow", Sprite::Find("blocks/shadow")).GetNode().Place({0, -14}, kCell);
  block.Img = AddCellImage(node, "Face");
  return node;
}

void PlayCue(void (AudioManager::*cue)()) {
  if (AudioManager* audio = AudioManager::Instance()) (audio->*cue)();
}

Node& BuildBankShape(Node& parent) {
  Node& node = parent.AddChild("Shape");
  auto& shape = node.Add<DraggableShapeCtrl>();
  shape.fadeGroup = node.Add<Group>();

  Node& blocks = node.AddChild("Blocks");
  Node& onScreen = blocks.AddChild("OnScreen");
  shape.shapeUIDisplayCtrl = AddShapeDisplay(onScreen);
  onScreen.Add<KeepOnScreen>(*shape.shapeUIDisplayCtrl);
  Tweens::Scale(blocks, 1, kDealSeconds).From(0.2f).SetEase(Ease::OutBack).SetUnscaled();

  auto& glide = blocks.Add<Glide>();
  shape.dragStartEvent.Subscribe(glide, [&glide] { glide.FromHere(kLiftSeconds); });
  shape.dragEndEvent.Subscribe(glide, [] { PlayCue(&AudioManager::PlayDropSfx); });
  shape.dragEndOnBankEvent.Subscribe(glide, [&glide] {
    glide.FromHere(kReturnSeconds);
    PlayCue(&AudioManager::PlayDropInBankSfx);
  });

  Node& label = node.AddChild("DebugLabel").Place({}, BankLabelPlace::kSize);
  label.Add<BankLabelPlace>();
  shape.debugLabel = Ui::AddText(label, "", Theme::kSmall.Colored(kWhite).Outlined(), false);
  shape.SetDebugTextActive(false);
  return node;
}

// The sockets lie under all the tiles, so that a block that pops, or is only previewed, has the board behind it.
void BuildSockets(Node& board, const GridCtrl& grid) {
  Node& sockets = board.AddChild("Sockets");
  sockets.SetSiblingIndex(grid.GetNode().SiblingIndex());
  const Sprite socket = BlockImages()->GetSpriteByIndex(BlockTypes::EmptyIdx);
  for (const auto& row : grid.GridCells)
    for (const auto& tile : row) AddCellImage(sockets, "Socket", socket).GetNode().position = tile->GetNode().position;
}

void PopLandedBlocks(const GridCtrl& grid, const std::vector<Cell>& cells) {
  for (const Cell& cell : cells) {
    Node& block = grid.GridCells[cell.RowIdx][cell.ColIdx]->img->GetNode();
    Tweens::Kill(block);
    Tweens::Scale(block, 1, kLandSeconds).From(0.8f).SetEase(Ease::OutBack).SetUnscaled();
  }
}

}  // namespace

ShapeUIDisplayCtrl& AddShapeDisplay(Node& node) {
  auto& display = node.Add<ShapeUIDisplayCtrl>();
  display.blockTemplate = BuildBlock;
  display.multiplierTemplate = BuildMultiplier;
  display.ShapeDisplayParent = node;
  display.shapeImageLutDataModel = BlockImages();
  return display;
}

BoardView BuildBoard(Node& screen) {
  Node& board = screen.AddChild("Board").Place(Anchor::BottomLeft, kBoardCenter, kGrid);
  const Vec2 frameSize = kGrid + 2 * kFrameWidth;
  board.AddChild("Lip").Place({0, 10 - frameSize.y / 2}, {frameSize.x, 64}).Add<Image>("board/lip");
  Node& frame = board.AddChild("Frame").Place({}, frameSize);
  frame.Add<Image>("board/frame");

  auto& grid = board.AddChild("Grid").Place({}, kGrid).Add<GridCtrl>();
  grid.tileTemplate = BuildTile;
  grid.Tile2XTemplate = BuildMultiplier;
  grid.GenerateGrid();
  BuildSockets(board, grid);
  auto& movement = board.Add<GridCellMovementCtrl>();
  movement.grid = grid;
  movement.sortOrderParentCanvas = board.AddChild("MovingTiles").Stretch();

  auto& events = board.Add<GridEventsCtrl>();
  events.shapeDroppedEvent.Subscribe(
      grid, [&grid](const std::vector<Cell>& cells, IData&, Node&) { PopLandedBlocks(grid, cells); });

  auto& spawners = board.Add<SpecialMechanicsSpawnerCtrl>();
  spawners.gridCtrl = grid;
  spawners.parentContainer = board.AddChild("Mechanics").Stretch();
  BoardParts parts{board, *spawners.parentContainer, grid, spawners.SpawnCtrls};
  for (const BoardLayer layer : {BoardLayer::Spawners, BoardLayer::OverBlocks, BoardLayer::Covers, BoardLayer::OverAll})
    ForEachViews(MechanicsOnBoard(), [&parts, layer](const MechanicViews& views) {
      if (views.addToBoard) views.addToBoard(parts, layer);
    });

  Node& bankNode = screen.AddChild("Bank").Place(Anchor::BottomLeft, kBankCenter, {});
  Palefern::SetCanvasLayer(bankNode, Palefern::CanvasLayer::GameBank);
  auto& bank = bankNode.Add<ShapeBankCtrl>();
  bank.shapesContainer = bankNode.AddChild("Shapes");
  bank.slotSize = kBankSlotSize;
  bank.shapeTemplate = BuildBankShape;

  auto& engine = screen.AddChild("OldGameplayLogic").Add<OldGameplayLogic>();
  engine.gridCtrl = grid;
  engine.shapeBankCtrl = bank;
  engine.gridBackground = board;
  return {board, frame, grid, events, bank, engine};
}

Node& BuildSpecialShapePopup(Node& screen) {
  // The game goes on meanwhile, so it stays clear of the board, and of the best score and the buttons above it: it
  // covers only the score, for a moment. The streak's heart hangs over the card's top edge, so the ribbon runs along
  // the bottom one, under the shape.
  Node& popup = screen.AddChild("SpecialShapePopup").Place(Anchor::Top, {0, -285}, {}).SetActive(false);
  Palefern::SetCanvasLayer(popup, Palefern::CanvasLayer::GameGoals);
  Ui::SpringIn(popup).Add<Linger>(Ui::kLeaving, Ui::kSpringFrom);
  Ui::Sized(Ui::Picture(popup, "Card", "ui/dialog"), {600, 250});
  Ui::At(Ui::Halo(popup, "Halo", 280), Anchor::Center, {0, 43});
  Ui::At(Ui::Ribbon(popup, "Title", Term("Board/NewShape"), Ui::Hue::Gold), Anchor::Center, {0, -83}).scale =
      Vec2(0.55f);
  Node& shape = popup.AddChild("Shape").Place({0, 43}, {});
  shape.scale = Vec2(0.34f);
  shape.Add<SpecialShapeMovementCtrl>();

  auto& ctrl = popup.Add<SpecialShapePopupCtrl>();
  ctrl.shapeDisplay = AddShapeDisplay(shape);
  using Popup = SpecialShapeUIStateConstants;
  AppState::Subscribe(Popup::UIState, popup, [&popup, &ctrl] {
    popup.SetActive(AppState::GetState(Popup::UIState) == Popup::Show);
    if (popup.IsActive()) ctrl.ShowPopup();
  });
  return popup;
}

}  // namespace Kestrel
