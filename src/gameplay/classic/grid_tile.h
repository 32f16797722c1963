// One cell of the classic board. A tile holds its cell's base value and draws it; the values of the mechanics lie in
// the grid's layers. Previews only change what a tile shows, and the next refresh takes them away.
// It offers the tile interface in two forms, the UI tile and the sprite tile; this game's board places only UI tiles,
// so nothing calls the sprite tile's SetPositionFromIdx and SetTileTint.
#pragma once

#include "gameplay/core/block_types.h"
#include "prelude.h"
#include "shared/data/block_looks.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class GridCtrl;
class GridTileUiCtrl;
class GridTileUiMovementCtrl;
struct BoxLutDataModel;

struct IGridTileCtrl {
  virtual ~IGridTileCtrl() = default;

  // The offset is in tiles.
  virtual void SetPositionFromIdx(Vec2 offset) = 0;
  virtual int CellValue() const = 0;
  virtual void SetCellValue(int value) = 0;

  Handle<GridCtrl> gridCtrl;
  int RowIdx = 0, ColIdx = 0;
};

// Draws the hover of a dragged block, and the preview of a line that the drop would clear.
class GridTileUiPreviewCtrl : public Component {
 public:
  Handle<Image> cellMainImage, cellOverlayImage;
  float previewOpacity = 1;
  std::shared_ptr<const ShapeImageLutDataModel> shapeImageLutDataModel;
  std::shared_ptr<const BoxLutDataModel> boxLutDataModel;

  void Init(GridTileUiCtrl& tile, float startAlpha);
  void SetHover(int value, float alpha);
  void ClearHover();
  void PreviewLineClear(int baseValue, int tempValue);

 private:
  void OnEnable() override;
  void Show(const Handle<Image>& image, int spriteIndex, float alpha) const;
  void HideOverlayImage();

  Handle<GridTileUiCtrl> tile_;
  float startAlpha_ = 0;
};

class GridTileUiCtrl : public Palefern::BaseUiRectCtrl, public IGridTileCtrl {
 public:
  Handle<Image> img;  // Its alpha at creation is the look of an empty tile.
  std::shared_ptr<const ShapeImageLutDataModel> shapeImageLutDataModel;
  Handle<GridTileUiPreviewCtrl> gridTileUiPreviewCtrl;
  Handle<GridTileUiMovementCtrl> gridTileUiMovementCtrl;  // The x2 overlay lies under its parent for the x2 block.

  Handle<Node> boxView;   // The crate over a box, once it has needed one.
  int CellTempValue = 0;  // The colour of the shape that hovers here, or that would clear this line.
  bool IsCoveredByCurtain = false;
  Event<> dropEvent, clearedEvent;
  Event<MechanicBlockTypes> MechanicCleared;

  int CellValue() const override { return cellValue_; }
  // Also refreshes the tile.
  void SetCellValue(int value) override;
  void SetPositionFromIdx(Vec2 offset) override;
  void RefreshCellImage();
  // While a power-up moves this tile's picture, the crate rides with its x2 overlay; then it goes back among the
  // other crates, where it stands until the board is redrawn.
  void ReparentMechanicsForMovement();
  void ResetMechanicParents();

  // 0 without that layer.
  int GetMechanicCellValue(MechanicBlockTypes mechanic) const;
  // The layer's value, or else the base value.
  int GetCellOrMechanicCellValue(MechanicBlockTypes mechanic) const;
  void SetMechanicCellValue(MechanicBlockTypes mechanic, int value);
  void ClearMechanicCell(MechanicBlockTypes mechanic) { SetMechanicCellValue(mechanic, 0); }

  bool IsEmpty() const { return cellValue_ == 0 && !IsAppleCrateCell(); }
  bool IsGemCell() const { return BlockTypes::IsGemCell(GetCellOrMechanicCellValue(Gem)); }
  bool IsBalloonCell() const { return BlockTypes::IsBalloonCell(GetCellOrMechanicCellValue(Balloon)); }
  bool IsFireworksCell() const { return BlockTypes::IsFireworksCell(GetCellOrMechanicCellValue(Firework)); }
  bool IsButterflyCell() const { return BlockTypes::IsButterflyCell(GetCellOrMechanicCellValue(Butterfly)); }
  bool IsBoxCell() const { return BlockTypes::IsBoxCell(GetCellOrMechanicCellValue(Box)); }
  bool IsMultiplierCell() const { return BlockTypes::IsMultiplierCell(GetCellOrMechanicCellValue(Multiplier)); }
  bool IsVineCell() const { return GetMechanicCellValue(Vine) > 0; }
  bool IsFlowerCell() const { return GetMechanicCellValue(Flower) > 0; }
  bool IsCurtainCell() const { return GetMechanicCellValue(Curtain) > 0; }
  bool IsAppleCrateCell() const { return GetMechanicCellValue(AppleCrate) > 0; }
  int GetAppleCellValue() const { return BlockTypes::GetUnderlyingBoxCell(GetMechanicCellValue(Apple)); }
  bool IsAppleCell() const { return GetAppleCellValue() > 0; }

  void SetHover(int blockValue, ShapeColor colour, float alpha);
  void Preview() { gridTileUiPreviewCtrl->PreviewLineClear(cellValue_, CellTempValue); }
  void ClearHover() { gridTileUiPreviewCtrl->ClearHover(); }

  // For a cleared line: a box loses up to `amount` hits, and a stack that many balloons.
  void Clear(int amount);
  // The value with a plain colour as its units.
  static int ModifyBlockColor(int value, int colour);

 private:
  using enum MechanicBlockTypes;

  void OnCreate() override;
  void ClearBlock(int amount);
  void HitBox(int amount);
  void PopBalloons(int amount);
  void RefreshMultiplierOverlay();
  void RefreshBoxView();

  int cellValue_ = 0;
  float startAlpha_ = 0;
  Handle<Node> currentTile2X_;
};

// A plain tile: one tinted sprite, a unit wide.
class GridTileCtrl : public Component, public IGridTileCtrl {
 public:
  Handle<Image> spriteRenderer;
  Color startingColor, highlightColor{1, 0.92156863f, 0.015686275f, 1};
  Event<> hoverEvent;

  int CellValue() const override { return cellValue_; }
  void SetCellValue(int value) override { cellValue_ = value; }
  void SetPositionFromIdx(Vec2 offset) override;
  void SetTileTint(Color colour) { spriteRenderer->color = colour; }

 private:
  int cellValue_ = 0;
};

}  // namespace Kestrel
