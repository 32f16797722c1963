// The classic engine behind the engine interface. Most operations pass straight to the grid; following a dragged shape
// over the board and writing it down are done here.
#pragma once

#include "gameplay/core/gameplay_compatibility.h"
#include "prelude.h"

namespace Kestrel {

class DraggableShapeCtrl;
class GridCtrl;
class ShapeBankCtrl;

class OldGameplayLogic : public Component, public IGameplayCompatibility {
 public:
  Handle<GridCtrl> gridCtrl;
  Handle<ShapeBankCtrl> shapeBankCtrl;
  Handle<Node> gridBackground;

  bool NewFeaturesSupported() const override { return false; }
  bool CustomPowerupHandling() const override { return false; }
  // Never asked, as the classic board plays power-ups itself.
  Routine HandleShufflePowerupResultRoutine(std::shared_ptr<ShufflePowerupResultsDataModel>) override { co_return; }
  Routine HandleMagnetPowerupResultRoutine(std::shared_ptr<MagnetPowerupResultsDataModel>) override { co_return; }
  void UseShufflePowerupForChecking(const std::shared_ptr<ShufflePowerupResultsDataModel>&) override {}
  void UseMagnetPowerupForChecking(const std::shared_ptr<MagnetPowerupResultsDataModel>&) override {}
  bool WasAMismatchDetected() const override { return false; }
  const Layered::VisualReplayData* TryGetLatestReplayData() const override { return nullptr; }
  const Layered::BoardFacade* TryGetBoardFacade() const override { return nullptr; }
  void TryReplay(std::optional<Layered::VisualReplayData> record) override;
  bool AreAnimationsPlaying() const override { return false; }

  void LoadSave(const CompatibleSave& save) override;
  CompatibleSave GetSave() const override;
  StreakInfo GetStreakInfo() const override;

  void SetGridData(const std::vector<int>& baseLayer, const MechanicMap<std::vector<int>>& specialLayers,
                   bool isNewGame) override;
  void SetGridData(const GridDataModel& gridDataModel, bool isNewGame) override;
  void StartNewGame() override {}

  int GetNumberOfOpenCells() const override;
  BoardGrid GetBaseLayerCellValues() const override;
  MechanicMap<BoardGrid> GetSpecialLayerCellValuesAsLookup() const override;
  CellValueIterator GetCellValueIterator() const override;
  bool IsTilePresent(int x, int y, MechanicBlockTypes type) const override;
  int GetTileCountOfType(MechanicBlockTypes type) const override;
  bool IsBoardEmpty() const override;
  bool IsMechanicPresent(MechanicBlockTypes type) const override;

  // The classic bank holds its shapes itself.
  void AddNewFigure(FigureId, const ShapeDTO&) override {}
  void ReplaceFigure(FigureId, const ShapeDTO&) override {}
  void ClearFigures() override {}

  Vec2 GetCellSize() const override;
  Vec2 GetCellLocalScale() const override;
  Vec2 GetGridLossyScale() const override;
  Vec2i GetGridDimensions() const override { return {kBoardSize, kBoardSize}; }
  Rect GetGridWorldRect() const override;
  bool IsUiRectWithinGrid(const Node& shape, float sourceScale, float targetScale) const override;

  void SetDraggedFigure(FigureId figure) override;
  void CancelDraggedFigure(FigureId figure) override;
  bool UpdateFigurePlacementIntent(FigureId figure, int topLeftX, int topLeftY, bool wantToPlace) override;
  void InvalidateFigurePlacementIntent(FigureId figure) override;
  void ClearMergePreviews() override;
  void ClearAllHovers() override;
  std::vector<Cell> LEGACY_GetLastPlacedShapeHoveredCells() const override { return lastPlacedShapeHoveredCells_; }

 protected:
  void OnEnable() override;

 private:
  // What the board shows as hovered: a shape at a cell, as the board's cells stood when it was shown.
  struct Preview {
    const DraggableShapeCtrl* shape;
    const ShapeDTO* dto;
    int topLeftX, topLeftY, cellUpdates;
    bool operator==(const Preview&) const = default;
  };

  DraggableShapeCtrl* FindShape(FigureId figure) const;
  // The cells that the shape would fill; nothing if it does not fit there.
  std::optional<std::vector<Cell>> CellsUnder(const DraggableShapeCtrl& shape, int topRow, int leftCol) const;
  void PlaceFigure(DraggableShapeCtrl& shape, std::vector<Cell> cells);

  std::vector<Cell> lastPlacedShapeHoveredCells_;
  std::optional<Preview> shownPreview_;
  // Every change of a cell's value or look, the preview's own among them.
  int cellUpdates_ = 0;
};

}  // namespace Kestrel
