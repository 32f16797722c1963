// Draws a shape from its record, as blocks of the size of the board's cells, centred on a node. It decides the colour
// of the shape, and writes that colour back into the record.
#pragma once

#include "prelude.h"
#include "shared/data/block_looks.h"
#include "shared/data/shape.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class BlockCtrl : public Palefern::BaseUiRectCtrl {
 public:
  Handle<Image> Img;
  Handle<Node> shadow;

  int DataValue = 0;
  int PartsDataIdx = 0;  // In the shape's cells.
  int RowIdx = 0, ColIdx = 0, OriginalRowIdx = 0, OriginalColIdx = 0;
  MechanicMap<int> MechanicValues;

  void SetShadowActive(bool active);
};

class ShapeUIDisplayCtrl : public Component {
 public:
  Template blockTemplate, multiplierTemplate;
  Handle<Node> ShapeDisplayParent;
  std::shared_ptr<const ShapeImageLutDataModel> shapeImageLutDataModel;

  std::vector<Handle<BlockCtrl>> BlockCtrls;  // Row by row.
  Kestrel::ShapeColor ShapeColor = Kestrel::ShapeColor::Open;
  Rect UnscaledBoundingBox;

  // An override above 0 is the colour to draw in. A malformed record is logged and gets no blocks.
  void CreateShapeDisplay(std::shared_ptr<ShapeDTO> dto, int bankColourOverride = -1);
  // Keeps the existing blocks.
  void SetShapeDto(std::shared_ptr<ShapeDTO> dto);
  Vec2 CalculateBlockAnchoredPosition(int row, int col) const;
  // Writes the blocks' values and mechanics back into the record.
  void RefreshMechanicValues();
  // Changes only the pictures.
  void SetShapeDisplayColor(Kestrel::ShapeColor colour);
  void ClearShapeDisplay();

 private:
  // -1 to draw the cells as they are.
  int ChooseColour(int bankColourOverride);
  void AddBlock(const BaseCell& cell, int value, bool isMultiplier);

  std::shared_ptr<ShapeDTO> shapeDto_;
  Vec2 cellSize_{};
};

// Shows the special shape that has just been unlocked, and hides the pop-up again after a while.
class SpecialShapePopupCtrl : public Component {
 public:
  static constexpr float BackupDisplayLength = 2.5f;

  Handle<ShapeUIDisplayCtrl> shapeDisplay;

  void ShowPopup();

 private:
  Routine hideRoutine_;
};

// The wobble of a newly unlocked special shape.
class SpecialShapeMovementCtrl : public Component {
 public:
  float scaleModifier = 0.1f, scaleFrequency = 7, rotationModifier = 15, rotationFrequency = 3.5f;

  // Without a configuration the values stay.
  void SetValuesFromConfig();

 protected:
  void OnStart() override;
  void Update() override;

 private:
  Vec2 originalScale_{};
  float originalRotation_ = 0;
};

}  // namespace Kestrel
