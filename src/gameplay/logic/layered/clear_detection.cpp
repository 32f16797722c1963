/*
 * Finds the full rows and columns of a board given as one layer mask per cell, and prepares such
 * masks for a figure that is not yet placed. PlaceShapeToLayerFlags adds the figure's layers to
 * the masks, and OverlapClearableCells then tests each row and column through
 * CheckIfCellSequenceCanClear. The masks are only read during the test, so crossing lines do not
 * affect each other.
 */
#include "gameplay/logic/layered/clear_detection.h"

#include "gameplay/logic/layered/cell_value_codec.h"
#include "gameplay/logic/layered/game_goals.h"
#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel::Layered {

namespace {
constexpr int kMaxSide = 64;  // Cells in a row or column that the stack buffers hold.
}

void BoardLogic::OverlapClearableCells(const TileArchetypes& archetypes, int width, int height,
                                       std::span<const TileLayerMask> filledCells,
                                       std::span<const CellBits> obscuredCells,
                                       TileLayerMask layersWhichContributeToClears,
                                       std::vector<SequenceClear>& sequencesOutput,
                                       std::vector<CellClear>& cellsOutput) {
  // The spans below are cut from a buffer of kMaxSide cells, so a longer side would run past its
  // end. The throw comes before any output is written.
  if (width > kMaxSide || height > kMaxSide) throw std::invalid_argument("The board is too large for clear detection");
  std::array<int, kMaxSide> buffer{};
  const auto check = [&](ClearType type, int origin, std::span<int> sequence) {
    if (!CheckIfCellSequenceCanClear(archetypes, filledCells, obscuredCells, sequence, layersWhichContributeToClears))
      return;
    // Taken before the push, this is the position the new sequence will have. The outputs are
    // appended to, not cleared: with two sequences already in the list, the next one gets index 2.
    const int index = static_cast<int>(sequencesOutput.size());
    sequencesOutput.push_back({type, origin});
    for (int cell : sequence) cellsOutput.push_back({index, CellPosition{cell}});
  };
  for (int y = 0; y < height; ++y) {
    const std::span<int> row(buffer.data(), width);
    MathHelper::FillSpanWithHorizontalSequenceIndices(y, width, row);
    check(ClearType::Horizontal, y, row);
  }
  for (int x = 0; x < width; ++x) {
    const std::span<int> column(buffer.data(), height);
    MathHelper::FillSpanWithVerticalSequenceIndices(x, width, column);
    check(ClearType::Vertical, x, column);
  }
}

bool BoardLogic::CheckIfCellSequenceCanClear(const TileArchetypes& archetypes,
                                             std::span<const TileLayerMask> filledCells,
                                             std::span<const CellBits> obscuredCells, std::span<const int> sequence,
                                             TileLayerMask layersWhichContributeToClears) {
  for (int cell : sequence) {
    // Starts afresh for each cell, since obscuring is per cell. If layers 1 and 3 count and an
    // obscuring layer over this cell hides 1, only a tile in layer 3 can still fill it.
    TileLayerMask allowed = layersWhichContributeToClears;
    for (int k = 0; k < std::ssize(obscuredCells); ++k)
      if (obscuredCells[k].Test(CellPosition{cell}))
        allowed = allowed & ~archetypes.GetLayersWhichAreObscuredByObscuringLayerIndex(k);
    if (!filledCells[cell].Intersects(allowed)) return false;
  }
  return true;
}

void BoardLogic::PlaceShapeToLayerFlags(const TileArchetypes& archetypes, int boardWidth,
                                        std::span<TileLayerMask> filledCells, const FigureData& figure,
                                        CellPosition target) {
  const auto [tx, ty] = MathHelper::GetCoordinates(boardWidth, target);
  DecodedTiles decoded;
  for (int i = 0; i < std::ssize(figure.Cells); ++i) {
    if (figure.Cells[i] == EmptyCell) continue;
    CellValueDecoder::DecodeCellValue(figure.Cells[i], decoded);
    // Cell 4 of a figure 3 wide is its column 1, row 1; at target (2, 5) on a board 8 wide it
    // lands on 3 + 8 * 6 = 51. The index is not range-checked here.
    TileLayerMask& mask = filledCells[tx + i % figure.Width + boardWidth * (ty + i / figure.Width)];
    for (const DecodedTileState& tile : decoded) mask.Set(archetypes.GetLayer(tile.Type), true);
  }
}

std::optional<CellValue> BoardLogic::ResolveDebugShapeCellValue(MechanicBlockTypes blockType, const GameGoals& goals,
                                                                Random& random) {
  if (blockType == MechanicBlockTypes::None) return std::nullopt;
  const auto debugValue = TileKindOf(blockType).debugValue;
  // A kind without the hook gives no value. The result is tested for presence, not for being
  // nonzero, so a 0 from the hook is still an answer.
  const std::optional<int> value = debugValue ? debugValue(goals, random) : std::nullopt;
  return value ? std::optional(CellValue{*value}) : std::nullopt;
}

ShapeColor BoardLogic::GetRandomClearColor(Random& random) { return static_cast<ShapeColor>(random.Next(1, 8)); }

}  // namespace Kestrel::Layered
