// The working copy of the board on which the shuffle and the magnet compute their result before anything moves on
// screen. Every operation swaps or permutes cell positions, so the 64 cells always stand on the 64 positions once each;
// a cell's value and movable layers travel with it, while the layers of immovable mechanics stay at their position and
// pass to whichever cell stands there. A cell written into the snapshot always matches the cell standing there.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

class GridCtrl;
struct ModifiableBoardDataModel;

enum class CellAttributes : std::uint8_t {
  None = 0,
  Empty = 1,
  NonEmpty = 2,
  Immovable = 4,
  Traversable = 8,
  PlacementFinalised = 16,
};

using CellAttributeList = std::span<const CellAttributes>;

// Filters: an inclusion list must be present whole, an exclusion list not at all.
struct CellAttributesConstants {
  using A = CellAttributes;
  static constexpr std::array Empty_Inclusions{A::Empty};
  static constexpr std::array Empty_Exclusions{A::Immovable, A::Traversable, A::PlacementFinalised};
  static constexpr std::array NonEmpty_Inclusions{A::NonEmpty};
  static constexpr std::array NonEmpty_Exclusions{A::Immovable, A::Traversable, A::PlacementFinalised};
  static constexpr std::array Immovable_Traversable_Inclusions{A::Traversable, A::Immovable, A::Empty};
  static constexpr std::array Immovable_Traversable_CanBeEmpty{A::Traversable, A::Immovable};
  static constexpr std::array Immovable_Traversable_Exclusions{A::NonEmpty, A::PlacementFinalised};
  static constexpr std::array Immovable_Inclusions{A::Immovable, A::PlacementFinalised};
  static constexpr std::array CellCanTraverseDownwards_Exclusions{A::Empty, A::PlacementFinalised};
};

// One board cell: where it started, where it stands, and what travels with it. Immovable and Traversable, once
// added, stay; a PlacementFinalised cell is never refreshed or moved again.
struct CellPositionValueContainer {
  static constexpr int EstimatedMaxAttributeCapacity = 4;

  Vec2i originalPosition{}, position{};  // (row, column)
  int value = 0;
  MechanicMap<int> mechanicLayerValues;

  CellPositionValueContainer() = default;
  CellPositionValueContainer(int row, int col, int value) { Initialise({row, col}, value); }
  void Initialise(Vec2i at, int cellValue);

  void CollectMechanicLayerValues(const BoardAndLayersData& board);
  void RefreshCellAttributes(const ModifiableBoardDataModel& model);
  bool IsCellImmovable(const ModifiableBoardDataModel& model) const;
  void TrySetImmovableCellTraversable(const ModifiableBoardDataModel& model);
  bool IsImmovableCellTraversable(const ModifiableBoardDataModel& model) const;
  // None when the model names no immovable mechanic or the cell has no layer.
  std::optional<MechanicMap<int>> GetImmovableMechanicLayersOnCell(const ModifiableBoardDataModel& model) const;

  bool HasCellAttribute(CellAttributes attribute) const { return (attributes_ & Bit(attribute)) != 0; }
  void AddCellAttribute(CellAttributes attribute) { attributes_ |= Bit(attribute); }
  void RemoveCellAttribute(CellAttributes attribute) { attributes_ &= ~Bit(attribute); }
  void SetCellPlacementFinalised() { AddCellAttribute(CellAttributes::PlacementFinalised); }
  bool MatchesAllRequiredAttributes(CellAttributeList required, CellAttributeList unallowed) const;
  bool MatchesAnyAttribute(CellAttributeList attributes) const;

  void SetMechanicLayerValue(MechanicBlockTypes mechanic, int layerValue);
  void ClearMechanicLayerValue(MechanicBlockTypes mechanic) { mechanicLayerValues.erase(mechanic); }
  void SetMechanicLayerValues(const MechanicMap<int>* layers);
  void ClearMechanicLayerValues(const MechanicMap<int>* layers);

  bool HasMoved() const { return originalPosition != position; }
  CellPositionChangedDataModel GetPositionChangedDataModel() const { return {originalPosition, position}; }

