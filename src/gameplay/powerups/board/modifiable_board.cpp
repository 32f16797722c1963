/*
 * Implements the working board: CollectCells turns the snapshot into cells with attributes, and
 * the other operations then exchange cell positions and write the touched cells back into the
 * snapshot. Attributes decide what may move, so the immovable mechanics have to be named on the
 * model before the cells are collected. The two insert operations settle a position by adding it
 * to immovableCells, marking the cell PlacementFinalised and writing it to the snapshot. Once all
 * moves are done, CollectMovedCells compares start and end positions, and the result object hands
 * the snapshot to the grid.
 */
#include "gameplay/powerups/board/modifiable_board.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "shared/palefern/random_utils.h"

namespace Kestrel {

namespace {

using A = CellAttributes;
using C = CellAttributesConstants;

bool Contains(const std::vector<MechanicBlockTypes>& list, MechanicBlockTypes mechanic) {
  return std::ranges::find(list, mechanic) != list.end();
}

bool OnBoard(Vec2i at) { return at.x >= 0 && at.x < kBoardSize && at.y >= 0 && at.y < kBoardSize; }

}  // namespace

// Both positions start equal, so the cell counts as unmoved, and it matches no filter that
// requires an attribute until RefreshCellAttributes has run.
void CellPositionValueContainer::Initialise(Vec2i at, int cellValue) {
  originalPosition = position = at;
  value = cellValue;
  mechanicLayerValues.clear();
  attributes_ = 0;
}

void CellPositionValueContainer::CollectMechanicLayerValues(const BoardAndLayersData& board) {
  for (const MechanicBlockTypes mechanic : board.GetAllMechanicsForPosition(position.x, position.y))
    mechanicLayerValues.insert_or_assign(mechanic, board.GetMechanicLayerValue(mechanic, position.x, position.y));
}

std::optional<MechanicMap<int>> CellPositionValueContainer::GetImmovableMechanicLayersOnCell(
    const ModifiableBoardDataModel& model) const {
  // Two kinds of nothing can come back: nullopt from here, and an empty map when the cell has
  // layers but none of them is immovable. Callers have to test for both.
  if (model.immovableMechanics.empty() || mechanicLayerValues.empty()) return std::nullopt;
  MechanicMap<int> layers;
  for (const auto& [mechanic, layerValue] : mechanicLayerValues)
    if (Contains(model.immovableMechanics, mechanic)) layers.insert_or_assign(mechanic, layerValue);
  return layers;
}

bool CellPositionValueContainer::IsCellImmovable(const ModifiableBoardDataModel& model) const {
  // A listed position makes whichever cell stands there immovable, even one without any layer.
  if (model.IsImmovablePosition(position)) return true;
  const auto layers = GetImmovableMechanicLayersOnCell(model);
  return layers && !layers->empty();
}

bool CellPositionValueContainer::IsImmovableCellTraversable(const ModifiableBoardDataModel& model) const {
  const auto layers = GetImmovableMechanicLayersOnCell(model);
  // all_of holds for an empty map, so without this test a cell with no immovable layer would count
  // as traversable.
  if (!layers || layers->empty()) return false;
  // One immovable layer outside the traversable list is enough to block the cell.
  return std::ranges::all_of(
      *layers, [&](const auto& layer) { return Contains(model.traversableImmovableMechanics, layer.first); });
}

void CellPositionValueContainer::TrySetImmovableCellTraversable(const ModifiableBoardDataModel& model) {
  if (!HasCellAttribute(A::PlacementFinalised) && IsImmovableCellTraversable(model)) AddCellAttribute(A::Traversable);
}

void CellPositionValueContainer::RefreshCellAttributes(const ModifiableBoardDataModel& model) {
  if (HasCellAttribute(A::PlacementFinalised)) return;
  // A cell carries exactly one of Empty and NonEmpty, so the opposite is removed before the right
  // one is added: a value of 5 ends as NonEmpty, 0 as Empty.
  RemoveCellAttribute(value == 0 ? A::NonEmpty : A::Empty);
  AddCellAttribute(value == 0 ? A::Empty : A::NonEmpty);
  if (IsCellImmovable(model)) {
    AddCellAttribute(A::Immovable);
    TrySetImmovableCellTraversable(model);
  }
}

bool CellPositionValueContainer::MatchesAllRequiredAttributes(CellAttributeList required,
                                                              CellAttributeList unallowed) const {
  // Exclusions win, even when every required attribute is present. A settled block holds NonEmpty
  // and PlacementFinalised, 2 + 16 = 18, and so fails the movable block filter.
  if (MatchesAnyAttribute(unallowed)) return false;
  return std::ranges::all_of(required, [&](A attribute) { return HasCellAttribute(attribute); });
}

bool CellPositionValueContainer::MatchesAnyAttribute(CellAttributeList attributes) const {
  return std::ranges::any_of(attributes, [&](A attribute) { return HasCellAttribute(attribute); });
}

void CellPositionValueContainer::SetMechanicLayerValue(MechanicBlockTypes mechanic, int layerValue) {
  mechanicLayerValues.insert_or_assign(mechanic, layerValue);
}

void CellPositionValueContainer::SetMechanicLayerValues(const MechanicMap<int>* layers) {
  if (layers)
    for (const auto& [mechanic, layerValue] : *layers) SetMechanicLayerValue(mechanic, layerValue);
}

void CellPositionValueContainer::ClearMechanicLayerValues(const MechanicMap<int>* layers) {
  if (layers)
    for (const auto& [mechanic, layerValue] : *layers) ClearMechanicLayerValue(mechanic);
}

ModifiableBoardDataModel::ModifiableBoardDataModel() {
  // Without an engine the snapshot stays as default-constructed.
  if (const auto& engine = IGameplayCompatibility::Instance()) boardAndLayersData = engine->GetBoardAndLayersData();
  allCells.reserve(kBoardCells);
  immovableCells.reserve(kBoardCells);
}

void ModifiableBoardDataModel::AddImmovablePosition(Vec2i at) {
  if (!IsImmovablePosition(at)) immovableCells.push_back(at);
}

// Searches by current position, because allCells keeps its order while the positions change. The
// pointer holds only as long as no cell is added to allCells.
CellPositionValueContainer* ModifiableBoardDataModel::GetCellForPosition(Vec2i at) {
  const auto found = std::ranges::find(allCells, at, &CellPositionValueContainer::position);
  return found == allCells.end() ? nullptr : &*found;
}

std::vector<CellPositionValueContainer*> ModifiableBoardDataModel::GetCellsWithAttributes(
    CellAttributeList inclusions, CellAttributeList exclusions) {
  std::vector<CellPositionValueContainer*> cells;
  for (CellPositionValueContainer& cell : allCells)
    if (cell.MatchesAllRequiredAttributes(inclusions, exclusions)) cells.push_back(&cell);
  return cells;
}

int ModifiableBoardDataModel::GetCellsWithAttributesCount(CellAttributeList inclusions,
                                                          CellAttributeList exclusions) const {
  return static_cast<int>(std::ranges::count_if(
      allCells, [&](const auto& cell) { return cell.MatchesAllRequiredAttributes(inclusions, exclusions); }));
}

std::vector<CellPositionValueContainer*> ModifiableBoardDataModel::GetAllMovableEmptyCells() {
  return GetCellsWithAttributes(C::Empty_Inclusions, C::Empty_Exclusions);
}

std::vector<CellPositionValueContainer*> ModifiableBoardDataModel::GetAllMovableNonEmptyCells() {
  return GetCellsWithAttributes(C::NonEmpty_Inclusions, C::NonEmpty_Exclusions);
}

int ModifiableBoardDataModel::GetAllMovableEmptyCellsCount() const {
  return GetCellsWithAttributesCount(C::Empty_Inclusions, C::Empty_Exclusions);
}

int ModifiableBoardDataModel::GetAllMovableNonEmptyCellsCount() const {
  return GetCellsWithAttributesCount(C::NonEmpty_Inclusions, C::NonEmpty_Exclusions);
}

// The order of allCells is that of the starting positions, so this picks the movable empty cell
// that started first row by row, wherever it stands now.
CellPositionValueContainer* ModifiableBoardDataModel::GetMovableEmptyCell() {
  const auto found = std::ranges::find_if(allCells, [](const auto& cell) {
    return cell.MatchesAllRequiredAttributes(C::Empty_Inclusions, C::Empty_Exclusions);
  });
  return found == allCells.end() ? nullptr : &*found;
}

CellPositionValueContainer* ModifiableBoardDataModel::GetMovableNonEmptyCell() {
  const auto found = std::ranges::find_if(allCells, [](const auto& cell) {
    return cell.MatchesAllRequiredAttributes(C::NonEmpty_Inclusions, C::NonEmpty_Exclusions);
  });
  return found == allCells.end() ? nullptr : &*found;
}

void ModifiableBoardDataModel::ApplyCellToBoardAndLayersData(const CellPositionValueContainer& cell) {
  const auto [row, col] = std::pair(cell.position.x, cell.position.y);
  boardAndLayersData.gridData.at(row).at(col) = cell.value;
  // Clearing the layers that exist is clearing every mechanic, since a missing layer ignores writes.
  for (auto& [mechanic, layer] : boardAndLayersData.gridLayers) layer.at(row).at(col) = 0;
  // Written after the clearing above, so that a layer which left with the previous cell leaves no
  // value behind.
  for (const auto& [mechanic, layerValue] : cell.mechanicLayerValues)
    boardAndLayersData.SetMechanicLayerValue(mechanic, row, col, layerValue);
}

void ModifiableBoardDataModel::AddMovedCell(const CellPositionValueContainer& cell) {
  movedCells.push_back(cell.GetPositionChangedDataModel());
  // A swap moves empty cells as well as blocks; this second list keeps only the blocks.
  if (cell.HasCellAttribute(A::NonEmpty)) movedNonEmptyCells.push_back(cell.GetPositionChangedDataModel());
}

// Only start and end count, so a cell that moved away and came back is not recorded. Each call
// appends, and a second one would list the same cells again.
void ModifiableBoardDataModel::CollectMovedCells() {
  for (const CellPositionValueContainer& cell : allCells)
    if (cell.HasMoved()) AddMovedCell(cell);
}

void PowerupModifyBoardUtils::CollectCells(ModifiableBoardDataModel& model) {
  for (int row = 0; row < kBoardSize; ++row) {
    for (int col = 0; col < kBoardSize; ++col) {
      CellPositionValueContainer cell(row, col, model.boardAndLayersData.gridData[row][col]);
      // The layers have to be collected before the attributes, because RefreshCellAttributes
      // recognises an immovable cell by its layers.
      cell.CollectMechanicLayerValues(model.boardAndLayersData);
      cell.RefreshCellAttributes(model);
      // Line and shape placement look up positions rather than cells, so the position is recorded
      // too.
      if (cell.HasCellAttribute(A::Immovable)) model.AddImmovablePosition(cell.position);
      model.allCells.push_back(std::move(cell));
    }
  }
}

bool PowerupModifyBoardUtils::IsCellTraversable(const CellPositionValueContainer& cell) {
  // A settled cell admits nothing, a movable one admits a block when it is empty, and an immovable
  // one has to be both empty and Traversable.
  if (cell.HasCellAttribute(A::PlacementFinalised)) return false;
  if (!cell.HasCellAttribute(A::Immovable)) return cell.HasCellAttribute(A::Empty);
  return cell.MatchesAllRequiredAttributes(C::Immovable_Traversable_Inclusions, C::Immovable_Traversable_Exclusions);
}

void PowerupModifyBoardUtils::InsertEmptyCellIntoPosition(ModifiableBoardDataModel& model, Vec2i at) {
  if (model.IsImmovablePosition(at)) return;
  CellPositionValueContainer* target = model.GetCellForPosition(at);
  if (!target || target->MatchesAnyAttribute(C::Immovable_Inclusions)) return;
  // No swap is needed here, but the cell still has to be frozen, or a later step could move a
  // block into it.
  if (target->HasCellAttribute(A::Empty)) {
    model.AddImmovablePosition(at);
    target->SetCellPlacementFinalised();
    model.ApplyCellToBoardAndLayersData(*target);
    return;
  }
  CellPositionValueContainer* empty = model.GetMovableEmptyCell();
  if (!empty) return;
  // The displaced block takes the place the empty cell leaves and stays movable. With a block of
  // value 5 at (2, 3) and the chosen empty cell at (0, 1), the 5 ends at (0, 1) and (2, 3) becomes
  // a frozen 0.
  target->position = empty->position;
  empty->position = at;
  model.AddImmovablePosition(at);
  empty->SetCellPlacementFinalised();
  model.ApplyCellToBoardAndLayersData(*empty);
  model.ApplyCellToBoardAndLayersData(*target);
}

// True means that one movable block has been frozen, whether it already stood there or was swapped
// in, so a caller can lower its count of movable blocks by one.
bool PowerupModifyBoardUtils::TryInsertNonEmptyCell(ModifiableBoardDataModel& model, Vec2i at) {
  if (model.IsImmovablePosition(at)) return false;
  CellPositionValueContainer* target = model.GetCellForPosition(at);
  if (!target || target->MatchesAnyAttribute(C::Immovable_Traversable_CanBeEmpty)) return false;
  if (target->HasCellAttribute(A::NonEmpty)) {
    model.AddImmovablePosition(at);
    target->SetCellPlacementFinalised();
    model.ApplyCellToBoardAndLayersData(*target);
    return true;
  }
  CellPositionValueContainer* block = model.GetMovableNonEmptyCell();
  if (!block) return false;
  // Neither cell is Immovable at this point, so no layer has to stay behind and exchanging the
  // positions is enough. SwapCells covers the case with immovable layers.
  target->position = block->position;
  block->position = at;
  model.AddImmovablePosition(at);
  block->SetCellPlacementFinalised();
  model.ApplyCellToBoardAndLayersData(*block);
  model.ApplyCellToBoardAndLayersData(*target);
  return true;
}

void PowerupModifyBoardUtils::SwapCells(ModifiableBoardDataModel& model, Vec2i first, Vec2i second) {
  CellPositionValueContainer* one = model.GetCellForPosition(first);
  CellPositionValueContainer* two = model.GetCellForPosition(second);
  if (one && two) SwapCells(model, *one, *two);
}

void PowerupModifyBoardUtils::SwapCells(ModifiableBoardDataModel& model, CellPositionValueContainer& first,
                                        CellPositionValueContainer& second) {
  // Lifts the immovable layers off a cell so that the other one can receive them after the swap.
  // If first carries such a layer at (1, 1) and goes to (4, 4), second takes it over on arriving
  // at (1, 1).
  const auto take = [&](CellPositionValueContainer& cell) {
    auto layers = cell.GetImmovableMechanicLayersOnCell(model);
    if (layers) cell.ClearMechanicLayerValues(&*layers);
    return layers;
  };
  const auto firstLayers = take(first), secondLayers = take(second);
  model.ApplyCellToBoardAndLayersData(first);
  model.ApplyCellToBoardAndLayersData(second);
  std::swap(first.position, second.position);
  second.SetMechanicLayerValues(firstLayers ? &*firstLayers : nullptr);
  first.SetMechanicLayerValues(secondLayers ? &*secondLayers : nullptr);
  model.ApplyCellToBoardAndLayersData(first);
  model.ApplyCellToBoardAndLayersData(second);
  // The refresh comes last because it reads both the new position and the layers just handed over.
  first.RefreshCellAttributes(model);
  second.RefreshCellAttributes(model);
}

bool PowerupModifyBoardUtils::CleanupIsolatedEmptyCell(ModifiableBoardDataModel& model,
                                                       CellPositionValueContainer& cell, int amount, Random& random) {
  if (amount <= 0 || cell.HasCellAttribute(A::PlacementFinalised) || !cell.HasCellAttribute(A::Empty)) return false;
  int movable = 0;
  std::vector<Vec2i> blocks;
  for (const Vec2i step : {Vec2i{0, -1}, Vec2i{0, 1}, Vec2i{-1, 0}, Vec2i{1, 0}}) {
    const Vec2i at = cell.position + step;
    const CellPositionValueContainer* neighbour = OnBoard(at) ? model.GetCellForPosition(at) : nullptr;
    // Positions off the board and neighbours that cannot be moved are left out of the count, so
    // they neither prevent isolation nor get emptied.
    if (!neighbour || neighbour->MatchesAnyAttribute(C::NonEmpty_Exclusions)) continue;
    ++movable;
    if (neighbour->HasCellAttribute(A::NonEmpty)) blocks.push_back(at);
  }
  // A single movable empty neighbour makes the two numbers differ, and the cell is then not
  // isolated.
  if (std::ssize(blocks) != movable) return false;
  // When fewer neighbours are emptied than there are, the shuffle decides which ones.
  Palefern::ArrayUtils::ShuffleUsingFisherYates(blocks, random);
  // Frozen before the count below, so that this cell is neither counted as a spare empty cell nor
  // picked by GetMovableEmptyCell and moved away.
  cell.SetCellPlacementFinalised();
  const int empties = model.GetAllMovableEmptyCellsCount();
  if (empties == 0) return false;
  // Each insertion uses up one neighbour and one spare empty cell. A corner cell with two block
  // neighbours, an amount of 3 and 5 spare empty cells gives n = 2.
  const int n = std::min({amount, empties, static_cast<int>(blocks.size())});
  for (int i = 0; i < n; ++i) InsertEmptyCellIntoPosition(model, blocks[i]);
  return true;
}

void ModifiedBoardResultsDataModel::ApplyResultsToGridCtrl(GridCtrl& grid) const {
  GridCtrl::Layers layers;
  for (const auto& [mechanic, layer] : boardAndLayersData.gridLayers)
    layers.insert_or_assign(mechanic, FlattenGrid(layer));
  // The layers go in before the base cells, so the new layers are already in place when the base
  // cells are set.
  grid.SetGridDataLayers(std::move(layers));
  grid.SetGridData(FlattenGrid(boardAndLayersData.gridData), true);
}

void RepositionMechanicsCmd::Execute(const std::vector<CellPositionChangedDataModel>& movedCells,
                                     const std::vector<MechanicBlockTypes>& mechanicsToReposition) {
  auto& event = GameEvents::Get().OnRepositionMechanics;
  // Without listeners the command does nothing.
  if (event.HasListeners()) event.Raise(movedCells, mechanicsToReposition);
}

}  // namespace Kestrel
