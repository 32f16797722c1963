/*
 * Draws a tile, previews blocks on it and works out what a line clear leaves there. The tile holds
 * its base value and the grid's layers hold those of the mechanics, so clearing has to keep both
 * in step. Setting the base value redraws the tile and raises OnCellValueUpdated. A hover stores
 * its colour in CellTempValue, which a later box hit uses for the block beneath. The preview
 * controller changes images and never the values.
 */
#include "gameplay/classic/grid_tile.h"

#include "gameplay/classic/cell_movement.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/mechanic_view_table.h"

namespace Kestrel {
namespace {

// The tests run from the special kinds to the general one. A butterfly's last digit is its sprite,
// so a value ending in 3 gives sprite 3; what remains is stripped of its box.
int SpriteIndexOf(int value) {
  using namespace BlockTypes;
  if (IsMultiplierCell(value)) return value - MultiplierIdxMin;
  if (IsFireworksCell(value) || IsBalloonCell(value)) return SpecialIdx;
  if (IsButterflyCell(value)) return value % 10;
  return GetUnderlyingBoxCell(value);
}

}  // namespace

void GridTileUiPreviewCtrl::Init(GridTileUiCtrl& tile, float startAlpha) {
  tile_ = tile;
  startAlpha_ = startAlpha;
}

// Until Init has set the tile, a placed shape is ignored.
void GridTileUiPreviewCtrl::OnEnable() {
  Listen(this, GameEvents::Get().OnShapePlaced, [this] {
    if (tile_) ClearHover();
  });
}

void GridTileUiPreviewCtrl::SetHover(int value, float alpha) {
  using namespace BlockTypes;
  const bool isMultiplier = IsMultiplierCell(value);
  // A multiplier carries its colour as an offset: MultiplierIdxMin + 3 becomes 3 before any box
  // part is removed.
  const int underlying = GetUnderlyingBoxCell(isMultiplier ? value - MultiplierIdxMin : value);
  // An apple shows its own picture in the block's place, through its views below.
  const bool ownPicture = IsAppleCell(underlying);
  if (!ownPicture && IsBetween(underlying, 0, std::ssize(shapeImageLutDataModel->sprites) - 1))
    Show(cellMainImage, underlying, alpha);
  else if (!ownPicture)
    Log::Warning("[JQ][GridTileUiPreviewCtrl][SetStandardPreview]underlying value {} out of range", underlying);
  if (isMultiplier) Show(cellOverlayImage, MultiplierIdxMin, alpha);
  ForEachViews(AllMechanics(), [&](const MechanicViews& views) {
    if (views.previewHover) views.previewHover(*this, value, underlying, alpha);
  });
}

void GridTileUiPreviewCtrl::ClearHover() {
  HideOverlayImage();
  // Just an empty tile fades back to its starting alpha. An occupied one must stay visible, as
  // this image shows its block.
  if (cellMainImage && (!tile_ || tile_->CellValue() == 0)) cellMainImage->color.a = startAlpha_;
}

void GridTileUiPreviewCtrl::PreviewLineClear(int baseValue, int tempValue) {
  using namespace BlockTypes;
  if (!IsBetween(tempValue, 1, std::ssize(shapeImageLutDataModel->sprites) - 1) || IsAppleCell(baseValue)) return;
  // An empty cell gets the preview block, a gem the highlighted form of its own colour, and
  // anything else the sprite of the line's colour.
  const int index = IsEmptyCell(baseValue) ? ClearPreviewBlockIdx
                    : IsGemCell(baseValue) ? GetUnderlyingBoxCell(baseValue) + GemHighlightOffset
                                           : tempValue;
  // Checked before drawing, because Show would return silently and the overlay would then be
  // hidden with no preview in its place.
  if (!shapeImageLutDataModel->GetSpriteByIndex(index)) return;
  Show(cellMainImage, index, previewOpacity);
  HideOverlayImage();
}

void GridTileUiPreviewCtrl::Show(const Handle<Image>& image, int spriteIndex, float alpha) const {
  const Sprite sprite = shapeImageLutDataModel->GetSpriteByIndex(spriteIndex);
  if (!image || !sprite) return;
  image->sprite = sprite;
  image->color.a = alpha;
}

void GridTileUiPreviewCtrl::HideOverlayImage() {
  if (cellOverlayImage) cellOverlayImage->color.a = 0;
}

void GridTileUiCtrl::OnCreate() {
  // Read before any value is drawn, since RefreshCellImage overwrites the alpha.
  startAlpha_ = img->color.a;
  gridTileUiPreviewCtrl->Init(*this, startAlpha_);
}

void GridTileUiCtrl::SetCellValue(int value) {
  cellValue_ = std::max(value, 0);
  RefreshCellImage();
}

// With the offset (-4, 3), row 0 and column 0 land at (-3.5, 3.5) tiles, and row 7 and column 7 at
// (3.5, -3.5), so the board is centred.
void GridTileUiCtrl::SetPositionFromIdx(Vec2 offset) {
  GetUiRect().position = GetSize() * (Vec2(ColIdx + 0.5f, 0.5f - RowIdx) + offset);
}

void GridTileUiCtrl::RefreshCellImage() {
  const Sprite sprite = shapeImageLutDataModel->GetSpriteByIndex(SpriteIndexOf(cellValue_));
  if (sprite) img->sprite = sprite;
  // A value without a sprite turns the image invisible, so that the previous sprite does not
  // linger.
  img->color.a = cellValue_ == 0 ? startAlpha_ : sprite ? 1 : 0;
  RefreshMultiplierOverlay();
  RefreshBoxView();
  GameEvents::Get().OnCellValueUpdated.Raise(BoardUtils::GetGridIdx(RowIdx, ColIdx));
}

// The overlay is created the first time it is needed, and from then on is only switched on and
// off.
void GridTileUiCtrl::RefreshMultiplierOverlay() {
  const bool shown = IsMultiplierCell();
  if (shown && !currentTile2X_ && gridCtrl && gridCtrl->Tile2XTemplate) {
    Node* parent = gridTileUiMovementCtrl ? gridTileUiMovementCtrl->GetTransformParentForMechanic(Multiplier) : nullptr;
    currentTile2X_ = Instantiate(parent ? *parent : img->GetNode(), gridCtrl->Tile2XTemplate);
  }
  if (currentTile2X_) currentTile2X_->SetActive(shown);
}

// The box view goes under the parent used for the multiplier's overlay, and keeps its place in the
// world so that it does not jump.
void GridTileUiCtrl::ReparentMechanicsForMovement() {
  if (!boxView || !gridTileUiMovementCtrl) return;
  if (Node* parent = gridTileUiMovementCtrl->GetTransformParentForMechanic(Multiplier))
    boxView->SetParent(*parent, Node::Keep::WorldPlace);
}

void GridTileUiCtrl::ResetMechanicParents() {
  if (!boxView) return;
  ForEachViews(AllMechanics(), [this](const MechanicViews& views) {
    if (Node* container = views.tileViewsContainer ? views.tileViewsContainer() : nullptr)
      boxView->SetParent(*container, Node::Keep::WorldPlace);
  });
}

// A crate that loses its last layer leaves as its burst plays; one on a tile emptied by other means goes at once.
void GridTileUiCtrl::RefreshBoxView() {
  if (IsBoxCell()) {
    ForEachViews(AllMechanics(), [this](const MechanicViews& views) {
      if (views.viewOnTile) views.viewOnTile(*this);
    });
  } else if (boxView && cellValue_ == 0) {
    boxView->Destroy();
    boxView = {};
  }
}

int GridTileUiCtrl::GetMechanicCellValue(MechanicBlockTypes mechanic) const {
  return gridCtrl ? gridCtrl->GetValueOfCellForMechanicType(mechanic, RowIdx, ColIdx) : 0;
}

// The fallback serves boards that lack the layer and keep the mechanic's value in the tile itself.
int GridTileUiCtrl::GetCellOrMechanicCellValue(MechanicBlockTypes mechanic) const {
  const int value = GetMechanicCellValue(mechanic);
  return value > 0 ? value : cellValue_;
}

// Needs the grid to be set, unlike the reader above, which gives 0 without one.
void GridTileUiCtrl::SetMechanicCellValue(MechanicBlockTypes mechanic, int value) {
  gridCtrl->SetCellValueForMechanicType(mechanic, RowIdx, ColIdx, value);
}

void GridTileUiCtrl::SetHover(int blockValue, ShapeColor colour, float alpha) {
  CellTempValue = static_cast<int>(colour);
  gridTileUiPreviewCtrl->SetHover(blockValue, alpha);
}

// The event comes first, while the tile still has its old value. A curtain shields just the block:
// butterfly, flower and vine are cleared regardless. The final refresh redraws tiles whose branch
// did not set a base value.
void GridTileUiCtrl::Clear(int amount) {
  clearedEvent.Raise();
  if (IsButterflyCell()) ClearMechanicCell(Butterfly);
  if (IsFlowerCell()) ClearMechanicCell(Flower);
  if (IsVineCell() && !IsAppleCell()) ClearMechanicCell(Vine);
  if (!IsCoveredByCurtain) ClearBlock(amount);
  RefreshCellImage();
}

void GridTileUiCtrl::ClearBlock(int amount) {
  // The box is tested first because it takes the hit for whatever lies beneath. The branches that
  // return skip the reset to 0 at the end.
  if (IsBoxCell()) return HitBox(amount);
  if (IsMultiplierCell()) {
    ClearMechanicCell(Multiplier);
    ClearMechanicCell(Normal);
  } else if (IsBalloonCell()) {
    return PopBalloons(amount);
  } else if (IsFireworksCell()) {
    return;  // It stays, and counts again at each clear.
  } else if (IsGemCell()) {
    ClearMechanicCell(Gem);
  } else if (IsAppleCell()) {
    return;  // It leaves the board by falling.
  } else {
    ClearMechanicCell(Normal);
  }
  SetCellValue(0);
}

void GridTileUiCtrl::HitBox(int amount) {
  constexpr int kHit = BlockTypes::BoxIdxMin;
  const int box = GetCellOrMechanicCellValue(Box);
  // Each hit removes one kHit, and never more than the box has. From 2 * kHit + 3, an amount of 1
  // leaves kHit + 3, and an amount of 5 leaves 3, the block beneath.
  const int remaining = box - kHit * std::min(box / kHit, amount);
  if (gridCtrl->HasLayerForMechanic(Box))
    SetMechanicCellValue(Box, remaining);
  else
    SetCellValue(remaining);

  // The block beneath stays, in the colour of the line.
  const int beneath = GetCellOrMechanicCellValue(Box);
  if (!BlockTypes::IsStandardCell(beneath) && !BlockTypes::IsButterflyCell(beneath)) return;
  SetCellValue(ModifyBlockColor(beneath, CellTempValue));
  // A value below kHit is no longer a box, so the layer is emptied and the block lives on as the
  // tile's own value.
  SetMechanicCellValue(Box, cellValue_ >= kHit ? cellValue_ : 0);
}

void GridTileUiCtrl::PopBalloons(int amount) {
  const int stack = GetCellOrMechanicCellValue(Balloon);
  // A last digit of 0 is still a stack: from a value ending in 3, an amount of 3 leaves one ending
  // in 0, and an amount of 4 leaves nothing. While the layer holds a remainder, the base value is
  // left alone.
  const int remaining = amount <= stack % 10 ? stack - amount : 0;
  SetMechanicCellValue(Balloon, remaining);
  if (remaining == 0 || !gridCtrl->HasLayerForMechanic(Balloon)) SetCellValue(remaining);
}

int GridTileUiCtrl::ModifyBlockColor(int value, int colour) {
  using namespace BlockTypes;
  // Swaps the last digit for the colour and keeps the rest: 23 with colour 5 becomes 25. A colour
  // outside the standard range changes nothing.
  return IsBetween(colour, StandardIdxMin, StandardIdxMax) ? value / 10 * 10 + colour : value;
}

void GridTileCtrl::SetPositionFromIdx(Vec2) {
  if (!spriteRenderer || !spriteRenderer->sprite) return;
  GetNode().SetLocalPosition(Vec2(RowIdx, ColIdx));
  // Scales the sprite to a width of one unit: one that is 2 wide gets a scale of 0.5.
  GetNode().scale = Vec2(1 / spriteRenderer->sprite.size.x);
}

}  // namespace Kestrel
