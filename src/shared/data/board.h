// The records in which the board travels between the engines, shape selection, power-ups and the saved game. Rows and
// columns count from 0 at the top left, and a flat index is column + row * 8.
#pragma once

#include "prelude.h"
#include "shared/data/assets.h"
#include "shared/data/enums.h"

namespace Kestrel {

struct GemDataModel;
struct ShapeData;

inline constexpr int kBoardSize = 8, kBoardCells = kBoardSize * kBoardSize;

// Indexed [row][column].
using BoardGrid = std::array<std::array<int, kBoardSize>, kBoardSize>;

template <class T>
using MechanicMap = OrderedMap<MechanicBlockTypes, T>;

std::vector<int> FlattenGrid(const BoardGrid& grid);
// Cells that the list lacks are 0.
BoardGrid ToBoardGrid(std::span<const int> cells);
// Rejects a record that lists some of a board's cells but not all.
void CheckBoardCells(const JsonMembers& m, std::size_t count);

// Two cells are equal when they are at the same position.
struct Cell {
  int RowIdx = 0, ColIdx = 0;
  int Value = 0;
  MechanicMap<int> MechanicValues;
  bool hasBeenCollected = false, wasCountedForLeagues = false, wasCountedForAnalytics = false, gemCollected = false;

  void Clear() { RowIdx = ColIdx = -1; }
  int GetGridIdx() const { return ColIdx + RowIdx * kBoardSize; }
  bool operator==(const Cell& other) const { return RowIdx == other.RowIdx && ColIdx == other.ColIdx; }
};

struct GemCell : Cell {
  std::shared_ptr<Kestrel::GemDataModel> GemDataModel;
};

// One block of a shape. It remembers the first index, row and column that it was given.
class BaseCell {
 public:
  int OriginalShapeIdx = -1, OriginalRowIdx = -1, OriginalColIdx = -1;
  int CellValue = 0;
  MechanicMap<int> MechanicValues;

  int ShapeIdx() const { return shapeIdx_; }
  int RowIdx() const { return rowIdx_; }
  int ColIdx() const { return colIdx_; }
  void SetShapeIdx(int index);
  void SetRowIdx(int row);
  void SetColIdx(int col);

 private:
  int shapeIdx_ = 0, rowIdx_ = 0, colIdx_ = 0;
};

struct ShapeBankSequence {
  std::string bankName;
  std::vector<std::shared_ptr<ShapeData>> shapes;

  void Members(JsonMembers&) {}
};

// The board that a level or a pre-seeded game starts with.
struct GridDataModel : BaseAssetObject {
  std::vector<int> gridData = std::vector<int>(kBoardCells);
  std::vector<std::string> grid;  // The same board as cell codes.
  std::vector<std::shared_ptr<ShapeData>> startingShapes;
  std::vector<ShapeBankSequence> shapeBankSequences;  // Fixed banks, dealt in order.

  void FixStartingShapes() { startingShapes.resize(std::min<std::size_t>(startingShapes.size(), 3)); }
};

// The base cells, with a layer for each mechanic that is present. A missing layer reads as -1 and ignores writes.
struct BoardAndLayersData {
  BoardGrid gridData{};
  MechanicMap<BoardGrid> gridLayers;
  std::vector<BoardGrid> previousBoardData;  // The base grid before each simulated pick.

  BoardGrid* GetMechanicGridData(MechanicBlockTypes kind) { return gridLayers.Find(kind); }
  const BoardGrid* GetMechanicGridData(MechanicBlockTypes kind) const { return gridLayers.Find(kind); }
  int GetMechanicLayerValue(MechanicBlockTypes kind, int row, int col) const;
  void SetMechanicLayerValue(MechanicBlockTypes kind, int row, int col, int value);

  std::vector<MechanicBlockTypes> GetAllMechanicsForPosition(int row, int col) const;
};

struct CellPositionChangedDataModel {
  Vec2i originalPosition{}, currentPosition{};
};

// Something that is at work on the board for a while.
struct DynamicGridElementDataModel {
  std::string_view Key;
  bool PreventsShapeGeneration = false;

  bool operator==(const DynamicGridElementDataModel&) const = default;
};

namespace DynamicGridElements {
inline constexpr DynamicGridElementDataModel DynamicGridElement_Mechanic_AppleCrates{"Mechanic_AppleCrates", false};
inline constexpr DynamicGridElementDataModel DynamicGridElement_Mechanic_Butterflies{"Mechanic_Butterflies", false};
inline constexpr DynamicGridElementDataModel DynamicGridElement_Mechanic_Flowers{"Mechanic_Flowers", false};
inline constexpr DynamicGridElementDataModel DynamicGridElement_Mechanic_Apples{"Mechanic_Apples", true};
inline constexpr DynamicGridElementDataModel DynamicGridElement_Mechanic_Curtains{"Mechanic_Curtains", true};
inline constexpr DynamicGridElementDataModel DynamicGridElement_Powerup{"Powerup", false};
}  // namespace DynamicGridElements

struct DynamicGridElementInstanceDataModel {
  DynamicGridElementDataModel gridElement;
  int uses = 0;
};

}  // namespace Kestrel

template <>
struct std::hash<Kestrel::Cell> {
  std::size_t operator()(const Kestrel::Cell& cell) const { return cell.GetGridIdx(); }
};
