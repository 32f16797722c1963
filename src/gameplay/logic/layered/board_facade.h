// The one way in to a game state. Whoever adds, moves or deletes a tile does it here, so the per-cell layer masks, the
// redirection of multi-cell tiles, the obscured cells and the id lookup always agree with the tiles. Walks over the
// board go layer by layer in the order of the present mechanics; a caller that changes tiles while walking collects
// the ids first (the Collect… forms).
// It offers the board's tile count (GetTotalTiles) beside its cell count; this game's systems walk the cells.
#pragma once

#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/logic/layered/game_goals.h"
#include "gameplay/logic/layered/game_state.h"

namespace Kestrel::Layered {

// Storage operations on bare arrays, shared by the facade and the game-state builder.
namespace BoardLogic {

constexpr TileIndex GetTileIndex(CellPosition position, TileLayer layer, int totalCells) {
  return {position.value + totalCells * layer.value};
}
// The slots [first, end) of a layer.
constexpr std::pair<int, int> GetLayerRange(TileLayer layer, int totalCells) {
  return {totalCells * layer.value, totalCells * (layer.value + 1)};
}
inline bool IsTilePresent(std::span<const TileLayerMask> filledCells, CellPosition cell, TileLayerMask layers) {
  return filledCells[cell.value].Intersects(layers);
}
// Sets or clears the layer over a tile's footprint; a tile larger than one cell also redirects the slots it covers
// to its root.
void ModifyFlagsAndRedirectionMap(int gridWidth, bool set, CellPosition root, TileLayer layer, TileSize size,
                                  std::span<TileLayerMask> filledCells, std::span<TileIndex> redirectionMap);
void ModifyObscuredCells(int gridWidth, CellPosition topLeft, TileSize size, bool set, CellBits& obscuredCells);

}  // namespace BoardLogic

// A tile slot as a cell and a layer.
struct CellAndLayer {
  CellPosition Cell;
  TileLayer Layer;

  bool operator==(const CellAndLayer&) const = default;
};

class TileMovementCommandBuffer;
class TileSpawnFromClearsCommandBuffer;

class BoardFacade {
 public:
  explicit BoardFacade(GameState& state) : state_(state), goals_(state) {}

  GameState& State() const { return state_; }
  const TileArchetypes& GetTileArchetypes() const { return *state_.TileArchetypes; }

  // Told of every cell whose tiles change, with the footprint from it.
  std::function<void(CellPosition, TileSize)> Telemetry;

  // Indices and identities.
  TileIndex GetTileIndex(CellPosition position, TileLayer layer) const {
    return BoardLogic::GetTileIndex(position, layer, state_.TotalCells);
  }
  // Logs for NoTile; throws for an id that is not on the board.
  TileIndex GetTileIndex(TileId id) const;
  CellPosition GetCellPosition(TileIndex index) const { return {index.value % state_.TotalCells}; }
  TileLayer GetLayer(TileIndex index) const { return {static_cast<std::uint16_t>(index.value / state_.TotalCells)}; }
  CellAndLayer GetCellPositionAndLayer(TileIndex index) const { return {GetCellPosition(index), GetLayer(index)}; }
  TileIndex ResolveTileIndex(TileIndex index) const { return state_.RedirectionMap[index.value]; }
  bool HasRedirect(TileIndex index) const { return ResolveTileIndex(index) != index; }
  // Logs and answers NoTile for an empty slot.
  TileId GetTileId(TileIndex index) const;
  TileState& GetTileStateRef(TileIndex index) const { return state_.TileStates[ResolveTileIndex(index).value]; }
  TileState GetTileStateCopy(TileIndex index) const { return GetTileStateRef(index); }
  TileId ReserveTileIdForTileIndex(TileIndex index);
  TileId GetNextTileId() { return std::exchange(state_.NextTileId, TileId{state_.NextTileId.value + 1}); }
  void UpdateTileIdLookup(TileId id, TileIndex index) { state_.TileIdToTileIndexLookup[id] = index; }

  // Changing tiles. Adding leaves the id lookup to the caller; deleting leaves the slot's state and the id's entry.
  void AddTile(CellPosition position, TileLayer layer, const TileState& state, TileSize size);
  void DeleteTile(TileIndex index, TileSize size);
  void MoveTile(TileId id, CellPosition destination);

