/*
 * Works on the board as plain grids and on shapes as lists of cells, and tracks which board
 * elements are still moving. The overloads of GetBaseCellsFromShapesQry lead to CellsFromParts,
 * which checks the arrays before it reads them. DynamicGridElementState holds one shared registry
 * with a use count for each key: registering and deregistering must come in pairs, and the events
 * mark the first and the last of them. Reset drops all counts at once.
 */
#include "gameplay/classic/board_utils.h"

#include "gameplay/classic/shape_data.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using ShapeLayers = MechanicMap<std::vector<int>>;

// Limiting the sides first keeps rows * cols within a board. The arrays may be longer than that
// product, but not shorter.
bool AreWellFormed(int rows, int cols, std::span<const int> parts, const ShapeLayers& layers) {
  if (rows < 1 || cols < 1 || rows > kBoardSize || cols > kBoardSize || std::ssize(parts) < rows * cols) return false;
  return std::all_of(layers.begin(), layers.end(),
                     [&](auto& layer) { return std::ssize(layer.second) >= rows * cols; });
}

std::vector<BaseCell> CellsFromParts(std::string_view name, int rows, int cols, int shapeIdx,
                                     std::span<const int> parts, const ShapeLayers& layers) {
  if (!AreWellFormed(rows, cols, parts, layers)) {
    ZentrioLogger::LogError(fmt::format("The cells of shape {} do not fill its {}x{}", name, rows, cols),
                            LogContext::BoardUtils);
    return {};
  }
  std::vector<BaseCell> cells;
  for (int i = 0; i < rows * cols; ++i) {
    BaseCell cell;
    cell.CellValue = parts[i];
    for (const auto& [mechanic, values] : layers)
      if (values[i] > 0) cell.MechanicValues[mechanic] = values[i];
    // A mechanic without a block still makes a cell; only a place with neither is left out.
    if (cell.CellValue <= 0 && cell.MechanicValues.empty()) continue;
    cell.SetShapeIdx(shapeIdx);
    // The arrays run row by row: with 3 columns, place 5 is row 1, column 2.
    cell.SetRowIdx(i / cols);
    cell.SetColIdx(i % cols);
    cells.push_back(std::move(cell));
  }
  return cells;
}

template <class Shape>
std::vector<BaseCell> CellsOfAll(const std::vector<std::shared_ptr<Shape>>& shapes) {
  std::vector<BaseCell> cells;
  // A missing shape adds no cells but keeps its place, so the indexes of the shapes after it still
  // match the list.
  for (int i = 0; i < std::ssize(shapes); ++i)
    if (shapes[i])
      for (BaseCell& cell : GetBaseCellsFromShapesQry::Execute(*shapes[i], i)) cells.push_back(std::move(cell));
  return cells;
}

// Borrows the shape's array, so the shape must outlive the span. A record without one gives an
// empty span, which AreWellFormed refuses.
std::span<const int> PartsOf(const ShapeDTO& shape) {
  return shape.shapeData ? *shape.shapeData : std::span<const int>();
}

}  // namespace

void BoardUtils::ClearRow(int row, BoardGrid& grid) { grid.at(row).fill(0); }

void BoardUtils::ClearCol(int col, BoardGrid& grid) {
  for (auto& row : grid) row.at(col) = 0;
}

void BoardUtils::SimulateClears(BoardGrid& grid) {
  for (int row = 0; row < kBoardSize; ++row)
    if (IsRowFilled(row, grid)) ClearRow(row, grid);
  for (int col = 0; col < kBoardSize; ++col)
    if (IsColFilled(col, grid)) ClearCol(col, grid);
}

float BoardUtils::GetCellsFilledPercentageInRange(int firstRow, int endRow, int firstCol, int endCol,
                                                  const BoardAndLayersData& board) {
  int cells = 0, filled = 0;
  // Rows 0 to 2 and columns 0 to 4 make 8 cells, and 2 filled ones give 0.25. An empty range gives
  // 0 instead of a division by zero.
  for (int row = firstRow; row < endRow; ++row)
    for (int col = firstCol; col < endCol; ++col, ++cells) filled += board.gridData.at(row).at(col) > 0;
  return cells ? static_cast<float>(filled) / static_cast<float>(cells) : 0;
}

bool BoardUtils::HasBoardSize(std::size_t cells, std::string_view what) {
  if (cells == kBoardCells) return true;
  ZentrioLogger::LogError(fmt::format("Rejected {}: it has {} cells instead of {}", what, cells, kBoardCells),
                          LogContext::BoardUtils);
  return false;
}

CellValueIterator::CellValueIterator(MechanicMap<std::vector<int>> layers, int cols, int rows)
    : Cols(cols), Rows(rows), CellsPerLayer(cols * rows), Layers(layers.size()), layers_(layers.begin(), layers.end()) {
  // Sorting by mechanic fixes which index a layer has, whatever order the map yields.
  std::sort(layers_.begin(), layers_.end());
}

std::vector<int> CellValueIterator::GetValuesForCell(int cellIndex) const {
  std::vector<int> values;
  for (const auto& [mechanic, cells] : layers_) values.push_back(cells.at(cellIndex));
  return values;
}

bool CellValueIterator::HasType(MechanicBlockTypes mechanic) const {
  return std::any_of(layers_.begin(), layers_.end(), [&](const auto& layer) { return layer.first == mechanic; });
}

void DynamicGridElementState::RegisterUpdatingDynamicGridElement(const DynamicGridElementDataModel& element) {
  // A key that is registered again keeps the element of its first registration; only the count
  // grows. The map's key merely views the text of element.Key, which must outlive the entry.
  auto& entry = Get().registered_.try_emplace(element.Key, element).first->second;
  if (++entry.uses == 1) GameEvents::Get().OnDynamicGridElementAdded.Raise();
}

