// One game of the layered board behind the engine interface. It builds the game state from integer cell values at
// every board set-up, makes the systems of that game, hands each operation of the interface to the board facade or
// the core system, and once a frame runs the logic's debug hooks and passes the messages the logic sent on to the view.
// It is a value: two runtimes (the live one and the checker's shadow) live side by side, and nothing of one is static.
// In the game scene it is a component that steps every frame and plays into the visual layer it is given; in
// check-only mode, or without a view, it drops the messages each frame.
#pragma once

#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/systems/gameplay_core_system.h"
#include "gameplay/logic/layered/visual_replay.h"

namespace Kestrel::Visuals {
struct TargetDataModelCache;
class VisualLayer;
}  // namespace Kestrel::Visuals

namespace Kestrel::Layered {

enum class RecordingMode { None, Visual };

// What the frame step hears of the player's keys.
struct RuntimeFrameInput {
  float DeltaTime = 0;
  std::string_view LettersDown;  // Upper case, in order.
  bool LeftShiftHeld = false;
};

class GameplayRuntime : public Component, public IGameplayCompatibility {
 public:
  // Set by the scene; none in check-only mode.
  Handle<Visuals::VisualLayer> visualLayer;

  using SequenceCompletedCallbacks = std::map<SequenceTag, std::function<void()>>;

  explicit GameplayRuntime(std::vector<std::shared_ptr<IGameplayTelemetryReceiver>> telemetryReceivers = {},
                           bool checkOnlyMode = false, RecordingMode recordingMode = RecordingMode::None);
  ~GameplayRuntime() override;
  GameplayRuntime(const GameplayRuntime&) = delete;
  GameplayRuntime& operator=(const GameplayRuntime&) = delete;

  // Every frame.
  void FrameStep(const RuntimeFrameInput& input);
  void Update() override;
  // As the game starts, before a saved game is restored: the flights' generators are made anew.
  void OnCreate() override;
  // The classic grid is not the board of this game: outside check-only mode, the scene's UI manager lets go of it.
  void OnStart() override;
  // The scene's telemetry receivers, and the view's feedback and debug settings; a check-only runtime takes none.
  void Inject(Container& container) override;

  bool NewFeaturesSupported() const override { return true; }
  bool CustomPowerupHandling() const override { return true; }
  Routine HandleShufflePowerupResultRoutine(std::shared_ptr<ShufflePowerupResultsDataModel> result) override;
  Routine HandleMagnetPowerupResultRoutine(std::shared_ptr<MagnetPowerupResultsDataModel> result) override;
  void UseShufflePowerupForChecking(const std::shared_ptr<ShufflePowerupResultsDataModel>& result) override;
  void UseMagnetPowerupForChecking(const std::shared_ptr<MagnetPowerupResultsDataModel>& result) override;

  void LoadSave(const CompatibleSave& save) override;
  CompatibleSave GetSave() const override;
  StreakInfo GetStreakInfo() const override;

  void SetGridData(const std::vector<int>& baseLayer, const MechanicMap<std::vector<int>>& specialLayers,
                   bool isNewGame) override;
  void SetGridData(const GridDataModel& gridDataModel, bool isNewGame) override;
  void StartNewGame() override;

  int GetNumberOfOpenCells() const override;
  BoardGrid GetBaseLayerCellValues() const override;
  MechanicMap<BoardGrid> GetSpecialLayerCellValuesAsLookup() const override;
  BoardGrid GetLayerCellValuesAs2dArray(MechanicBlockTypes type) const;
  CellValueIterator GetCellValueIterator() const override;
  bool IsTilePresent(int x, int y, MechanicBlockTypes type) const override;
  int GetTileCountOfType(MechanicBlockTypes type) const override;
  bool IsBoardEmpty() const override { return boardFacade_ && boardFacade_->IsBoardEmpty(); }
  bool IsMechanicPresent(MechanicBlockTypes type) const override {
    return systems_ && systems_->Core.IsMechanicPresent(type);
  }
  // The facade while a board is set up.
  const BoardFacade* TryGetBoardFacade() const override { return boardFacade_.get(); }
  // What a recording runtime has kept of its game.
  const VisualReplayData* TryGetLatestReplayData() const override { return &visualReplaySystem_.GetCurrentReplay(); }
  // Plays the record, or the one kept, in place of the logic until it is done.
  void TryReplay(std::optional<VisualReplayData> record) override;
  std::vector<TileIndex> NEW_EnumerateTilesOfType(MechanicBlockTypes type) const override {
    return Facade().EnumerateTilesOfType(type);
  }
  TileState NEW_GetTileStateCopy(TileIndex index) const override { return Facade().GetTileStateCopy(index); }
  // The facade's answers; an unknown figure throws.
  bool CanPlaceFigure(FigureId figure, int topLeftX, int topLeftY) const {
    return Facade().CanPlaceFigure(figure, topLeftX, topLeftY);
  }
  bool CanMechanicAppear(MechanicBlockTypes type) const { return Facade().CanMechanicAppear(type); }

