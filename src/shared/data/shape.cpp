/*
 * Loads shapes from their DTOs, scores them and clears what selection leaves on them.
 * LoadDataFromShapeDto brings settings in, and Score turns them into the base of the sum in
 * SumModValuesAndSetDynamicScore, which has to run after the modifiers are set. The round and
 * iteration resets clear separate sets of selection values, so neither replaces the other.
 */
#include "shared/data/shape.h"

namespace Kestrel {
void ShapeSelectionValues::ResetGameValues() {
  ResetIterationValues();
  DidUseRotatedShape = ForceExcludeFromSelection = false;
  UsedCount = UsedCountRotated = SelectedThisRoundCount = PossiblePlacementLocations = 0;
  PerfectFitStartRowIdx = PerfectFitStartColIdx = -1;
  ClearSeenBeforeModValueAfterBanks = ClearSeenBeforeRotModValueAfterBanks = -1;
}

void ShapeSelectionValues::ResetRoundValues() {
  DidUseRotatedShape = ForceExcludeFromSelection = false;
  SelectedThisRoundCount = CanShapeBePlacedChecks = 0;
}

void ShapeSelectionValues::ResetIterationValues() {
  SelectedThisRound = IsAlreadyInBank = false;
  // True here although a new object starts with false: after a reset a shape reads as placeable
  // until something clears the flag.
  CanBePlaced = true;
  DynamicScore = DynamicScoreWhenSelected = 0;
  TerminatorScore = MercyMod = 0;
  EmptyBoardMod = BigShapeMod = ComplexShapeMod = ComplimentaryFitMod = PerfectFitMod = 0;
  SeenBeforeMod = SeenBeforeRotateMod = InBankMod = CanBePlacedMod = 0;
  ShapePlaceableGroups.clear();
  // Both records describe the list just cleared and must go with it. One left behind could match
  // the same board and pass off the empty list as its answer.
  placementsFoundOn.reset();
  placementsRatedOn.reset();
}

void ShapeDTO::SetShapeType(ShapeTypes type, bool shouldAddToList) {
  shapeType = type;
  if (shouldAddToList) AddToShapeTypeList(type);
}

void ShapeDTO::AddToShapeTypeList(ShapeTypes type) {
  if (type != ShapeTypes::None && std::ranges::count(shapeTypeList, type) == 0) shapeTypeList.push_back(type);
}

void ShapeDTO::Members(JsonMembers& m) {
  JSON_FIELDS(m, shapeGuid, shapeColor, edges, rows, cols, onlyShowShapeAfterBrcValue, onlyPerfectFit, modifier,
              excludeFromNormalGeneration, excludeFromBankTornado, shapeData, shapeMechanicsData, shapeScore,
              bankTornadoMod, isSavedShape, isPowerupShape, canBePlacedForced, debugList, shapeType, shapeTypeList);
  if (!m.Reading()) return;
  if (rows > ShapeData::MaxRows || cols > ShapeData::MaxCols) m.Fail("the shape is larger than the board");
  // A DTO that only changes a score or the switches may lack rows, columns or cells, so the count
  // is checked only when all are present. Then 2 rows and 3 columns need exactly 6 cells.
  const bool described = rows >= 1 && cols >= 1 && shapeData && !shapeData->empty();
  if (described && std::ssize(*shapeData) != rows * cols) m.Fail("the cells do not fill the shape's rows and columns");
}

void ShapeBankDTO::Members(JsonMembers& m) { JSON_FIELDS(m, shapes, isSavedBank, isPowerupBank); }
void ShapeDatabaseDTO::Members(JsonMembers& m) { JSON_FIELDS(m, shapes); }
void ShapeDatabaseRTO::Members(JsonMembers& m) { JSON_FIELDS(m, shapes); }

int ShapeData::NumberOfBlocks() const {
  return std::ranges::count_if(Parts, [](int value) { return value >= 1; });
}

// Multiplies modifier, edges and blocks: 0.5 with 10 edges and 4 blocks gives 20. A positive
// result stays in score_, so later changes to those fields no longer alter it. A score loaded from
// a DTO lands in the same place. A result of 0 is worked out, and logged, again on each call.
float ShapeData::Score() const {
  if (score_ > 0) return score_;
  const int blocks = NumberOfBlocks();
  // This only reports; the calculation goes on and returns 0.
  if (Edges == 0 || blocks == 0 || Modifier == 0) {
    Log::Error("[JQ] Shape: {} -> edges: {}, NumberOfBlocks: {}, modifier: {}", Guid, Edges, blocks, Modifier);
  }
  // The 64-bit product keeps a large edge count from overflowing int before the conversion to
  // float.
  return score_ = Modifier * static_cast<float>(std::int64_t{Edges} * blocks);
}

// Float addition is not associative: the order of the terms decides ties between shapes.
void ShapeData::SumModValuesAndSetDynamicScore(bool bankTornado) {
  // Assigned afresh rather than added to, so a repeated call with the same modifiers gives the
  // same sum.
  DynamicScore = Score() + TerminatorScore + EmptyBoardMod + BigShapeMod + ComplexShapeMod + ComplimentaryFitMod +
                 SeenBeforeMod + SeenBeforeRotateMod + CanBePlacedMod + MercyMod + InBankMod;
  if (bankTornado) DynamicScore += BankTornadoMod;
}

// The exclusion switches, score override, tornado modifier and saved or power-up flags are not
// copied and keep the DTO's defaults. Loading the result back through LoadSwitches therefore turns
// both exclusions off.
ShapeDTO ShapeData::ToDto() const {
  return {.shapeGuid = name,
          .shapeColor = Color,
          .edges = Edges,
          .rows = Rows,
          .cols = Cols,
          .onlyShowShapeAfterBrcValue = OnlyShowShapeAfterBrcValue,
          .onlyPerfectFit = OnlyPerfectFit,
          .modifier = Modifier,
          .shapeData = Parts,
          .shapeMechanicsData = MechanicData,
          .debugList = DebugList,
          .shapeType = ShapeType,
          .shapeTypeList = ShapeTypeList};
}

void ShapeData::LoadSwitches(const ShapeDTO& dto) {
  excludeFromNormalGeneration = dto.excludeFromNormalGeneration;
  excludeFromBankTornado = dto.excludeFromBankTornado;
  OnlyPerfectFit = dto.onlyPerfectFit;
  OnlyShowShapeAfterBrcValue = dto.onlyShowShapeAfterBrcValue;
  // 0 is the DTO's default and means that the present modifier stays. The switches above have no
  // such test: a false or 0 overwrites them.
  if (dto.bankTornadoMod > 0) BankTornadoMod = dto.bankTornadoMod;
}

void ShapeData::LoadDataFromShapeDto(const ShapeDTO& dto) {
  // Comes before the score branch, so that a DTO which returns early there still updates the
  // switches.
  LoadSwitches(dto);
  if (dto.shapeScore > 0) {
    score_ = dto.shapeScore;
    return;
  }
  // The plain-field form writes a missing array as an empty one, which must not wipe the shape.
  if (dto.shapeData && !dto.shapeData->empty()) Parts = *dto.shapeData;
  // Unlike the cells, an empty map that is present does replace the mechanics.
  if (dto.shapeMechanicsData) MechanicData = *dto.shapeMechanicsData;
  // Taken without a test, so a DTO left at its default colour sets Open. The numbers below replace
  // the present ones only when they are positive.
  Color = dto.shapeColor;
  if (dto.rows >= 1) Rows = dto.rows;
  if (dto.cols >= 1) Cols = dto.cols;
  if (dto.edges >= 1) Edges = dto.edges;
  if (dto.modifier > 0) Modifier = dto.modifier;
}

void ShapeData::SetShapeType(ShapeTypes type, bool shouldAddToList) {
  ShapeType = type;
  if (shouldAddToList) AddToShapeTypeList(type);
}

void ShapeData::AddToShapeTypeList(ShapeTypes type) {
  // Unlike the DTO's method of this name, adding the same type twice leaves two entries.
  if (type != ShapeTypes::None) ShapeTypeList.push_back(type);
}

void ShapeData::RemoveLastAddedDebugInfo() {
  if (!DebugList.empty()) DebugList.pop_back();
}

// Also clears the switches and the tornado modifier that LoadSwitches sets, so load them after
// this call, not before. The score in score_ survives.
void ShapeData::ResetAll() {
  ResetGameValues();
  ShapeType = ShapeTypes::None;
  isSavedShape = isPowerupShape = false;
  excludeFromNormalGeneration = excludeFromBankTornado = OnlyPerfectFit = false;
  BankTornadoMod = 0;
  DebugList.clear();
}

void ShapeData::ResetBeforeRound() {
  ResetRoundValues();
  DebugList.clear();
  ShapeTypeList.clear();
}

// ShapeTypeList is left alone, so the reasons from earlier iterations last until the next round.
void ShapeData::ResetBeforeIteration() {
  ResetIterationValues();
  ShapeType = ShapeTypes::None;
}

ShapeBankDTO ToDto(const ShapeList& bank) {
  ShapeBankDTO dto;
  // An empty slot stays as null to keep positions aligned: a bank of shape, null, shape gives
  // three entries.
  for (const auto& shape : bank) dto.shapes.push_back(shape ? std::make_shared<ShapeDTO>(shape->ToDto()) : nullptr);
  return dto;
}

void ResetBeforeRound(const ShapeList& shapes) {
  for (const auto& shape : shapes) {
    if (shape) shape->ResetBeforeRound();
  }
}

}  // namespace Kestrel
