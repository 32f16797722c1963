// A developer engine that plays on the classic engine and runs the layered one beside it as a shadow, to prove that
// both reach the same boards. The classic engine answers every question and its results count. After each operation
// that changes the board the shadow's board text is sampled; once the classic engine has finished its own timed work
// it is compared with the classic board's text, and the first difference ends the checks for the game. A failure of
// the shadow ends them too, and never reaches the game.
#pragma once

#include "gameplay/core/gameplay_compatibility.h"

namespace Kestrel::Layered {

class CombinedGameplayRuntimeWithOldSystemAsGroundTruth : public Component, public IGameplayCompatibility {
 public:
  // Kinds that the two engines play apart on purpose: a level with any of them is not checked.
  static constexpr std::array uncheckedMechanicTypes{MechanicBlockTypes::AppleCrate, MechanicBlockTypes::Butterfly,
                                                     MechanicBlockTypes::Flower, MechanicBlockTypes::Vine,
                                                     MechanicBlockTypes::Curtain};
  static constexpr float kCompareDelay = 0.5f;  // After the last of quick changes.

  // Set in the scene: the classic engine, and the layered runtime in check-only mode as the shadow.
  Handle<IGameplayCompatibility> oldLogic, newLogic;

  void Update() override;

  bool NewFeaturesSupported() const override { return false; }
  bool CustomPowerupHandling() const override { return false; }
  Routine HandleShufflePowerupResultRoutine(std::shared_ptr<ShufflePowerupResultsDataModel>) override;
  Routine HandleMagnetPowerupResultRoutine(std::shared_ptr<MagnetPowerupResultsDataModel>) override;
  // The classic board has applied these; the shadow applies them itself.
  void UseShufflePowerupForChecking(const std::shared_ptr<ShufflePowerupResultsDataModel>& result) override;
  void UseMagnetPowerupForChecking(const std::shared_ptr<MagnetPowerupResultsDataModel>& result) override;

  void LoadSave(const CompatibleSave& save) override;
  CompatibleSave GetSave() const override { return oldLogic->GetSave(); }
  StreakInfo GetStreakInfo() const override { return oldLogic->GetStreakInfo(); }

  void SetGridData(const std::vector<int>& baseLayer, const MechanicMap<std::vector<int>>& specialLayers,
                   bool isNewGame) override;
  void SetGridData(const GridDataModel& gridDataModel, bool isNewGame) override;
  void StartNewGame() override;

  int GetNumberOfOpenCells() const override { return oldLogic->GetNumberOfOpenCells(); }
  BoardGrid GetBaseLayerCellValues() const override { return oldLogic->GetBaseLayerCellValues(); }
  MechanicMap<BoardGrid> GetSpecialLayerCellValuesAsLookup() const override {
    return oldLogic->GetSpecialLayerCellValuesAsLookup();
  }
  CellValueIterator GetCellValueIterator() const override;
  bool IsTilePresent(int x, int y, MechanicBlockTypes type) const override {
    return oldLogic->IsTilePresent(x, y, type);
  }
  int GetTileCountOfType(MechanicBlockTypes type) const override { return oldLogic->GetTileCountOfType(type); }
  bool IsBoardEmpty() const override { return oldLogic->IsBoardEmpty(); }
  bool IsMechanicPresent(MechanicBlockTypes type) const override { return oldLogic->IsMechanicPresent(type); }

  void AddNewFigure(FigureId figure, const ShapeDTO& shape) override;
  void ReplaceFigure(FigureId figure, const ShapeDTO& shape) override;
  void ClearFigures() override;

  Vec2 GetCellSize() const override { return oldLogic->GetCellSize(); }
  Vec2 GetCellLocalScale() const override { return oldLogic->GetCellLocalScale(); }
  Vec2 GetGridLossyScale() const override { return oldLogic->GetGridLossyScale(); }
  Vec2i GetGridDimensions() const override { return oldLogic->GetGridDimensions(); }
  Rect GetGridWorldRect() const override { return oldLogic->GetGridWorldRect(); }
  bool IsUiRectWithinGrid(const Node& shape, float sourceScale, float targetScale) const override {
    return oldLogic->IsUiRectWithinGrid(shape, sourceScale, targetScale);
  }

  void SetDraggedFigure(FigureId figure) override;
  void CancelDraggedFigure(FigureId figure) override;
  bool UpdateFigurePlacementIntent(FigureId figure, int topLeftX, int topLeftY, bool wantToPlace) override;
  void InvalidateFigurePlacementIntent(FigureId figure) override;
  void ClearMergePreviews() override { oldLogic->ClearMergePreviews(); }
  void ClearAllHovers() override { oldLogic->ClearAllHovers(); }
  std::vector<Cell> LEGACY_GetLastPlacedShapeHoveredCells() const override {
    return oldLogic->LEGACY_GetLastPlacedShapeHoveredCells();
  }

  bool WasAMismatchDetected() const override { return mismatchEncountered_; }
  // The board comparisons made since the scene began, a difference found included: one put off or skipped is not one.
  int ComparisonsMade() const { return comparisonsMade_; }
  const VisualReplayData* TryGetLatestReplayData() const override { return newLogic->TryGetLatestReplayData(); }
  const BoardFacade* TryGetBoardFacade() const override { return nullptr; }
  bool AreAnimationsPlaying() const override { return false; }

  // The board text that is compared: every layer, with a placed x2 block written as the layered board writes it.
  static std::string BoardText(const IGameplayCompatibility& engine);

 private:
  // On the classic engine, then, while checks run, on the shadow.
  void RunBoth(const std::function<void(IGameplayCompatibility&)>& operation);
  // A failure of the shadow ends the checks.
  void RunOnShadow(const std::function<void(IGameplayCompatibility&)>& operation);
  void AfterBoardSetUp();
  void EvaluateWhetherChecksCanBeUsed();
  void DisableChecks(std::exception_ptr failure = nullptr);
  // A failure while driving or sampling the shadow is logged a second time, after the line that ends the checks.
  void DisableChecksAndLogAgain(std::exception_ptr failure);
  void TriggerMismatch();
  void Sample();

  std::optional<std::string> pendingNewGridString_;
  float timeout_ = 0;
  int comparisonsMade_ = 0;
  bool checksDisabled_ = false, mismatchEncountered_ = false;
  std::optional<std::string> pendingSystemsDoNotAgreeOnPlacementException_;
};

}  // namespace Kestrel::Layered