 private:
  static constexpr std::uint8_t Bit(CellAttributes attribute) { return static_cast<std::uint8_t>(attribute); }

  std::uint8_t attributes_ = 0;
};

struct ModifiableBoardDataModel {
  // Takes the active engine's board.
  ModifiableBoardDataModel();
  explicit ModifiableBoardDataModel(BoardAndLayersData board) : boardAndLayersData(std::move(board)) {}

  BoardAndLayersData boardAndLayersData;
  std::vector<CellPositionValueContainer> allCells;  // Row by row; the order decides every choice of a first cell.
  std::vector<Vec2i> immovableCells;                 // Only ever grows.
  std::vector<CellPositionChangedDataModel> movedCells, movedNonEmptyCells;
  std::vector<MechanicBlockTypes> immovableMechanics, traversableImmovableMechanics;

  bool IsImmovablePosition(Vec2i at) const { return std::ranges::find(immovableCells, at) != immovableCells.end(); }
  void AddImmovablePosition(Vec2i at);

  CellPositionValueContainer* GetCellForPosition(Vec2i at);
  std::vector<CellPositionValueContainer*> GetCellsWithAttributes(CellAttributeList inclusions,
                                                                  CellAttributeList exclusions);
  int GetCellsWithAttributesCount(CellAttributeList inclusions, CellAttributeList exclusions) const;
  std::vector<CellPositionValueContainer*> GetAllMovableEmptyCells();
  std::vector<CellPositionValueContainer*> GetAllMovableNonEmptyCells();
  int GetAllMovableEmptyCellsCount() const;
  int GetAllMovableNonEmptyCellsCount() const;
  CellPositionValueContainer* GetMovableEmptyCell();
  CellPositionValueContainer* GetMovableNonEmptyCell();

  void ApplyCellToBoardAndLayersData(const CellPositionValueContainer& cell);
  void CollectMovedCells();
  void AddMovedCell(const CellPositionValueContainer& cell);
};

struct PowerupModifyBoardUtils {
  static void CollectCells(ModifiableBoardDataModel& model);
  // Whether a falling block may enter the cell.
  static bool IsCellTraversable(const CellPositionValueContainer& cell);
  // Empties the position, swapping in the first movable empty cell where needed, and freezes it.
  static void InsertEmptyCellIntoPosition(ModifiableBoardDataModel& model, Vec2i at);
  // Fills the position, swapping in the first movable block where needed, and freezes it.
  static bool TryInsertNonEmptyCell(ModifiableBoardDataModel& model, Vec2i at);
  static void SwapCells(ModifiableBoardDataModel& model, Vec2i first, Vec2i second);
  static void SwapCells(ModifiableBoardDataModel& model, CellPositionValueContainer& first,
                        CellPositionValueContainer& second);
  // Freezes an empty cell whose movable neighbours are all blocks and empties up to `amount` of them.
  static bool CleanupIsolatedEmptyCell(ModifiableBoardDataModel& model, CellPositionValueContainer& cell, int amount,
                                       Random& random = Random::Shared());
};

struct BasePowerupsResultsDataModel {
  virtual ~BasePowerupsResultsDataModel() = default;
};

// Takes the model's snapshot and moved lists over.
struct ModifiedBoardResultsDataModel : BasePowerupsResultsDataModel {
  explicit ModifiedBoardResultsDataModel(ModifiableBoardDataModel&& model)
      : boardAndLayersData(std::move(model.boardAndLayersData)),
        movedCells(std::move(model.movedCells)),
        movedNonEmptyCells(std::move(model.movedNonEmptyCells)) {}

  BoardAndLayersData boardAndLayersData;
  std::vector<CellPositionChangedDataModel> movedCells, movedNonEmptyCells;

  // Replaces the grid's layers and base cells, which raises the grid's modified event.
  void ApplyResultsToGridCtrl(GridCtrl& grid) const;
};

struct RepositionMechanicsCmd {
  static void Execute(const std::vector<CellPositionChangedDataModel>& movedCells,
                      const std::vector<MechanicBlockTypes>& mechanicsToReposition);
};

}  // namespace Kestrel
