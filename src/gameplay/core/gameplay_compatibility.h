// The one way to the active gameplay engine. Board coordinates are x, the column from the left, and y, the row from
// the top; geometry is in world units.
#pragma once

#include "prelude.h"
#include "shared/data/shape.h"

namespace Kestrel {

class CellValueIterator;
namespace Layered {
template <class Tag, class T>
struct Scalar;
using TileIndex = Scalar<struct TileIndexTag, int>;
class BoardFacade;
struct TileState;
struct VisualReplayData;
}  // namespace Layered
struct MagnetPowerupResultsDataModel;
struct ShufflePowerupResultsDataModel;

// A dealt shape's identity in the engine.
enum class FigureId : std::uint32_t { None };

// The score and streak of a game, as an engine saves and restores them. A new game's is all zeros.
struct CompatibleSave {
  int Score = 0, StreakCount = 0, StreakResetCounter = 0, MaxNonClearPlacementsForStreakReset = 0;
  int MovesContributingToStreakCount = 0;

  bool operator==(const CompatibleSave&) const = default;
};

struct StreakInfo {
  int StreakResetCounter = 0, MaxNonClearPlacementsForStreakReset = 0, StreakCount = 0;
};

struct IGameplayCompatibility {
  // Set by the game scene; false outside one.
  static Handle<IGameplayCompatibility>& Instance() { return Static<Handle<IGameplayCompatibility>>(); }
  // Whether the active engine is the layered one (the checker, which plays on the classic one, is not).
  static bool NewGameplay();

  virtual ~IGameplayCompatibility() = default;

  // Whether the tiles may be enumerated; only the layered engine has them, and the others throw.
  virtual bool NewFeaturesSupported() const = 0;
  virtual std::vector<Layered::TileIndex> NEW_EnumerateTilesOfType(MechanicBlockTypes type) const;
  virtual Layered::TileState NEW_GetTileStateCopy(Layered::TileIndex index) const;
  // Whether the engine plays the shuffle's and the magnet's results itself, through the two routines below, in place
  // of the classic board's animation and write.
  virtual bool CustomPowerupHandling() const = 0;
  // Each applies the result and ends when its animation has finished.
  virtual Routine HandleShufflePowerupResultRoutine(std::shared_ptr<ShufflePowerupResultsDataModel> result) = 0;
  virtual Routine HandleMagnetPowerupResultRoutine(std::shared_ptr<MagnetPowerupResultsDataModel> result) = 0;
  // Told of a result that the classic board applied, for an engine that checks itself against it.
  virtual void UseShufflePowerupForChecking(const std::shared_ptr<ShufflePowerupResultsDataModel>& result) = 0;
  virtual void UseMagnetPowerupForChecking(const std::shared_ptr<MagnetPowerupResultsDataModel>& result) = 0;

  // Comes before the board is set up.
  virtual void LoadSave(const CompatibleSave& save) = 0;
  virtual CompatibleSave GetSave() const = 0;
  virtual StreakInfo GetStreakInfo() const = 0;

  // Each layer has 64 values, row by row; an empty base layer means none.
  virtual void SetGridData(const std::vector<int>& baseLayer, const MechanicMap<std::vector<int>>& specialLayers,
                           bool isNewGame) = 0;
  virtual void SetGridData(const GridDataModel& gridDataModel, bool isNewGame) = 0;
  virtual void StartNewGame() = 0;

  virtual int GetNumberOfOpenCells() const = 0;
  virtual BoardGrid GetBaseLayerCellValues() const = 0;
  virtual MechanicMap<BoardGrid> GetSpecialLayerCellValuesAsLookup() const = 0;
  BoardAndLayersData GetBoardAndLayersData() const {
    return {GetBaseLayerCellValues(), GetSpecialLayerCellValuesAsLookup()};
  }
  virtual CellValueIterator GetCellValueIterator() const = 0;
  virtual bool IsTilePresent(int x, int y, MechanicBlockTypes type) const = 0;
  virtual int GetTileCountOfType(MechanicBlockTypes type) const = 0;
  virtual bool IsBoardEmpty() const = 0;
  virtual bool IsMechanicPresent(MechanicBlockTypes type) const = 0;

  virtual void AddNewFigure(FigureId figure, const ShapeDTO& shape) = 0;
  virtual void ReplaceFigure(FigureId figure, const ShapeDTO& shape) = 0;
  virtual void ClearFigures() = 0;

  virtual Vec2 GetCellSize() const = 0;
  // What a held shape grows to.
  virtual Vec2 GetCellLocalScale() const = 0;
  virtual Vec2 GetGridLossyScale() const = 0;
  virtual Vec2i GetGridDimensions() const = 0;
  virtual Rect GetGridWorldRect() const = 0;
  virtual bool IsUiRectWithinGrid(const Node& shape, float sourceScale, float targetScale) const = 0;

  virtual void SetDraggedFigure(FigureId figure) = 0;
  virtual void CancelDraggedFigure(FigureId figure) = 0;
  // Whether the figure fits with its top-left cell there; with `wantToPlace` it is then placed.
  virtual bool UpdateFigurePlacementIntent(FigureId figure, int topLeftX, int topLeftY, bool wantToPlace) = 0;
  virtual void InvalidateFigurePlacementIntent(FigureId figure) = 0;
  virtual void ClearMergePreviews() = 0;
  virtual void ClearAllHovers() = 0;
  virtual std::vector<Cell> LEGACY_GetLastPlacedShapeHoveredCells() const = 0;

  virtual bool WasAMismatchDetected() const = 0;
  // What an engine that records its layered messages has kept of this game (the checker's shadow does); else none.
  virtual const Layered::VisualReplayData* TryGetLatestReplayData() const = 0;
  // The layered board, for developer tools; none on the classic engine.
  virtual const Layered::BoardFacade* TryGetBoardFacade() const = 0;
  // Plays the record (or the one kept) in place of the game; only the layered engine can.
  virtual void TryReplay(std::optional<Layered::VisualReplayData> record);
  // The end of a game waits while this is true.
  virtual bool AreAnimationsPlaying() const = 0;
};

}  // namespace Kestrel
