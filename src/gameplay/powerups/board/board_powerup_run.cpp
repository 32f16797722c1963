#include "gameplay/powerups/board/board_powerup_run.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/cell_movement.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "shared/services/logger.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {

Routine BoardPowerupFunctionalityCtrl::DoMechanicsRepositioning(std::shared_ptr<ModifiedBoardResultsDataModel> result) {
  RepositionMechanicsCmd::Execute(result->movedNonEmptyCells, MechanicsToReposition());
  co_return;
}

Routine BoardPowerupFunctionalityCtrl::OnNoResult() {
  PowerupFailed();
  co_return;
}

Wait BoardPowerupFunctionalityCtrl::UntilOtherElementsSettle() const {
  return Until([keys = ExcludedDynamicElements()] {
    return !DynamicGridElementState::DynamicElementsUpdatingWithExclusion(keys);
  });
}

Routine BoardPowerupFunctionalityCtrl::DoPowerupFunctionality() {
  if (!_gridCtrl) {
    PowerupFailed();
    co_return;
  }
  const std::string name(LogName());
  Log::Info("[JQ][{}][DoPowerupFunctionality] Performing {} powerup!", name, PowerupName());
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Gameplay_Powerup, true);
  // The result is worked out on the board as it is now and laid over the whole board later, so a shape still held (as
  // one can be when the power-up follows its video by a few frames) goes back to the bank rather than land meanwhile.
  if (ShapeBankCtrl* bank = ShapeBankCtrl::Instance()) bank->CancelHeldShape();
  const auto config = GetPowerupFromIdQry::Execute<BaseBoardPowerupConfig>(powerupID);
  if (!config || !config->enabled) {
    PowerupFailed();
    co_return;
  }
  const auto result = ComputeResult();
  if (!result) {
    co_await OnNoResult();
    co_return;
  }
  const auto& engine = IGameplayCompatibility::Instance();
  // Only the layered engine plays power-ups itself.
  if (engine && engine->CustomPowerupHandling()) {
    co_await HandleResultOnEngine(result);
  } else {
    if (powerupVisualsCtrl) co_await powerupVisualsCtrl->DoPowerupVisuals(result);
    co_await NextFrame();
    co_await UntilOtherElementsSettle();
    for (const auto& row : _gridCtrl->GridCells)
      for (const auto& tile : row)
        if (auto* movement = tile ? tile->GetNode().Get<GridTileUiMovementCtrl>() : nullptr) movement->ResetPosition();
    result->ApplyResultsToGridCtrl(*_gridCtrl);
    co_await NextFrame();
    co_await DoMechanicsRepositioning(result);
    co_await UntilOtherElementsSettle();
    co_await EvaluateBoardUntilNoClears(_gridCtrl, config->delayBeforeBoardEvaluation,
                                        config->delayBetweenBoardEvaluations);
  }
  Log::Info("[JQ][{}][DoPowerupFunctionality] Done performing {} powerup!", name, PowerupName());
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Gameplay_Powerup, false);
  if (auto* bank = ShapeBankCtrl::Instance()) bank->RefreshBank();
  if (engine) UseResultForChecking(result);
}

}  // namespace Kestrel
