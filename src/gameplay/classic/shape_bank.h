// The bank of three shapes, which keeps the game going. It deals a bank from the current provider; after each placement
// it waits for the board to settle and then deals again, saves the game, or fails it because nothing fits. Dealing is
// in shape_bank.cpp, and all that follows a placement in shape_bank_moves.cpp.
#pragma once

#include "gameplay/classic/draggable_shape.h"
#include "gameplay/classic/shape_bank_mechanics.h"
#include "prelude.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

struct ShapeDatabase;
class ShapesProviderManager;
class ShapesProvidersRegistry;
struct GameEndedEvent;
struct IGameColorProbabilityProvider;
struct IGameEnd;
struct IPuzzleChestProgressionProvider;

class ShapeBankCtrl : public Palefern::SceneComponentInstance<ShapeBankCtrl> {
 public:
  static constexpr int kSlots = 3;
  using Slots = std::array<Handle<DraggableShapeCtrl>, kSlots>;

  Handle<Node> shapesContainer;
  Template shapeTemplate;   // Carries a DraggableShapeCtrl.
  float shapeOffset = 320;  // Between the slots' centres.
  Vec2 slotSize{288, 264};  // A shape that would outgrow this at the bank's scale is shown smaller.
  // From the bank's centre, the lowest point that a resting shape's touch area reaches, where something below the bank
  // takes presses of its own.
  std::optional<float> touchFloor;

  // Served once, in place of selection: a saved or a level's first bank.
  std::optional<ShapeBankDTO> startingShapeBank;
  // A level's scripted banks, served before anything else.
  std::vector<ShapeBankSequence> shapeBankSequences;
  // The colour forced on each slot, until replaced; empty for none.
  std::vector<int> bankColourOverrides;
  Handle<DraggableShapeCtrl> CurrentDraggableShapeCtrl;  // The one being held.
  // From the board taking a dropped shape until the bank lets it go, when the game is not to be saved.
  bool placing = false;

  // Starts dealing a new bank; GameEvents::OnShapesGenerated tells when it is complete.
  void Generate(bool calculateBankColourOverrides);
  // A new bank, marked in the game's state as a developer's deal. No code calls it; a developer does, by hand.
  void GenerateFromDebugOption();
  void CalculateBankColourOverrides();
  // Dresses the shapes in the bank with these records, keeping their blocks' views.
  void SetShapeBankData(ShapeBankDTO bank);
  // Builds that bank from nothing; without an override the slots appear at the configured pace.
  Routine GenerateSetShapeBank(ShapeBankDTO bank, std::optional<float> spawnDelayOverride = {});
  // Ignores a bank without slots.
  void SetStartingShapeBank(ShapeBankDTO bank);
  // For the next bank. `Open` repeats the colour before it.
  void SetStartingShapeColours(std::span<const ShapeColor> colours);
  std::optional<ShapeBankDTO> GetStartingShapes();
  std::optional<ShapeBankDTO> GetSeqBankShapes();
  std::shared_ptr<ShapeDatabase> GetShapeDatabase();

  // A slot tests false when it is empty or its shape has been placed.
  const Slots& GetCurrentShapes() const { return currentShapes_; }
  // The shape data of each slot of the current bank, kept after its shape is placed, until another bank replaces it.
  const std::array<std::shared_ptr<ShapeData>, kSlots>& GetCurrentShapeData() const { return currentShapeData_; }
  // The scale at which the display's shape rests in its slot.
  float ScaleInSlot(const ShapeUIDisplayCtrl& display) const;
  // While dealing, or deciding what follows a placement.
  bool IsBusy() const { return handlingBankRefresh_ || dealing_.IsRunning(); }

  // Only one shape moves at a time.
  void ShapeOnPointerDown(DraggableShapeCtrl& shape);
  void ShapeOnPointerUp();
  // The shape still held goes back to its slot, placing nothing, for a power-up that is about to replace the board or
  // the bank under it.
  void CancelHeldShape() {
    if (CurrentDraggableShapeCtrl) CurrentDraggableShapeCtrl->CancelDrag();
  }
  // After the engine has accepted the drop.
  void ShapePlaced(DraggableShapeCtrl& shape);
  // For whatever changes the board between moves.
  void RefreshBank() { HandleBankRefresh(); }
  // Tests each remaining shape anew. Always true in the tutorial.
  bool CanRemainingShapesBePlaced();
  // The same question, leaving the shapes' looks as they are.
  bool AnyRemainingShapeFits() const;
  static bool LevelCompleted();

  // The remaining shapes, counted by the reason for which they were dealt.
  OrderedMap<std::string, int> GetRemainingShapesForAnalytics() const;
  // Reports the game as discontinued: now, or through the queue if the app does not come back.
  void TriggerGameEndEvent(bool saveToQueue);

 private:
  void Inject(Container& container) override;
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnFocus(bool focused) override;
  void ChooseShapesProvider();

  Routine GenerateRoutine(ShapeBankDTO bank);
  Routine ClearListRoutine();
  // The shape of each slot, once malformed records have been dropped; nothing, and an error, when none is left.
  std::optional<ShapeList> GetShapesForShapeBankDTO(ShapeBankDTO& bank);
  // On the bank's one league slot the league may give the shape its colour.
  int ShapeCreationBankColourOverride(int slot, IGameColorProbabilityProvider* leagueColours) const;
  // A dealt bank's shapes get their mechanic blocks; the x2 block goes only on the slot that may have it.
  void CreateShape(int slot, std::shared_ptr<ShapeDTO> dto, std::shared_ptr<ShapeData> data, int colourOverride = -1,
                   bool dealt = false, bool canCreate2x = false);
  // Raises the bottom edge of a shape's touch area to the floor, if there is one.
  void TrimTouchArea(Node& view, const ShapeUIDisplayCtrl& display, float scale) const;
  void PutInSlot(DraggableShapeCtrl& shape, int slot, std::shared_ptr<ShapeDTO> dto, std::shared_ptr<ShapeData> data);
  void RecordDealtBank();
  void AnnounceDealtBank(bool placeable);

  void CountMove();
  Routine HandleBankRefresh();
  Routine WaitForDynamicGridElements();
  Routine TriggerFailedRoutine();
  void OnRevived();
  void DidNotRevive();
  void NoMoreRevives();
  GameEndedEvent DescribeGameEnd(std::string reason) const;

  std::shared_ptr<ShapesProvidersRegistry> providersRegistry_;
  std::shared_ptr<IPuzzleChestProgressionProvider> puzzleChests_;  // Only in a game scene.
  std::shared_ptr<IGameEnd> gameEnd_;
  std::shared_ptr<ShapesProviderManager> providerManager_;
  std::shared_ptr<IDebugConfig> debugConfig_;
  std::shared_ptr<ShapeDatabase> shapeDatabase_;

  Slots currentShapes_;
  std::array<std::shared_ptr<ShapeData>, kSlots> currentShapeData_;
  std::vector<int> startingColourData_;
  Routine dealing_;
  ShapeBankMechanics mechanics_;
  int shapesUsed_ = 0;  // Placed, or empty from the start.
  std::uint32_t nextFigureId_ = 1;
  bool hasSlots_ = false, handlingBankRefresh_ = false, didNotRevive_ = false;
  int actionQueueIdx_ = -1;  // Of the queued "discontinue" report.
  GameModes gameModeOnStart_ = GameModes::None;
};

}  // namespace Kestrel
