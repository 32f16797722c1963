// Which rows and columns clear. A cell counts when it holds, in a layer that counts for clears, a tile that no box or
// curtain above it hides. The test runs on any array of per-cell layer masks: the board itself after a move, the
// board while tiles fall, or a copy with a dragged figure added for the clear preview.
#pragma once

#include "gameplay/logic/layered/game_state.h"

namespace Kestrel::Layered {

class GameGoals;

namespace BoardLogic {

// A row (Origin is its y) or a column (its x).
struct SequenceClear {
  ClearType Type = ClearType::Horizontal;
  int Origin = 0;

  bool operator==(const SequenceClear&) const = default;
};

struct CellClear {
  int SequenceIndex = 0;  // In the list of sequences.
  CellPosition Position;

  bool operator==(const CellClear&) const = default;
};

// Rows first, then columns; each clearing sequence with its cells in order. A cell where a row and a column cross is
// listed under both.
void OverlapClearableCells(const TileArchetypes& archetypes, int width, int height,
                           std::span<const TileLayerMask> filledCells, std::span<const CellBits> obscuredCells,
                           TileLayerMask layersWhichContributeToClears, std::vector<SequenceClear>& sequencesOutput,
                           std::vector<CellClear>& cellsOutput);
bool CheckIfCellSequenceCanClear(const TileArchetypes& archetypes, std::span<const TileLayerMask> filledCells,
                                 std::span<const CellBits> obscuredCells, std::span<const int> sequence,
                                 TileLayerMask layersWhichContributeToClears);
// Adds a figure's tiles to the masks, at a target that CanPlaceFigure has accepted.
void PlaceShapeToLayerFlags(const TileArchetypes& archetypes, int boardWidth, std::span<TileLayerMask> filledCells,
                            const FigureData& figure, CellPosition target);
// What the developers' debug placement puts down for a mechanic; none for those it cannot place.
std::optional<CellValue> ResolveDebugShapeCellValue(MechanicBlockTypes blockType, const GameGoals& goals,
                                                    Random& random);
ShapeColor GetRandomClearColor(Random& random);

}  // namespace BoardLogic

}  // namespace Kestrel::Layered
