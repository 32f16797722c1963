// Where a shape fits, what each placement would clear, and how snugly it would sit. Selection only ever asks whether a
// cell is filled, so its boards are masks; the mechanic layers come along only on a board that has mechanics.
#pragma once

#include "prelude.h"
#include "shared/data/difficulty.h"
#include "shared/data/shape.h"

namespace Kestrel {

struct WorkingBoard {
  static WorkingBoard Of(const BoardAndLayersData& board);
  // With the placement's clears.
  static WorkingBoard After(const ShapePlaceableGroup& placement) { return {placement.gridData, placement.gridLayers}; }

  // The cells that can take a block: empty, and free of curtains and crates.
  BoardMask Open() const;

  BoardMask gridData = 0;
  // Null when no layer affects placing or clearing. Never changed in place, so that boards can share it.
  std::shared_ptr<const MechanicMap<BoardGrid>> gridLayers;
};

inline BoardMask ShapeMask(const ShapeData& shape) { return ShapeMask(shape.Parts, shape.Rows, shape.Cols); }

// The corner from which placements are listed. `LeastPopulated` acts as `MostPopulated`.
BoardStartingPositions CalculateStartingPosition(BoardStartingPositions position, BoardMask filled);

// The placements in scan order, with their clears simulated, leaving the shape as it is. Apples that fall during a
// simulation stay fallen on `board`.
std::vector<ShapePlaceableGroup> FindPlacements(BoardMask shape, WorkingBoard& board);
// Only those that clear a line.
std::vector<ShapePlaceableGroup> FindClearingPlacements(BoardMask shape, WorkingBoard board);

// Lists the placements on the shape, and tells whether there is one. Their clears are simulated only while a bank is
// being chosen.
struct CanShapeBePlacedUtil {
  static bool Execute(ShapeData& shape, WorkingBoard& board, bool clearShapePlaceableGroups = true);
  static bool Execute(ShapeData& shape, const BoardAndLayersData& board, bool clearShapePlaceableGroups = true);
};

struct PerfectFitUtil {
  // Rates the shape's placements and keeps the best, if this bank may hold a perfect fit.
  static void CalculatePrefectFit(ShapeData& shape, const WorkingBoard& board);
};

struct GetShapesWithClearableCellsQry {
  static PlaceableClearableShapeDataModel Execute(const ShapeList& orderedPlaceableShapes, WorkingBoard& board);
};

}  // namespace Kestrel
