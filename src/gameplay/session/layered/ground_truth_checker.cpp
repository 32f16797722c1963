/*
 * Runs each operation on the classic engine first and then on the shadow, and compares the two
 * boards as text. Operations that change the board end in Sample, which keeps the shadow's text
 * and starts a delay; Update later reads the classic text and compares. Three flags of state steer
 * this: the pending text, checksDisabled_ and mismatchEncountered_. Once checksDisabled_ is set
 * nothing here clears it, and the shadow gets no more operations, so its board must not be
 * compared from then on.
 */
#include "gameplay/session/layered/ground_truth_checker.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/debug_grid.h"
#include "gameplay/core/block_types.h"
#include "gameplay/logic/layered/board_facade.h"
#include "shared/services/logger.h"

namespace Kestrel::Layered {
namespace {

using enum MechanicBlockTypes;

// The engines write a placed x2 block apart: the classic board keeps 60 + its colour as the cell's base value and no
// plain block beneath, the layered board keeps the colour as both. Both boards are compared in the layered form.
CellValueIterator WithX2BlocksAsColours(const CellValueIterator& board) {
  // The layers are copied out because the iterator is read-only here. Cells are appended in index
  // order, so a position in a vector is the cell's index in every layer.
  MechanicMap<std::vector<int>> layers;
  for (int layer = 0; layer < board.Layers; ++layer) {
    std::vector<int>& cells = layers[board.GetType(layer)];
    for (int cell = 0; cell < board.CellsPerLayer; ++cell) cells.push_back(board.GetCellValue(layer, cell));
  }
  // These pointers are taken once the map is filled; adding a layer while they are in use could
  // leave them dangling. A board without a multiplier layer or a base layer has nothing to rewrite
  // and is returned as it came.
  const std::vector<int>* x2 = layers.Find(Multiplier);
  std::vector<int>* base = layers.Find(None);
  if (!x2 || !base) return board;
  std::vector<int>* plain = layers.Find(Normal);
  for (int cell = 0; cell < board.CellsPerLayer; ++cell) {
    const int value = (*x2)[cell];
    // The lower bound is exclusive, as a colour starts at 1. With a minimum of 60, a classic cell
    // of 63 gives colour 3: its base value turns from 63 to 3 and an empty plain cell becomes 3. A
    // layered cell already holds 3 in both, so neither condition changes it. The multiplier layer
    // keeps 63 and is still compared.
    if (value <= BlockTypes::MultiplierIdxMin || value > BlockTypes::MultiplierIdxMax) continue;
    const int colour = value - BlockTypes::MultiplierIdxMin;
    if ((*base)[cell] == value) (*base)[cell] = colour;
    if (plain && (*plain)[cell] == 0) (*plain)[cell] = colour;
  }
  return CellValueIterator(std::move(layers), board.Cols, board.Rows);
}

}  // namespace

// Compares at most one sample per frame. The shadow's text dates from the operation, while the
// classic text is read only now, so a change to the classic board that was not also sampled would
// show up as a difference.
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::Update() {
  if (!checksDisabled_ && !mismatchEncountered_) {
    timeout_ -= Time::Get().delta;
    if (pendingNewGridString_ && timeout_ <= 0 &&
        !DynamicGridElementState::DynamicElementsPreventingShapeGeneration()) {
      // The exchange empties the pending text before the comparison, so a sample is compared once
      // and later frames wait for a new one.
      const std::string actual = *std::exchange(pendingNewGridString_, std::nullopt);
      ++comparisonsMade_;
      if (const std::string expected = BoardText(*oldLogic); expected != actual) {
        ZentrioLogger::LogError(
            fmt::format("Board state mismatch!\n\n[EXPECTED]\n{}\n\n[ACTUAL]\n{}", expected, actual));
        // Sets the flags before the throw, so that the following frames skip this block instead of
        // failing again.
        TriggerMismatch();
        throw std::runtime_error("Board state mismatch!");
      }
    }
  }
  // Stands outside the check above because TriggerMismatch has already disabled the checks by the
  // time a message is pending. The exchange makes it throw once.
  if (pendingSystemsDoNotAgreeOnPlacementException_)
    throw std::runtime_error(*std::exchange(pendingSystemsDoNotAgreeOnPlacementException_, std::nullopt));
}

Routine CombinedGameplayRuntimeWithOldSystemAsGroundTruth::HandleShufflePowerupResultRoutine(
    std::shared_ptr<ShufflePowerupResultsDataModel>) {
  throw std::logic_error("The checker plays no power-up itself");
}
Routine CombinedGameplayRuntimeWithOldSystemAsGroundTruth::HandleMagnetPowerupResultRoutine(
    std::shared_ptr<MagnetPowerupResultsDataModel>) {
  throw std::logic_error("The checker plays no power-up itself");
}

// Goes to the shadow alone: RunBoth would apply the result to the classic board a second time. If
// the shadow fails, the checks are off and Sample returns at once.
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::UseShufflePowerupForChecking(
    const std::shared_ptr<ShufflePowerupResultsDataModel>& result) {
  RunOnShadow([&](IGameplayCompatibility& engine) { engine.UseShufflePowerupForChecking(result); });
  Sample();
}
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::UseMagnetPowerupForChecking(
    const std::shared_ptr<MagnetPowerupResultsDataModel>& result) {
  RunOnShadow([&](IGameplayCompatibility& engine) { engine.UseMagnetPowerupForChecking(result); });
  Sample();
}

// Takes no sample; the board set-ups below do so through AfterBoardSetUp.
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::LoadSave(const CompatibleSave& save) {
  RunBoth([&](IGameplayCompatibility& engine) { engine.LoadSave(save); });
}

void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::SetGridData(const std::vector<int>& baseLayer,
                                                                    const MechanicMap<std::vector<int>>& specialLayers,
                                                                    bool isNewGame) {
  RunBoth([&](IGameplayCompatibility& engine) { engine.SetGridData(baseLayer, specialLayers, isNewGame); });
  AfterBoardSetUp();
}
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::SetGridData(const GridDataModel& gridDataModel,
                                                                    bool isNewGame) {
  RunBoth([&](IGameplayCompatibility& engine) { engine.SetGridData(gridDataModel, isNewGame); });
  AfterBoardSetUp();
}
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::StartNewGame() {
  RunBoth([](IGameplayCompatibility& engine) { engine.StartNewGame(); });
  AfterBoardSetUp();
}

CellValueIterator CombinedGameplayRuntimeWithOldSystemAsGroundTruth::GetCellValueIterator() const {
  return oldLogic->GetCellValueIterator();
}

// Figure operations reach both engines so that a figure id means the same shape when placements
// are compared. They take no sample, since the board text is made of cell values alone.
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::AddNewFigure(FigureId figure, const ShapeDTO& shape) {
  RunBoth([&](IGameplayCompatibility& engine) { engine.AddNewFigure(figure, shape); });
}
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::ReplaceFigure(FigureId figure, const ShapeDTO& shape) {
  RunBoth([&](IGameplayCompatibility& engine) { engine.ReplaceFigure(figure, shape); });
}
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::ClearFigures() {
  RunBoth([](IGameplayCompatibility& engine) { engine.ClearFigures(); });
}
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::SetDraggedFigure(FigureId figure) {
  RunBoth([&](IGameplayCompatibility& engine) { engine.SetDraggedFigure(figure); });
}
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::CancelDraggedFigure(FigureId figure) {
  RunBoth([&](IGameplayCompatibility& engine) { engine.CancelDraggedFigure(figure); });
}
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::InvalidateFigurePlacementIntent(FigureId figure) {
  RunBoth([&](IGameplayCompatibility& engine) { engine.InvalidateFigurePlacementIntent(figure); });
}

bool CombinedGameplayRuntimeWithOldSystemAsGroundTruth::UpdateFigurePlacementIntent(FigureId figure, int topLeftX,
                                                                                    int topLeftY, bool wantToPlace) {
  // The classic engine is called outside the try, so its own exceptions reach the caller and are
  // not taken for a failure of the shadow.
  const bool result = oldLogic->UpdateFigurePlacementIntent(figure, topLeftX, topLeftY, wantToPlace);
  if (checksDisabled_ || mismatchEncountered_) return result;
  bool shadow = false;
  try {
    shadow = newLogic->UpdateFigurePlacementIntent(figure, topLeftX, topLeftY, wantToPlace);
  } catch (...) {
    DisableChecks(std::current_exception());
    return result;
  }
  // While a figure only hovers, the shadow follows along but its answer is not compared and the
  // board is not sampled.
  if (!wantToPlace) return result;
  if (shadow != result) {
    // The message is kept for Update to throw, so that this call can still return the classic
    // answer and the move goes on. After a disagreement the Sample below does nothing.
    pendingSystemsDoNotAgreeOnPlacementException_ =
        fmt::format("Old logic and New logic do not agree if shape placement for {} is possible. OLD: {} | NEW: {}",
                    static_cast<std::uint32_t>(figure), ToText(result), ToText(shadow));
    ZentrioLogger::LogError(*pendingSystemsDoNotAgreeOnPlacementException_);
    TriggerMismatch();
  }
  Sample();
  return result;
}

// An exception from the classic engine leaves before the shadow is run.
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::RunBoth(
    const std::function<void(IGameplayCompatibility&)>& operation) {
  operation(*oldLogic);
  RunOnShadow(operation);
}

void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::RunOnShadow(
    const std::function<void(IGameplayCompatibility&)>& operation) {
  if (checksDisabled_) return;
  try {
    operation(*newLogic);
  } catch (...) {
    DisableChecksAndLogAgain(std::current_exception());
  }
}

void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::AfterBoardSetUp() {
  // Must come before Sample, so that a level with an unchecked mechanic is never sampled.
  EvaluateWhetherChecksCanBeUsed();
  Sample();
}

// Asks the shadow's facade what can appear on the level, not just what lies on the board now.
// Without a facade no type matches and the checks stay on. The flag is set directly, not by
// TriggerMismatch, so WasAMismatchDetected stays false.
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::EvaluateWhetherChecksCanBeUsed() {
  if (checksDisabled_) return;
  try {
    const BoardFacade* board = newLogic->TryGetBoardFacade();
    for (MechanicBlockTypes type : uncheckedMechanicTypes) {
      if (!board || !board->CanMechanicAppear(type)) continue;
      ZentrioLogger::Log(fmt::format("Level contains a mechanic ({}) which has checks disabled, no mismatch errors "
                                     "will be triggered on this level.",
                                     EnumName(type)),
                         LogContext::Gameplay);
      checksDisabled_ = true;
      return;
    }
  } catch (...) {
    DisableChecks(std::current_exception());
  }
}

// A null failure turns the checks off without logging.
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::DisableChecks(std::exception_ptr failure) {
  checksDisabled_ = true;
  if (!failure) return;
  ZentrioLogger::LogError("Exception encountered, checks have been disabled.");
  ZentrioLogger::LogException(failure);
}

void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::DisableChecksAndLogAgain(std::exception_ptr failure) {
  DisableChecks(failure);
  ZentrioLogger::LogException(failure);
}

// Callers log the details first, as this message refers to the lines above it. The guard keeps a
// game that is no longer checked from being reported as a mismatch.
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::TriggerMismatch() {
  if (checksDisabled_) return;
  mismatchEncountered_ = checksDisabled_ = true;
  ZentrioLogger::LogError(
      "A mismatch happened between the old and new system, the new system will now be disabled for checks. \nYou "
      "should find information for the mismatch above.\nRestart the level to re-enable the system.");
}

// A new sample replaces one still waiting and restarts the delay: with changes at 0 s and 0.3 s,
// only the second text is compared, no sooner than 0.8 s.
void CombinedGameplayRuntimeWithOldSystemAsGroundTruth::Sample() {
  if (checksDisabled_) return;
  try {
    pendingNewGridString_ = BoardText(*newLogic);
    timeout_ = kCompareDelay;
  } catch (...) {
    DisableChecksAndLogAgain(std::current_exception());
  }
}

// Both boards pass through the same conversion, so a placed x2 block alone does not make the texts
// differ.
std::string CombinedGameplayRuntimeWithOldSystemAsGroundTruth::BoardText(const IGameplayCompatibility& engine) {
  std::string text;
  DebugGrid::GetGridString(WithX2BlocksAsColours(engine.GetCellValueIterator()), text);
  return text;
}

}  // namespace Kestrel::Layered