  // Cells.
  bool IsCellFilled(CellPosition cell) const { return !state_.FilledCells[cell.value].IsEmpty(); }
  int GetNumberOfEmptyCells() const;
  bool IsBoardEmpty() const { return GetNumberOfEmptyCells() == state_.TotalCells; }
  bool IsTilePresent(CellPosition cell, MechanicBlockTypes type) const {
    return state_.FilledCells[cell.value].Has(GetTileArchetypes().GetLayer(type));
  }
  bool IsTilePresent(CellPosition cell, TileLayerMask layers) const {
    return BoardLogic::IsTilePresent(state_.FilledCells, cell, layers);
  }
  bool HasTileFlagInCell(CellPosition cell, TileFlags mask) const;
  // A box or curtain above the layer covers the cell.
  bool IsTileObscured(CellPosition position, TileLayer layer) const;
  int CountCellsOfType(MechanicBlockTypes type) const;
  // The empty cells of [first, end), ascending.
  void FillWithEmptyCells(std::pair<int, int> range, std::vector<CellPosition>& output) const;
  int GetCellDistance(CellPosition lhs, CellPosition rhs) const {
    return MathHelper::GetCellDistance(state_.Width, lhs, rhs);
  }
  int GetTotalCells() const { return state_.TotalCells; }
  int GetTotalTiles() const { return state_.TotalTiles; }
  std::pair<int, int> GetGridDimensions() const { return {state_.Width, state_.Height}; }

  // Figures.
  const FigureData* GetFigure(FigureId id) const;
  // Throws for a figure that is not in the bank.
  bool CanPlaceFigure(FigureId id, int topLeftX, int topLeftY) const;

  // Goals and absorption.
  bool CanCellColorBeAbsorbed(ShapeColor color) const;
  std::vector<TileId> GetTileAbsorbersForCellColor(ShapeColor color) const;
  int CountGoalTilesOnBoard(JourneyGoalType goalType, TileVariant targetVariant) const;
  bool DoAllTilesInSequenceHaveFlag(ClearType type, int origin, TileFlags flags) const;
  std::span<const MechanicBlockTypes> GetActiveTypes() const { return state_.PresentMechanics; }
  bool CanMechanicAppear(MechanicBlockTypes type) const { return Contains(state_.PresentMechanics, type); }

  // Walks. Each calls `visit` in order.
  template <class F>  // visit(TileLayer)
  void ForEachTileLayerInCell(CellPosition position, F&& visit) const {
    const TileLayerMask cell = state_.FilledCells[position.value];
    for (MechanicBlockTypes type : state_.PresentMechanics)
      if (const TileLayer layer = GetTileArchetypes().GetLayer(type); cell.Has(layer)) visit(layer);
  }
  template <class F>  // visit(CellAndLayer)
  void ForEachTileWithFlags(TileFlags mask, bool includeObscured, bool includeRedirected, F&& visit) const {
    for (MechanicBlockTypes type : state_.PresentMechanics) {
      const TileArchetype& archetype = GetTileArchetypes().Get(type);
      if (!archetype.HasFlags(mask)) continue;
      for (CellPosition cell{0}; cell.value < state_.TotalCells; ++cell.value) {
        if (!state_.FilledCells[cell.value].Has(archetype.Layer)) continue;
        if (!includeRedirected && HasRedirect(GetTileIndex(cell, archetype.Layer))) continue;
        if (!includeObscured && IsTileObscured(cell, archetype.Layer)) continue;
        visit(CellAndLayer{cell, archetype.Layer});
      }
    }
  }
  template <class F>  // visit(TileIndex), each cell of a multi-cell tile giving its own slot
  void ForEachTileOfType(MechanicBlockTypes type, F&& visit) const {
    const TileLayer layer = GetTileArchetypes().GetLayer(type);
    for (CellPosition cell{0}; cell.value < state_.TotalCells; ++cell.value)
      if (state_.FilledCells[cell.value].Has(layer)) visit(GetTileIndex(cell, layer));
  }
  std::vector<TileLayer> EnumerateTileLayersInCell(CellPosition position) const;
  std::vector<CellAndLayer> EnumerateTilesWithFlags(TileFlags mask, bool includeObscured, bool includeRedirected) const;
  std::vector<CellPosition> EnumerateCellsWithAtLeastOneFlag(TileFlags mask, bool includeObscured) const;
  std::vector<TileIndex> EnumerateTilesOfType(MechanicBlockTypes type) const;
  // Every (cell, layer) under a tile's footprint.
  std::vector<CellAndLayer> EnumerateAllSubTiles(TileIndex index, TileSize size) const;

  StreakInfo GetStreakInfo() const;
  const GameGoals& GetGameGoals() const { return goals_; }

  // New buffers over this board (command_buffers.h); spawns draw their counts and cells from `random`.
  TileMovementCommandBuffer GetTileMovementCommandBuffer();
  TileSpawnFromClearsCommandBuffer GetTileSpawnFromClearsCommandBuffer(Random& random);

 private:
  GameState& state_;
  GameGoals goals_;
};

}  // namespace Kestrel::Layered