  void AddNewFigure(FigureId figure, const ShapeDTO& shape) override { SetFigureData(figure, shape); }
  void ReplaceFigure(FigureId figure, const ShapeDTO& shape) override { SetFigureData(figure, shape); }
  void ClearFigures() override { Core().ClearFigures(); }

  // The view's geometry; zeros and false without one, or before the first board.
  Vec2 GetCellSize() const override;
  Vec2 GetCellLocalScale() const override;
  Vec2 GetGridLossyScale() const override;
  Vec2i GetGridDimensions() const override;
  Rect GetGridWorldRect() const override;
  bool IsUiRectWithinGrid(const Node& shape, float sourceScale, float targetScale) const override;
  bool AreAnimationsPlaying() const override;

  void SetDraggedFigure(FigureId figure) override { Core().SetActiveFigure(figure); }
  void CancelDraggedFigure(FigureId figure) override { Core().UnsetActiveFigure(figure); }
  bool UpdateFigurePlacementIntent(FigureId figure, int topLeftX, int topLeftY, bool wantToPlace) override {
    return Core().UpdateFigurePlacementIntent(figure, {topLeftX, topLeftY}, wantToPlace);
  }
  void InvalidateFigurePlacementIntent(FigureId) override { Core().InvalidateFigurePlacementIntent(); }
  void ClearMergePreviews() override {}
  void ClearAllHovers() override {}
  std::vector<Cell> LEGACY_GetLastPlacedShapeHoveredCells() const override;
  bool WasAMismatchDetected() const override { return false; }

  // The logic's queue, for a view or a test to read.
  MessageFunnel& Funnel() { return messageFunnel_; }
  const GameState* TryGetGameState() const { return gameState_.get(); }
  // The arrays its arenas have made or grown so far.
  int ArraysAllocated() const { return frameArena_.AllocatedCount() + messageArena_.AllocatedCount(); }

 private:
  // Both throw before the first board set-up.
  GameplayCoreSystem& Core() const;
  const BoardFacade& Facade() const;
  void InitIfNeeded();
  // Once, before the view's first board.
  void ConfigureViewIfNeeded();
  // Once configured.
  const Visuals::VisualLayer* View() const;
  void SetFigureData(FigureId figure, const ShapeDTO& shape);
  // Ends when the view has played the power-up's tagged sequence.
  Routine WaitForPowerupSequenceCompletion();
  // With no view the messages are played at once: a tagged sequence is complete as it passes.
  void DropMessages();

  std::vector<std::shared_ptr<IGameplayTelemetryReceiver>> telemetryReceivers_;
  bool checkOnlyMode_;
  RecordingMode recordingMode_;
  ArrayArena frameArena_, messageArena_;
  std::optional<CompatibleSave> pendingSaveData_;
  std::shared_ptr<const TileArchetypes> tileArchetypes_;
  MessageFunnel messageFunnel_;
  // From the first board set-up; each set-up replaces them, the systems first.
  std::unique_ptr<GameState> gameState_;
  std::unique_ptr<BoardFacade> boardFacade_;
  std::unique_ptr<TelemetryBroadcaster> telemetry_;
  std::unique_ptr<GameplaySystems> systems_;
  SequenceCompletedCallbacks sequenceCompletedCallbacks_;
  TempRngConsistency rngConsistency_;  // Butterflies' flights draw from its New.
  VisualReplaySystem visualReplaySystem_;
  bool replaying_ = false;
  std::optional<CellPosition> pendingCellClick_;
  bool viewConfigured_ = false;
  std::shared_ptr<Visuals::TargetDataModelCache> viewTargets_;  // the view's, refilled for every board
  std::vector<Message> frameMessages_;  // Kept, so that a frame between moves allocates nothing.
  bool noNormalLayerCompatibility_ = true;
};

}  // namespace Kestrel::Layered
