// What the grid, the bank, mechanics and power-ups share around the board: helpers over plain grids, a layered view,
// queries over the cells of shapes, and the registry of what is still moving. The game calls these helpers in part.
#pragma once

#include "prelude.h"
#include "shared/data/shape.h"

namespace Kestrel {

struct IData;
struct IGameplayCompatibility;

namespace BoardUtils {

constexpr int GetGridIdx(int row, int col) { return col + row * kBoardSize; }
constexpr int GetPartsDataIdx(int totalColumns, int row, int col) { return col + totalColumns * row; }
constexpr bool IsPositionInGrid(int row, int col) {
  return row >= 0 && row < kBoardSize && col >= 0 && col < kBoardSize;
}

constexpr bool IsRowFilled(int row, const BoardGrid& grid) { return Covers(FilledCells(grid), RowMask(row)); }
constexpr bool IsColFilled(int col, const BoardGrid& grid) { return Covers(FilledCells(grid), ColumnMask(col)); }
constexpr bool IsBoardClear(const BoardGrid& grid) { return FilledCells(grid) == 0; }
void ClearRow(int row, BoardGrid& grid);
void ClearCol(int col, BoardGrid& grid);
// The rows go first, so a column that crosses a full row is no longer full.
void SimulateClears(BoardGrid& grid);
// A fraction; the ends are left out.
float GetCellsFilledPercentageInRange(int firstRow, int endRow, int firstCol, int endCol,
                                      const BoardAndLayersData& board);
// Whether that is the size of a board. If not, an error names `what`.
bool HasBoardSize(std::size_t cells, std::string_view what);

}  // namespace BoardUtils

// The layers of a board or a shape, as they were when it was made. A cell index is row * Cols + column.
class CellValueIterator {
 public:
  CellValueIterator(MechanicMap<std::vector<int>> layers, int cols, int rows);

  int Cols, Rows, CellsPerLayer, Layers;

  MechanicBlockTypes GetType(int layerIndex) const { return layers_.at(layerIndex).first; }
  int GetCellValue(int layerIndex, int cellIndex) const { return layers_.at(layerIndex).second.at(cellIndex); }
  // One for each layer.
  std::vector<int> GetValuesForCell(int cellIndex) const;
  bool HasType(MechanicBlockTypes mechanic) const;

 private:
  std::vector<std::pair<MechanicBlockTypes, std::vector<int>>> layers_;
};

// The elements of the board that are still moving, for the grid and the bank to wait on. Registrations are counted.
class DynamicGridElementState : public StaticState<DynamicGridElementState> {
 public:
  using Keys = std::vector<std::string>;

  static void RegisterUpdatingDynamicGridElement(const DynamicGridElementDataModel& element);
  static void DeregisterDynamicGridElement(const DynamicGridElementDataModel& element);
  static void Reset();

  static bool DynamicGridElementsUpdating() { return !Get().registered_.empty(); }
  static bool DynamicElementsPreventingShapeGeneration();
  static int SpecificDynamicElementsUpdatingAmount(const Keys& keys);
  static bool SpecificDynamicElementsUpdating(const Keys& keys) { return SpecificDynamicElementsUpdatingAmount(keys); }
  static int DynamicElementsUpdatingAmountWithExclusion(const Keys& keys = {});
  static bool DynamicElementsUpdatingWithExclusion(const Keys& keys) {
    return DynamicElementsUpdatingAmountWithExclusion(keys);
  }

 private:
  std::map<std::string_view, DynamicGridElementInstanceDataModel> registered_;
};

struct RegisterDynamicGridElementCmd {
  static void Execute(const DynamicGridElementDataModel& element, bool enabled);
};

// Whether the record's cells and each of its layers fill its rows and columns, within the size of a board.
bool IsWellFormed(const ShapeDTO& shape);

// The cells that hold a block or a mechanic, each tagged with its shape's place in the list.
struct GetBaseCellsFromShapesQry {
  static std::vector<BaseCell> Execute(const std::vector<std::shared_ptr<ShapeDTO>>& shapes);
  static std::vector<BaseCell> Execute(const ShapeList& shapes);
  // No cells, and an error, for a shape whose arrays are too short.
  static std::vector<BaseCell> Execute(const ShapeDTO& shape, int shapeIndex);
  static std::vector<BaseCell> Execute(const ShapeData& shape, int shapeIndex);
};

// The number of blocks.
struct GetCellsInShapeQry {
  static int Execute(std::span<const int> parts, int rows, int cols);
  static int Execute(const ShapeDTO& shape);
  static int Execute(const ShapeData& shape) { return Execute(shape.Parts, shape.Rows, shape.Cols); }
  static int Execute(const IData& shape);
};

// Ignores case, outer blanks and a plural "s".
struct GetMechanicBlockTypeFromStringQry {
  static MechanicBlockTypes Execute(std::string_view name);
  // Without the names that match nothing.
  static std::vector<MechanicBlockTypes> Execute(const std::vector<std::string>& names);
};

struct HasMechanicOtherThanNormalQry {
  template <class T>
  static bool Execute(const MechanicMap<T>& mechanics) {
    return mechanics.size() > (mechanics.Find(MechanicBlockTypes::Normal) ? 1u : 0u);
  }
};

// Counts them into GameStates::MultiplierCells.
struct CalculateCurrentMultiplierCellsOnBoardCmd {
  static void Execute(const IGameplayCompatibility& engine);
};

}  // namespace Kestrel
