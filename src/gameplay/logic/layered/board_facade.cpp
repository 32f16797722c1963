/*
 * Keeps the parallel stores of a board in step as tiles come and go, and answers questions about
 * cells, figures and goals from them. A change goes through AddTile and DeleteTile, which update
 * layer masks, redirections and obscured cells over the whole footprint; MoveTile is the two in
 * sequence plus a new lookup entry. Queries read the masks first and reach a tile's state through
 * the redirection map, so any covered slot leads to its root. The id lookup is a separate step
 * that the caller of AddTile must take.
 */
#include "gameplay/logic/layered/board_facade.h"

namespace Kestrel::Layered {

namespace {

// Visits row by row from the top-left cell, with no bounds check. On a board 5 wide, root 6 with
// size 2 × 2 gives cells 6, 7, 11 and 12. The footprint must fit, since a column past the right
// edge would come out as a cell of the next row.
template <class F>  // visit(CellPosition)
void ForEachCovered(int gridWidth, CellPosition root, TileSize size, F&& visit) {
  const auto [x0, y0] = MathHelper::GetCoordinates(gridWidth, root);
  for (int y = y0; y < y0 + size.Height; ++y)
    for (int x = x0; x < x0 + size.Width; ++x) visit(MathHelper::GetCellPosition(gridWidth, x, y));
}

}  // namespace

void BoardLogic::ModifyFlagsAndRedirectionMap(int gridWidth, bool set, CellPosition root, TileLayer layer,
                                              TileSize size, std::span<TileLayerMask> filledCells,
                                              std::span<TileIndex> redirectionMap) {
  // A single-cell tile is its own root, so its redirection entry is left alone.
  if (size.IsBase()) {
    filledCells[root.value].Set(layer, set);
    return;
  }
  // The redirection map holds one block of cells per layer, so filledCells must span the whole
  // board for its size to be the block length.
  const int offset = static_cast<int>(filledCells.size()) * layer.value;
  ForEachCovered(gridWidth, root, size, [&](CellPosition cell) {
    filledCells[cell.value].Set(layer, set);
    // Setting points each slot at the root, and clearing points it back at itself. With 20 cells,
    // layer 2 and root 6, slots 46, 47, 51 and 52 all hold 46 until the tile is cleared.
    redirectionMap[offset + cell.value] = {offset + (set ? root.value : cell.value)};
  });
}

void BoardLogic::ModifyObscuredCells(int gridWidth, CellPosition topLeft, TileSize size, bool set,
                                     CellBits& obscuredCells) {
  ForEachCovered(gridWidth, topLeft, size, [&](CellPosition cell) { obscuredCells.Set(cell, set); });
}

TileIndex BoardFacade::GetTileIndex(TileId id) const {
  if (id == NoTile) Log::Error("Trying to use a null TileId to get a TileIndex, this is always wrong.");
  return state_.TileIdToTileIndexLookup.at(id);
}

TileId BoardFacade::GetTileId(TileIndex index) const {
  const TileId id = GetTileStateRef(index).Id;
  if (id == NoTile) Log::Error("TileIndex: {} has null TileId, always check if a tile exists.", index.value);
  return id;
}

// Registers the id before any state is stored; the caller still has to pass a state carrying this
// id to AddTile.
TileId BoardFacade::ReserveTileIdForTileIndex(TileIndex index) {
  const TileId id = GetNextTileId();
  UpdateTileIdLookup(id, index);
  return id;
}

void BoardFacade::AddTile(CellPosition position, TileLayer layer, const TileState& state, TileSize size) {
  // The slot is resolved before the new redirection is written, so it must be free in this layer.
  // If another tile covered it, the state would overwrite that tile's root.
  state_.TileStates[ResolveTileIndex(GetTileIndex(position, layer)).value] = state;
  BoardLogic::ModifyFlagsAndRedirectionMap(state_.Width, true, position, layer, size, state_.FilledCells,
                                           state_.RedirectionMap);
  // A negative index means the layer hides nothing. Each obscuring index has its own set of bits,
  // so clearing one leaves the others in place.
  if (const int obscuring = GetTileArchetypes().GetObscuringLayerIndex(layer); obscuring >= 0)
    BoardLogic::ModifyObscuredCells(state_.Width, position, size, true, state_.ObscuredCells[obscuring]);
  if (Telemetry) Telemetry(position, size);
}

// The size must be the one the tile was added with, or part of its footprint stays marked. The
// index may be any slot the tile covers.
void BoardFacade::DeleteTile(TileIndex index, TileSize size) {
  // Resolved before the flags are cleared, because clearing resets the redirections that lead to
  // the root.
  const TileIndex root = ResolveTileIndex(index);
  const TileId id = state_.TileStates[root.value].Id;
  const auto [cell, layer] = GetCellPositionAndLayer(root);
  BoardLogic::ModifyFlagsAndRedirectionMap(state_.Width, false, cell, layer, size, state_.FilledCells,
                                           state_.RedirectionMap);
  if (const int obscuring = GetTileArchetypes().GetObscuringLayerIndex(layer); obscuring >= 0)
    BoardLogic::ModifyObscuredCells(state_.Width, cell, size, false, state_.ObscuredCells[obscuring]);
  std::erase_if(state_.TileAbsorptionGoals, [id](const TileAbsorptionGoal& goal) { return goal.TileId == id; });
  if (Telemetry) Telemetry(cell, size);
}

void BoardFacade::MoveTile(TileId id, CellPosition destination) {
  const TileIndex index = GetTileIndex(id);
  const TileLayer layer = GetLayer(index);
  // A copy, not a reference, so the state does not depend on the old slot while the tile is moved.
  const TileState state = GetTileStateCopy(index);
  const TileSize size = GetTileArchetypes().Get(layer).Size.value_or(TileSize::Base());
  // Deleting comes first because the footprints may overlap. A 2 × 1 tile going from cell 3 to
  // cell 4 covers cell 4 both times, and a later delete would clear the mask just set there.
  DeleteTile(index, size);
  AddTile(destination, layer, state, size);
  UpdateTileIdLookup(id, GetTileIndex(destination, layer));
}

int BoardFacade::GetNumberOfEmptyCells() const {
  return static_cast<int>(std::ranges::count_if(state_.FilledCells, &TileLayerMask::IsEmpty));
}

// Each layer is tested against the mask on its own; flags of different layers are not combined. An
// empty cell has no layers and answers false.
bool BoardFacade::HasTileFlagInCell(CellPosition cell, TileFlags mask) const {
  bool found = false;
  ForEachTileLayerInCell(cell,
                         [&](TileLayer layer) { found = found || GetTileArchetypes().Get(layer).HasFlags(mask); });
  return found;
}

bool BoardFacade::IsTileObscured(CellPosition position, TileLayer layer) const {
  const IndexRange range = GetTileArchetypes().GetObscuringRangesForLayer(layer);
  // The range is cut to the sets that exist: start 1 and length 3 with two sets checks set 1
  // alone.
  const int end = std::min<int>(range.Start + range.Length, static_cast<int>(state_.ObscuredCells.size()));
  for (int i = range.Start; i < end; ++i)
    if (state_.ObscuredCells[i].Test(position)) return true;
  return false;
}

// Counts covered cells, so a 2 × 2 tile adds four.
int BoardFacade::CountCellsOfType(MechanicBlockTypes type) const {
  const TileLayer layer = GetTileArchetypes().GetLayer(type);
  return static_cast<int>(std::ranges::count_if(state_.FilledCells, [layer](TileLayerMask m) { return m.Has(layer); }));
}

void BoardFacade::FillWithEmptyCells(std::pair<int, int> range, std::vector<CellPosition>& output) const {
  output.clear();
  // Both ends are clamped to the board, and a reversed range yields an empty output.
  const int end = std::min(range.second, state_.TotalCells);
  for (CellPosition cell{std::max(range.first, 0)}; cell.value < end; ++cell.value)
    if (!IsCellFilled(cell)) output.push_back(cell);
}

// The pointer refers into state_.Figures and must not be kept across changes to it.
const FigureData* BoardFacade::GetFigure(FigureId id) const {
  const auto found = std::ranges::find(state_.Figures, id, &FigureData::FigureId);
  return found == state_.Figures.end() ? nullptr : &*found;
}

bool BoardFacade::CanPlaceFigure(FigureId id, int topLeftX, int topLeftY) const {
  const FigureData* figure = GetFigure(id);
  if (!figure) throw std::logic_error(fmt::format("Figure {} is not in the bank", static_cast<std::uint32_t>(id)));
  // The whole bounding box must fit, even where its edge cells are empty. This also keeps the cell
  // computed below from wrapping into the next row.
  if (topLeftX < 0 || topLeftY < 0 || topLeftX + figure->Width > state_.Width ||
      topLeftY + figure->Height > state_.Height)
    return false;
  for (int i = 0; i < std::ssize(figure->Cells); ++i) {
    if (figure->Cells[i] == EmptyCell) continue;
    // Figure cells are stored row by row. With board width 9, figure width 2 and top left (3, 4),
    // i = 3 is column 4 of row 5, cell 49.
    const CellPosition cell{topLeftX + i % figure->Width + (topLeftY + i / figure->Width) * state_.Width};
    if (HasTileFlagInCell(cell, TileFlags::BlocksTilePlacement)) return false;
  }
  return true;
}

bool BoardFacade::CanCellColorBeAbsorbed(ShapeColor color) const {
  return std::ranges::any_of(state_.TileAbsorptionGoals,
                             [color](const auto& goal) { return goal.SupportsColor(color); });
}

std::vector<TileId> BoardFacade::GetTileAbsorbersForCellColor(ShapeColor color) const {
  std::vector<TileId> ids;
  for (const TileAbsorptionGoal& goal : state_.TileAbsorptionGoals)
    if (goal.SupportsColor(color)) ids.push_back(goal.TileId);
  return ids;
}

int BoardFacade::CountGoalTilesOnBoard(JourneyGoalType goalType, TileVariant targetVariant) const {
  int count = 0;
  // The variant is read through the redirection, so a covered slot answers with its root's
  // variant.
  for (MechanicBlockTypes type : state_.PresentMechanics)
    if (GetTileArchetypes().Get(type).GoalType == goalType)
      ForEachTileOfType(type, [&](TileIndex index) { count += GetTileStateRef(index).Variant == targetVariant; });
  return count;
}

// The origin is a y for a row and an x for a column. One empty cell is enough to fail the
// sequence.
bool BoardFacade::DoAllTilesInSequenceHaveFlag(ClearType type, int origin, TileFlags flags) const {
  switch (type) {
    case ClearType::Horizontal:
      for (int x = 0; x < state_.Width; ++x)
        if (!HasTileFlagInCell(MathHelper::GetCellPosition(state_.Width, x, origin), flags)) return false;
      return true;
    case ClearType::Vertical:
      for (int y = 0; y < state_.Height; ++y)
        if (!HasTileFlagInCell(MathHelper::GetCellPosition(state_.Width, origin, y), flags)) return false;
      return true;
  }
  throw std::logic_error("Unhandled clear type");
}

std::vector<TileLayer> BoardFacade::EnumerateTileLayersInCell(CellPosition position) const {
  std::vector<TileLayer> layers;
  ForEachTileLayerInCell(position, [&](TileLayer layer) { layers.push_back(layer); });
  return layers;
}

std::vector<CellAndLayer> BoardFacade::EnumerateTilesWithFlags(TileFlags mask, bool includeObscured,
                                                               bool includeRedirected) const {
  std::vector<CellAndLayer> tiles;
  ForEachTileWithFlags(mask, includeObscured, includeRedirected, [&](CellAndLayer tile) { tiles.push_back(tile); });
  return tiles;
}

std::vector<CellPosition> BoardFacade::EnumerateCellsWithAtLeastOneFlag(TileFlags mask, bool includeObscured) const {
  std::vector<CellPosition> cells;
  // The walk goes layer by layer, so a cell with two matching layers comes up twice. The bits keep
  // its first appearance, and the result follows the walk, not ascending cells.
  CellBits seen(state_.TotalCells);
  ForEachTileWithFlags(mask, includeObscured, false, [&](CellAndLayer tile) {
    if (!seen.Test(tile.Cell)) cells.push_back(tile.Cell);
    seen.Set(tile.Cell, true);
  });
  return cells;
}

std::vector<TileIndex> BoardFacade::EnumerateTilesOfType(MechanicBlockTypes type) const {
  std::vector<TileIndex> tiles;
  ForEachTileOfType(type, [&](TileIndex index) { tiles.push_back(index); });
  return tiles;
}

std::vector<CellAndLayer> BoardFacade::EnumerateAllSubTiles(TileIndex index, TileSize size) const {
  if (size.IsBase()) return {GetCellPositionAndLayer(index)};
  std::vector<CellAndLayer> tiles;
  // The index is not resolved here, so it must be the root slot for the footprint to start at the
  // right cell.
  ForEachCovered(state_.Width, GetCellPosition(index), size, [&](CellPosition cell) {
    ForEachTileLayerInCell(cell, [&](TileLayer layer) { tiles.push_back({cell, layer}); });
  });
  return tiles;
}

StreakInfo BoardFacade::GetStreakInfo() const {
  const StreakData& streak = state_.StreakData;
  return {streak.StreakResetCounter, streak.MaxNonClearPlacementsForStreakReset, streak.CurrentStreak};
}

}  // namespace Kestrel::Layered