void DynamicGridElementState::DeregisterDynamicGridElement(const DynamicGridElementDataModel& element) {
  auto& registered = Get().registered_;
  const auto found = registered.find(element.Key);
  // An unknown key is ignored. After two registrations, the first call here leaves a count of 1,
  // and the second goes on to erase the entry.
  if (found == registered.end() || --found->second.uses > 0) return;
  registered.erase(found);
  // Raised after the erase, so that listeners find the registry up to date.
  GameEvents::Get().OnDynamicGridElementRemoved.Raise();
}

void DynamicGridElementState::Reset() {
  // Whatever is still moving is forgotten, and the event comes once, even if the registry was
  // empty.
  Get().registered_.clear();
  GameEvents::Get().OnDynamicGridElementRemoved.Raise();
}

bool DynamicGridElementState::DynamicElementsPreventingShapeGeneration() {
  const auto& registered = Get().registered_;
  return std::any_of(registered.begin(), registered.end(),
                     [](const auto& entry) { return entry.second.gridElement.PreventsShapeGeneration; });
}

int DynamicGridElementState::SpecificDynamicElementsUpdatingAmount(const Keys& keys) {
  // Counts registered keys, not their uses, and a key listed twice counts once: with a, b and c
  // registered, the keys a, a and d give 3 - 2 = 1.
  return std::ssize(Get().registered_) - DynamicElementsUpdatingAmountWithExclusion(keys);
}

int DynamicGridElementState::DynamicElementsUpdatingAmountWithExclusion(const Keys& keys) {
  const auto& registered = Get().registered_;
  return std::count_if(registered.begin(), registered.end(), [&](const auto& entry) {
    return std::find(keys.begin(), keys.end(), entry.first) == keys.end();
  });
}

void RegisterDynamicGridElementCmd::Execute(const DynamicGridElementDataModel& element, bool enabled) {
  if (enabled)
    DynamicGridElementState::RegisterUpdatingDynamicGridElement(element);
  else
    DynamicGridElementState::DeregisterDynamicGridElement(element);
}

bool IsWellFormed(const ShapeDTO& shape) {
  return AreWellFormed(shape.rows, shape.cols, PartsOf(shape), shape.shapeMechanicsData.value_or(ShapeLayers()));
}

std::vector<BaseCell> GetBaseCellsFromShapesQry::Execute(const std::vector<std::shared_ptr<ShapeDTO>>& shapes) {
  return CellsOfAll(shapes);
}

std::vector<BaseCell> GetBaseCellsFromShapesQry::Execute(const ShapeList& shapes) { return CellsOfAll(shapes); }

std::vector<BaseCell> GetBaseCellsFromShapesQry::Execute(const ShapeDTO& shape, int shapeIndex) {
  return CellsFromParts(shape.shapeGuid, shape.rows, shape.cols, shapeIndex, PartsOf(shape),
                        shape.shapeMechanicsData.value_or(ShapeLayers()));
}

std::vector<BaseCell> GetBaseCellsFromShapesQry::Execute(const ShapeData& shape, int shapeIndex) {
  return CellsFromParts(shape.name, shape.Rows, shape.Cols, shapeIndex, shape.Parts, shape.MechanicData);
}

int GetCellsInShapeQry::Execute(std::span<const int> parts, int rows, int cols) {
  // Only the base values go into the mask, so a mechanic without a block is not counted.
  return std::popcount(ShapeMask(parts, rows, cols));
}

int GetCellsInShapeQry::Execute(const ShapeDTO& shape) { return Execute(PartsOf(shape), shape.rows, shape.cols); }
int GetCellsInShapeQry::Execute(const IData& shape) { return Execute(shape.Data, shape.Rows, shape.Cols); }

MechanicBlockTypes GetMechanicBlockTypeFromStringQry::Execute(std::string_view name) {
  // Lower case comes before the trim of the "s", so that a capital plural goes too: " MULTIPLIERS
  // " becomes "multiplier".
  const std::string singular = TrimEnd(ToLower(Trim(name)), "s");
  for (const MechanicBlockTypes mechanic : EnumValues<MechanicBlockTypes>())
    if (EqualsIgnoreCase(EnumName(mechanic), singular)) return mechanic;
  return MechanicBlockTypes::None;
}

std::vector<MechanicBlockTypes> GetMechanicBlockTypeFromStringQry::Execute(const std::vector<std::string>& names) {
  std::vector<MechanicBlockTypes> mechanics;
  // The result can be shorter than the names, so places in the two need not match. Repeated names
  // stay repeated.
  for (const std::string& name : names)
    if (const MechanicBlockTypes mechanic = Execute(name); mechanic != MechanicBlockTypes::None)
      mechanics.push_back(mechanic);
  return mechanics;
}

void CalculateCurrentMultiplierCellsOnBoardCmd::Execute(const IGameplayCompatibility& engine) {
  int& count = GameStates::Get().MultiplierCells;
  if (IGameplayCompatibility::NewGameplay()) {
    count = engine.GetTileCountOfType(MechanicBlockTypes::Multiplier);
    return;
  }
  const BoardGrid board = engine.GetBaseLayerCellValues();
  count = 0;
  // A cell counts once even when both its base value and its tile say multiplier. The grid takes
  // the row first, IsTilePresent the column.
  for (int y = 0; y < kBoardSize; ++y)
    for (int x = 0; x < kBoardSize; ++x)
      count += BlockTypes::IsMultiplierCell(board[y][x]) || engine.IsTilePresent(x, y, MechanicBlockTypes::Multiplier);
}

}  // namespace Kestrel
