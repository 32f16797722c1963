/*
 * Builds a shape's block views from its shared record and carries values both ways between them.
 * CreateShapeDisplay clears the old blocks, adopts the record, settles the colour and then walks
 * the cells, adding a block for each. RefreshMechanicValues goes the other way, from blocks to
 * record. The record is changed in place, so other holders of the pointer see the changes. The
 * remaining code announces an unlocked special shape with a timed pop-up and a wobble.
 */
#include "gameplay/classic/shape_display.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/mechanic_view_table.h"
#include "gameplay/core/special_shapes.h"
#include "shared/data/classic_config.h"
#include "shared/data/config_providers.h"
#include "shared/shell/app_state.h"
#include "shared/shell/widgets.h"

namespace Kestrel {

void BlockCtrl::SetShadowActive(bool active) {
  if (shadow) shadow->SetActive(active);
}

void ShapeUIDisplayCtrl::SetShapeDto(std::shared_ptr<ShapeDTO> dto) {
  shapeDto_ = std::move(dto);
  ShapeColor = shapeDto_->shapeColor;
  cellSize_ = IGameplayCompatibility::Instance()->GetCellSize();
  UnscaledBoundingBox = Rect::Around({}, cellSize_ * Vec2(shapeDto_->cols, shapeDto_->rows));
}

// Row 0 is at the top, and the halves step to a cell's centre. With cells of 10 by 10, a shape of
// 2 rows and 3 columns has a box from (-15, -10) to (15, 10): cell (0, 0) lies at (-10, 5) and
// cell (1, 2) at (10, -5).
Vec2 ShapeUIDisplayCtrl::CalculateBlockAnchoredPosition(int row, int col) const {
  return {UnscaledBoundingBox.min.x + cellSize_.x * (col + 0.5f),
          UnscaledBoundingBox.max.y - cellSize_.y * (row + 0.5f)};
}

void ShapeUIDisplayCtrl::CreateShapeDisplay(std::shared_ptr<ShapeDTO> dto, int bankColourOverride) {
  ClearShapeDisplay();
  SetShapeDto(dto);
  const int colour = ChooseColour(bankColourOverride);
  const bool keepsItsValues = dto->isSavedShape || dto->isPowerupShape;
  for (const BaseCell& cell : GetBaseCellsFromShapesQry::Execute(*dto, 0)) {
    // A reference into the record, so recolouring below changes the record and not just the
    // picture.
    int& value = (*dto->shapeData)[BoardUtils::GetPartsDataIdx(dto->cols, cell.RowIdx(), cell.ColIdx())];
    const bool isColoured = value > 0 && colour >= 0;
    if (isColoured && !keepsItsValues) value = colour;
    AddBlock(cell, value, isColoured && BlockTypes::IsMultiplierCell(value));
  }
}

// An override beats the random draw, and both leave a saved shape's own colour alone. With
// override 3 a dealt shape returns 3. A saved shape of colour 5 returns 5 if random colours are
// on; if they are off it returns -1, unless it is a power-up.
int ShapeUIDisplayCtrl::ChooseColour(int bankColourOverride) {
  ShapeDTO& dto = *shapeDto_;
  bool isColoured = dto.isPowerupShape;
  if (!isColoured && CurrentConfig<GameConfig>()->shapesShouldHaveRandomColors) {
    const int drawn = Random::Shared().Pick(ShapeImageLutDataModel::normalBlockIndexes);
    if (!dto.isSavedShape) dto.shapeColor = static_cast<Kestrel::ShapeColor>(drawn);
    isColoured = true;
  }
  // A shape of a saved game keeps the colour that its blocks were dealt in: an override is for a deal.
  if (bankColourOverride > 0 && !dto.isSavedShape) {
    dto.shapeColor = static_cast<Kestrel::ShapeColor>(bankColourOverride);
    isColoured = true;
  }
  ShapeColor = isColoured ? dto.shapeColor : Kestrel::ShapeColor::Open;
  return isColoured ? static_cast<int>(ShapeColor) : -1;
}

void ShapeUIDisplayCtrl::AddBlock(const BaseCell& cell, int value, bool isMultiplier) {
  auto& block = Instantiate<BlockCtrl>(*ShapeDisplayParent, blockTemplate);
  block.RowIdx = block.OriginalRowIdx = cell.RowIdx();
  block.ColIdx = block.OriginalColIdx = cell.ColIdx();
  block.PartsDataIdx = BoardUtils::GetPartsDataIdx(shapeDto_->cols, block.RowIdx, block.ColIdx);
  block.DataValue = value;
  block.MechanicValues = cell.MechanicValues;
  block.GetUiRect().position = CalculateBlockAnchoredPosition(block.RowIdx, block.ColIdx);
  block.SetShadowActive(true);

  // A multiplier cell's value is offset by MultiplierIdxMin; taking that off leads to the picture
  // of the box beneath.
  const int index = BlockTypes::GetUnderlyingBoxCell(isMultiplier ? value - BlockTypes::MultiplierIdxMin : value);
  if (value > 0) block.Img->sprite = shapeImageLutDataModel->GetSpriteByIndex(index);
  block.Img->SetEnabled(static_cast<bool>(block.Img->sprite));
  if (isMultiplier && multiplierTemplate) Instantiate(block.GetNode(), multiplierTemplate);
  ForEachViews(AllMechanics(), [&block](const MechanicViews& views) {
    if (views.dressBlock) views.dressBlock(block);
  });
  BlockCtrls.push_back(block);
}

void ShapeUIDisplayCtrl::RefreshMechanicValues() {
  if (BlockCtrls.empty()) return;
  std::vector<int>& parts = shapeDto_->shapeData.value();
  // Starts from an empty map, so a mechanic that no block carries any more leaves the record.
  auto& layers = shapeDto_->shapeMechanicsData.emplace();
  for (const auto& block : BlockCtrls) {
    parts.at(block->PartsDataIdx) = block->DataValue;
    for (const auto& [mechanic, value] : block->MechanicValues) {
      std::vector<int>& layer = layers[mechanic];
      // New entries are 0, the value for cells without this mechanic. The layer is as long as the
      // cells, so the index that at() checked above is valid here too.
      layer.resize(parts.size());
      layer[block->PartsDataIdx] = value;
    }
  }
}

void ShapeUIDisplayCtrl::SetShapeDisplayColor(Kestrel::ShapeColor colour) {
  if (!shapeDto_) return;
  ShapeColor = colour;
  if (const Sprite sprite = shapeImageLutDataModel->GetSpriteByIndex(static_cast<int>(colour)))
    for (const auto& block : BlockCtrls) block->Img->sprite = sprite;
}

void ShapeUIDisplayCtrl::ClearShapeDisplay() {
  for (const auto& block : std::exchange(BlockCtrls, {}))
    if (block) block->GetNode().Destroy();
}

void SpecialShapePopupCtrl::ShowPopup() {
  if (const auto& shape = SpecialShapesState::Get().PreviouslyUnlockedShape) {
    shapeDisplay->CreateShapeDisplay(std::make_shared<ShapeDTO>(shape->ToDto()));
    // Has to follow the creation, which gives the blocks the pictures of their own values.
    shapeDisplay->SetShapeDisplayColor(ShapeColor::Yellow);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySpecialShapeUnlocked();

  const auto config = GetSpecialShapesConfigQry::Execute();
  const bool hasLength = config && !Approximately(config->popupDisplayLength, 0);
  // Stops the timer of an earlier pop-up, which would otherwise hide this one too soon.
  hideRoutine_.Stop();
  hideRoutine_ = After(*this, hasLength ? config->popupDisplayLength : BackupDisplayLength, [] {
    ChangeAppStateCmd::Execute(SpecialShapeUIStateConstants::UIState, SpecialShapeUIStateConstants::Hide);
  });
}

void SpecialShapeMovementCtrl::SetValuesFromConfig() {
  const auto config = GetSpecialShapesConfigQry::Execute();
  if (!config) return;
  scaleModifier = config->popupScaleModifier;
  scaleFrequency = config->popupScaleFrequency;
  rotationModifier = config->popupRotationModifier;
  rotationFrequency = config->popupRotationFrequency;
}

void SpecialShapeMovementCtrl::OnStart() {
  originalScale_ = GetNode().scale;
  originalRotation_ = GetNode().rotation;
  SetValuesFromConfig();
}

void SpecialShapeMovementCtrl::Update() {
  // Worked out from the pose saved in OnStart, not from the current one, so the wobble does not
  // build up from frame to frame.
  GetNode().scale = originalScale_ * (1 + Wave(scaleModifier, scaleFrequency));
  GetNode().rotation = originalRotation_ + Wave(rotationModifier, rotationFrequency);
}

}  // namespace Kestrel
